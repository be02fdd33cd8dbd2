#pragma once

#include <memory>
#include <string>

#include "core/CreateNode.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Controller;
class Sprite;
} // namespace cocos2d

// A row of the hidden tester menu: 1536 x 100 of green, focusable and
// clickable, its caption on the left; brighter while focused or pressed.
class HideMenuItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 1536;
    static constexpr float kHeight = 100;
    // The event on which every open tester menu closes.
    static constexpr const char* kExitEvent = "HIDEMENU_DIALOG_EXIT";

    bool init() override;

    cocos2d::ui::Text* getCaption() const { return caption; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

    void setCaption(const std::string& text);
    // Closes the menu: the row's action opened another screen.
    static void closeMenu();

    cocos2d::ui::Text* caption = nullptr;
};

// A row with a tick on the right, shown when its switch is on.
class HideMenuSwitchItem : public HideMenuItem {
public:
    bool init() override;
    bool isChecked() const;

protected:
    void showChecked(bool on);

    cocos2d::Sprite* checked = nullptr;
    cocos2d::Sprite* unchecked = nullptr;
};

#define ZERVA_HIDE_MENU_ROW(Name, Base)       \
    class Name : public Base {                \
    public:                                   \
        static Name* create();                \
        bool init() override;                 \
                                              \
    protected:                                \
        friend struct ::CreateNodeAccess;     \
        Name() = default;                     \
    };

// 1: the web API's base address, shown and chosen in WebURLDialog.
class HideMenuWebURLItem : public HideMenuItem {
public:
    static HideMenuWebURLItem* create();
    bool init() override;
    cocos2d::ui::Text* getValueText() const { return value; }

protected:
    friend struct ::CreateNodeAccess;
    HideMenuWebURLItem() = default;
    cocos2d::ui::Text* value = nullptr;
};
ZERVA_HIDE_MENU_ROW(HideMenuDebugItem, HideMenuSwitchItem)        // 2: debug log
ZERVA_HIDE_MENU_ROW(HideMenuDebugDetailItem, HideMenuSwitchItem)  // 3: detailed debug log
ZERVA_HIDE_MENU_ROW(HideMenuHoldItem, HideMenuSwitchItem)         // 4: hold mode
ZERVA_HIDE_MENU_ROW(HideMenuClearSpeedItem, HideMenuItem)         // 5: forget the measured speeds
ZERVA_HIDE_MENU_ROW(HideMenuControllerTest, HideMenuItem)         // 6: the controller test page
ZERVA_HIDE_MENU_ROW(HideMenuDirectConnectGS, HideMenuItem)        // 7: direct game-server connection
ZERVA_HIDE_MENU_ROW(HideMenuModifyFPS, HideMenuItem)              // 8: test frame rate
ZERVA_HIDE_MENU_ROW(HideMenuModifyTestSpeed, HideMenuItem)        // 9: test speed
ZERVA_HIDE_MENU_ROW(HideMenuModifyTestBitrate, HideMenuItem)      // 10: test bitrate
ZERVA_HIDE_MENU_ROW(HideMenuGameVoiceItem, HideMenuItem)          // 11: the running game's sound on and off

// 12: while focused, holding A on a real gamepad runs both motors.
class HideMenuTestShock : public HideMenuItem {
public:
    static HideMenuTestShock* create();
    bool init() override;
    void onExit() override;

protected:
    friend struct ::CreateNodeAccess;
    HideMenuTestShock() = default;
    void stopShaking();
    // The gamepad whose motors run, by name and id (a pad may go meanwhile).
    std::string shakingName;
    int shakingId = -1;
};

ZERVA_HIDE_MENU_ROW(HideMenuChannelItem, HideMenuItem)     // 13: "CHANNEL: "
ZERVA_HIDE_MENU_ROW(HideMenuDecodeTypeItem, HideMenuItem)  // 14: "AUTO-DECODE-TYPE: "
ZERVA_HIDE_MENU_ROW(HideMenuBuildTimeItem, HideMenuItem)   // 15: "BUILD-TIME: "

#undef ZERVA_HIDE_MENU_ROW
