#pragma once

#include <string>

#include "ui/UILayout.h"

namespace cocos2d {
class EventListenerKeyboard;
class EventListenerController;
class Controller;

namespace ui {

class ImageView;
class Text;

// A pop-up picker of up to five characters laid out as a cross (centre,
// up, down, left, right). The user picks one by touch drag, stick, d-pad,
// arrows or confirm; the pick leaves as the custom event named by
// setEventName (user data: the character, sign-extended) and the pad then
// removes itself. The node covers the whole design area so it takes every
// touch while shown; its visible parts sit around setPosition's point.
class Char5Pad : public Layout {
public:
    enum Direction { CENTER = 0, UP = 1, DOWN = 2, LEFT = 3, RIGHT = 4 };

    static Char5Pad* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void setPosition(const Vec2& position) override;

    void setSkin(const std::string& background, const std::string& pointerNormal, const std::string& pointerActive,
                 const std::string& centerNormal, const std::string& centerPressed, const std::string& upNormal,
                 const std::string& upPressed, const std::string& downNormal, const std::string& downPressed,
                 const std::string& leftNormal, const std::string& leftPressed, const std::string& rightNormal,
                 const std::string& rightPressed, TextureResType texType);
    void setChars(const char* five);
    void setEventName(const std::string& name) { eventName = name; }
    void setSelectedDirection(int direction);
    int getSelectedDirection() const { return selectedDirection; }
    void commitSelection();
    // The pad's touch handling; the soft keypad forwards the touches of the
    // key that opened the pad here, with the key as sender.
    void onTouchEvent(Ref* sender, TouchEventType type);

    char getChar(int direction) const { return direction >= 0 && direction < 5 ? chars[direction] : 0; }
    Text* getLabel(int direction) const { return direction >= 0 && direction < 5 ? labels[direction] : nullptr; }
    ImageView* getBody() const { return body; }

private:
    void onKeyPressed(int key, Event* event);
    void onKeyReleased(int key, Event* event);
    void onControllerKeyDown(int key, Event* event);
    void onControllerKeyUp(int key, Event* event);
    void onAxis(Controller* controller, int key, Event* event);
    void steer(const Vec2& worldPoint);
    void resetPointer();

    float deadZoneRatio = 0.3f;
    ImageView* body = nullptr;
    ImageView* background = nullptr;
    ImageView* pointer = nullptr;
    std::string pointerNormalImage;
    std::string pointerActiveImage;
    char chars[5] = {0, 0, 0, 0, 0};
    int selectedDirection = 0;
    ImageView* images[5] = {};
    Text* labels[5] = {};
    std::string imageNames[10];
    TextureResType textureSource = TextureResType::PLIST;
    EventListenerKeyboard* keyboardListener = nullptr;
    EventListenerController* controllerListener = nullptr;
    float lastStickX = 0;
    float lastStickY = 0;
    std::string eventName;
};

} // namespace ui
} // namespace cocos2d
