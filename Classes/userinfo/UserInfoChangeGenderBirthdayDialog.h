#pragma once

#include <string>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"
#include "userinfo/EditDialogFrame.h"

namespace cocos2d {
namespace ui {
class VerticalGallery;
}  // namespace ui
}  // namespace cocos2d

// Gender and birthday in three steps: a gender button, then year, month and
// day on three picker wheels, then both read back for confirmation. The
// confirmed change goes to the server and the dialog closes at once; the
// answer updates MyUser, shows a toast and announces the outcome.
class UserInfoChangeGenderBirthdayDialog : public Dialog {
public:
    static constexpr const char* kChangeOk = "userinfochangegenderbirthday_event_changeok";
    static constexpr const char* kChangeFailed = "userinfochangegenderbirthday_event_changefailed";
    static constexpr int kYears = 80;

    static UserInfoChangeGenderBirthdayDialog* create(cocos2d::Node* parent);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float seconds) override;

    void showGenderPage();
    void showBirthdayPage();
    void showConfirmPage();
    void refreshDays();
    // A year or month was picked since the days were last fitted to them.
    bool daysNeedRefresh() const;
    void moveFocusedPickerUp();
    void moveFocusedPickerDown();
    void onBirthdaySure();
    void onConfirm();

    // Days of the month, February of a year divisible by 4 with 29.
    static int daysInMonth(int year, int month);
    // "1998-06-15".
    static std::string birthdayText(int year, int month, int day);

    const std::string& getGender() const { return gender; }
    const std::string& getBirthday() const { return birthday; }
    cocos2d::ui::Layout* getGenderPage() const { return genderPage; }
    cocos2d::ui::Layout* getBirthdayPage() const { return birthdayPage; }
    cocos2d::ui::Layout* getConfirmPage() const { return confirmPage; }
    cocos2d::ui::Button* getMaleButton() const { return maleButton; }
    cocos2d::ui::Button* getFemaleButton() const { return femaleButton; }
    cocos2d::ui::VerticalGallery* getYearPicker() const { return yearPicker; }
    cocos2d::ui::VerticalGallery* getMonthPicker() const { return monthPicker; }
    cocos2d::ui::VerticalGallery* getDayPicker() const { return dayPicker; }
    cocos2d::ui::Button* getYearSelector() const { return yearSelector; }
    cocos2d::ui::Button* getMonthSelector() const { return monthSelector; }
    cocos2d::ui::Button* getDaySelector() const { return daySelector; }
    cocos2d::ui::Button* getSureButton() const { return sureButton; }
    cocos2d::ui::Button* getConfirmButton() const { return confirmButton; }
    cocos2d::ui::Button* getBackButton() const { return backButton; }
    cocos2d::ui::Text* getGenderValue() const { return genderValue; }
    cocos2d::ui::Text* getBirthdayValue() const { return birthdayValue; }

private:
    friend struct CreateNodeAccess;
    explicit UserInfoChangeGenderBirthdayDialog(cocos2d::Node* parent) : Dialog(parent) {}

    void buildGenderPage();
    void buildBirthdayPage();
    void buildConfirmPage();
    cocos2d::ui::Button* addGenderButton(float x, const std::string& picture, const char* value);
    void showOnly(cocos2d::ui::Layout* page, int step);
    cocos2d::ui::VerticalGallery* focusedPicker() const;
    std::string itemLabel(int number, const char* suffixKey) const;

    std::string gender = "0";
    std::string birthday;
    edit_dialog::StepRow steps;
    cocos2d::ui::Layout* genderPage = nullptr;
    cocos2d::ui::Button* maleButton = nullptr;
    cocos2d::ui::Button* femaleButton = nullptr;
    cocos2d::ui::Layout* birthdayPage = nullptr;
    cocos2d::ui::VerticalGallery* yearPicker = nullptr;
    cocos2d::ui::Button* yearSelector = nullptr;
    cocos2d::ui::VerticalGallery* monthPicker = nullptr;
    cocos2d::ui::Button* monthSelector = nullptr;
    cocos2d::ui::VerticalGallery* dayPicker = nullptr;
    cocos2d::ui::Button* daySelector = nullptr;
    cocos2d::ui::Button* sureButton = nullptr;
    int lastYearIndex = 0;
    int lastMonthIndex = 0;
    cocos2d::ui::Layout* confirmPage = nullptr;
    cocos2d::ui::Text* genderValue = nullptr;
    cocos2d::ui::Text* birthdayValue = nullptr;
    cocos2d::ui::Button* confirmButton = nullptr;
    cocos2d::ui::Button* backButton = nullptr;
    cocos2d::EventListenerKeyboard* keyboard = nullptr;
    cocos2d::EventListenerController* controller = nullptr;
};
