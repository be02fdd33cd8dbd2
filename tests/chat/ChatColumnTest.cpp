// The conversation column of the chat dialog and its items: reuse by tag,
// unread badges, status icons, the fill below the items, the chat
// assistant, and the keyboard: arrow keys over the column switch the right
// side once the focus rests, the two input modes and their neighbours.
#include "ChatTestSupport.h"
#include "api_support/ChatAsks.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCInputInjector.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "chat/ConversationItem.h"
#include "core/ChatStore.h"
#include "core/IdQueue.h"
#include "core/ImLink.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

#include <set>

namespace {

using namespace chat_test;

class ChatColumn : public ChatFixture {
protected:
    // Partners 1..n with their last messages newest first.
    void partners(int count) {
        ChatStore::get().partners.clear();
        for (int i = 1; i <= count; ++i) {
            ptc::userinfo partner = user(i, "友" + std::to_string(i));
            partner.set_lastmsgtime(1000 - i);
            ChatStore::get().partners.push_back(partner);
        }
    }
    ChatMessageDialog* open() { return showDialog(ChatMessageDialog::create(nullptr)); }
    static void dispatch(const char* name, void* data = nullptr) {
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, data);
    }
    void tapOn(cocos2d::Node* node) {
        const WorldFrame frame = NodeUtils::getWorldFrame(node);
        FocusManager::setInputMode(0);
        cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(frame.centerX, frame.centerY));
        pump.frames(2);
    }
};

TEST_F(ChatColumn, ItemsAreReusedByTagAndTheSurplusRemoved) {
    partners(3);
    ChatMessageDialog* dialog = open();
    ASSERT_EQ(dialog->getColumn()->getItems().size(), 4u);
    ConversationItem* second = dialog->getColumnItem(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getUserInfo().id(), 2);

    // A reload sorts by the last message; the items stay where they are.
    // The column follows at the next turn.
    ChatStore::get().partners[2].set_lastmsgtime(5000);
    dispatch("update_chat_converstation_list");
    pump.frames(1);
    EXPECT_EQ(dialog->getColumnItem(2), second);
    EXPECT_EQ(dialog->getColumnItem(1)->getUserInfo().id(), 3);
    EXPECT_EQ(second->getUserInfo().id(), 1);
    // The shown partner keeps his conversation and moves with it.
    EXPECT_EQ(dialog->getPeerId(), 1);
    EXPECT_EQ(dialog->getShownIndex(), 2);
    EXPECT_TRUE(second->isSelected());

    ChatStore::get().partners.resize(1);
    dispatch("update_chat_converstation_list");
    pump.frames(1);
    EXPECT_EQ(dialog->getColumn()->getItems().size(), 2u);
    EXPECT_EQ(dialog->getColumnItem(2), nullptr);
}

// A busy account's partners are thousands: the column holds items for the
// newest of them and asks their online states only, and grows (asking the
// new ones') as the focus goes down it; a list announced many times in a
// turn is followed once, on the items there are.
TEST_F(ChatColumn, HoldsTheNewestConversationsAndGrowsAsTheFocusGoesDown) {
    constexpr size_t kRows = ChatMessageDialog::kColumnRows;
    // Of the partners (the demo's accounts aside).
    const auto statesAsked = [this] {
        std::set<int> ids;
        for (const auto& request : service.webApi().requests()) {
            if (request.action() != "online_status") continue;
            for (const int id : IdQueue::parseList(request.param("account_ids"))) {
                if (id <= 500) ids.insert(id);
            }
        }
        return ids;
    };
    const auto statesSettled = chat_asks::onlineStatesAnswered;
    const auto upTo = [](size_t last) {
        std::set<int> ids;
        for (size_t id = 1; id <= last; ++id) ids.insert(static_cast<int>(id));
        return ids;
    };
    UserProfile::getInstance()->setAccountLoginToken(kDemoToken);
    partners(500);
    ChatMessageDialog* dialog = open();
    ASSERT_EQ(dialog->getColumn()->getItems().size(), kRows + 1) << "the contacts entry and the newest";
    ASSERT_TRUE(pumpUntil(statesSettled));
    EXPECT_EQ(statesAsked(), upTo(kRows));

    // Down the column by the keys, to near its last item.
    FocusManager::setFocus(dialog->getColumnItem(1));
    for (size_t i = 1; i + ChatMessageDialog::kColumnRowsAhead < kRows; ++i) stroke(KeyCode::KEY_DOWN_ARROW);
    pump.frames(2);
    ASSERT_EQ(dialog->getColumn()->getItems().size(), 2 * kRows + 1);
    EXPECT_EQ(dialog->getColumnItem(static_cast<int>(2 * kRows))->getUserInfo().id(), static_cast<int>(2 * kRows));
    ASSERT_TRUE(pumpUntil(statesSettled));
    EXPECT_EQ(statesAsked(), upTo(2 * kRows));

    ConversationItem* top = dialog->getColumnItem(1);
    ChatStore::get().partners[400].set_lastmsgtime(5000);
    for (int event = 0; event < 20; ++event) dispatch("update_chat_converstation_list");
    pump.frames(1);
    EXPECT_EQ(dialog->getColumn()->getItems().size(), 2 * kRows + 1);
    EXPECT_EQ(dialog->getColumnItem(1), top);
    EXPECT_EQ(top->getUserInfo().id(), 401) << "the newest conversation stands first";
}

TEST_F(ChatColumn, UnreadBadgeShowsTheCountUpToNinetyNine) {
    struct Case {
        int64_t unread;
        bool selected;
        const char* title;  // null: no badge
    };
    const Case cases[] = {{0, false, nullptr}, {-1, false, nullptr}, {1, false, "1"},
                          {99, false, "99"},   {100, false, "..."},  {5, true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unread);
        ConversationItem* item = ConversationItem::create();
        item->setSelected(c.selected);
        ptc::userinfo record = user(7, "七");
        record.set_unreadnum(c.unread);
        item->setUserInfo(record);
        EXPECT_EQ(item->getUnreadBadge()->isVisible(), c.title != nullptr);
        if (!c.title) continue;
        EXPECT_EQ(item->getUnreadBadge()->getTitleText(), c.title);
        EXPECT_FLOAT_EQ(item->getUnreadBadge()->getContentSize().width, Utils::getTextWidth(c.title, 26) + 27.5f);
        EXPECT_FLOAT_EQ(item->getUnreadBadge()->getContentSize().height, 39);
    }
}

TEST_F(ChatColumn, StatusIconTellsPlayingWatchingOnlineAndOffline) {
    // What the lobby says of a partner counts while the messaging link is up.
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    struct Case {
        int id;
        int online;
        std::string gameStatus;
        const char* icon;  // null: hidden
    };
    const std::string watching = Utils::getString("friend_observering_lab");
    const Case cases[] = {
        {7, 1, "", "chat_status_icon_line.png"},
        {7, 0, "", "chat_status_icon_unline.png"},
        {7, 0, "在看" + watching, "chat_status_icon_oberver.png"},
        {7, 0, "正在玩《星际远征》", "chat_status_icon_gameing.png"},
        {ConversationItem::kChatAssistantId, 1, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameStatus);
        ConversationItem* item = ConversationItem::create();
        ptc::userinfo record = user(c.id, "友");
        record.set_online(c.online);
        record.set_gamestatus(c.gameStatus);
        item->setUserInfo(record);
        EXPECT_EQ(item->getStatusIcon()->isVisible(), c.icon != nullptr);
        if (c.icon) {
            EXPECT_EQ(item->getStatusIcon()->getFileName(), c.icon);
        }
        EXPECT_FALSE(item->getAddFriendIcon()->isVisible());
    }
    // Without a user it is the contacts entry: the add-friend picture, never
    // a badge or a state.
    ConversationItem* entry = ConversationItem::create();
    EXPECT_TRUE(entry->getAddFriendIcon()->isVisible());
    EXPECT_FALSE(entry->getAvatar().clip->isVisible());
    EXPECT_FALSE(entry->getStatusIcon()->isVisible());
    EXPECT_FALSE(entry->getUnreadBadge()->isVisible());
}

TEST_F(ChatColumn, ANewMessageRaisesTheCountOfAnotherPartnerOnly) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    partners(2);
    ChatMessageDialog* dialog = open();
    ASSERT_EQ(dialog->getPeerId(), 1);
    dispatch("update_chat_converstation_new_msg_unread", reinterpret_cast<void*>(intptr_t(1)));
    EXPECT_FALSE(dialog->getColumnItem(1)->getUnreadBadge()->isVisible());
    dispatch("update_chat_converstation_new_msg_unread", reinterpret_cast<void*>(intptr_t(2)));
    dispatch("update_chat_converstation_new_msg_unread", reinterpret_cast<void*>(intptr_t(2)));
    EXPECT_EQ(dialog->getColumnItem(2)->getUnreadBadge()->getTitleText(), "2");
    // A fresh online state keeps the count: the cache knows no conversation.
    ChatStore::get().onlineStates[2].online = 1;
    dispatch("update_friend_online_status");
    EXPECT_EQ(dialog->getColumnItem(2)->getUnreadBadge()->getTitleText(), "2");
    EXPECT_EQ(dialog->getColumnItem(2)->getStatusIcon()->getFileName(), "chat_status_icon_line.png");
    // Shown, its count goes.
    dialog->getColumnItem(2)->getClickEventListener()(dialog->getColumnItem(2));
    EXPECT_FALSE(dialog->getColumnItem(2)->getUnreadBadge()->isVisible());
}

TEST_F(ChatColumn, TheFillBelowTheItemsReachesUpToTheLastItemWhileItFits) {
    for (int count : {6, 7}) {
        SCOPED_TRACE(count);
        partners(count);
        ChatMessageDialog* dialog = open();
        ASSERT_EQ(dialog->getColumn()->getItems().size(), static_cast<size_t>(count + 1));
        if (count == 6) {
            EXPECT_TRUE(dialog->getColumnFillLine()->isVisible());
            EXPECT_FLOAT_EQ(dialog->getColumnFillLine()->getContentSize().height, 65);
            EXPECT_FLOAT_EQ(dialog->getColumnFill()->getContentSize().height, 65);
        } else {
            EXPECT_FALSE(dialog->getColumnFillLine()->isVisible());
        }
        // The focus resting in the column shows the fill only while it fits.
        FocusManager::setFocus(dialog->getColumnItem(2));
        EXPECT_EQ(dialog->getColumnFill()->isVisible(), count == 6);
        dialog->dismiss();
        pump.frames(1);
    }
}

TEST_F(ChatColumn, ArrowKeysOverTheColumnSwitchOnceHalfASecondAfterTheLastMove) {
    partners(3);
    ChatMessageDialog* dialog = open();
    ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getTextInput());
    stroke(KeyCode::KEY_LEFT_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getVoiceModeButton());
    EXPECT_TRUE(dialog->getInputBarBackground()->isVisible());
    stroke(KeyCode::KEY_LEFT_ARROW);
    ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getColumnItem(1));
    EXPECT_FALSE(dialog->getInputBarBackground()->isVisible());
    EXPECT_TRUE(dialog->getColumnItem(2)->getColumnBackground()->isVisible());

    std::vector<int> shown;
    for (int i = 0; i < 2; ++i) {
        press(KeyCode::KEY_DOWN_ARROW);
        shown.push_back(dialog->getShownIndex());
        release(KeyCode::KEY_DOWN_ARROW);
        shown.push_back(dialog->getShownIndex());
    }
    ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getColumnItem(3));
    pump.advance(0.4);
    shown.push_back(dialog->getShownIndex());
    pump.advance(0.2);
    EXPECT_EQ(shown, (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(dialog->getShownIndex(), 3);
    EXPECT_EQ(dialog->getPeerId(), 3);
    EXPECT_TRUE(dialog->getColumnItem(3)->isSelected());
    EXPECT_FALSE(dialog->getColumnItem(1)->isSelected());

    // Up onto the contacts entry: the contacts come up after the rest.
    for (int i = 0; i < 3; ++i) stroke(KeyCode::KEY_UP_ARROW);
    ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getContactsEntry());
    pump.advance(0.6);
    EXPECT_EQ(dialog->getShownIndex(), 0);
    EXPECT_TRUE(dialog->getContactsPanel()->isVisible());
    EXPECT_FALSE(dialog->getInputBar()->isVisible());
}

TEST_F(ChatColumn, AClickSwitchesAtOnceAndAClickOnTheShownItemFocusesTheInput) {
    partners(3);
    ChatMessageDialog* dialog = open();
    ASSERT_EQ(dialog->getShownIndex(), 1);
    dialog->getTextInput()->setString("未发送");
    tapOn(dialog->getColumnItem(2));
    EXPECT_EQ(dialog->getShownIndex(), 2);
    EXPECT_EQ(dialog->getPeerId(), 2);
    EXPECT_EQ(dialog->getTextInput()->getString(), "");
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getTextInput());
    tapOn(dialog->getColumnItem(2));
    EXPECT_EQ(dialog->getShownIndex(), 2);
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getTextInput());
    // The contacts entry: the contacts at once, the input bar goes.
    tapOn(dialog->getContactsEntry());
    EXPECT_EQ(dialog->getShownIndex(), 0);
    EXPECT_FALSE(dialog->getInputBar()->isVisible());
    EXPECT_FALSE(dialog->getMessageList()->isVisible());
    EXPECT_TRUE(dialog->getContactsPanel()->isVisible());
}

TEST_F(ChatColumn, TheAssistantTakesTextOnly) {
    // The header tells his state only while the messaging link is up.
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ChatStore::get().partners = {user(ConversationItem::kChatAssistantId, "小助手"), user(7, "七")};
    ChatStore::get().onlineStates[ConversationItem::kChatAssistantId].online = 1;
    ChatMessageDialog* dialog = open();
    ASSERT_EQ(dialog->getPeerId(), ConversationItem::kChatAssistantId);
    EXPECT_FALSE(dialog->getVoiceModeButton()->isVisible());
    EXPECT_FALSE(dialog->getMoreButton()->isVisible());
    EXPECT_FALSE(dialog->getHoldToTalkButton()->isVisible());
    EXPECT_TRUE(dialog->getSendButton()->isVisible());
    EXPECT_FLOAT_EQ(dialog->getTextInput()->getContentSize().width, 973);
    EXPECT_FLOAT_EQ(dialog->getTextInput()->getPositionX(), 32);
    EXPECT_FLOAT_EQ(dialog->getSendButton()->getPositionX(), 1016);
    EXPECT_EQ(dialog->getTextInput()->getPlaceHolder(), Utils::getString("chat_message_placeholder"));
    EXPECT_EQ(dialog->getPeerStatusLabel()->getString(), Utils::getString("chat_assistant_lab"));
    EXPECT_EQ(dialog->getTextInput()->getLeftFocusWidget(), nullptr);
    EXPECT_EQ(dialog->getSendButton()->getRightFocusWidget(), nullptr);
    EXPECT_FALSE(dialog->getColumnItem(1)->getStatusIcon()->isVisible());

    // Any other partner has the whole bar back, at its normal places.
    dialog->getColumnItem(2)->getClickEventListener()(dialog->getColumnItem(2));
    EXPECT_TRUE(dialog->getVoiceModeButton()->isVisible());
    EXPECT_TRUE(dialog->getMoreButton()->isVisible());
    EXPECT_FLOAT_EQ(dialog->getTextInput()->getContentSize().width, 572);
    EXPECT_FLOAT_EQ(dialog->getSendButton()->getPositionX(), 738);
    EXPECT_EQ(dialog->getTextInput()->getPlaceHolder(), "");
    EXPECT_EQ(dialog->getTextInput()->getLeftFocusWidget(), dialog->getVoiceModeButton());
    EXPECT_EQ(dialog->getSendButton()->getRightFocusWidget(), dialog->getMoreButton());
}

TEST_F(ChatColumn, VoiceAndTextInputSwapTheirControlsAndNeighbours) {
    partners(1);
    ChatMessageDialog* dialog = open();
    cocos2d::ui::Button* voice = dialog->getVoiceModeButton();
    voice->getClickEventListener()(voice);
    EXPECT_TRUE(dialog->getTextModeButton()->isVisible());
    EXPECT_TRUE(dialog->getHoldToTalkButton()->isVisible());
    EXPECT_FALSE(voice->isVisible());
    EXPECT_FALSE(dialog->getTextInput()->isVisible());
    EXPECT_FALSE(dialog->getSendButton()->isVisible());
    EXPECT_TRUE(dialog->getMoreButton()->isVisible());
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getTextModeButton());
    EXPECT_EQ(dialog->getTextModeButton()->getRightFocusWidget(), dialog->getHoldToTalkButton());
    EXPECT_EQ(dialog->getHoldToTalkButton()->getLeftFocusWidget(), dialog->getTextModeButton());
    EXPECT_EQ(dialog->getHoldToTalkButton()->getRightFocusWidget(), dialog->getMoreButton());
    EXPECT_EQ(dialog->getMoreButton()->getLeftFocusWidget(), dialog->getHoldToTalkButton());
    stroke(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getHoldToTalkButton());

    cocos2d::ui::Button* text = dialog->getTextModeButton();
    text->getClickEventListener()(text);
    EXPECT_TRUE(voice->isVisible());
    EXPECT_TRUE(dialog->getTextInput()->isVisible());
    EXPECT_FALSE(dialog->getHoldToTalkButton()->isVisible());
    EXPECT_EQ(FocusManager::getFocusedWidget(), voice);
    EXPECT_EQ(dialog->getMoreButton()->getLeftFocusWidget(), dialog->getSendButton());
    stroke(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getTextInput());
    stroke(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getSendButton());
    stroke(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getMoreButton());
}

TEST_F(ChatColumn, TheHeaderNamesThePartnerWithHisRemarkAndFollowsHisState) {
    ptc::userinfo friendRecord = user(7, "七七");
    friendRecord.set_remark_name("老同学");
    cacheUser(friendRecord);
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ChatStore::get().partners = {user(7)};
    ChatMessageDialog* dialog = open();
    EXPECT_EQ(dialog->getPeerNameLabel()->getString(),
              Utils::formatLocalized("chat_message_dialog_chat_master_lab", std::string("七七(老同学)")));
    EXPECT_EQ(dialog->getPeerStatusLabel()->getString(), Utils::getString("friend_is_not_online"));
    ChatStore::get().onlineStates[7].online = 1;
    dispatch("update_friend_online_status");
    EXPECT_EQ(dialog->getPeerStatusLabel()->getString(), Utils::getString("friend_is_online"));
    ChatStore::get().onlineStates[7].gameStatus = "正在玩《星际远征》";
    dispatch("update_friend_online_status");
    EXPECT_EQ(dialog->getPeerStatusLabel()->getString(), "正在玩《星际远征》");
}

TEST_F(ChatColumn, PartnersWithoutPicturesAreAskedForAndShownOnceCached) {
    signIn(kDemoPlayer, kDemoToken);
    ChatMessageDialog* dialog = open();
    ConversationItem* item = dialog->getColumnItem(1);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->getUserInfo().id(), kFriend);
    // The IM profile brought the face already; drop it to see the request.
    ChatStore::get().partners[0].set_avatar("");
    ChatStore::get().usersRequestInFlight = false;
    dispatch("update_chat_converstation_list");
    ASSERT_TRUE(pumpUntil([&] {
        for (const std::string& q : service.webApi().queries()) {
            if (q.find("a=get_users_info") != std::string::npos && q.find("account_ids=10002") != std::string::npos) return true;
        }
        return false;
    }));
    ASSERT_TRUE(pumpUntil([&] { return ChatMessageDialog::loadCachedUserInfo(kFriend).nickname() == "小伙伴"; }));
    // Announced once written: the item shows the cached picture.
    ASSERT_TRUE(pumpUntil([&] { return item->getUserInfo().avatar().find("a10002.png") != std::string::npos; }));
    // Asked for, or on its way already by the next frame.
    const AnyImageView* face = item->getAvatar().avatar;
    const std::string asked = face->getRequestUrl().empty() ? face->getPendingUrl() : face->getRequestUrl();
    EXPECT_NE(asked.find("a10002.png"), std::string::npos) << asked;
}

// Without the messaging link nothing goes to the partner or comes from him,
// whatever the lobby says of him: the header says the link is down, and
// his state again once it is back. The link tells each change of its state.
TEST_F(ChatColumn, TheHeaderSaysTheLinkIsDownWhileThereIsNone) {
    MyUser::setImUserSig("sig-10001"); // what it signs in again with
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ChatStore::get().partners = {user(7, "七")};
    ChatStore::get().onlineStates[7].online = 1;
    ChatMessageDialog* dialog = open();
    EXPECT_EQ(dialog->getPeerStatusLabel()->getString(), Utils::getString("friend_is_online"));

    service.im().setRefusing(true);
    ASSERT_TRUE(service.im().dropConnection(std::to_string(kDemoPlayer)));
    ASSERT_TRUE(pump.settleUntil([] { return ImSystem::failedAttemptsAgain() == 1; }));
    EXPECT_EQ(dialog->getPeerStatusLabel()->getString(), Utils::getString("chat_link_down_lab"));
    // Nor does a news of his state make him reachable.
    dispatch("update_friend_online_status");
    EXPECT_EQ(dialog->getPeerStatusLabel()->getString(), Utils::getString("chat_link_down_lab"));

    service.im().setRefusing(false);
    pump.advance(ImLink::kFirstPause + 0.25);
    ASSERT_TRUE(pump.settleUntil([] { return ImSystem::getState() == ImSystem::SignedIn; }));
    EXPECT_EQ(dialog->getPeerStatusLabel()->getString(), Utils::getString("friend_is_online"));
}

// The column's dots say the same as the header: while the link is down no
// partner is reachable, online or playing, and each shows his state again
// once it is back.
TEST_F(ChatColumn, TheColumnsDotsSayOfflineWhileThereIsNoLink) {
    MyUser::setImUserSig("sig-10001");
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ChatStore::get().partners = {user(7, "七"), user(8, "八")};
    ChatStore::get().onlineStates[7].online = 1;
    ChatStore::get().onlineStates[8].online = 1;
    ChatStore::get().onlineStates[8].gameStatus = "正在玩《星际远征》";
    ChatMessageDialog* dialog = open();
    // The dots of partners 7 and 8, wherever the column puts them.
    const auto dots = [&] {
        std::vector<std::string> shown(2);
        for (int index = 1; ConversationItem* item = dialog->getColumnItem(index); ++index) {
            const int id = item->getUserInfo().id();
            if (id == 7 || id == 8) shown[static_cast<size_t>(id - 7)] = item->getStatusIcon()->getFileName();
        }
        return shown;
    };
    const std::vector<std::string> linked = {"chat_status_icon_line.png", "chat_status_icon_gameing.png"};
    const std::vector<std::string> unlinked = {"chat_status_icon_unline.png", "chat_status_icon_unline.png"};
    ASSERT_EQ(dots(), linked);

    service.im().setRefusing(true);
    ASSERT_TRUE(service.im().dropConnection(std::to_string(kDemoPlayer)));
    ASSERT_TRUE(pump.settleUntil([] { return ImSystem::failedAttemptsAgain() == 1; }));
    EXPECT_EQ(dots(), unlinked);
    // Neither a news of their states nor a changed column makes them reachable.
    dispatch("update_friend_online_status");
    EXPECT_EQ(dots(), unlinked);
    dispatch("update_chat_converstation_list");
    EXPECT_EQ(dots(), unlinked);

    service.im().setRefusing(false);
    pump.advance(ImLink::kFirstPause + 0.25);
    ASSERT_TRUE(pump.settleUntil([] { return ImSystem::getState() == ImSystem::SignedIn; }));
    EXPECT_EQ(dots(), linked);
}

}  // namespace
