#pragma once

#include "2d/CCNode.h"

namespace cocos2d {

class Sprite;

// Shows part of a sprite: a bar grows from its midpoint along its bar-change
// rate, or a radial sweep. getVisibleRect() is the part of the sprite a
// renderer draws for a bar.
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);

    ProgressTimer();
    ~ProgressTimer() override;

    bool initWithSprite(Sprite* sprite);

    Type getType() const { return type_; }
    void setType(Type type) { type_ = type; }
    float getPercentage() const { return percentage_; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    Sprite* getSprite() const { return sprite_; }
    void setSprite(Sprite* sprite);
    bool isReverseDirection() const { return reverseDirection_; }
    void setReverseDirection(bool reverse) { reverseDirection_ = reverse; }
    void setMidpoint(const Vec2& point);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate) { barChangeRate_ = rate; }
    const Vec2& getBarChangeRate() const { return barChangeRate_; }

    // The shown part of the sprite in node space (bar type).
    Rect getVisibleRect() const;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

private:
    Type type_ = Type::RADIAL;
    float percentage_ = 0.0f;
    Sprite* sprite_ = nullptr;
    bool reverseDirection_ = false;
    Vec2 midpoint_ = Vec2(0.5f, 0.5f);
    Vec2 barChangeRate_ = Vec2(1.0f, 1.0f);
};

} // namespace cocos2d
