/*
 * Turns finger positions into a stick picture, a pair of axis values and a thumb click. Fingers
 * arrive by three paths: the widget's own touch listener, the movable events for the stick named
 * "l", and the touch-mode events, whose stored positions update turns into deflections frame by
 * frame for the stick named "r". The first two share placeStick for the geometry and doubleTapTest
 * for the click. Each path ends by reporting the centre, since listeners would otherwise keep the
 * last deflection.
 */
#include "vgc/GameControllerJoystick.h"
#include "base/CCScheduler.h"

#include "base/CCTouch.h"
#include "core/CreateNode.h"
#include "ui/UIButton.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace cocos2d {
namespace ui {

namespace {

// The same key starts, finds and cancels the double tap window, so a stick has at most one window
// open.
const char* const kDoubleTapKey = "GameControllerJoystick.doubleTap";
const Vec2 kIdle{-2, -2};

bool near(float a, float b) { return std::fabs(a - b) <= 0.01f; }

} // namespace

GameControllerJoystick* GameControllerJoystick::create() {
    return createNode<GameControllerJoystick>();
}

bool GameControllerJoystick::init() {
    if (!ImageView::init()) return false;
    setTouchEnabled(true);
    setSwallowTouches(false);
    // The payload is read as a float, so whoever sends this event must pass the address of one.
    GameControllerDef::listen(this, GameControllerDef::kEventChangeToOpacity, [this](void* payload) {
        setOpacity(GameControllerDef::opacityByte(*static_cast<float*>(payload)));
    });
    // The slider's 0..100 % gives the same speeds as a layout's sensitivity 1..2.
    GameControllerDef::listen(this, GameControllerDef::kEventSensitivity,
                              [this](void* payload) { speed = *static_cast<float*>(payload) * 0.5f; });
    ignoreContentAdaptWithSize(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    stick = Button::create();
    stick->ignoreContentAdaptWithSize(false);
    addChild(stick);
    stick->setSwallowTouches(false);
    savedOpacity = getOpacity();
    addTouchEventListener([this](Ref*, TouchEventType type) { onTouch(type); });
    // The name is compared when the event arrives, not here, so it may be set after init.
    GameControllerDef::listen(this, GameControllerDef::kEventLeftMovableBegin, [this](void*) {
        if (getName() == "l") doubleTapTest();
    });
    GameControllerDef::listen(this, GameControllerDef::kEventLeftMovablePosition, [this](void* payload) {
        if (getName() == "l") followMovable(static_cast<Touch*>(payload));
    });
    // Only the start is stored; update has nothing to measure until a move event supplies the
    // current position.
    GameControllerDef::listen(this, GameControllerDef::kEventTouchModeMoveBegin, [this](void* payload) {
        startTouch = static_cast<Touch*>(payload)->getLocationInView();
    });
    GameControllerDef::listen(this, GameControllerDef::kEventTouchModeMove, [this](void* payload) {
        currentTouch = static_cast<Touch*>(payload)->getLocationInView();
    });
    scheduleUpdate();
    // Only a finger moving in touch mode gives the stick frames to follow.
    getScheduler()->setUpdateIdleTest(this, [this] { return followsNoFinger(); });
    return true;
}

void GameControllerJoystick::setContentSize(const Size& size) {
    ImageView::setContentSize(size);
    // The size can be set before init has created the stick. A 200 by 200 base gets a 100 by 100
    // stick centred at (100, 100).
    if (stick) {
        stick->setContentSize(size / 2);
        stick->setPosition(Vec2(size.width / 2, size.height / 2));
    }
}

void GameControllerJoystick::setOpacity(uint8_t opacity) {
    ImageView::setOpacity(opacity);
    if (stick) stick->setOpacity(opacity);
}

void GameControllerJoystick::onExit() {
    // The fingers go with the touch listener: the next touch starts afresh.
    if (playTouches > 0) restoreOpacity();
    playTouches = 0;
    ImageView::onExit();
}

void GameControllerJoystick::setWidgetOpacity(float opacity) { setOpacity(GameControllerDef::opacityFromFloat(opacity)); }

void GameControllerJoystick::setObjects(GameControllerDef::OBJECT x, GameControllerDef::OBJECT y,
                                        GameControllerDef::OBJECT thumb) {
    objects = {x, y, thumb};
}

void GameControllerJoystick::setTextures(const std::string& base, const std::string& effect,
                                         const std::string& stickNormal, const std::string& stickPressed,
                                         const std::string& stickDisabled) {
    // Both names are kept because the double tap, its release and showEffect swap the base between
    // them later.
    basePicture = base;
    effectPicture = effect;
    loadTexture(base);
    stick->setContentSize(getContentSize() / 2);
    stick->loadTextures(stickNormal, stickPressed, stickDisabled);
    centreStick();
}

void GameControllerJoystick::setMovable(int mode) {
    movable = mode;
    // The name must be set before this call: a right stick still without its name would be given
    // the left stick's pictures.
    if (getName() == "r") return;
    if (mode == 0) {
        stick->loadTextures("vgc/joystick_l_normal.png", "vgc/joystick_l_normal.png", "vgc/joystick_l_normal1.png");
    } else if (mode == 1) {
        stick->loadTextures("vgc/joystick_l_movable.png", "vgc/joystick_l_movable.png", "vgc/joystick_l_movable.png");
    } else {
        return;
    }
    stick->setContentSize(getContentSize() / 2);
    centreStick();
}

void GameControllerJoystick::setTouchMode(bool on) {
    touchMode = on;
    if (on) {
        scheduleUpdate();
        getScheduler()->setUpdateIdleTest(this, [this] { return followsNoFinger(); });
    } else {
        // Without update the touch-mode events still store positions, but nothing turns them into
        // axis values.
        unscheduleUpdate();
    }
}

void GameControllerJoystick::showEffect(bool on) { loadTexture(on ? effectPicture : basePicture); }

void GameControllerJoystick::setWidgetTouchEnabled(bool enabled) {
    setFocusEnabled(enabled);
    setTouchEnabled(enabled);
    stick->setTouchEnabled(enabled);
}

bool GameControllerJoystick::canResizeTo(const Size& size) const {
    // The anchor is the middle, so half the width lies to the right of the position. At x 700 a
    // width of 280 ends at 840 and fits; a width of 300 ends at exactly 850 and is refused.
    return getPositionX() + size.width / 2 < kLeftStickLimit;
}

bool GameControllerJoystick::canMoveTo(const Vec2& position) const {
    return position.x + getContentSize().width / 2 < kLeftStickLimit;
}

void GameControllerJoystick::centreStick() {
    const Size& size = getContentSize();
    stick->setPosition(Vec2(size.width / 2, size.height / 2));
}

void GameControllerJoystick::reportCentre() {
    if (axisCallback) axisCallback(objects.x, GameControllerDef::VALUE, 0.0f, objects.y, GameControllerDef::VALUE, 0.0f);
}

void GameControllerJoystick::placeStick(const Vec2& point) {
    const Size& size = getContentSize();
    const Size& stickSize = stick->getContentSize();
    const float w = size.width, h = size.height, sw = stickSize.width, sh = stickSize.height;
    // The point is subtracted from the widget's position directly, so both must be in the same
    // coordinate space.
    const Vec2 d = point - getPosition();
    const float distance = d.length();
    // The stick's centre stays on the circle of the widths' travel.
    const float k = (sw / 2 + distance > w / 2) ? (w / 2 - sw / 2) / distance : 1.0f;
    // Base 200 by 200, stick 100 by 100, finger 100 to the right: 50 + 100 exceeds 100, so k is 50
    // / 100 = 0.5, the stick is drawn at (150, 100) and x is 0.5 * 100 / 50 = 1. With a stick no
    // wider than its base, a finger on the centre takes k = 1 and nothing is divided by zero.
    stick->setPosition(Vec2(w / 2 + k * d.x, h / 2 + k * d.y));
    if (!axisCallback) return;
    const float travelX = (w - sw) / 2;
    const float travelY = (h - sh) / 2;
    // The dead zone is a share of the diagonal of both travels: with 50 and 50 the reach is about
    // 70.7, so up to about 7 units the picture moves but the axes stay 0.
    const float reach = std::sqrt(travelX * travelX + travelY * travelY);
    float x = 0.0f, y = 0.0f;
    // A stick as large as its base has no travel: it reports the centre.
    if (distance > reach * kDeadZone && travelX > 0 && travelY > 0) {
        // k comes from the widths alone, so on a base that is not square y can pass 1 before
        // clamping: a vertical travel of 25 with the finger 50 up gives 2, reported as 1.
        x = std::clamp(k * d.x / travelX, -1.0f, 1.0f);
        y = std::clamp(k * d.y / travelY, -1.0f, 1.0f);
    }
    axisCallback(objects.x, GameControllerDef::VALUE, x, objects.y, GameControllerDef::VALUE, y);
}

void GameControllerJoystick::doubleTapTest() {
    // A window still open makes this the second tap. Closing it at once means a third quick tap
    // opens a new window instead of clicking again.
    if (isScheduled(kDoubleTapKey)) {
        unschedule(kDoubleTapKey);
        thumbPressed = true;
        loadTexture(effectPicture);
        if (thumbCallback) thumbCallback(objects.thumb, GameControllerDef::DOWN, 1.0f);
        return;
    }
    // The timer only marks the window in which a second tap counts.
    scheduleOnce([](float) {}, kDoubleTapSeconds, kDoubleTapKey);
}

void GameControllerJoystick::releaseThumb() {
    // The flag is copied and cleared before the callback, so UP is sent once and only after a
    // DOWN; the picture is reset either way.
    const bool wasPressed = thumbPressed;
    thumbPressed = false;
    loadTexture(basePicture);
    if (wasPressed && thumbCallback) thumbCallback(objects.thumb, GameControllerDef::UP, 0.0f);
}

void GameControllerJoystick::saveOpacity() {
    // Only the first finger saves. A second one would read the 255 set below, and the stick would
    // stay opaque after the last finger lifts.
    if (playTouches++ == 0) savedOpacity = getOpacity();
    setOpacity(255);
}

void GameControllerJoystick::restoreOpacity() { setOpacity(GameControllerDef::opacityFromFloat(savedOpacity)); }

void GameControllerJoystick::onTouch(TouchEventType type) {
    // With this off the controller feeds the stick through followMovable, and handling the touch
    // here too would report it twice.
    if (!ownTouch) return;
    const bool ending = type == TouchEventType::ENDED || type == TouchEventType::CANCELED;
    // Outside play touches are ignored, except the end of one that began in play: it must still
    // run so that the finger count, opacity, thumb and axes return to rest.
    if (state != STATE_NORMAL && !(ending && playTouches > 0)) {
        // In the editor a touch only picks the stick.
        if ((state == STATE_SELECTED || state == STATE_EDITING) && type == TouchEventType::BEGAN) reportCentre();
        return;
    }
    switch (type) {
    case TouchEventType::BEGAN:
        saveOpacity();
        stick->setBrightStyle(BrightStyle::HIGHLIGHT);
        placeStick(getTouchBeganPosition());
        doubleTapTest();
        break;
    case TouchEventType::MOVED:
        stick->setBrightStyle(BrightStyle::HIGHLIGHT);
        placeStick(getTouchMovePosition());
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        // With two fingers down the first lift takes the count from 2 to 1 and stops here; the
        // second reaches 0 and resets the stick. The count never goes below zero.
        if (playTouches > 0 && --playTouches > 0) return;  // another finger still holds the stick
        restoreOpacity();
        releaseThumb();
        stick->setBrightStyle(BrightStyle::NORMAL);
        centreStick();
        reportCentre();
        break;
    }
}

void GameControllerJoystick::followMovable(Touch* touch) {
    if (touch->getLocationInView() == Vec2(-1, -1)) {
        // The controller's release touch: the finger has lifted. The
        // controller restores the opacity itself.
        releaseThumb();
        stick->setBrightStyle(BrightStyle::NORMAL);
        centreStick();
        reportCentre();
        return;
    }
    // The finger count is left alone here, as it belongs to the touches onTouch handles.
    setOpacity(255);
    stick->setBrightStyle(BrightStyle::HIGHLIGHT);
    // The lift marker is tested in view coordinates, but placing needs getLocation, whose y grows
    // upwards like the widget's position.
    placeStick(touch->getLocation());
}

bool GameControllerJoystick::followsNoFinger() const {
    // Either coordinate at -2 counts as idle. A lifted finger at -1 does not, so update gets one
    // more frame in which to report the centre.
    return getName() != "r" || state != STATE_NORMAL || near(currentTouch.x, kIdle.x) ||
           near(currentTouch.y, kIdle.y);
}

void GameControllerJoystick::update(float /*dt*/) {
    if (followsNoFinger()) return;
    if (currentTouch.x == -1.0f || (near(currentTouch.x, startTouch.x) && near(currentTouch.y, startTouch.y))) {
        // A finger that rests for one frame lets the stick spring back.
        currentTouch = kIdle;
        reportCentre();
        return;
    }
    // The start and current points now differ on at least one axis, so the length divided by below
    // is not zero.
    const Vec2 d = currentTouch - startTouch;
    const float length = d.length();
    const float fullDeflection = static_cast<float>(kFullDeflection);
    // At speed 1.5 a move of (30, 40) has length 50 and m = 75, giving x 0.3 and y -0.4. A slow
    // move of (3, 4) would give only 7.5, so m is raised to 60 and the result is 0.24 and -0.32, a
    // deflection of 0.4.
    const float m = std::max(speed * length, fullDeflection * kMinimumDeflection);
    // Moving the start along makes each frame measure only its own travel, so deflection follows
    // the finger's speed, not its distance from the first touch.
    startTouch = currentTouch;
    if (!axisCallback) return;
    // View coordinates grow downwards: up the screen is a positive y.
    const float x = std::clamp(m * d.x / length / fullDeflection, -1.0f, 1.0f);
    const float y = std::clamp(m * d.y / length / -fullDeflection, -1.0f, 1.0f);
    axisCallback(objects.x, GameControllerDef::VALUE, x, objects.y, GameControllerDef::VALUE, y);
}

} // namespace ui
} // namespace cocos2d
