#pragma once

#include "2d/CCLayer.h"
#include "ui/WidgetsForward.h"

// The controller management page while no controller holds a seat: the
// empty picture, what to do, and the way to the phone-gamepad page.
class ControllerManagementNullLayer : public cocos2d::Layer {
public:
    static ControllerManagementNullLayer* create();
    bool init() override;

    cocos2d::ui::Button* getPhoneButton() const { return phoneButton; }

private:
    cocos2d::ui::ImageView* logo = nullptr;
    cocos2d::ui::Button* phoneButton = nullptr;
};
