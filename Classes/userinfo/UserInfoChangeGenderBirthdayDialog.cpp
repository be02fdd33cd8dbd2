/*
 * Lets the user choose a gender, then a birthday from three pickers, and confirm both before they
 * are sent. The pages are built once in init; onEnter sets the starting date, creates the key
 * listeners and schedules update, and onExit undoes the last two. The day list depends on the year
 * and month, so refreshDays adjusts its length whenever either selection has moved. On confirm the
 * dialog closes without waiting for the answer; the response callback updates MyUser and
 * dispatches the outcome on its own.
 */
#include "userinfo/UserInfoChangeGenderBirthdayDialog.h"

#include <ctime>
#include <new>

#include "api/records/all.h"
#include "api/social/CommonKeys.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ui/ArrowKeys.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"
#include "ui/VerticalGallery.h"

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr auto kSheet = Widget::TextureResType::PLIST;
constexpr float kGlide = 0.3f;
const Size kPageSize(1100, 500);

constexpr int kPadUp = 1010;
constexpr int kPadDown = 1011;

// Uses the device's local time; tm_year counts from 1900.
int currentYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

cocos2d::ui::Layout* makePage(cocos2d::Node* panel) {
    auto* page = cocos2d::ui::Layout::create();
    page->setContentSize(kPageSize);
    page->setAnchorPoint(Vec2::ZERO);
    page->setPosition(Vec2(22, 22));
    panel->addChild(page);
    return page;
}

}  // namespace

UserInfoChangeGenderBirthdayDialog* UserInfoChangeGenderBirthdayDialog::create(cocos2d::Node* parent) {
    return createNode<UserInfoChangeGenderBirthdayDialog>(parent);
}

// A year divisible by four gives February 29 days: 2024 gives 29, 2023 gives 28. A month outside 1
// to 12 gives 0 instead of reading past the table.
int UserInfoChangeGenderBirthdayDialog::daysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return kDays[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
}

// Month and day are padded to two digits: 2001, 3, 7 becomes "2001-03-07". This text is both shown
// on the confirm page and sent to the server.
std::string UserInfoChangeGenderBirthdayDialog::birthdayText(int year, int month, int day) {
    return Utils::format("%d-%02d-%02d", year, month, day);
}

// The unit is added only when isPartnerOrEnglishChannel holds; otherwise the item shows the bare
// number.
std::string UserInfoChangeGenderBirthdayDialog::itemLabel(int number, const char* suffixKey) const {
    const std::string suffix = Utils::isPartnerOrEnglishChannel() ? Utils::getString(suffixKey) : std::string();
    return std::to_string(number) + suffix;
}

bool UserInfoChangeGenderBirthdayDialog::init() {
    if (!Dialog::init()) return false;
    cocos2d::ui::Layout* panel = edit_dialog::makePanel("userinfo_userinfochangegenderbirthdaydialog_title");
    steps.build(panel,
                {"userinfo_userinfochangegenderbirthdaydialog_signgender",
                 "userinfo_userinfochangegenderbirthdaydialog_signbirthday",
                 "userinfo_userinfochangegenderbirthdaydialog_confirminfo"},
                550);
    genderPage = makePage(panel);
    birthdayPage = makePage(panel);
    confirmPage = makePage(panel);
    buildGenderPage();
    buildBirthdayPage();
    buildConfirmPage();
    setContent(panel);
    return true;
}

// The frame is 360 by 390 around a button of 290 by 320, which leaves 35 on every side, the same
// as its left and top cap insets. The frame and picture sit above the button at order 2, and the
// frame stays hidden until the button gains focus.
cocos2d::ui::Button* UserInfoChangeGenderBirthdayDialog::addGenderButton(float x, const std::string& picture,
                                                                          const char* value) {
    auto* frame = cocos2d::ui::ImageView::create("userinfochangegenderbirthdaydialog_gender_frame.png", kSheet);
    frame->setScale9Enabled(true);
    frame->setCapInsets(Rect(35, 35, 28, 28));
    frame->setContentSize(Size(360, 390));
    frame->setPosition(Vec2(x, 300));
    frame->setVisible(false);
    genderPage->addChild(frame, 2);
    auto* image = cocos2d::ui::ImageView::create(picture + "_normal.png", kSheet);
    image->setPosition(Vec2(x, 300));
    genderPage->addChild(image, 2);

    auto* button = cocos2d::ui::Button::create("userinfochangegenderbirthdaydialog_gender_normal.png",
                                               "userinfochangegenderbirthdaydialog_gender_press.png", "", kSheet);
    button->setScale9Enabled(true);
    button->setCapInsetsNormalRenderer(Rect(8, 8, 2, 2));
    button->setCapInsetsPressedRenderer(Rect(64, 32, 175, 64));
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(290, 320));
    button->setPosition(Vec2(x, 300));
    button->setFocusEnabled(true);
    // A copy of its own, so the click callback doesn't depend on the pointer passed in.
    const std::string code = value;
    button->addClickEventListener([this, code](cocos2d::Ref*) {
        gender = code;
        showBirthdayPage();
    });
    // Runs for gaining and for losing focus; comparing the gaining widget with this button tells
    // the two apart, and frame and picture switch together.
    button->onFocusChanged = [button, frame, image, picture](Widget*, Widget* gaining) {
        const bool on = gaining == button;
        if (on) button->setBrightStyle(Widget::BrightStyle::HIGHLIGHT);
        frame->setVisible(on);
        image->loadTexture(picture + (on ? "_press.png" : "_normal.png"), kSheet);
    };
    genderPage->addChild(button);
    return button;
}

void UserInfoChangeGenderBirthdayDialog::buildGenderPage() {
    // "2" stands for male and "1" for female, in the request as well as in showConfirmPage and
    // MyUser.
    maleButton = addGenderButton(366, "userinfochangegenderbirthdaydialog_male", "2");
    femaleButton = addGenderButton(734, "userinfochangegenderbirthdaydialog_female", "1");
}

void UserInfoChangeGenderBirthdayDialog::buildBirthdayPage() {
    // The pickers are 200 wide and placed by their left edge, so their centres are 170, 400 and
    // 630, which are the selectors' x values below. In height, 230 + 170 / 2 = 315 matches the
    // selectors and the band.
    auto addPicker = [this](float left) {
        cocos2d::ui::VerticalGallery* picker = edit_dialog::makePicker(Size(200, 170));
        picker->setAnchorPoint(Vec2::ZERO);
        picker->setPosition(Vec2(left, 230));
        birthdayPage->addChild(picker, 2);
        return picker;
    };
    yearPicker = addPicker(70);
    monthPicker = addPicker(300);
    dayPicker = addPicker(530);
    if (auto* band = cocos2d::ui::ImageView::create("userinfochangegenderbirthdaydialog_birthday_bg.png", kSheet)) {
        band->setPosition(Vec2(400, 315));
        birthdayPage->addChild(band, 0);
    }
    auto addSelector = [this](float centreX) {
        cocos2d::ui::Button* selector = edit_dialog::makePickerFrame(Size(250, 75), false);
        selector->setPosition(Vec2(centreX, 315));
        birthdayPage->addChild(selector, 2);
        return selector;
    };
    yearSelector = addSelector(170);
    monthSelector = addSelector(400);
    daySelector = addSelector(630);
    // Brings the days up to date at the moment the user turns to them, without waiting for the
    // next update.
    daySelector->onFocusChanged = [this](Widget*, Widget* gaining) {
        if (gaining == daySelector) refreshDays();
    };
    sureButton = edit_dialog::addPictureButton(birthdayPage, "common_sure", 36, Vec2(0.5f, 0.5f), Vec2(920, 315),
                                               [this](cocos2d::Ref*) { onBirthdaySure(); });

    const int year = currentYear();
    // Inserting at 0 puts the newest year at index 0, so index i holds the current year minus i.
    // Unlike a list index, the item's value is the year itself, which selectedValue returns
    // directly.
    for (int y = year - (kYears - 1); y <= year; ++y) {
        yearPicker->insertItem(0, edit_dialog::makePickerItem(itemLabel(y, "common_year"), 200, y), nullptr);
    }
    for (int m = 1; m <= 12; ++m) {
        monthPicker->insertItem(0, edit_dialog::makePickerItem(itemLabel(m, "common_month"), 200, m), nullptr);
    }
    // Thirty days fit the month that onEnter selects, June; refreshDays adds or removes days for
    // other months.
    for (int d = 1; d <= 30; ++d) {
        dayPicker->insertItem(0, edit_dialog::makePickerItem(itemLabel(d, "common_day"), 200, d), nullptr);
    }
}

void UserInfoChangeGenderBirthdayDialog::buildConfirmPage() {
    using edit_dialog::addLabel;
    auto* genderTitle =
        addLabel(confirmPage, Utils::getString("userinfo_userinfochangegenderbirthdaydialog_info_gender_title"), 36,
                 Vec2(0, 0.5f), Vec2(360, 440));
    // The value starts where its title ends, so the title must exist first and its translated
    // width decides the position.
    genderValue = addLabel(confirmPage, "", 36, Vec2(0, 0.5f),
                           Vec2(360 + genderTitle->getContentSize().width, 440));
    auto* birthdayTitle =
        addLabel(confirmPage, Utils::getString("userinfo_userinfochangegenderbirthdaydialog_info_birthday_title"), 36,
                 Vec2(0, 0.5f), Vec2(360, 380));
    birthdayValue = addLabel(confirmPage, "", 36, Vec2(0, 0.5f),
                             Vec2(360 + birthdayTitle->getContentSize().width, 380));
    const float middle = kPageSize.width / 2;
    backButton = edit_dialog::addPictureButton(confirmPage,
                                               "userinfo_userinfochangegenderbirthdaydialog_info_backtochange", 36,
                                               Vec2(0.5f, 0), Vec2(middle - 183, 72),
                                               [this](cocos2d::Ref*) { showGenderPage(); });
    confirmButton = edit_dialog::addPictureButton(confirmPage,
                                                  "userinfo_userinfochangegenderbirthdaydialog_info_confirminfo", 36,
                                                  Vec2(0.5f, 0), Vec2(middle + 183, 72),
                                                  [this](cocos2d::Ref*) { onConfirm(); });
}

// The starting date follows from the reversed order: year index 20 is the current year minus 20,
// month index 6 is 12 - 6 = June, and day index 15 is 30 - 15 = the 15th. Recording the year and
// month indexes here marks the 30-day list as already matching them.
void UserInfoChangeGenderBirthdayDialog::onEnter() {
    Dialog::onEnter();
    showGenderPage();
    yearPicker->scrollToIndex(20, kGlide);
    lastYearIndex = 20;
    monthPicker->scrollToIndex(6, kGlide);
    lastMonthIndex = 6;
    dayPicker->scrollToIndex(15, kGlide);

    keyboard = cocos2d::EventListenerKeyboard::create();
    // Keeps the listener alive while it is detached on the gender and confirm pages; onExit
    // releases it.
    keyboard->retain();
    keyboard->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode code, cocos2d::Event*) {
        const int key = static_cast<int>(code);
        if (isUpKey(key)) moveFocusedPickerUp();
        if (isDownKey(key)) moveFocusedPickerDown();
    };
    controller = cocos2d::EventListenerController::create();
    controller->retain();
    controller->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (key == kPadUp) moveFocusedPickerUp();
        if (key == kPadDown) moveFocusedPickerDown();
    };
    FocusManager::setFocus(maleButton);
    scheduleUpdate();
    // The days follow a new year or month; until one is picked there is
    // nothing to do.
    getScheduler()->setUpdateIdleTest(this, [this] { return !daysNeedRefresh(); });
}

// Detaches the listeners before giving up the references to them, and stops the updates that read
// the pickers.
void UserInfoChangeGenderBirthdayDialog::onExit() {
    unscheduleUpdate();
    setKeyboardListener(nullptr);
    setControllerListener(nullptr);
    if (keyboard) keyboard->release();
    if (controller) controller->release();
    keyboard = nullptr;
    controller = nullptr;
    Dialog::onExit();
}

void UserInfoChangeGenderBirthdayDialog::update(float seconds) {
    refreshDays();
    Dialog::update(seconds);
}

void UserInfoChangeGenderBirthdayDialog::showOnly(cocos2d::ui::Layout* page, int step) {
    steps.mark(step);
    for (cocos2d::ui::Layout* each : {genderPage, birthdayPage, confirmPage}) each->setVisible(each == page);
}

// Also the target of the confirm page's back button. The pickers aren't touched, so the date
// chosen earlier is still selected when the birthday page opens again.
void UserInfoChangeGenderBirthdayDialog::showGenderPage() {
    showOnly(genderPage, 1);
    setKeyboardListener(nullptr);
    setControllerListener(nullptr);
    FocusManager::setFocus(maleButton);
}

// The listeners are attached on this page alone, since it is the one with pickers to move.
void UserInfoChangeGenderBirthdayDialog::showBirthdayPage() {
    showOnly(birthdayPage, 2);
    FocusManager::setFocus(yearSelector);
    setKeyboardListener(keyboard);
    setControllerListener(controller);
}

void UserInfoChangeGenderBirthdayDialog::showConfirmPage() {
    showOnly(confirmPage, 3);
    setKeyboardListener(nullptr);
    setControllerListener(nullptr);
    // Anything but "1" reads as male; the gender buttons store just "1" or "2".
    genderValue->setString(Utils::getString(gender == "1" ? "common_female" : "common_male"));
    birthdayValue->setString(birthday);
    FocusManager::setFocus(confirmButton);
}

// The focused selector stands for its picker. Null on another page, or with the focus elsewhere
// such as on the sure button, makes the up and down keys do nothing here.
cocos2d::ui::VerticalGallery* UserInfoChangeGenderBirthdayDialog::focusedPicker() const {
    if (!birthdayPage->isVisible()) return nullptr;
    Widget* focused = FocusManager::getFocusedWidget();
    if (focused == yearSelector) return yearPicker;
    if (focused == monthSelector) return monthPicker;
    if (focused == daySelector) return dayPicker;
    return nullptr;
}

// The next index holds the smaller number: from June at month index 6, up goes to index 7, which
// is May.
void UserInfoChangeGenderBirthdayDialog::moveFocusedPickerUp() {
    if (cocos2d::ui::VerticalGallery* picker = focusedPicker()) picker->selectNext(kGlide);
}

void UserInfoChangeGenderBirthdayDialog::moveFocusedPickerDown() {
    if (cocos2d::ui::VerticalGallery* picker = focusedPicker()) picker->selectPrevious(kGlide);
}

// Compares with the indexes of the last refresh. It also serves as the scheduler's idle test, so
// it should stay cheap and change nothing; without pickers it reports no work.
bool UserInfoChangeGenderBirthdayDialog::daysNeedRefresh() const {
    if (!yearPicker || !monthPicker || !dayPicker) return false;
    return yearPicker->getSelectedIndex() != lastYearIndex || monthPicker->getSelectedIndex() != lastMonthIndex;
}

// Keeps the selected day while the list grows or shrinks. From 30 days with the 15th at index 15,
// a 31-day month inserts day 31 at 0 and scrolls to 31 - 15 = 16, again the 15th. From the 30th to
// a 28-day February, 28 - 30 is raised to 0, which is the 28th.
void UserInfoChangeGenderBirthdayDialog::refreshDays() {
    if (!daysNeedRefresh()) return;
    const int yearIndex = yearPicker->getSelectedIndex();
    const int monthIndex = monthPicker->getSelectedIndex();
    // Stored before the early returns below; otherwise daysNeedRefresh would stay true and the
    // work would repeat on each update.
    lastYearIndex = yearIndex;
    lastMonthIndex = monthIndex;
    const int year = edit_dialog::selectedValue(yearPicker);
    const int month = edit_dialog::selectedValue(monthPicker);
    // Without a valid month daysInMonth would give 0, and the loop below would empty the day list.
    if (month < 1 || month > 12) return;
    const int days = daysInMonth(year, month);
    const int count = dayPicker->getItemCount();
    // Index 0 holds the month's last day, so the distance from the end is
    // the selected day's number.
    const int day = count - dayPicker->getSelectedIndex();
    if (count == days) return;
    // New days go in at 0 in rising order and surplus days leave from 0, so the highest day stays
    // at index 0. The selected day has to be worked out before this, because both operations shift
    // the indexes.
    for (int d = count + 1; d <= days; ++d) {
        dayPicker->insertItem(0, edit_dialog::makePickerItem(itemLabel(d, "common_day"), 200, d), nullptr);
    }
    while (dayPicker->getItemCount() > days) dayPicker->removeItem(0);
    dayPicker->scrollToIndex(std::max(0, dayPicker->getItemCount() - day), kGlide);
}

// Reads the item values, which are the real year, month and day, so no index has to be converted.
void UserInfoChangeGenderBirthdayDialog::onBirthdaySure() {
    birthday = birthdayText(edit_dialog::selectedValue(yearPicker), edit_dialog::selectedValue(monthPicker),
                            edit_dialog::selectedValue(dayPicker));
    showConfirmPage();
}

void UserInfoChangeGenderBirthdayDialog::onConfirm() {
    auto request = ptc::withCommonKeys<ptc::changegenderbirthday::request>("User", "set_account_info");
    request.set_gender(gender);
    request.set_birthday(birthday);
    // The answer comes after the dialog is gone: it holds its own copies.
    request.send(
        [sentGender = gender, sentBirthday = birthday](int code, const std::string& body,
                                                        ptc::changegenderbirthday::response* response) {
            if (code == 0 && response && response->ret() == 0) {
                // MyUser changes only once the server has accepted the data, and before kChangeOk
                // is dispatched, so whoever handles that message can read the new values. The
                // gender is stored as a number: "2" becomes 2.
                MyUser::beginUpdate();
                MyUser::setGender(std::atoi(sentGender.c_str()));
                MyUser::setBirthday(sentBirthday);
                MyUser::endUpdate();
                Utils::reportAction(59, "");
                ToastManager::showKey("userinfo_change_sex_success_tips");
                ui_thread::dispatch(kChangeOk);
                return;
            }
            // When the server answered but refused, its own message is shown; when the request
            // failed or no response was parsed, the raw body is shown.
            ToastManager::showText(code == 0 && response ? response->msg() : body);
            ui_thread::dispatch(kChangeFailed);
        },
        HTTP_REQUEST_TIMEOUT);
    // Runs right after sending, so the outcome reaches the user through the toast and the
    // dispatched message and not through this dialog.
    edit_dialog::closeSoon(this);
}
