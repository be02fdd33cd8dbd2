// The gender and birthday dialog: its 80 years, the state it opens in, the
// days fitted to the month, what the server gets and what MyUser keeps, and
// that leaving on any page sends nothing.
#include <ctime>
#include <string>
#include <vector>

#include "UserInfoTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"
#include "core/MyUser.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "ui/VerticalGallery.h"
#include "userinfo/UserInfoChangeGenderBirthdayDialog.h"

namespace {

using namespace userinfo_test;
using cocos2d::Director;
using cocos2d::ui::VerticalGallery;
using Dialog = UserInfoChangeGenderBirthdayDialog;

// The tests drive the real dialog from outside: open() shows it, click() and pick() walk it from
// the gender page through the birthday page to the confirm page, and the pickers are read back
// through the tags of their items. The fixture scripts the success answer for set_account_info
// before a test runs and logs both outcome events in heard, together with the MyUser values of
// that moment. A month or year picked changes the number of days only on a later frame, so a test
// calls fit() before it relies on the day picker.
int thisYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so a value of 100 stands for the year 2000.
    return local.tm_year + 1900;
}

// The tag of an item holds the year, month or day it stands for. Tests compare these values
// because the index runs the other way: in the year picker index 0 is this year and index 1 is
// last year. The index must name an existing item, as the result is used unchecked.
int valueAt(VerticalGallery* picker, int index) { return picker->getItem(index)->getTag(); }
int selected(VerticalGallery* picker) { return valueAt(picker, picker->getSelectedIndex()); }

// Scrolls the picker to the item holding the value.
void pick(VerticalGallery* picker, int value) {
    // A linear search is enough, as the longest picker has 80 items. The return on the first match
    // means that the line after the loop runs only when the value is missing.
    for (int i = 0; i < picker->getItemCount(); ++i) {
        if (valueAt(picker, i) == value) {
            picker->scrollToIndex(i, 0);
            return;
        }
    }
    // This failure is not fatal: the test goes on with the old selection, so later mismatches may
    // follow from this one.
    ADD_FAILURE() << "no item " << value;
}

// Fixture for the dialog tests. It adds the scripted server answer and the event log to the shared
// user info set-up, and takes its listeners off again afterwards.
class GenderBirthday : public UserInfoFixture {
protected:
    void SetUp() override {
        UserInfoFixture::SetUp();
        // A fatal failure inside the base SetUp only returns from that call, so it has to be asked
        // for here before anything is built on a broken set-up.
        if (HasFatalFailure()) return;
        // The standing answer for each request; a test that needs a refusal puts an answerOnce in
        // front of it.
        api.answer("User", "set_account_info", webapitest::WebApiTestServer::success());
        for (const char* event : {Dialog::kChangeOk, Dialog::kChangeFailed}) {
            // The name is copied into a string that the lambda captures by value, because the
            // callback runs long after the loop variable is gone.
            const std::string name = event;
            Director::getInstance()->getEventDispatcher()->addCustomEventListener(name, [this, name](cocos2d::EventCustom*) {
                // MyUser is read while the event is being delivered, not afterwards. An entry such
                // as "name 2 1990-03-05" therefore shows that the new values were stored before
                // the event went out.
                heard.push_back(name + " " + std::to_string(MyUser::getGender()) + " " + MyUser::getBirthday());
            });
        }
    }
    void TearDown() override {
        for (const char* event : {Dialog::kChangeOk, Dialog::kChangeFailed}) {
            // The listeners were not kept, so they go by event name. They capture this and must
            // not outlive the fixture.
            Director::getInstance()->getEventDispatcher()->removeCustomEventListeners(event);
        }
        UserInfoFixture::TearDown();
    }
    // Creates and shows the dialog and gives it two frames to settle. On a failed create it
    // records the failure and returns null, which is why callers assert on the result before using
    // it.
    Dialog* open() {
        Dialog* dialog = Dialog::create(nullptr);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->setShadeType(Dialog::kShadePicture);
        // The same key code that LeavingOnAnyPageSendsNothing strokes to leave the dialog.
        dialog->setBackKeys({1005});
        dialog->show();
        pump.frames(2);
        return dialog;
    }
    // Month and year changed: the dialog fits the days on its next frame.
    void fit() { pump.frames(2); }

    // One entry for each event heard, in order: event name, gender and birthday, parted by spaces.
    std::vector<std::string> heard;
};

TEST_F(GenderBirthday, OpensOnTheGenderPageWithEightyYearsAndMidJuneTwentyYearsBack) {
    Dialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->getGenderPage()->isVisible());
    EXPECT_FALSE(dialog->getBirthdayPage()->isVisible());
    EXPECT_FALSE(dialog->getConfirmPage()->isVisible());
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getMaleButton());

    VerticalGallery* years = dialog->getYearPicker();
    ASSERT_EQ(years->getItemCount(), 80);
    const int year = thisYear();
    EXPECT_EQ(valueAt(years, 0), year);
    // Years fall by one for each index, so the last of the 80 items, index 79, is 79 years back.
    EXPECT_EQ(valueAt(years, 79), year - 79);
    EXPECT_EQ(dialog->getMonthPicker()->getItemCount(), 12);
    // The opening month is June, hence 30 days and not 31.
    EXPECT_EQ(dialog->getDayPicker()->getItemCount(), 30);
    EXPECT_EQ(selected(years), year - 20);
    EXPECT_EQ(selected(dialog->getMonthPicker()), 6);
    EXPECT_EQ(selected(dialog->getDayPicker()), 15);
    // Outside the partner and English editions the labels are bare numbers.
    auto* label = dynamic_cast<cocos2d::ui::Text*>(years->getItem(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), std::to_string(year));
}

// Each case picks a full date, then moves to another year and month and looks at what became of
// the day. The day is kept where the new month has it and otherwise drops to the last day of that
// month: 31 July 2001 moved to February 2000 gives 29, moved to February 2001 gives 28.
TEST_F(GenderBirthday, DaysFollowTheMonthAndKeepTheChosenDayWhereItExists) {
    struct Case {
        const char* name;
        int year, month, day;    // chosen first
        int toYear, toMonth;     // then changed to
        int count, expectedDay;  // the day picker afterwards
    };
    const Case cases[] = {
        {"31 into a 30-day month", 2001, 7, 31, 2001, 6, 30, 30},
        {"31 into a leap February", 2001, 7, 31, 2000, 2, 29, 29},
        {"31 into a common February", 2001, 7, 31, 2001, 2, 28, 28},
        {"29 of a leap February into a common year", 2000, 2, 29, 2001, 2, 28, 28},
        {"15 kept through February", 2001, 8, 15, 2000, 2, 29, 15},
        {"15 kept into a long month", 2001, 2, 15, 2001, 12, 31, 15},
        {"days added back after February", 2001, 2, 28, 2001, 1, 31, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog for each case, so that no selection carries over.
        Dialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        pick(dialog->getYearPicker(), c.year);
        pick(dialog->getMonthPicker(), c.month);
        // The dialog opens on June with 30 days. Without these frames the item for day 31 would
        // not exist yet and the pick below would fail.
        fit();
        pick(dialog->getDayPicker(), c.day);
        pick(dialog->getYearPicker(), c.toYear);
        // Year and month both change before the next fit, so only the final pair decides the days.
        pick(dialog->getMonthPicker(), c.toMonth);
        fit();
        VerticalGallery* days = dialog->getDayPicker();
        ASSERT_EQ(days->getItemCount(), c.count);
        // Days run downwards, so an item's index is the count less the day. Day 15 stands at index
        // 16 of 31 days but at index 14 of 29: keeping the day means moving the index.
        EXPECT_EQ(selected(days), c.expectedDay);
        // The largest day stands at index 0, labelled like the others.
        EXPECT_EQ(valueAt(days, 0), c.count);
        EXPECT_EQ(dynamic_cast<cocos2d::ui::Text*>(days->getItem(0))->getString(), std::to_string(c.count));
        EXPECT_EQ(valueAt(days, c.count - 1), 1);
        // Closed and given two frames, so that the next round does not open on top of this dialog.
        dialog->dismiss();
        pump.frames(2);
    }
}

// The dialog rests until a year or month is picked; the pick wakes it and
// the days are fitted on the next frame.
TEST_F(GenderBirthday, TheDialogRestsUntilAPickAsksForTheDaysToBeFitted) {
    Dialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    cocos2d::Scheduler* scheduler = Director::getInstance()->getScheduler();
    // A due time in the future is taken as rest: nothing asks for a frame right now.
    const auto rests = [&] { return scheduler->secondsUntilDue() > 0; };
    ASSERT_TRUE(pumpUntil(rests)) << "nothing picked, nothing to do";
    pick(dialog->getYearPicker(), 2001);
    pick(dialog->getMonthPicker(), 2);
    // Polled without a fixed number of frames, since the point is that the picks alone bring the
    // scheduler back to work. February 2001 has 28 days.
    ASSERT_TRUE(pumpUntil([&] { return dialog->getDayPicker()->getItemCount() == 28; }));
    EXPECT_TRUE(pumpUntil(rests)) << "fitted, it rests again";
    EXPECT_EQ(dialog->getDayPicker()->getItemCount(), 28);
}

// Runs the whole path once for each gender. The second round repeats the birthday of the first, so
// there it is the gender that shows MyUser was updated.
TEST_F(GenderBirthday, ConfirmedChoiceReachesTheServerAndMyUserBeforeTheEvent) {
    struct Case {
        bool female;
        const char* gender;
        const char* shown;
    };
    for (const Case& c : {Case{false, "2", "男"}, Case{true, "1", "女"}}) {
        SCOPED_TRACE(c.gender);
        heard.clear();
        // The request log grows across both rounds, so the new request is recognised by its count.
        const size_t before = requestsOf("set_account_info").size();
        Dialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        click(c.female ? dialog->getFemaleButton() : dialog->getMaleButton());
        ASSERT_TRUE(dialog->getBirthdayPage()->isVisible());
        EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getYearSelector());
        pick(dialog->getYearPicker(), 1990);
        pick(dialog->getMonthPicker(), 3);
        fit();
        pick(dialog->getDayPicker(), 5);
        click(dialog->getSureButton());
        ASSERT_TRUE(dialog->getConfirmPage()->isVisible());
        EXPECT_EQ(dialog->getGenderValue()->getString(), c.shown);
        // Month and day are padded to two digits: 3 and 5 become 03 and 05.
        EXPECT_EQ(dialog->getBirthdayValue()->getString(), "1990-03-05");

        // Back to the start and through again: the values then shown go.
        click(dialog->getBackButton());
        EXPECT_TRUE(dialog->getGenderPage()->isVisible());
        click(c.female ? dialog->getFemaleButton() : dialog->getMaleButton());
        // Going back to the first page must not reset the pickers.
        EXPECT_EQ(selected(dialog->getYearPicker()), 1990);
        click(dialog->getSureButton());
        click(dialog->getConfirmButton());
        ASSERT_TRUE(pumpUntil([this] { return shown<Dialog>() == nullptr; }));
        ASSERT_TRUE(waitForRequests("set_account_info", before + 1));
        const auto sent = requestsOf("set_account_info").back();
        EXPECT_EQ(sent.module(), "User");
        EXPECT_EQ(sent.param("gender"), c.gender);
        EXPECT_EQ(sent.param("birthday"), "1990-03-05");
        ASSERT_TRUE(pumpUntil([this] { return !heard.empty(); }));
        // Comparing the whole list also proves that the event came exactly once and that no
        // failure event came with it.
        EXPECT_EQ(heard, std::vector<std::string>{std::string(Dialog::kChangeOk) + " " + c.gender + " 1990-03-05"});
        EXPECT_TRUE(pumpUntil([this] { return !toasts().empty(); }));
        EXPECT_EQ(toasts().back(), "性别和生日修改成功");
    }
}

TEST_F(GenderBirthday, RefusedChangeKeepsMyUserAndToastsTheServersText) {
    // Taken by the next request in place of the success answer from SetUp.
    api.answerOnce("User", "set_account_info", webapitest::WebApiReply::failure(9, "生日格式不对"));
    Dialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    click(dialog->getMaleButton());
    // No date is picked, so the dialog sends the one it opened with.
    click(dialog->getSureButton());
    click(dialog->getConfirmButton());
    ASSERT_TRUE(pumpUntil([this] { return !heard.empty(); }));
    // The stored birthday is still there, not the mid June date just sent. The gender says less
    // here, since the male button stands for the same "2" that is stored.
    EXPECT_EQ(heard, std::vector<std::string>{std::string(Dialog::kChangeFailed) + " 2 1990-08-01"});
    EXPECT_EQ(toasts(), std::vector<std::string>{"生日格式不对"});
}

TEST_F(GenderBirthday, PickerKeysMoveOnlyTheFocusedPickerOnTheBirthdayPage) {
    Dialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    VerticalGallery* years = dialog->getYearPicker();
    const int start = years->getSelectedIndex();
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
    // The gender page is still showing, so the year picker must ignore the arrow.
    EXPECT_EQ(years->getSelectedIndex(), start);

    click(dialog->getMaleButton());
    ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getYearSelector());
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
    // Up raises the index and so goes to an earlier year: index 20 becomes 21.
    EXPECT_EQ(years->getSelectedIndex(), start + 1);
    padStroke(1011);
    padStroke(1011);
    // Two steps down from start + 1 land on start - 1, for instance 21 to 19.
    EXPECT_EQ(years->getSelectedIndex(), start - 1);
    // Not past either end.
    years->scrollToIndex(0, 0);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(years->getSelectedIndex(), 0);

    // With the focus on a button neither picker may take the arrow, though the birthday page is
    // still open.
    FocusManager::setFocus(dialog->getSureButton());
    const int month = dialog->getMonthPicker()->getSelectedIndex();
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
    EXPECT_EQ(years->getSelectedIndex(), 0);
    EXPECT_EQ(dialog->getMonthPicker()->getSelectedIndex(), month);
}

TEST_F(GenderBirthday, LeavingOnAnyPageSendsNothing) {
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        Dialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        // Page 0 clicks nothing, page 1 goes on to the birthday and page 2 to the confirm page.
        if (page >= 1) click(dialog->getFemaleButton());
        if (page >= 2) click(dialog->getSureButton());
        padStroke(1005);
        ASSERT_TRUE(pumpUntil([this] { return shown<Dialog>() == nullptr; }));
    }
    // A few more frames, so that a request or event sent late would still be caught by the checks
    // below.
    pump.frames(5);
    EXPECT_TRUE(requestsOf("set_account_info").empty());
    EXPECT_TRUE(heard.empty());
}

}  // namespace
