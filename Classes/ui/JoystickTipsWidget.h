#pragma once

#include <set>
#include <string>

#include "ui/UILayout.h"

// The bar of gamepad button hints at the bottom of a page: gamepad icons in
// keyboard/gamepad mode, clickable icons in touch/mouse mode, where a click
// acts as a press and release of the key.
class JoystickTipsWidget : public cocos2d::ui::Layout {
public:
    static constexpr const char* kNodeName = "JOYSTICK_WIDGET_NAME";
    static constexpr float kCellHeight = 75;
    static constexpr float kCellPadding = 50;

    static JoystickTipsWidget* create();

    bool init() override;
    void onEnter() override;

    // An empty name takes the icons of the key; other keys add nothing.
    void addTip(int key, const std::string& imageName = std::string());
    bool hasTip(int key) const { return tipKeys.count(key) != 0; }

    cocos2d::ui::Layout* getTouchTipsLayer() const { return touchTipsLayer; }
    cocos2d::ui::Layout* getGamepadTipsLayer() const { return gamepadTipsLayer; }

private:
    void applyInputMode();
    void addCell(cocos2d::ui::Layout* layer, int key, const std::string& frame);

    cocos2d::ui::Layout* touchTipsLayer = nullptr;
    cocos2d::ui::Layout* gamepadTipsLayer = nullptr;
    std::set<int> tipKeys;
};
