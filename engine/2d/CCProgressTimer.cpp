#include "2d/CCProgressTimer.h"

#include "2d/CCSprite.h"

#include <algorithm>

namespace cocos2d {

ProgressTimer::ProgressTimer() = default;

ProgressTimer::~ProgressTimer() {
    CC_SAFE_RELEASE(sprite_);
}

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
    if (!Node::init()) {
        return false;
    }
    setPercentage(0.0f);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    type_ = Type::RADIAL;
    reverseDirection_ = false;
    setMidpoint(Vec2(0.5f, 0.5f));
    setBarChangeRate(Vec2(1.0f, 1.0f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == sprite_) {
        return;
    }
    CC_SAFE_RETAIN(sprite);
    CC_SAFE_RELEASE(sprite_);
    sprite_ = sprite;
    setContentSize(sprite_ ? sprite_->getContentSize() : Size::ZERO);
}

void ProgressTimer::setMidpoint(const Vec2& point) {
    midpoint_ = Vec2(std::clamp(point.x, 0.0f, 1.0f), std::clamp(point.y, 0.0f, 1.0f));
}

Rect ProgressTimer::getVisibleRect() const {
    const Size size = contentSize_;
    const float alpha = percentage_ / 100.0f;
    // Along an axis with rate 0 the whole sprite shows; with rate 1 the bar
    // grows from the midpoint outwards by alpha.
    const float sx = 1.0f - barChangeRate_.x * (1.0f - alpha);
    const float sy = 1.0f - barChangeRate_.y * (1.0f - alpha);
    const float minX = midpoint_.x * (1.0f - sx);
    const float minY = midpoint_.y * (1.0f - sy);
    return Rect(minX * size.width, minY * size.height, sx * size.width, sy * size.height);
}

void ProgressTimer::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!visible_) {
        return;
    }
    Node::visit(renderer, parentTransform, parentFlags);
}

} // namespace cocos2d
