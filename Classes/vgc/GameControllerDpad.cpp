/*
 * Turns a finger's position on the pad into presses of up to two neighbouring directions, drawn as
 * four segments under a rotating indicator. onTouch counts the fingers and passes positions to
 * follow, which turns the indicator and hands each direction's on or off to setSegment; that one
 * compares it with pressed and calls the callback on a change. While the pad is held it is fully
 * opaque, and savedOpacity brings the former look back when the last finger lifts or the pad
 * leaves the stage.
 */
#include "vgc/GameControllerDpad.h"

#include "core/CreateNode.h"
#include "ui/UIButton.h"

#include <cmath>
#include <new>

namespace cocos2d {
namespace ui {

namespace {

// sin(22.5°) and cos(67.5°) from the float-rounded angles, as float: the two
// differ in the last place, and the tests are strict, so exactly 22.5° above
// an axis does not yet press the neighbour.
const float kSinEighth = static_cast<float>(std::sin(static_cast<double>(0.39269909262657166f)));
const float kCosThreeEighths = static_cast<float>(std::cos(static_cast<double>(1.1780972480773926f)));

Button* makePart() {
    auto* part = Button::create();
    part->ignoreContentAdaptWithSize(false);
    part->setTouchEnabled(true);
    // Comes after enabling, which makes a fresh listener that swallows; a swallowing part would
    // keep the touch from the pad beneath it.
    part->setSwallowTouches(false);
    return part;
}

} // namespace

GameControllerDpad* GameControllerDpad::create() {
    return createNode<GameControllerDpad>();
}

bool GameControllerDpad::init() {
    if (!ImageView::init()) return false;
    setTouchEnabled(true);
    setSwallowTouches(false);
    GameControllerDef::listen(this, GameControllerDef::kEventChangeToOpacity, [this](void* payload) {
        applyOpacity(GameControllerDef::opacityByte(*static_cast<float*>(payload)));
    });
    ignoreContentAdaptWithSize(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Segments first, so the indicator is drawn above them.
    for (Button*& segment : segments) {
        segment = makePart();
        addChild(segment);
    }
    indicator = makePart();
    addChild(indicator);
    layoutChildren(getContentSize());
    savedOpacity = getOpacity();
    addTouchEventListener([this](Ref*, TouchEventType type) { onTouch(type); });
    return true;
}

void GameControllerDpad::setContentSize(const Size& size) {
    // The indicator is made last in init, so once it exists the segments do too; sizes set earlier
    // skip the layout, and init lays the children out itself.
    if (indicator) layoutChildren(size);
    ImageView::setContentSize(size);
}

void GameControllerDpad::layoutChildren(const Size& size) {
    const float w = size.width;
    const float h = size.height;
    indicator->setContentSize(size);
    indicator->setPosition(Vec2(w / 2, h / 2));
    // Four cells of a three-by-three grid. A 300 by 300 pad has 100 by 100 segments centred at
    // (150, 250), (150, 50), (50, 150) and (250, 150); the order has to match the kUp to kRight
    // indices.
    const Vec2 places[kSegments] = {{w / 2, 5 * h / 6}, {w / 2, h / 6}, {w / 6, h / 2}, {5 * w / 6, h / 2}};
    for (int i = 0; i < kSegments; ++i) {
        segments[i]->setContentSize(Size(w / 3, h / 3));
        segments[i]->setPosition(places[i]);
    }
}

void GameControllerDpad::onExit() {
    indicator->setBrightStyle(BrightStyle::NORMAL);
    indicator->setRotation(0);
    for (Button* segment : segments) segment->setBrightStyle(BrightStyle::NORMAL);
    // The fingers go with the touch listener.
    if (playTouches > 0) applyOpacity(GameControllerDef::opacityFromFloat(savedOpacity));
    playTouches = 0;
    ImageView::onExit();
}

void GameControllerDpad::setObjects(GameControllerDef::OBJECT up, GameControllerDef::OBJECT down,
                                    GameControllerDef::OBJECT left, GameControllerDef::OBJECT right) {
    objects = {up, down, left, right};
}

void GameControllerDpad::setTextures(const std::string& background, const std::string& indicatorNormal,
                                     const std::string& indicatorPressed, const std::string& upNormal,
                                     const std::string& upPressed, const std::string& downNormal,
                                     const std::string& downPressed, const std::string& leftNormal,
                                     const std::string& leftPressed, const std::string& rightNormal,
                                     const std::string& rightPressed) {
    loadTexture(background);
    // The third picture fills the button's disabled slot, which setAllHighlighted shows by
    // setBright(false).
    indicator->loadTextures(indicatorNormal, indicatorPressed, kFullPressPicture);
    const std::string* pictures[kSegments][2] = {
        {&upNormal, &upPressed}, {&downNormal, &downPressed}, {&leftNormal, &leftPressed}, {&rightNormal, &rightPressed}};
    for (int i = 0; i < kSegments; ++i) segments[i]->loadTextures(*pictures[i][0], *pictures[i][1], "");
    layoutChildren(getContentSize());
}

void GameControllerDpad::setWidgetOpacity(float opacity) { applyOpacity(GameControllerDef::opacityFromFloat(opacity)); }

void GameControllerDpad::applyOpacity(unsigned char opacity) {
    setOpacity(opacity);
    for (Button* segment : segments) segment->setOpacity(opacity);
}

void GameControllerDpad::setAllHighlighted(bool on) {
    indicator->setBright(!on);
    for (Button* segment : segments) segment->setHighlighted(on);
}

void GameControllerDpad::setPartsFocusEnabled(bool enabled) {
    for (Button* segment : segments) segment->setFocusEnabled(enabled);
    indicator->setFocusEnabled(enabled);
}

void GameControllerDpad::setWidgetTouchEnabled(bool enabled) {
    setFocusEnabled(enabled);
    setTouchEnabled(enabled);
    indicator->setTouchEnabled(enabled);
    for (Button* segment : segments) segment->setTouchEnabled(enabled);
}

GameControllerDef::OBJECT GameControllerDpad::objectOf(int index) const {
    switch (index) {
    case kUp: return objects.up;
    case kDown: return objects.down;
    case kLeft: return objects.left;
    default: return objects.right;
    }
}

void GameControllerDpad::setSegment(int index, bool on) {
    if (on) {
        // Lit again on each call, before the early return, because the engine puts back a button's
        // normal picture when the finger leaves it. The callback still runs just once per press.
        segments[index]->setBrightStyle(BrightStyle::HIGHLIGHT);
        if (pressed[index]) return;
        pressed[index] = true;
        if (callback) callback(objectOf(index), GameControllerDef::DOWN, 1.0f);
    } else if (pressed[index]) {
        segments[index]->setBrightStyle(BrightStyle::NORMAL);
        pressed[index] = false;
        if (callback) callback(objectOf(index), GameControllerDef::UP, 0.0f);
    }
}

void GameControllerDpad::releaseAll() {
    for (int i = 0; i < kSegments; ++i) setSegment(i, false);
}

void GameControllerDpad::follow(const Vec2& touchPosition) {
    const Vec2 d = touchPosition - getPosition();
    const float dist = d.length();
    if (dist > 0) {
        const float a = std::acos(d.x / dist) * 180.0f / 3.1415927f;
        // acos gives 0 to 180 and cannot tell above from below, so the sign of d.y decides.
        // Rotation runs clockwise: right is 0, below 90, left 180 and above 270.
        indicator->setRotation(d.y <= 0 ? a : 360.0f - a);
    }
    const Size& size = getContentSize();
    const float halfDiagonal = std::sqrt(size.width / 2 * size.width / 2 + size.height / 2 * size.height / 2);
    // A circle around the centre, scaled from the half diagonal, which is 250 for a 300 by 400
    // pad. As long as kDeadZone is not negative, a touch exactly at the centre ends here too,
    // before the divisions by dist below.
    if (dist <= halfDiagonal * kDeadZone) {
        indicator->setBrightStyle(BrightStyle::NORMAL);
        indicator->setRotation(0);
        releaseAll();
        return;
    }
    indicator->setBrightStyle(BrightStyle::HIGHLIGHT);
    // At 10° above right ny is 0.17 and right alone is pressed; at 30° nx is 0.87 and ny 0.5, both
    // above the limit of about 0.38, so up and right are held together.
    const float nx = d.x / dist;
    const float ny = d.y / dist;
    // Each direction on its own, up first: a jump from up straight to right
    // releases up before right is pressed.
    setSegment(kUp, ny > kSinEighth);
    setSegment(kDown, ny < -kSinEighth);
    setSegment(kLeft, nx < -kCosThreeEighths);
    setSegment(kRight, nx > kCosThreeEighths);
}

void GameControllerDpad::onTouch(TouchEventType type) {
    const bool ending = type == TouchEventType::ENDED || type == TouchEventType::CANCELED;
    // A touch begun in play must still be ended after the state changes, or its directions would
    // stay pressed.
    if (state != STATE_NORMAL && !(ending && playTouches > 0)) {
        // In the editor a touch only picks the pad.
        if ((state == STATE_SELECTED || state == STATE_EDITING) && type == TouchEventType::BEGAN && callback) {
            callback(GameControllerDef::NONE, GameControllerDef::DOWN, 1.0f);
        }
        return;
    }
    switch (type) {
    case TouchEventType::BEGAN:
        // A second finger finds the pad already at 255; saving that would lose the opacity to
        // return to.
        if (playTouches++ == 0) savedOpacity = getOpacity();
        applyOpacity(255);
        follow(getTouchBeganPosition());
        break;
    case TouchEventType::MOVED:
        follow(getTouchMovePosition());
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        // The count is tested before it is lowered, so an end arriving after onExit cleared it
        // cannot make it negative.
        if (playTouches > 0 && --playTouches > 0) {
            // Another finger still holds the pad: its directions stay.
            return;
        }
        applyOpacity(GameControllerDef::opacityFromFloat(savedOpacity));
        indicator->setBrightStyle(BrightStyle::NORMAL);
        indicator->setRotation(0);
        releaseAll();
        break;
    }
}

} // namespace ui
} // namespace cocos2d
