#pragma once

#include "ui/UIImageView.h"
#include "vgc/GameControlWidgetState.h"
#include "vgc/GameControllerDef.h"

#include <string>
#include <utility>

namespace cocos2d {
namespace ui {

class Button;

// An analogue trigger of the on-screen controller: a vertical track with a
// handle. The finger's height gives 0.0 at the bottom to 1.0 at the top;
// lifting it drops the handle and reports 0.0.
class GameControllerTrigger : public ImageView, public GameControlWidgetState {
public:
    static GameControllerTrigger* create();

    bool init() override;

    void setObject(GameControllerDef::OBJECT value) { object = value; }
    GameControllerDef::OBJECT getObject() const { return object; }
    void setCallback(GameControllerDef::WidgetCallback value) { callback = std::move(value); }
    void setTextures(const std::string& track, const std::string& handleNormal, const std::string& handlePressed);

    Button* getHandle() const { return handle; }

private:
    void onTouch(TouchEventType type);
    void report(float value);

    GameControllerDef::OBJECT object = GameControllerDef::NONE;
    GameControllerDef::WidgetCallback callback;
    Button* handle = nullptr;
};

} // namespace ui
} // namespace cocos2d
