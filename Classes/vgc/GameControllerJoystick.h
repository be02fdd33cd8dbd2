#pragma once

#include "ui/UIImageView.h"
#include "vgc/GameControlWidgetState.h"
#include "vgc/GameControllerDef.h"

#include <string>
#include <utility>

namespace cocos2d {
class Touch;

namespace ui {

class Button;

// The on-screen analogue stick: a base picture with a smaller stick on it.
// It reports both axes (-1..1, right and up positive) in one call and a
// double tap as the stick's click. The left stick ("l") can follow the
// finger (movable mode) and the right stick ("r") can be driven by a finger
// anywhere on the screen (touch mode); in both the controller owns the touch
// and feeds it in through custom events.
class GameControllerJoystick : public ImageView, public GameControlWidgetState {
public:
    static constexpr float kDeadZone = 0.1f;
    static constexpr float kDoubleTapSeconds = 0.4f;
    // Touch mode: finger travel per frame (view pixels) for full deflection,
    // and the least deflection a moving finger gives.
    static constexpr int kFullDeflection = 150;
    static constexpr float kMinimumDeflection = 0.4f;
    // The left stick's right edge stays left of this x.
    static constexpr float kLeftStickLimit = 850.0f;

    static GameControllerJoystick* create();

    bool init() override;
    void setContentSize(const Size& size) override;
    void update(float dt) override;
    void setOpacity(uint8_t opacity) override;
    void onExit() override;

    void setObjects(GameControllerDef::OBJECT x, GameControllerDef::OBJECT y, GameControllerDef::OBJECT thumb);
    void setTextures(const std::string& base, const std::string& effect, const std::string& stickNormal,
                     const std::string& stickPressed, const std::string& stickDisabled);
    void setAxisCallback(GameControllerDef::AxisCallback value) { axisCallback = std::move(value); }
    void setButtonCallback(GameControllerDef::WidgetCallback value) { thumbCallback = std::move(value); }

    // 0..255 on the base and the stick.
    void setWidgetOpacity(float opacity);
    // 0 fixed, 1 follows the finger (left stick only; "r" only stores it).
    void setMovable(int mode);
    int getMovable() const { return movable; }
    void setTouchMode(bool on);
    bool isTouchMode() const { return touchMode; }
    // The effect picture (true) or the base picture (false), for the editor.
    void showEffect(bool on);
    void setWidgetTouchEnabled(bool enabled);
    // Whether the joystick's own touch handler acts (the controller turns it
    // off while it drives the left stick in movable mode).
    void setOwnTouch(bool on) { ownTouch = on; }
    bool isOwnTouch() const { return ownTouch; }

    bool canResizeTo(const Size& size) const;
    bool canMoveTo(const Vec2& position) const;

    void setSpeed(float value) { speed = value; }
    float getSpeed() const { return speed; }
    void setMscale(float value) { mscale = value; }
    float getMscale() const { return mscale; }

    GameControllerDef::StickObjects getObjects() const { return objects; }
    Button* getStick() const { return stick; }
    bool isThumbPressed() const { return thumbPressed; }
    const std::string& getBasePicture() const { return basePicture; }
    const std::string& getEffectPicture() const { return effectPicture; }

private:
    void onTouch(TouchEventType type);
    void placeStick(const Vec2& point);
    void centreStick();
    void reportCentre();
    // No finger in touch mode moves the stick: its update has nothing to do.
    bool followsNoFinger() const;
    void doubleTapTest();
    void releaseThumb();
    void followMovable(Touch* touch);
    void saveOpacity();
    void restoreOpacity();

    GameControllerDef::StickObjects objects;
    GameControllerDef::AxisCallback axisCallback;
    GameControllerDef::WidgetCallback thumbCallback;
    std::string basePicture;
    std::string effectPicture;
    Button* stick = nullptr;
    bool thumbPressed = false;
    float mscale = 1.0f;
    int movable = 0;
    bool ownTouch = true;
    bool touchMode = false;
    float speed = 1.5f;
    // Touch mode: the finger as last turned into a deflection (start) and as
    // last reported (current), in view coordinates; (-2, -2) is idle and
    // (-1, -1) a finger that has lifted.
    Vec2 startTouch{-1, -1};
    Vec2 currentTouch{-1, -1};
    // Fingers on the stick in play: the first saves the opacity, the last to
    // lift restores it.
    int playTouches = 0;
    float savedOpacity = 255.0f;
};

} // namespace ui
} // namespace cocos2d
