#pragma once

#include "ui/UIImageView.h"
#include "vgc/GameControlWidgetState.h"
#include "vgc/GameControllerDef.h"

#include <string>
#include <utility>

namespace cocos2d {
namespace ui {

class Button;

// The on-screen direction pad (also the four face buttons of an "abxy"
// item). One finger presses one direction, or two neighbours for a
// diagonal, by its angle around the centre; a small central zone presses
// nothing. The indicator turns toward the finger.
class GameControllerDpad : public ImageView, public GameControlWidgetState {
public:
    // Fraction of the half diagonal inside which nothing is pressed.
    static constexpr float kDeadZone = 0.2f;
    // Always the indicator's disabled picture: the whole pad pressed.
    static constexpr const char* kFullPressPicture = "vgc/dpad_full_press.png";

    static GameControllerDpad* create();

    bool init() override;
    void setContentSize(const Size& size) override;
    void onExit() override;

    void setObjects(GameControllerDef::OBJECT up, GameControllerDef::OBJECT down, GameControllerDef::OBJECT left,
                    GameControllerDef::OBJECT right);
    void setTextures(const std::string& background, const std::string& indicatorNormal,
                     const std::string& indicatorPressed, const std::string& upNormal, const std::string& upPressed,
                     const std::string& downNormal, const std::string& downPressed, const std::string& leftNormal,
                     const std::string& leftPressed, const std::string& rightNormal,
                     const std::string& rightPressed);
    void setCallback(GameControllerDef::WidgetCallback value) { callback = std::move(value); }

    // 0..255 on the pad and its four segments (the indicator keeps its own).
    void setWidgetOpacity(float opacity);
    // The editor's look: every segment lit and the indicator at its full-press picture.
    void setAllHighlighted(bool on);
    void setPartsFocusEnabled(bool enabled);
    void setWidgetTouchEnabled(bool enabled);

    void setMscale(float value) { mscale = value; }
    float getMscale() const { return mscale; }

    GameControllerDef::PadObjects getObjects() const { return objects; }
    Button* getIndicator() const { return indicator; }
    // 0 up, 1 down, 2 left, 3 right.
    Button* getSegment(int index) const { return segments[index]; }
    bool isSegmentPressed(int index) const { return pressed[index]; }

private:
    enum Segment { kUp = 0, kDown, kLeft, kRight, kSegments };

    void onTouch(TouchEventType type);
    void follow(const Vec2& touchPosition);
    void setSegment(int index, bool on);
    void releaseAll();
    void layoutChildren(const Size& size);
    void applyOpacity(unsigned char opacity);
    GameControllerDef::OBJECT objectOf(int index) const;

    GameControllerDef::PadObjects objects{GameControllerDef::DPAD_UP, GameControllerDef::DPAD_DOWN,
                                          GameControllerDef::DPAD_LEFT, GameControllerDef::DPAD_RIGHT};
    GameControllerDef::WidgetCallback callback;
    Button* indicator = nullptr;
    Button* segments[kSegments] = {};
    bool pressed[kSegments] = {};
    float mscale = 1.0f;
    // Fingers on the pad in play: the first saves the opacity, the last to
    // lift restores it.
    int playTouches = 0;
    float savedOpacity = 255.0f;
};

} // namespace ui
} // namespace cocos2d
