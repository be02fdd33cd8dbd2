#pragma once

#include "base/CCRef.h"
#include "math/CCGeometry.h"

#include <string>

namespace cocos2d {

class Texture2D;

// A rectangle of a texture: a packed frame of a sprite sheet or a whole
// picture. The rect is in texture pixels, top-left origin; a rotated frame
// is stored turned 90 degrees clockwise in the texture.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);

    SpriteFrame();
    ~SpriteFrame() override;

    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);

    Texture2D* getTexture() const { return texture_; }
    void setTexture(Texture2D* texture);
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    const Rect& getRectInPixels() const { return rect_; }
    bool isRotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    const Vec2& getOffset() const { return offset_; }
    void setOffset(const Vec2& offset) { offset_ = offset; }
    const Size& getOriginalSize() const { return originalSize_; }
    void setOriginalSize(const Size& size) { originalSize_ = size; }
    const Size& getOriginalSizeInPixels() const { return originalSize_; }

    // Cap insets a sheet may carry for nine-slice use (zero when none).
    const Rect& getCenterRect() const { return centerRect_; }
    void setCenterRectInPixels(const Rect& rect) { centerRect_ = rect; }
    bool hasCenterRect() const { return !centerRect_.equals(Rect::ZERO); }

    SpriteFrame* clone() const;

private:
    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    Rect centerRect_;
};

} // namespace cocos2d
