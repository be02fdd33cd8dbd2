#include "ui/Char5Pad.h"

#include <cmath>
#include <cstdint>

#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "core/CreateNode.h"
#include "platform/CCGLView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace cocos2d {
namespace ui {

namespace {

// Runs after the focus navigation (-1) and the node-bound listeners.
constexpr int kListenerPriority = 1;
constexpr float kStickThreshold = 0.5f;
constexpr float kStickScale = 32767.0f;

Size designSize() {
    if (GLView* view = Director::getInstance()->getOpenGLView()) {
        return view->getDesignResolutionSize();
    }
    return Size(1920, 1080);
}

// Keyboard key code -> direction, -1 for keys the pad ignores.
int directionOfKeyboardKey(int key) {
    switch (key) {
    case 10: case 35: case 163: case 164: return Char5Pad::CENTER;
    case 28: case 37: case 161: return Char5Pad::UP;
    case 29: case 43: case 162: return Char5Pad::DOWN;
    case 26: case 39: case 159: return Char5Pad::LEFT;
    case 27: case 41: case 160: return Char5Pad::RIGHT;
    default: return -1;
    }
}

int directionOfControllerKey(int key) {
    switch (key) {
    case Controller::BUTTON_A: case Controller::BUTTON_DPAD_CENTER: return Char5Pad::CENTER;
    case Controller::BUTTON_DPAD_UP: return Char5Pad::UP;
    case Controller::BUTTON_DPAD_DOWN: return Char5Pad::DOWN;
    case Controller::BUTTON_DPAD_LEFT: return Char5Pad::LEFT;
    case Controller::BUTTON_DPAD_RIGHT: return Char5Pad::RIGHT;
    default: return -1;
    }
}

bool inside(float v) { return v > -kStickThreshold && v < kStickThreshold; }

} // namespace

Char5Pad* Char5Pad::create() {
    return createNode<Char5Pad>();
}

bool Char5Pad::init() {
    if (!Layout::init()) {
        return false;
    }
    ignoreContentAdaptWithSize(false);
    setContentSize(designSize());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    selectedDirection = CENTER;

    background = ImageView::create();
    background->setSwallowTouches(false);
    addChild(background);
    body = ImageView::create();
    body->setSwallowTouches(false);
    addChild(body);

    const float rotations[5] = {0, 0, 180, 270, 90};
    for (int i = 0; i < 5; ++i) {
        images[i] = ImageView::create();
        images[i]->setSwallowTouches(false);
        images[i]->setRotation(rotations[i]);
        body->addChild(images[i]);
        labels[i] = Text::create("", "", 40);
        labels[i]->setTextHorizontalAlignment(TextHAlignment::CENTER);
        labels[i]->setTextVerticalAlignment(TextVAlignment::CENTER);
        labels[i]->setRotation(-rotations[i]);
        images[i]->addChild(labels[i], 5);
    }
    pointer = ImageView::create();
    pointer->setSwallowTouches(false);
    body->addChild(pointer);

    setTouchEnabled(true);
    addTouchEventListener([this](Ref* sender, TouchEventType type) { onTouchEvent(sender, type); });
    return true;
}

void Char5Pad::setSkin(const std::string& backgroundImage, const std::string& pointerNormal,
                       const std::string& pointerActive, const std::string& centerNormal,
                       const std::string& centerPressed, const std::string& upNormal, const std::string& upPressed,
                       const std::string& downNormal, const std::string& downPressed, const std::string& leftNormal,
                       const std::string& leftPressed, const std::string& rightNormal, const std::string& rightPressed,
                       TextureResType texType) {
    textureSource = texType;
    if (!backgroundImage.empty()) {
        background->loadTexture(backgroundImage, texType);
    }
    if (!pointerNormal.empty()) {
        pointer->loadTexture(pointerNormal, texType);
    }
    pointerNormalImage = pointerNormal;
    pointerActiveImage = pointerActive;
    const std::string names[10] = {centerNormal, centerPressed, upNormal,   upPressed,   downNormal,
                                   downPressed,  leftNormal,    leftPressed, rightNormal, rightPressed};
    for (int i = 0; i < 10; ++i) {
        imageNames[i] = names[i];
    }
    setSelectedDirection(CENTER);
    const Size centerSize = images[CENTER]->getContentSize();
    body->ignoreContentAdaptWithSize(false);
    body->setContentSize(centerSize);
    // The images and the pointer sit on the body's centre, which is the
    // pad's visible centre, so a tap on the opening key lands in the dead zone.
    const Vec2 middle(centerSize.width / 2, centerSize.height / 2);
    pointer->setPosition(middle);
    for (int i = 0; i < 5; ++i) {
        images[i]->setPosition(middle);
        const float y = i == CENTER ? 0.5f : 0.78f;
        labels[i]->setPosition(Vec2(0.5f * centerSize.width, y * centerSize.height));
    }
}

void Char5Pad::setChars(const char* five) {
    for (int i = 0; i < 5; ++i) {
        chars[i] = five ? five[i] : 0;
        labels[i]->setString(chars[i] ? std::string(1, chars[i]) : std::string());
    }
}

void Char5Pad::setSelectedDirection(int direction) {
    if (direction > 4) {
        direction = CENTER;
    }
    for (int i = 0; i < 5; ++i) {
        if (!imageNames[i * 2].empty()) {
            images[i]->loadTexture(imageNames[i * 2], textureSource);
        }
        images[i]->setLocalZOrder(1);
    }
    selectedDirection = direction;
    if (direction >= 0) {
        if (!imageNames[direction * 2 + 1].empty()) {
            images[direction]->loadTexture(imageNames[direction * 2 + 1], textureSource);
        }
        images[direction]->setLocalZOrder(2);
    }
}

void Char5Pad::commitSelection() {
    if (selectedDirection < 0 || selectedDirection > 4) {
        selectedDirection = CENTER;
    }
    // Kept alive through the dispatch: a listener may drop its owner.
    retain();
    if (!eventName.empty()) {
        const intptr_t code = static_cast<signed char>(chars[selectedDirection]);
        getEventDispatcher()->dispatchCustomEvent(eventName, reinterpret_cast<void*>(code));
    }
    removeFromParent();
    release();
}

void Char5Pad::setPosition(const Vec2& position) {
    background->setPosition(position);
    body->setPosition(position);
}

void Char5Pad::onEnter() {
    Layout::onEnter();
    setTouchEnabled(true);
    keyboardListener = EventListenerKeyboard::create();
    keyboardListener->onKeyPressed = [this](EventKeyboard::KeyCode key, Event* event) {
        onKeyPressed(static_cast<int>(key), event);
    };
    keyboardListener->onKeyReleased = [this](EventKeyboard::KeyCode key, Event* event) {
        onKeyReleased(static_cast<int>(key), event);
    };
    getEventDispatcher()->addEventListenerWithFixedPriority(keyboardListener, kListenerPriority);
    controllerListener = EventListenerController::create();
    controllerListener->onKeyDown = [this](Controller*, int key, Event* event) { onControllerKeyDown(key, event); };
    controllerListener->onKeyUp = [this](Controller*, int key, Event* event) { onControllerKeyUp(key, event); };
    controllerListener->onAxisEvent = [this](Controller* controller, int key, Event* event) {
        onAxis(controller, key, event);
    };
    getEventDispatcher()->addEventListenerWithFixedPriority(controllerListener, kListenerPriority);
    lastStickX = 0;
    lastStickY = 0;
    const Size area = designSize();
    Layout::setPosition(Vec2(area.width / 2, area.height / 2));
}

void Char5Pad::onExit() {
    setTouchEnabled(false);
    if (keyboardListener) {
        getEventDispatcher()->removeEventListener(keyboardListener);
        keyboardListener = nullptr;
    }
    if (controllerListener) {
        getEventDispatcher()->removeEventListener(controllerListener);
        controllerListener = nullptr;
    }
    Layout::onExit();
}

void Char5Pad::onKeyPressed(int key, Event* event) {
    const int direction = directionOfKeyboardKey(key);
    if (direction >= 0) {
        setSelectedDirection(direction);
    }
    event->stopPropagation();
}

void Char5Pad::onKeyReleased(int key, Event* event) {
    // Stopped first: committing removes the pad, and the release must not
    // reach the page below in the same dispatch.
    event->stopPropagation();
    const int direction = directionOfKeyboardKey(key);
    if (direction >= 0 && direction == selectedDirection) {
        commitSelection();
    }
}

void Char5Pad::onControllerKeyDown(int key, Event* event) {
    const int direction = directionOfControllerKey(key);
    if (direction >= 0) {
        setSelectedDirection(direction);
    }
    event->stopPropagation();
}

void Char5Pad::onControllerKeyUp(int key, Event* event) {
    event->stopPropagation();
    const int direction = directionOfControllerKey(key);
    if (direction >= 0 && direction == selectedDirection) {
        commitSelection();
    }
}

void Char5Pad::onAxis(Controller* controller, int key, Event* event) {
    event->stopPropagation();
    if (!controller || (key != Controller::JOYSTICK_LEFT_X && key != Controller::JOYSTICK_LEFT_Y)) {
        return;
    }
    const float v = controller->getKeyStatus(key).value / kStickScale;
    const bool xAxis = key == Controller::JOYSTICK_LEFT_X;
    float& last = xAxis ? lastStickX : lastStickY;
    const float other = xAxis ? lastStickY : lastStickX;
    const int positive = xAxis ? RIGHT : UP;
    const int negative = xAxis ? LEFT : DOWN;
    bool commit = false;
    if (v >= kStickThreshold && last < kStickThreshold) {
        setSelectedDirection(positive);
    } else if (v <= -kStickThreshold && last > -kStickThreshold) {
        setSelectedDirection(negative);
    } else if (inside(v) && inside(other) && !inside(last) && selectedDirection != CENTER) {
        commit = true;
    }
    last = v;
    if (commit) {
        commitSelection();
    }
}

void Char5Pad::resetPointer() {
    if (!pointerNormalImage.empty()) {
        pointer->loadTexture(pointerNormalImage);
    }
    pointer->setRotation(0);
}

void Char5Pad::steer(const Vec2& worldPoint) {
    const Vec2 center = images[CENTER]->convertToWorldSpace(images[CENTER]->getAnchorPointInPoints());
    const Vec2 d = worldPoint - center;
    const float dist = d.length();
    if (dist > 0) {
        const float degrees = std::acos(d.x / dist) * 180.0f / static_cast<float>(M_PI);
        pointer->setRotation(d.y <= 0 ? degrees : 360.0f - degrees);
    }
    const Size c = images[CENTER]->getContentSize();
    const float halfDiagonal = std::sqrt((c.width / 2) * (c.width / 2) + (c.height / 2) * (c.height / 2));
    if (dist <= deadZoneRatio * halfDiagonal) {
        resetPointer();
        setSelectedDirection(CENTER);
        return;
    }
    if (!pointerActiveImage.empty()) {
        pointer->loadTexture(pointerActiveImage);
    }
    const float s = std::sin(static_cast<float>(M_PI) / 4);
    int direction = LEFT;
    if (d.y / dist > s) {
        direction = UP;
    } else if (d.y / dist < -s) {
        direction = DOWN;
    } else if (d.x / dist >= s) {
        direction = RIGHT;
    }
    if (direction != selectedDirection) {
        setSelectedDirection(direction);
    }
}

void Char5Pad::onTouchEvent(Ref* sender, TouchEventType type) {
    auto* widget = dynamic_cast<Widget*>(sender);
    switch (type) {
    case TouchEventType::BEGAN:
        if (widget) {
            steer(widget->getTouchBeganPosition());
        }
        break;
    case TouchEventType::MOVED:
        if (widget) {
            steer(widget->getTouchMovePosition());
        }
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        resetPointer();
        commitSelection();
        break;
    }
}

} // namespace ui
} // namespace cocos2d
