#pragma once

#include "base/CCRefPtr.h"
#include "ui/BigDialogMessage.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"
#include "vgc/PencilMenuDialog.h"
#include "vgc/VirtualGameControllerSettings.h"

#include <string>

class ProgressBar;

namespace cocos2d {
class Sprite;
} // namespace cocos2d

// One choice of an option group (fixed or movable left stick, stick or
// touch mode for the right one). The group's items tell each other through
// the custom event named after the group, so one stays selected.
class moreSettingDialogItem : public cocos2d::ui::Button {
public:
    static constexpr int kTagTick = 111;

    // value: what choosing the item sets (0 or 1), whatever its title says.
    static moreSettingDialogItem* create(std::string groupName, int value);

    bool init() override;
    void setSelected(bool selected);
    bool isSelected() const { return selected; }
    int getValue() const { return value; }
    const std::string& getGroupName() const { return groupName; }

protected:
    friend struct CreateNodeAccess;
    moreSettingDialogItem(std::string groupName, int value) : groupName(std::move(groupName)), value(value) {}

    std::string groupName;
    int value;
    bool selected = false;
};

// A plain row of the settings list.
class moreSettingDialogListViewItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 1015;
    static constexpr float kHeight = 75;

    static moreSettingDialogListViewItem* create();
    bool init() override;
};

// How the on-screen controller behaves as a whole: the opacity of every
// control (applied live), whether the left stick follows the finger, stick
// or touch mode for the right stick and that mode's sensitivity (applied
// on OK). Opened from the edit tool menu (mode 0: it works on the menu's
// settings and saves nothing) or by the game's controller-settings command
// (mode 1: it also shows the layout in use and saves on OK).
class moreSettingDialog : public BigDialogMessage {
public:
    static constexpr const char* kLeftGroup = "LEFT_ROCKER_WIDGET_CONTROL_CLICK";
    static constexpr const char* kRightGroup = "RIGHT_ROCKER_WIDGET_CONTROL_CLICK";

    static moreSettingDialog* create(PencilMenuDialog* menu);
    static moreSettingDialog* create(VirtualGameControllerSettings settings, int mode);

    ~moreSettingDialog() override;
    bool init() override;
    void layoutButtons() override;

    int getMode() const { return mode; }
    cocos2d::ui::ListView* getList() const { return list; }
    cocos2d::ui::Widget* getOpacityThumb() const { return thumb; }
    cocos2d::ui::Layout* getOpacityTrack() const { return track; }
    cocos2d::ui::Text* getOpacityLabel() const { return opacityLabel; }
    ProgressBar* getSensitivityBar() const { return sensitivityBar; }
    cocos2d::ui::Text* getSensitivityLabel() const { return sensitivityLabel; }
    // The row of the layout in use (mode 1 only), else null.
    cocos2d::ui::Button* getCurrentLayoutRow() const { return currentLayoutRow; }

protected:
    friend struct CreateNodeAccess;
    moreSettingDialog(PencilMenuDialog* menu, VirtualGameControllerSettings settings, int mode);

    VirtualGameControllerSettings& current();
    void addCurrentLayoutRow();
    void addTitleRow(const char* titleKey, const char* tipKey, float y);
    void addOpacityRow();
    void addChoiceRow(const char* group, const char* firstKey, const char* secondKey, bool secondSelected);
    void addSensitivityRow();
    void moveThumb(cocos2d::ui::Widget::TouchEventType type);
    void chooseLayout();
    void confirm();

    // The menu that opened it (mode 0), closed by now: its settings are
    // the ones this dialog works on.
    cocos2d::RefPtr<PencilMenuDialog> menu;
    int mode;
    VirtualGameControllerSettings settings;
    float openingOpacity = 0;
    int pendingMovable = 0;
    int pendingTouchMode = 0;
    cocos2d::ui::ListView* list = nullptr;
    cocos2d::ui::Button* currentLayoutRow = nullptr;
    cocos2d::ui::Layout* track = nullptr;
    cocos2d::ui::ImageView* fill = nullptr;
    cocos2d::ui::ImageView* thumb = nullptr;
    cocos2d::Sprite* ball = nullptr;
    cocos2d::ui::Text* opacityLabel = nullptr;
    ProgressBar* sensitivityBar = nullptr;
    cocos2d::ui::Text* sensitivityLabel = nullptr;
};
