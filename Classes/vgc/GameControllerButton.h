#pragma once

#include "ui/UIButton.h"
#include "vgc/GameControlWidgetState.h"
#include "vgc/GameControllerDef.h"

#include <utility>

namespace cocos2d {
namespace ui {

// A button of the on-screen controller. A touch that begins on it keeps it
// pressed until the finger lifts, wherever the finger goes meanwhile; every
// move is reported as MOVE. It never swallows, so the controller's own
// listeners beneath it still see the touch.
class GameControllerButton : public Button, public GameControlWidgetState {
public:
    static GameControllerButton* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setObject(GameControllerDef::OBJECT value) { object = value; }
    GameControllerDef::OBJECT getObject() const { return object; }
    // An empty callback makes the button report nothing and leave its looks alone.
    void setCallback(GameControllerDef::WidgetCallback value) { callback = std::move(value); }

    // The layout's extra scale; kept for the editor and the layout writer.
    void setMscale(float value) { mscale = value; }
    float getMscale() const { return mscale; }

    // Whether the button takes touches while it is on the stage (the
    // default); a preview's buttons do not.
    void setTouchOnStage(bool value) { touchOnStage = value; }
    bool isTouchOnStage() const { return touchOnStage; }

private:
    void onTouch(TouchEventType type);

    GameControllerDef::OBJECT object = GameControllerDef::NONE;
    GameControllerDef::WidgetCallback callback;
    float mscale = 1.0f;
    bool touchOnStage = true;
};

} // namespace ui
} // namespace cocos2d
