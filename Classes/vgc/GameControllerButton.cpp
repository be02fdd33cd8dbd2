#include "vgc/GameControllerButton.h"

#include <new>

#include "core/CreateNode.h"

namespace cocos2d {
namespace ui {

GameControllerButton* GameControllerButton::create() {
    return createNode<GameControllerButton>();
}

bool GameControllerButton::init() {
    if (!Button::init()) return false;
    ignoreContentAdaptWithSize(false);
    setTouchEnabled(false);
    addTouchEventListener([this](Ref*, TouchEventType type) { onTouch(type); });
    GameControllerDef::listen(this, GameControllerDef::kEventChangeToOpacity, [this](void* payload) {
        // The edit tools keep their look whatever the controls' opacity is.
        if (object == GameControllerDef::PENCIL || object == GameControllerDef::RUBBISH) return;
        setOpacity(GameControllerDef::opacityByte(*static_cast<float*>(payload)));
    });
    return true;
}

void GameControllerButton::onEnter() {
    Button::onEnter();
    if (!touchOnStage) return;
    // Enabling touch makes a fresh listener, which swallows by default.
    setTouchEnabled(true);
    setSwallowTouches(false);
}

void GameControllerButton::onExit() {
    setTouchEnabled(false);
    Button::onExit();
}

void GameControllerButton::onTouch(TouchEventType type) {
    if (!callback) return;
    switch (type) {
    case TouchEventType::BEGAN:
        setBrightStyle(BrightStyle::HIGHLIGHT);
        callback(object, GameControllerDef::DOWN, 1.0f);
        break;
    case TouchEventType::MOVED:
        // The engine shows the normal picture once the finger leaves the
        // button; the button stays pressed until the finger lifts.
        setBrightStyle(BrightStyle::HIGHLIGHT);
        callback(object, GameControllerDef::MOVE, 1.0f);
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        setBrightStyle(BrightStyle::NORMAL);
        callback(object, GameControllerDef::UP, 0.0f);
        break;
    }
}

} // namespace ui
} // namespace cocos2d
