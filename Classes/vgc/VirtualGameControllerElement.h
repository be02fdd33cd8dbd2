// What the controller's edit handlers need of a button, stick or pad; used
// by the controller's own source files only.
#pragma once

#include "vgc/GameControllerButton.h"
#include "vgc/GameControllerDpad.h"
#include "vgc/GameControllerJoystick.h"
#include "vgc/VirtualGameController.h"

#include <memory>

namespace cocos2d {
namespace ui {

struct VirtualGameController::EditElement {
    Widget* widget = nullptr;
    GameControlWidgetState* state = nullptr;
    GameControllerButton* button = nullptr;
    GameControllerJoystick* stick = nullptr;
    GameControllerDpad* pad = nullptr;

    static std::shared_ptr<EditElement> make(GameControllerButton* button) {
        auto element = std::make_shared<EditElement>();
        element->widget = element->button = button;
        element->state = button;
        return element;
    }
    static std::shared_ptr<EditElement> make(GameControllerJoystick* stick) {
        auto element = std::make_shared<EditElement>();
        element->widget = element->stick = stick;
        element->state = stick;
        return element;
    }
    static std::shared_ptr<EditElement> make(GameControllerDpad* pad) {
        auto element = std::make_shared<EditElement>();
        element->widget = element->pad = pad;
        element->state = pad;
        return element;
    }

    // The layout's name of its kind.
    const char* type() const { return button ? "button" : stick ? "joystick" : "dpad"; }
    int getState() const { return state->getState(); }
    bool isHidden() const { return getState() == GameControlWidgetState::STATE_HIDDEN; }
    bool isLeftStick() const { return stick && stick->getName() == "l"; }
    float getMscale() const {
        return button ? button->getMscale() : stick ? stick->getMscale() : pad->getMscale();
    }
    void setMscale(float value) const {
        if (button) button->setMscale(value);
        if (stick) stick->setMscale(value);
        if (pad) pad->setMscale(value);
    }
    // The look of a control that is not picked: a button unpressed, a
    // stick's base picture, a pad without its highlight.
    void normalLook() const {
        if (button) button->setHighlighted(false);
        if (stick) stick->showEffect(false);
        if (pad) pad->setAllHighlighted(false);
    }
    Rect rect() const {
        const Vec2 at = widget->getPosition();
        const Size size = widget->getContentSize();
        return Rect(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
    }
};

} // namespace ui
} // namespace cocos2d
