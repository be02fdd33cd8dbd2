// The chat dialog as the user meets it with the mouse and the keyboard: the
// wheel over a long conversation, Return in the text input as the window
// delivers it, and a partner's changed picture in the column.
#include "ChatTestSupport.h"

#include "base/CCInputInjector.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "chat/ConversationItem.h"
#include "core/ChatStore.h"
#include "core/ImSystem.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/ListScroll.h"
#include "ui/TextInput.h"
#include "ui/UIListView.h"
#include "ui/UITextField.h"

#include <json/value.h>

namespace {

using namespace chat_test;

class ChatDialogInput : public ChatFixture {
protected:
    ChatMessageDialog* openOnFriend() {
        signIn(kDemoPlayer, kDemoToken);
        cacheUser(serviceUser(kFriend));
        return showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
    }
    // What the window does on Return while a text field takes the typing:
    // a line end into the field, then the key's press and release.
    void pressReturnAsTheWindowDoes() {
        cocos2d::ui::TextField::dispatchInsertText("\n");
        stroke(KeyCode::KEY_ENTER);
    }
    std::vector<std::string> textsAtTheFriend() {
        std::vector<std::string> texts;
        for (const std::string& body : peerReceived()) {
            ptc::chat_message_entity record;
            if (record.parse(body)) texts.push_back(record.text());
        }
        return texts;
    }
    void wheel(cocos2d::Node* over, float notches) {
        const cocos2d::Size size = over->getContentSize();
        cocos2d::InputInjector::getInstance()->mouseScrolled(
            over->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2)), 0, notches);
        pump.frames(1);
    }
};

// The page behind the dialog follows the wheel as the pages' own lists do.
TEST_F(ChatDialogInput, TheWheelOverALongConversationScrollsItAndNotThePageBehind) {
    auto* behind = cocos2d::ui::ListView::create();
    behind->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    behind->ignoreContentAdaptWithSize(false);
    behind->setContentSize(cocos2d::Size(1920, 1080));
    for (int i = 0; i < 20; ++i) {
        auto* row = cocos2d::ui::Layout::create();
        row->ignoreContentAdaptWithSize(false);
        row->setContentSize(cocos2d::Size(1920, 200));
        behind->pushBackCustomItem(row);
    }
    list_scroll::followWheel(behind, 100);
    root->addChild(behind);
    behind->forceDoLayout();
    behind->jumpToBottom();

    ChatStore& store = ChatStore::get();
    store.partners.push_back(user(kFriend, "小伙伴"));
    for (int i = 0; i < 60; ++i) {
        store.partnerMessages[kFriend].push_back(text(kFriend, kDemoPlayer, "第" + std::to_string(i) + "条", 1000 + i));
    }
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, user(kFriend, "小伙伴")));
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(rows(dialog).size(), static_cast<size_t>(ChatMessageDialog::kShownMessages));
    cocos2d::ui::ListView* list = dialog->getMessageList();
    const float listAt = list->getInnerContainerPosition().y;
    const float behindAt = behind->getInnerContainerPosition().y;

    // Turned away from the user: towards the older messages.
    wheel(list, -2);
    EXPECT_LT(list->getInnerContainerPosition().y, listAt);
    EXPECT_FLOAT_EQ(behind->getInnerContainerPosition().y, behindAt);
    wheel(list, 1);
    EXPECT_LT(list->getInnerContainerPosition().y, listAt);
    EXPECT_GT(list->getInnerContainerPosition().y, listAt - 2 * 90);
    // Up to the top: the ten older messages the store holds come in above.
    for (int i = 0; i < 200 && rows(dialog).size() == ChatMessageDialog::kShownMessages; ++i) wheel(list, -3);
    EXPECT_EQ(rows(dialog).size(), 60u);
    EXPECT_EQ(rows(dialog).front()->getMessage().text(), "第0条");
    EXPECT_FLOAT_EQ(behind->getInnerContainerPosition().y, behindAt);
}

TEST_F(ChatDialogInput, AfterReturnTheInputTakesTheNextTextAndBothReachTheFriend) {
    connectPeer(kFriend);
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getTextInput());
    const size_t shown = rows(dialog).size();

    type("先到的");
    pressReturnAsTheWindowDoes();
    ASSERT_EQ(rows(dialog).size(), shown + 1);
    EXPECT_EQ(dialog->getTextInput()->getString(), "");
    type("后到的");
    EXPECT_EQ(dialog->getTextInput()->getString(), "后到的");
    pressReturnAsTheWindowDoes();
    ASSERT_EQ(rows(dialog).size(), shown + 2);
    EXPECT_EQ(rows(dialog).back()->getMessage().text(), "后到的");
    EXPECT_FALSE(toastShownOrQueued(Utils::getString("chat_msg_empty_tips")));
    ASSERT_TRUE(pumpUntil([&] { return textsAtTheFriend().size() >= 2; }));
    EXPECT_EQ(textsAtTheFriend(), (std::vector<std::string>{"先到的", "后到的"}));
}

// The friend changed his picture: the next conversation read brings his new
// face (his messaging profile), the column shows it and the cache asks the
// service for his record again.
TEST_F(ChatDialogInput, APartnersChangedPictureReplacesTheCachedOneInTheColumn) {
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    ConversationItem* item = dialog->getColumnItem(1);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->getUserInfo().avatar().find("a10002.png"), std::string::npos);

    const std::string changed = service.mediaUrl() + "/pictures/avatars/a10003.png";
    service.withState([&](Json::Value& state) {
        for (auto& account : state["accounts"]["accounts"]) {
            if (account["user"].get("id", -1).asInt() == kFriend) account["user"]["avatar"] = changed;
        }
        return 0;
    });
    service.im().setProfile(std::to_string(kFriend), "小伙伴", changed);
    ImSystem::ImGetConverstation();
    ASSERT_TRUE(pumpUntil([&] { return item->getUserInfo().avatar() == changed; }));
    EXPECT_NE(item->getAvatar().avatar->getRequestUrl().find("a10003.png"), std::string::npos);
    ASSERT_TRUE(pumpUntil([&] { return ChatMessageDialog::loadCachedUserInfo(kFriend).avatar() == changed; }));
    // And it stays, whatever refreshes the column from the cache next.
    pump.frames(3);
    EXPECT_EQ(item->getUserInfo().avatar(), changed);
}

}  // namespace
