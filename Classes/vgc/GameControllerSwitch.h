#pragma once

#include "ui/UIButton.h"
#include "vgc/GameControlWidgetState.h"
#include "vgc/GameControllerDef.h"

#include <utility>

namespace cocos2d {
namespace ui {

// A toggle of the on-screen controller: each tap flips it between on
// (reported pressed) and off (reported released). It swallows its touches.
class GameControllerSwitch : public Button, public GameControlWidgetState {
public:
    static GameControllerSwitch* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setObject(GameControllerDef::OBJECT value) { object = value; }
    GameControllerDef::OBJECT getObject() const { return object; }
    void setCallback(GameControllerDef::WidgetCallback value) { callback = std::move(value); }
    bool isOn() const { return on; }

private:
    void onTouch(TouchEventType type);

    bool on = false;
    GameControllerDef::OBJECT object = GameControllerDef::NONE;
    GameControllerDef::WidgetCallback callback;
};

} // namespace ui
} // namespace cocos2d
