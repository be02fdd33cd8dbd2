#pragma once

#include "2d/CCNode.h"

#include <string>
#include <vector>

namespace cocos2d {

class Sprite;
class SpriteFrame;

namespace ui {

// A frame drawn as nine parts: corners keep their size, edges stretch one
// way, the centre both. The cap insets are the centre rectangle of the
// frame (x from the left, y from the top, in frame pixels); an empty one
// means the middle third each way. getSlices() gives the parts a renderer
// draws; tests read the geometry from it.
class Scale9Sprite : public Node {
public:
    enum class State { NORMAL, GRAY };
    enum class RenderingType { SIMPLE, SLICE };

    // One part: where it lies in the texture (pixels, top-left origin) and
    // where it lands in the node (points, bottom-left origin).
    struct Slice {
        Rect source;
        Rect dest;
    };

    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);

    Scale9Sprite();
    ~Scale9Sprite() override;

    bool init() override;
    virtual bool initWithFile(const std::string& file, const Rect& rect = Rect::ZERO, const Rect& capInsets = Rect::ZERO);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets = Rect::ZERO);
    virtual bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);

    // Replaces the picture; the node keeps its size when it had one.
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual void setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets = Rect::ZERO);
    Sprite* getSprite() const { return sprite_; }

    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }
    void setInsetLeft(float value);
    void setInsetTop(float value);
    void setInsetRight(float value);
    void setInsetBottom(float value);
    float getInsetLeft() const { return insetLeft_; }
    float getInsetTop() const { return insetTop_; }
    float getInsetRight() const { return insetRight_; }
    float getInsetBottom() const { return insetBottom_; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    void setRenderingType(RenderingType type) { setScale9Enabled(type == RenderingType::SLICE); }
    RenderingType getRenderingType() const { return scale9Enabled_ ? RenderingType::SLICE : RenderingType::SIMPLE; }
    void setState(State state) { state_ = state; }
    State getState() const { return state_; }

    const Size& getOriginalSize() const { return originalSize_; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return contentSize_; }
    void setFlippedX(bool flippedX) { flippedX_ = flippedX; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flippedY) { flippedY_ = flippedY; }
    bool isFlippedY() const { return flippedY_; }

    // The centre rectangle in use (the default third when none is set).
    Rect getEffectiveCapInsets() const;
    std::vector<Slice> getSlices() const;
    // The same parts into the caller's nine places, with no allocation
    // (asked twice a drawn frame: for its sum and for its draw); the count.
    static constexpr int kMaxSlices = 9;
    int fillSlices(Slice (&out)[kMaxSlices]) const;
    void resetRender() {}

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    void insetsFromCapRect();
    void capRectFromInsets();

    Sprite* sprite_ = nullptr;
    Rect spriteRect_;
    bool spriteRotated_ = false;
    Size originalSize_;
    Rect capInsets_;
    float insetLeft_ = 0.0f;
    float insetTop_ = 0.0f;
    float insetRight_ = 0.0f;
    float insetBottom_ = 0.0f;
    bool scale9Enabled_ = true;
    bool flippedX_ = false;
    bool flippedY_ = false;
    State state_ = State::NORMAL;
};

// Sizes a widget's picture to the widget and centres it: nine-sliced to the
// widget's size, or at the texture size, scaled to the widget unless the
// widget adapts to its picture.
void fitRendererToWidget(Scale9Sprite* renderer, const Size& textureSize, const Size& widgetSize, bool scale9,
                         bool adaptToTexture);

} // namespace ui
} // namespace cocos2d
