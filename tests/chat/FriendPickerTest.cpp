// The friend picker: a room invitation to a picked friend (the chat ban,
// the blacklist, the text and its send status, kept once per partner), and
// a gift that asks the service first and opens its confirmation only on a
// yes.
#include "ChatTestSupport.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "api_support/PictureWords.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "chat/ChatMessageDialog.h"
#include "chat/FriendListDialog.h"
#include "core/UiThread.h"
#include "core/LobbyLink.h"
#include "chat/FriendChatItem.h"
#include "core/ChatStore.h"
#include "core/LanguageManager.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "purchase/BuyGameToFriendDialog.h"
#include "purchase/PurchasePages.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "webapi/WebApiTestServer.h"

namespace {

using namespace chat_test;
using webapitest::WebApiReply;

// The tests vary the two ids and the gold, because those decide which charge point a gift is asked
// with. The name is the same for each entry and plays no part in the checks.
ptc::chargepoint_entity point(int id, int chargepointId, int gold) {
    ptc::chargepoint_entity entry;
    entry.set_id(id);
    entry.set_chargepoint_id(chargepointId);
    entry.set_gold(gold);
    entry.set_name("一小时");
    return entry;
}

class FriendPicker : public ChatFixture {
protected:
    // The gift dialogs are the purchase pages'.
    void SetUp() override {
        ChatFixture::SetUp();
        registerPurchasePages();
    }
    // True as soon as no waiting dialog is at work, which also holds before a request has begun.
    // Callers therefore first wait for a sign of the request, such as a new entry in purchases()
    // or a question on screen, and only then call this.
    bool settled() {
        return pumpUntil([] { return DialogWaiting::workingCount() == 0; });
    }
    static cocos2d::Node* scene() { return cocos2d::Director::getInstance()->getRunningScene(); }
    // Searches the whole running scene, so a question left open by an earlier step is counted too.
    // The tests that expect exactly one rely on nothing being left over.
    static std::vector<DialogMessage*> questions() { return descendantsOf<DialogMessage>(scene()); }
    static bool pickerShown() { return !descendantsOf<FriendListDialog>(scene()).empty(); }
    // Returns copies of the money/purchase requests received so far. The question whether a gift
    // is possible and the confirmed gift itself use the same module and action, so both are
    // counted here; buy_type tells them apart.
    std::vector<webapitest::WebApiRequest> purchases() {
        std::vector<webapitest::WebApiRequest> found;
        for (const auto& r : service.webApi().requests()) {
            if (r.module() == "money" && r.action() == "purchase") found.push_back(r);
        }
        return found;
    }
    // Calls the click listener directly, without a touch, so the button's place on screen does not
    // matter. The button must already have a listener.
    static void press(cocos2d::ui::Button* button) { button->getClickEventListener()(button); }
    // A null picker is handed back as it is, so that the caller's ASSERT_NE reports it. Otherwise
    // two frames are drawn before the picker is used.
    FriendListDialog* showPicker(FriendListDialog* picker) {
        if (picker) picker->show();
        pump.frames(2);
        return picker;
    }
};

// Walks one picker through three picks: the assistant, who gets no question; the friend while his
// relation is 2, refused at the confirmation; and the same confirmation again with relation 4,
// which sends.
TEST_F(FriendPicker, AnInvitationGoesOnlyToAFriendOffTheBlacklistAndIsKeptOnce) {
    signIn(kDemoPlayer, kDemoToken);
    connectPeer(kFriend);
    ptc::chat_message_entity invitation;
    invitation.set_game_id(7);
    invitation.set_short_game_name("拳皇");
    invitation.set_room_name("周末开黑");
    FriendListDialog* picker = showPicker(FriendListDialog::create(nullptr, true, invitation));
    ASSERT_NE(picker, nullptr);
    const ptc::userinfo buddy = serviceUser(kFriend);

    picker->onFriendPicked(user(ChatMessageDialog::kChatAssistantId, "助手"));
    EXPECT_TRUE(questions().empty()) << "the chat assistant is no one to invite";

    // With relation 2 the pick still opens the confirmation, and the refusal comes at the press.
    // The relation is changed to 4 below while that same confirmation is open, so the second press
    // passes only if the value is read anew each time.
    ChatMessageDialog::friendOnlineStatus[kFriend].relation = 2;
    picker->onFriendPicked(buddy);
    ASSERT_EQ(questions().size(), 1u);
    DialogMessage* confirmation = questions()[0];
    press(confirmation->getButton(1));
    pump.frames(2);
    EXPECT_EQ(toastText(), Utils::getString("chat_msg_cannot_send"));
    EXPECT_EQ(questions().size(), 1u) << "the confirmation stays";

    ChatMessageDialog::friendOnlineStatus[kFriend].relation = 4;
    // The friend may or may not be a partner already. With 0 entries before, the invitation must
    // leave 1; with 1 before, it must still be 1, hence the max with 1 at the end.
    const size_t partnersBefore =
        std::count_if(ChatStore::get().partners.begin(), ChatStore::get().partners.end(),
                      [](const ptc::userinfo& p) { return p.id() == kFriend; });
    press(confirmation->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return picker->getSentInvitation().send_status() == 0; }));
    // The game name fills the first place of the localized text and the room name the second. The
    // same text must reach the peer and stand in the store.
    const std::string expected = Utils::formatLocalized("chat_message_invite_msg_2_lab", "拳皇", "周末开黑");
    // The sender's status and the peer's copy arrive separately, so a status of 0 does not yet
    // mean that the peer has read the message.
    ASSERT_TRUE(pumpUntil([&] { return !peerReceived().empty(); }));
    ptc::chat_message_entity received;
    ASSERT_TRUE(received.parse(peerReceived().back()));
    EXPECT_EQ(received.text(), expected);
    EXPECT_EQ(received.isInvite(), 1);
    EXPECT_EQ(received.to(), kFriend);
    EXPECT_TRUE(pickerShown()) << "the picker stays for more invitations";
    // The index operator adds an empty list for an unknown partner, so a missing conversation
    // shows up as the empty list checked next.
    const auto& stored = ChatStore::get().partnerMessages[kFriend];
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.back().text(), expected);
    EXPECT_EQ(std::count_if(ChatStore::get().partners.begin(), ChatStore::get().partners.end(),
                            [](const ptc::userinfo& p) { return p.id() == kFriend; }),
              std::max<size_t>(partnersBefore, 1));
}

// The picker says an invitation went only when the service took it, and a
// failed one says why instead, and that it waits in the chat; either way
// the picker may have closed.
TEST_F(FriendPicker, AnInvitationIsToastedByItsResultNotByItsSending) {
    signIn(kDemoPlayer, kDemoToken);
    ptc::chat_message_entity invitation;
    invitation.set_game_id(7);
    invitation.set_short_game_name("拳皇");
    invitation.set_room_name("周末开黑");
    const ptc::userinfo buddy = serviceUser(kFriend);
    ChatMessageDialog::friendOnlineStatus[kFriend].relation = 4;
    const std::string sent = Utils::getString("chat_message_invite_send_success_tips");

    // Sent: nothing said while the answer is on its way, even with the
    // picker closed meanwhile; the answer says it went and files it.
    FriendListDialog* picker = showPicker(FriendListDialog::create(nullptr, true, invitation));
    ASSERT_NE(picker, nullptr);
    // Holding the answer keeps the invitation on its way for as long as the test needs, so closing
    // the picker meanwhile does not depend on timing.
    service.im().holdAnswers("send");
    picker->onFriendPicked(buddy);
    ASSERT_EQ(questions().size(), 1u);
    press(questions()[0]->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return service.im().heldAnswers("send") == 1; }));
    picker->dismiss();
    ASSERT_TRUE(pumpUntil([] { return !pickerShown(); }));
    EXPECT_FALSE(toastShownOrQueued(sent)) << "not before the answer";
    // Taken while the answer is still held. One more line after the release therefore shows that
    // the message is filed by the answer, not by the press.
    const size_t filedBefore = ChatStore::get().partnerMessages[kFriend].size();
    service.im().releaseAnswers("send");
    ASSERT_TRUE(pumpUntil([&] { return toastShownOrQueued(sent); }));
    EXPECT_EQ(ChatStore::get().partnerMessages[kFriend].size(), filedBefore + 1);
    // Clears both the toast manager and the toasts in the scene. A success toast left from the
    // first part would break the later check that the refused invitation never says it was sent.
    ToastManager::destroyInstance();
    for (Toast* shown : descendantsOf<Toast>(scene())) shown->removeFromParent();

    // Refused: the failure's reason, never "sent"; kept in the
    // conversation, failed, for a tap there.
    picker = showPicker(FriendListDialog::create(nullptr, true, invitation));
    ASSERT_NE(picker, nullptr);
    service.im().failNext("send", 80001);
    picker->onFriendPicked(buddy);
    ASSERT_EQ(questions().size(), 1u);
    press(questions()[0]->getButton(1));
    const std::string reason =
        Utils::formatLocalized("chat_message_send_fail_code", 80001);
    ASSERT_TRUE(pumpUntil([&] { return toastShownOrQueued(reason); }));
    // Gives a wrongly raised success toast a few frames to appear before its absence is checked.
    pump.frames(3);
    EXPECT_FALSE(toastShownOrQueued(sent));
    EXPECT_EQ(picker->getSentInvitation().send_status(), 80001);
    EXPECT_TRUE(toastShownOrQueued(Utils::getString("chat_message_send_fail_kept")));
    const auto& held = ChatStore::get().partnerMessages[kFriend];
    // Two above the count taken before the first answer: one line for the invitation that went and
    // one for the refused one.
    ASSERT_EQ(held.size(), filedBefore + 2) << "a failed one is kept too";
    EXPECT_TRUE(ChatStore::isFailedLine(held.back()));
    EXPECT_EQ(held.back().send_status(), 80001);
    EXPECT_EQ(held.back().isInvite(), 1);
}

// The picker's title says what the pick is for, in words of the table:
// every kind of gift, and an invitation.
TEST_F(FriendPicker, ThePickersTitleSaysWhatThePickIsForInWordsOfTheTable) {
    signIn(kDemoPlayer, kDemoToken);
    struct Case {
        const char* name;
        // A function rather than a finished picker, so each one is created only when its turn in
        // the loop comes.
        std::function<FriendListDialog*()> make;
        const char* key;
    };
    const Case cases[] = {
        {"play time", [] { return FriendListDialog::create(nullptr, {point(1, 11, 30)}, false); },
         "friend_list_gift_dialog_title"},
        {"a save", [] { return FriendListDialog::create(nullptr, {point(2, 12, 30)}, true); },
         "friend_list_gift_dialog_title"},
        {"a membership", [] { return FriendListDialog::create(nullptr, {point(3, 13, 30)}, {point(4, 14, 20)}); },
         "friend_list_gift_dialog_title"},
        {"an invitation", [] { return FriendListDialog::create(nullptr, true, ptc::chat_message_entity()); },
         "game_menu_room_invite_chat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FriendListDialog* picker = showPicker(c.make());
        ASSERT_NE(picker, nullptr);
        // Checked on its own, because the comparison of the title below could also hold for a
        // missing key if both sides looked it up in the same way.
        EXPECT_TRUE(LanguageManager::getInstance()->hasString(c.key)) << c.key;
        const std::vector<std::string> words = webapi_test::wordsWrittenOn(picker);
        ASSERT_FALSE(words.empty());
        // The title must be the first text found on the picker; a text placed before it would fail
        // this check.
        EXPECT_EQ(words.front(), Utils::getString(c.key));
        picker->dismiss();
        pump.frames(2);
    }
}

// The lobby knows who is signed in: the gift picker asks it about the
// friends it lists, as the friends page does, and a friend the lobby has
// online reads 在线, not 离线.
TEST_F(FriendPicker, AFriendTheLobbyHasOnlineReadsOnline) {
    signIn(kDemoPlayer, kDemoToken);
    std::vector<int> asked;
    LobbyLink::Requests lobby;
    // The callback writes to a local vector by reference, so the link must be taken out again
    // before this test returns.
    lobby.queryAccountStatus = [&asked](const std::vector<int>& ids) {
        asked.insert(asked.end(), ids.begin(), ids.end());
        // The lobby's answer as it files it.
        ui_thread::post([ids] {
            // The ids are captured by value, since this runs after the callback has returned. The
            // store is filled before the event goes out, so a listener that reads it finds the new
            // state.
            for (const int id : ids) ChatStore::get().onlineStates[id].online = id == kFriend ? 1 : 0;
            ui_thread::dispatch("update_friend_online_status", nullptr);
        });
    };
    LobbyLink::install(lobby);
    FriendListDialog* picker = showPicker(FriendListDialog::create(nullptr, {point(1, 11, 30)}, true));
    ASSERT_NE(picker, nullptr);
    // Looks the row up anew on each call, so no pointer to a row is kept while frames pass. Null
    // means the friend is not listed yet.
    auto friendRow = [&]() -> FriendChatItem* {
        for (FriendChatItem* row : descendantsOf<FriendChatItem>(picker)) {
            if (row->getUserInfo().id() == kFriend) return row;
        }
        return nullptr;
    };
    // Both results are kept in variables and asserted only after the link is reset, since a
    // failing ASSERT would leave the function with the callback still installed. The second wait
    // runs only when the row exists.
    const bool listed = pumpUntil([&] { return friendRow() != nullptr; });
    const bool online = listed && pumpUntil([&] { return friendRow()->getStatusText()->getString() == "在线"; });
    LobbyLink::install({});
    ASSERT_TRUE(listed);
    EXPECT_NE(std::find(asked.begin(), asked.end(), kFriend), asked.end()) << "the lobby is asked";
    EXPECT_TRUE(online) << friendRow()->getStatusText()->getString();
}

TEST_F(FriendPicker, AGiftAsksTheServiceWithTheRightChargePointAndGoesOnOnlyOnAYes) {
    signIn(kDemoPlayer, kDemoToken);
    const ptc::userinfo buddy = serviceUser(kFriend);
    struct Case {
        const char* name;
        std::vector<ptc::chargepoint_entity> points;
        WebApiReply reply;
        int chargepointId;
        bool goesOn;
        std::string toast;
    };
    // In the first case points 1 and 2 have no gold, so point 3 is taken and 13 is sent. In the
    // second, one point has gold but id 0 and the other an id but no gold, so the first is used
    // and 21 is sent. Code 1 is toasted with its number, while 100000005 shows no toast.
    const Case cases[] = {
        {"the first with gold and an id", {point(1, 11, 0), point(2, 12, 0), point(3, 13, 30)}, WebApiReply::ok(), 13,
         true, ""},
        {"none has both: the first", {point(0, 21, 30), point(4, 22, 0)}, WebApiReply::failure(1, "不能赠送"), 21, false,
         "不能赠送(1)"},
        {"silent refusal", {point(5, 31, 30)}, WebApiReply::failure(100000005, "x"), 31, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FriendListDialog* picker = showPicker(FriendListDialog::create(nullptr, c.points, false));
        ASSERT_NE(picker, nullptr);
        // Requests add up over the cases, so each case must raise the count by exactly one.
        const size_t before = purchases().size();
        service.webApi().answerOnce("money", "purchase", c.reply);
        picker->onFriendPicked(buddy);
        ASSERT_TRUE(pumpUntil([&] { return purchases().size() == before + 1; }));
        // The request is recorded before its answer has been handled, so the dialogs and the toast
        // are checked only once the waiting is over.
        ASSERT_TRUE(settled());
        pump.frames(2);
        const webapitest::WebApiRequest asked = purchases().back();
        EXPECT_EQ(asked.param("buy_type"), "try");
        EXPECT_EQ(asked.param("money"), "gold");
        EXPECT_EQ(asked.param("to_account_id"), std::to_string(kFriend));
        EXPECT_EQ(asked.param("chargepointid"), std::to_string(c.chargepointId));
        // On a yes the gift dialog replaces the picker; on a refusal the picker stays and no gift
        // dialog opens.
        EXPECT_EQ(!descendantsOf<BuyGameToFriendDialog>(scene()).empty(), c.goesOn);
        EXPECT_EQ(pickerShown(), !c.goesOn);
        EXPECT_EQ(toastText(), c.toast);
        // The checks search the whole scene, so dialogs and toasts are removed and a few frames
        // drawn before the next case begins.
        for (auto* gift : descendantsOf<BuyGameToFriendDialog>(scene())) gift->dismiss();
        for (auto* left : descendantsOf<FriendListDialog>(scene())) left->dismiss();
        ToastManager::destroyInstance();
        for (Toast* shown : descendantsOf<Toast>(scene())) shown->removeFromParent();
        pump.frames(3);
    }
}

TEST_F(FriendPicker, ASaveGiftConfirmsTheChargePointByItsIdWhenItHasNoOther) {
    signIn(kDemoPlayer, kDemoToken);
    // The charge point id is -1, so the confirmed purchase must fall back to the entry's own id,
    // 77.
    FriendListDialog* picker = showPicker(FriendListDialog::create(nullptr, {point(77, -1, 30)}, true));
    ASSERT_NE(picker, nullptr);
    service.webApi().answerOnce("money", "purchase", WebApiReply::ok());
    picker->onFriendPicked(serviceUser(kFriend));
    ASSERT_TRUE(pumpUntil([&] { return !questions().empty(); }));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(pickerShown());
    // Queued only after the first answer was used up, so it meets the confirmed purchase. The
    // refusal without a toast ends the exchange there.
    service.webApi().answerOnce("money", "purchase", WebApiReply::failure(100000005, ""));
    press(questions().back()->getButton(1));
    // One request asked and one confirmed; the second must not carry the try type.
    ASSERT_TRUE(pumpUntil([&] { return purchases().size() == 2; }));
    EXPECT_EQ(purchases().back().param("chargepointid"), "77");
    EXPECT_NE(purchases().back().param("buy_type"), "try");
    ASSERT_TRUE(settled());
}

}  // namespace
