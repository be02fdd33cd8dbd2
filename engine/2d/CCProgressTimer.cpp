/*
 * Holds a sprite by reference count together with a percentage, a midpoint and a change rate, and
 * computes from them which rectangle of the sprite shows. The setters clamp their input, so
 * getVisibleRect can rely on fractions within 0..1. Colour and opacity are handed to the sprite
 * directly.
 */
#include "2d/CCProgressTimer.h"

#include <algorithm>

#include "2d/CCSprite.h"

namespace cocos2d {

namespace {
float clamp01(float v) { return std::max(0.0f, std::min(1.0f, v)); }
} // namespace

ProgressTimer::ProgressTimer() = default;

ProgressTimer::~ProgressTimer() { CC_SAFE_RELEASE(sprite_); }

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new (std::nothrow) ProgressTimer();
    if (timer && timer->initWithSprite(sprite)) {
        timer->autorelease();
        return timer;
    }
    delete timer;
    return nullptr;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setPercentage(0.0f);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    type_ = Type::RADIAL;
    reverseDirection_ = false;
    midpoint_ = Vec2(0.5f, 0.5f);
    barChangeRate_ = Vec2(1.0f, 1.0f);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == sprite_) return;
    // The new sprite is retained before the old one is released, in case the old one held the last
    // reference to it.
    CC_SAFE_RETAIN(sprite);
    CC_SAFE_RELEASE(sprite_);
    sprite_ = sprite;
    // The size is copied now; a later resize of the sprite does not reach this node's content
    // size.
    setContentSize(sprite_ ? sprite_->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float percentage) { percentage_ = std::max(0.0f, std::min(100.0f, percentage)); }

void ProgressTimer::setMidpoint(const Vec2& point) { midpoint_ = Vec2(clamp01(point.x), clamp01(point.y)); }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { barChangeRate_ = Vec2(clamp01(rate.x), clamp01(rate.y)); }

Rect ProgressTimer::getVisibleRect() const {
    const Size size = sprite_ ? sprite_->getContentSize() : contentSize_;
    float fraction = percentage_ / 100.0f;
    // Reversed, 25 percent shows 75 percent of the sprite.
    if (reverseDirection_) fraction = 1.0f - fraction;
    // Along an axis with change rate 1 only the fraction shows, spread around
    // the midpoint; an axis with rate 0 shows whole.
    auto span = [fraction](float rate, float mid) {
        // At 25 percent with rate 1 and midpoint 0.5, shown is 0.25 and start 0.375, so a 100 wide
        // sprite shows from 37.5 to 62.5. With midpoint 0 it would show from 0 to 25.
        float shown = 1.0f - rate * (1.0f - fraction);
        float start = mid * (1.0f - shown);
        return std::make_pair(start, shown);
    };
    auto x = span(barChangeRate_.x, midpoint_.x);
    auto y = span(barChangeRate_.y, midpoint_.y);
    return Rect(x.first * size.width, y.first * size.height, x.second * size.width, y.second * size.height);
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    if (sprite_) sprite_->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (sprite_) sprite_->setOpacity(opacity);
}

} // namespace cocos2d
