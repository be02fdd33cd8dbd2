// The friend privacy dialog of the advanced settings: the stored choice
// ticks its rows, the ticks go out in row order, and only an accepted
// choice is stored.
#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "FriendsTestSupport.h"
#include "chat/FriendRelationshipItem.h"
#include "chat/SetFriendPermissionDialog.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"

namespace friends_test {
namespace {

// Both permissions live in the shared UserProfile, so they are emptied before each test; a choice
// left by an earlier test would otherwise tick rows here.
class FriendPrivacy : public FriendsFixture {
protected:
    void SetUp() override {
        FriendsFixture::SetUp();
        UserProfile::getInstance()->setCustomFriendMsgPermission("");
        UserProfile::getInstance()->setCustomFriendPagePermission("");
    }
    // The title is all that create is given, so the key also settles which permission the dialog
    // works on: adv_push_set_dialog_title leads to new_message_remind,
    // adv_userprofile_set_dialog_title to personal_info_lookup. The result is null when create
    // fails, so callers assert it before use.
    SetFriendPermissionDialog* open(const char* titleKey) {
        SetFriendPermissionDialog* dialog = SetFriendPermissionDialog::create(Utils::getString(titleKey));
        if (dialog) dialog->show();
        pump.frames(2);
        return dialog;
    }
    // Place i of the result is row i of the dialog, so it can be compared directly with a list
    // written as friends, follows, fans, strangers.
    static std::vector<bool> ticks(SetFriendPermissionDialog* dialog) {
        std::vector<bool> ticked;
        for (const FriendRelationshipItem* row : dialog->getRows()) ticked.push_back(row->isTicked());
        return ticked;
    }
    bool dialogShown() { return !shownOf<SetFriendPermissionDialog>().empty(); }
};

TEST_F(FriendPrivacy, TheStoredChoiceTicksTheRowsOfItsCodes) {
    struct Case {
        const char* stored;
        std::vector<bool> ticked;  // friends, follows, fans, strangers
    };
    // The codes are 4 for friends, 1 for follows, 3 for fans and 0 for strangers. So "4,3" ticks
    // rows 0 and 2, and in "x,,1" the x counts as 0 and ticks strangers while 1 ticks follows.
    const Case cases[] = {
        {"", {false, false, false, false}},
        {"4,3", {true, false, true, false}},
        {"4,1,3,0", {true, true, true, true}},
        // Empty pieces are skipped; a piece without digits reads as 0.
        {"x,,1", {false, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        UserProfile::getInstance()->setCustomFriendMsgPermission(c.stored);
        SetFriendPermissionDialog* dialog = open("adv_push_set_dialog_title");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(ticks(dialog), c.ticked);
        click(dialog->getCancelButton());
        // The dialog has to be gone before the next case opens its own, as dialogShown is true for
        // any dialog of this type.
        ASSERT_TRUE(pumpUntil([&] { return !dialogShown(); }));
    }
    EXPECT_TRUE(callsOf("Friend", "set_friend_privacy").empty()) << "cancel sends nothing";
}

TEST_F(FriendPrivacy, TicksGoOutInRowOrderAndAreStoredOnlyOnceAccepted) {
    // The replies are used up in this order: the first submit is refused with code 5 and message
    // "x", the second is accepted.
    api.answerOnce("Friend", "set_friend_privacy", webapitest::WebApiReply::failure(5, "x"));
    api.answerOnce("Friend", "set_friend_privacy", webapitest::WebApiReply::ok());
    SetFriendPermissionDialog* dialog = open("adv_push_set_dialog_title");
    ASSERT_NE(dialog, nullptr);
    // The clicks run against the row order on purpose. A choice kept in click order would go out
    // as "3,4", while one gathered from the rows goes out as "4,3".
    click(dialog->getRows()[2]);  // fans first,
    click(dialog->getRows()[0]);  // then friends
    ASSERT_EQ(ticks(dialog), (std::vector<bool>{true, false, true, false}));

    click(dialog->getSubmitButton());
    ASSERT_TRUE(waitForCalls("Friend", "set_friend_privacy", 1));
    const webapitest::WebApiRequest refused = callsOf("Friend", "set_friend_privacy")[0];
    EXPECT_EQ(refused.param("new_message_remind"), "4,3");
    EXPECT_FALSE(refused.has("personal_info_lookup"));
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    // A refusal is shown as the message followed by its code in brackets, here "x" and 5.
    EXPECT_EQ(toasts().back(), "x(5)");
    EXPECT_TRUE(dialogShown());
    // The ticks have to survive the refusal, because the second submit below sends the same choice
    // without another click.
    EXPECT_EQ(ticks(dialog), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(UserProfile::getInstance()->getCustomFriendMsgPermission(), "");
    // Without this the wait for a toast after the second submit would end at once on the old
    // "x(5)".
    clearToasts();

    click(dialog->getSubmitButton());
    ASSERT_TRUE(waitForCalls("Friend", "set_friend_privacy", 2));
    ASSERT_TRUE(pumpUntil([&] { return !dialogShown(); }));
    EXPECT_EQ(UserProfile::getInstance()->getCustomFriendMsgPermission(), "4,3");
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_EQ(toasts().back(), "设置成功") << "in words, never the service's \"ok\"";
}

// The keys stop on the rows and the two buttons only: a row's box is no stop
// of its own, where the focus would stand with no frame and Return would tick
// a row instead of submitting.
TEST_F(FriendPrivacy, TheKeysStopOnTheRowsAndButtonsOnly) {
    using Key = cocos2d::EventKeyboard::KeyCode;
    SetFriendPermissionDialog* dialog = open("adv_push_set_dialog_title");
    ASSERT_NE(dialog, nullptr);
    const std::vector<FriendRelationshipItem*> rows = dialog->getRows();
    // The focus may stand on one of the two buttons or on a row itself; a child inside a row is a
    // different widget and fails the search.
    auto standsOnAStop = [&] {
        cocos2d::ui::Widget* focused = FocusManager::getFocusedWidget();
        if (focused == dialog->getCancelButton() || focused == dialog->getSubmitButton()) return true;
        return std::find(rows.begin(), rows.end(), focused) != rows.end();
    };
    FocusManager::setFocus(rows.back());
    const Key walk[] = {Key::KEY_DOWN_ARROW,  Key::KEY_RIGHT_ARROW, Key::KEY_RIGHT_ARROW, Key::KEY_LEFT_ARROW,
                        Key::KEY_LEFT_ARROW,  Key::KEY_UP_ARROW,    Key::KEY_RIGHT_ARROW, Key::KEY_UP_ARROW,
                        Key::KEY_RIGHT_ARROW, Key::KEY_DOWN_ARROW,  Key::KEY_DOWN_ARROW,  Key::KEY_RIGHT_ARROW};
    int step = 0;
    // The focus is checked after each single key, so a wrong stop passed in the middle of the walk
    // is caught and named by its step.
    for (Key key : walk) {
        stroke(key);
        pump.frames(1);
        cocos2d::ui::Widget* focused = FocusManager::getFocusedWidget();
        EXPECT_TRUE(standsOnAStop()) << "after key " << step << ": " << (focused ? typeid(*focused).name() : "none");
        ++step;
    }
    FocusManager::setFocus(dialog->getSubmitButton());
    // The right arrow must leave the focus where Return still submits. Had it slipped into a row,
    // Return would tick that row, no request would go out and the wait below would fail.
    stroke(Key::KEY_RIGHT_ARROW);
    stroke(Key::KEY_ENTER);
    ASSERT_TRUE(waitForCalls("Friend", "set_friend_privacy", 1)) << "Return on 提交 submits";
    EXPECT_EQ(callsOf("Friend", "set_friend_privacy")[0].param("new_message_remind"), "")
        << "and ticks nothing on the way";
}

TEST_F(FriendPrivacy, TheProfilePageSettingReadsAndSendsItsOwnKey) {
    // The two permissions get different values so that a mix-up shows: "4" would tick row 0, while
    // the page's own "1" ticks row 1.
    UserProfile::getInstance()->setCustomFriendMsgPermission("4");
    UserProfile::getInstance()->setCustomFriendPagePermission("1");
    SetFriendPermissionDialog* dialog = open("adv_userprofile_set_dialog_title");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ticks(dialog), (std::vector<bool>{false, true, false, false}));
    click(dialog->getRows()[1]);  // nothing ticked
    click(dialog->getSubmitButton());
    ASSERT_TRUE(waitForCalls("Friend", "set_friend_privacy", 1));
    const webapitest::WebApiRequest sent = callsOf("Friend", "set_friend_privacy")[0];
    // Presence is checked apart from the value, since clearing the last tick has to be sent as an
    // empty parameter and not left out.
    EXPECT_TRUE(sent.has("personal_info_lookup"));
    EXPECT_EQ(sent.param("personal_info_lookup"), "");
    EXPECT_FALSE(sent.has("new_message_remind"));
    ASSERT_TRUE(pumpUntil([&] { return !dialogShown(); }));
    EXPECT_EQ(UserProfile::getInstance()->getCustomFriendPagePermission(), "");
    EXPECT_EQ(UserProfile::getInstance()->getCustomFriendMsgPermission(), "4");
}

}  // namespace
}  // namespace friends_test
