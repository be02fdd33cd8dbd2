// The chat dialog's contacts panel and its actions on the shown partner:
// the relation tabs, a pick that opens the conversation, the more-actions
// menu by relation, a blacklisting that empties the column before the
// answer, and the toasts of the service's answers to a relation change.
#include "ChatTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageDialogFriendGridview.h"
#include "chat/CommonLanguageDialog.h"
#include "chat/CommonLanguageItem.h"
#include "chat/ConversationItem.h"
#include "chat/FriendChatItem.h"
#include "chat/MyFriendChatScene.h"
#include "chat/RelationTabs.h"
#include "core/ChatStore.h"
#include "core/Global.h"
#include "core/Utils.h"
#include "profile/MoreDialog.h"
#include "profile/MoreItem.h"
#include "ui/BuyTitlteBtn.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "ui/UIPageView.h"
#include "webapi/WebApiTestServer.h"

namespace {

using namespace chat_test;
using webapitest::WebApiReply;

class ChatContacts : public ChatFixture {
protected:
    ChatMessageDialog* openOnFriend() {
        signIn(kDemoPlayer, kDemoToken);
        cacheUser(serviceUser(kFriend));
        return showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
    }
    static void dispatch(const char* name, void* data = nullptr) {
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, data);
    }
    bool settled() {
        return pumpUntil([] { return DialogWaiting::workingCount() == 0; });
    }
    std::vector<std::string> toastsAfter(const std::function<void()>& act, size_t count) {
        act();
        std::vector<std::string> seen;
        pumpUntil([&] {
            const std::string now = toastText();
            if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
            return seen.size() >= count && DialogWaiting::workingCount() == 0;
        });
        return seen;
    }
    void removeToasts() {
        ToastManager::destroyInstance();
        for (Toast* shown : descendantsOf<Toast>(cocos2d::Director::getInstance()->getRunningScene())) {
            shown->removeFromParent();
        }
    }
    static std::vector<std::string> menuEntries() {
        std::vector<std::string> texts;
        auto* scene = cocos2d::Director::getInstance()->getRunningScene();
        for (MoreDialog* menu : descendantsOf<MoreDialog>(scene)) {
            for (MoreItem* item : descendantsOf<MoreItem>(menu)) texts.push_back(item->getTitle());
        }
        return texts;
    }
};

TEST_F(ChatContacts, ThePanelShowsTheFriendsAndAPickOpensTheConversation) {
    signIn(kDemoPlayer, kDemoToken);
    cacheUser(serviceUser(kFriend));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr));
    RelationTabs* tabs = dialog->getContactTabs();
    ASSERT_NE(tabs, nullptr);
    // Right after opening all three titles are white; only the friends
    // underline is lit.
    for (BuyTitlteBtn* tab : tabs->tabs) EXPECT_EQ(tab->getTitleColor(), cocos2d::Color3B::WHITE);
    EXPECT_EQ(tabs->tabs[0]->getLeftFocusWidget(), dialog->getContactsEntry());
    EXPECT_EQ(tabs->tabs[2]->getLeftFocusWidget(), tabs->tabs[1]);

    ChatMessageDialogFriendGridview* friends = tabs->grids[0];
    ASSERT_TRUE(pumpUntil([&] { return friends->getFriends().size() == 1u; }));
    EXPECT_EQ(friends->getFriends()[0].id(), kFriend);

    // A click on the follows tab (an empty page) selects it and greys the
    // others, but leaves its own title to the button.
    tabs->onClicked(1);
    EXPECT_EQ(tabs->pages->getCurrentPageIndex(), 1);
    EXPECT_EQ(tabs->tabs[0]->getTitleColor(), cocos2d::Color3B(188, 188, 188));
    EXPECT_EQ(tabs->tabs[2]->getTitleColor(), cocos2d::Color3B(188, 188, 188));

    tabs->onClicked(0);
    auto* row = dynamic_cast<FriendChatItem*>(friends->getGrid()->cellAtIndex(0)->getChildByTag(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(FocusManager::getFocusedWidget(), row) << "a click moves the focus to the first friend";
    row->getClickEventListener()(row);
    pump.frames(2);
    EXPECT_EQ(dialog->getPeerId(), kFriend);
    EXPECT_FALSE(dialog->getContactsPanel()->isVisible());
}

// With friends the add-friend entry still stands, after the last friend:
// the page that finds new friends is reached from the chat by keys, pad or
// a touch whatever the lists hold.
TEST_F(ChatContacts, TheAddFriendEntryFollowsTheFriendsAndOpensTheFindFriendsPage) {
    signIn(kDemoPlayer, kDemoToken);
    cacheUser(serviceUser(kFriend));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr));
    RelationTabs* tabs = dialog->getContactTabs();
    ChatMessageDialogFriendGridview* friends = tabs->grids[0];
    ASSERT_TRUE(pumpUntil([&] { return friends->getFriends().size() == 1u; }));
    EXPECT_FALSE(friends->getAddButton()->isVisible()) << "that one is the empty list's";
    cocos2d::ui::Button* entry = friends->getAddEntryCell();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getTitleText(), Utils::getString("add_friend_lab"));
    // The follows page, where the friend is too, names its entry for following.
    ChatMessageDialogFriendGridview* follows = tabs->grids[1];
    ASSERT_TRUE(pumpUntil([&] { return follows->getAddEntryCell() != nullptr; }));
    EXPECT_EQ(follows->getAddEntryCell()->getTitleText(), Utils::getString("add_acction_lab"));
    EXPECT_EQ(tabs->grids[2]->getAddEntryCell(), nullptr) << "the fans page offers none";

    // The contacts entry of the column shows the page; by keys from there:
    // the first friend, then right to the entry beside him.
    cocos2d::ui::Widget* contacts = dialog->getContactsEntry();
    contacts->getClickEventListener()(contacts);
    pump.frames(2);
    ASSERT_TRUE(dialog->getContactsPanel()->isVisible());
    tabs->onClicked(0);
    ASSERT_NE(FocusManager::getFocusedWidget(), nullptr);
    stroke(KeyCode::KEY_RIGHT_ARROW);
    ASSERT_EQ(FocusManager::getFocusedWidget(), static_cast<cocos2d::ui::Widget*>(entry));
    stroke(KeyCode::KEY_ENTER);
    MyFriendChatScene* scene = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        scene = dynamic_cast<MyFriendChatScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        return scene != nullptr;
    }));
    EXPECT_EQ(scene->getSelectedTab(), MyFriendChatScene::kAddFriendTab);
    EXPECT_TRUE(pumpUntil([] {
        return descendantsOf<ChatMessageDialog>(cocos2d::Director::getInstance()->getRunningScene()).empty();
    })) << "the chat dialog made way for the page";
    // The page asks for its recommendations behind a waiting dialog.
    ASSERT_TRUE(settled());
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
}

TEST_F(ChatContacts, TheMoreActionsMenuOffersTheEntriesOfTheRelation) {
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_EQ(dialog->getPeerId(), kFriend);
    for (int relation : {0, 1, 2, 3, 4, 7}) {
        SCOPED_TRACE(relation);
        ChatMessageDialog::friendOnlineStatus[kFriend].relation = relation;
        dialog->getMoreButton()->getClickEventListener()(dialog->getMoreButton());
        pump.frames(1);
        std::vector<std::string> expected;
        for (const std::string& key : ChatMessageDialog::moreActionKeys(relation, false)) {
            expected.push_back(Utils::getString(key));
        }
        EXPECT_EQ(menuEntries(), expected);
        for (MoreDialog* menu : descendantsOf<MoreDialog>(cocos2d::Director::getInstance()->getRunningScene())) {
            menu->dismiss();
        }
        pump.frames(2);
    }
    const auto blacklisted = ChatMessageDialog::moreActionKeys(2, false);
    EXPECT_EQ(std::count(blacklisted.begin(), blacklisted.end(), "chat_send_common"), 0);
    EXPECT_EQ(std::count(blacklisted.begin(), blacklisted.end(), "chat_see_profile"), 0);
    // The room entry leads, only in a running game with an invited room.
    EXPECT_EQ(ChatMessageDialog::moreActionKeys(7, true), std::vector<std::string>{"chat_room_master_invite_item_str"});
    EXPECT_EQ(ChatMessageDialog::moreActionKeys(1, true).front(), "chat_room_master_invite_item_str");
}

// The menu offers what the service says of the relation, the one the
// profile page shows: a friend who follows the player but whom the player
// does not follow is a fan, offered a follow and no unfollow.
TEST_F(ChatContacts, TheMoreActionsMenuFollowsTheRelationTheServiceKeeps) {
    service.withState([](Json::Value& state) {
        state["profile"]["follows"][std::to_string(kDemoPlayer)] = Json::Value(Json::arrayValue);
        return 0;
    });
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_EQ(dialog->getPeerId(), kFriend);
    // The fans' page lists him and asks the service how he stands.
    ASSERT_TRUE(pumpUntil([] {
        return ChatMessageDialog::friendOnlineStatus[kFriend].relation == 3 && DialogWaiting::workingCount() == 0;
    }));
    RelationTabs* tabs = dialog->getContactTabs();
    // The demo's other fan may stand beside him.
    const auto isFan = [&] {
        const auto& fans = tabs->grids[2]->getFriends();
        return std::any_of(fans.begin(), fans.end(), [](const ptc::userinfo& fan) { return fan.id() == kFriend; });
    };
    ASSERT_TRUE(pumpUntil(isFan));
    EXPECT_TRUE(tabs->grids[0]->getFriends().empty()) << "not a friend: they do not follow each other";

    dialog->getMoreButton()->getClickEventListener()(dialog->getMoreButton());
    pump.frames(1);
    const std::vector<std::string> entries = menuEntries();
    const auto offers = [&](const char* key) {
        return std::count(entries.begin(), entries.end(), Utils::getString(key)) == 1;
    };
    EXPECT_TRUE(offers("chat_follow_ta"));
    EXPECT_FALSE(offers("userprofile_cancel_follow")) << "the player does not follow him";
    EXPECT_TRUE(offers("userprofile_remove_fun"));
}

TEST_F(ChatContacts, BlacklistingTheShownPartnerEmptiesHimFromTheColumnBeforeTheAnswer) {
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_EQ(dialog->getPeerId(), kFriend);
    std::vector<int> change{2, kFriend};
    dispatch("USER_PROFILE_CHANGE_RELATION", &change);
    // Not a frame has run: the answer cannot have come.
    EXPECT_EQ(dialog->getPeerId(), -1);
    for (const ptc::userinfo& partner : dialog->getConversations()) EXPECT_NE(partner.id(), kFriend);
    EXPECT_TRUE(dialog->getContactsPanel()->isVisible());
    ASSERT_TRUE(settled());
    std::vector<std::string> actions;
    for (const auto& request : service.webApi().requests()) {
        if (request.module() == "Friend" && request.action() == "operate") actions.push_back(request.param("action"));
    }
    EXPECT_EQ(actions, std::vector<std::string>{"2"});
}

TEST_F(ChatContacts, TheAnswersToARelationChangeEndInTheirToasts) {
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    // The dialog's own first questions (the lists, the online states of
    // the fans it meets) are answered before a case changes the relation.
    ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump));
    struct Case {
        const char* name;
        WebApiReply reply;
        std::vector<std::string> toasts;
        int storedRelation;  // -1: unchanged
    };
    const std::string success = Utils::getString("userprofile_follow_success");
    const Case cases[] = {
        {"made", WebApiReply::ok(R"("content":{"rel":1,"res":0,"msg":""})"), {success}, 1},
        {"not made", WebApiReply::ok(R"("content":{"rel":4,"res":1,"msg":"对方已关注上限"})"),
         {success, "对方已关注上限"}, -1},
        {"refused", WebApiReply::failure(5, "操作频繁"), {"操作频繁", "操作频繁(5)"}, -1},
        {"no connection", WebApiReply::dropped(), {Utils::getString("common_http_error").substr(0, 6)}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChatMessageDialog::friendOnlineStatus[kFriend].relation = 0;
        service.webApi().answerOnce("Friend", "operate", c.reply);
        std::vector<int> change{1, kFriend};
        const auto seen = toastsAfter([&] { dispatch("USER_PROFILE_CHANGE_RELATION", &change); }, c.toasts.size());
        EXPECT_EQ(seen.size(), c.toasts.size()) << (seen.empty() ? "" : seen.back());
        for (size_t i = 0; i < seen.size() && i < c.toasts.size(); ++i) {
            EXPECT_EQ(seen[i].rfind(c.toasts[i], 0), 0u) << seen[i];
        }
        EXPECT_EQ(ChatMessageDialog::friendOnlineStatus[kFriend].relation, c.storedRelation < 0 ? 0 : c.storedRelation);
        removeToasts();
        pump.frames(2);
    }
}

}  // namespace

namespace {

using namespace chat_test;

class ChatQuickPhrases : public ChatFixture {};

TEST_F(ChatQuickPhrases, TheFirstChoiceOnlyFetchesThePhrasesAndALaterOneShowsThem) {
    signIn(kDemoPlayer, kDemoToken);
    cacheUser(serviceUser(kFriend));
    showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
    ASSERT_TRUE(pumpUntil([] { return DialogWaiting::workingCount() == 0; }));
    // The dialog asks for the phrases as it opens: that answer first.
    ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump));
    ChatStore::get().commonSentences.clear();
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    auto* scene = cocos2d::Director::getInstance()->getRunningScene();
    auto asked = [this] {
        size_t count = 0;
        for (const auto& r : service.webApi().requests()) count += r.action() == "common_sentence" ? 1 : 0;
        return count;
    };
    const size_t before = asked();

    dispatcher->dispatchCustomEvent("OPEN_SEND_COMMON_SENTENCE");
    pump.frames(2);
    EXPECT_TRUE(descendantsOf<CommonLanguageDialog>(scene).empty());
    ASSERT_TRUE(pumpUntil([&] { return asked() == before + 1 && !ChatStore::get().commonSentences.empty(); }));
    EXPECT_TRUE(descendantsOf<CommonLanguageDialog>(scene).empty()) << "the answer opens nothing by itself";

    dispatcher->dispatchCustomEvent("OPEN_SEND_COMMON_SENTENCE");
    pump.frames(2);
    const auto shown = descendantsOf<CommonLanguageDialog>(scene);
    ASSERT_EQ(shown.size(), 1u);
    bool found = false;
    for (CommonLanguageItem* row : descendantsOf<CommonLanguageItem>(shown[0])) found = found || row->getText() == "你好！";
    EXPECT_TRUE(found) << "the service's phrases are listed";
    EXPECT_EQ(asked(), before + 1);
}

}  // namespace
