#pragma once

#include "2d/CCNode.h"

namespace cocos2d {

class Sprite;

// Shows a part of a sprite by percentage: a bar that grows from its
// midpoint along the change rate, or a radial sweep. The windowed renderer
// reads getVisibleRect() (bar) or the percentage and midpoint (radial).
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);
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
    const Vec2& getMidpoint() const { return midpoint_; }
    void setMidpoint(const Vec2& point);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setBarChangeRate(const Vec2& rate);

    // The shown part of the sprite's content for the bar type, in the
    // sprite's own coordinates.
    Rect getVisibleRect() const;

    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

protected:
    ProgressTimer();
    ~ProgressTimer() override;

    Type type_ = Type::RADIAL;
    float percentage_ = 0.0f;
    Sprite* sprite_ = nullptr;
    bool reverseDirection_ = false;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
};

} // namespace cocos2d
