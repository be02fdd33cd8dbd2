#pragma once

#include "2d/CCNode.h"

#include <string>

namespace cocos2d {

class SpriteFrame;
class Texture2D;

// A textured rectangle. Its content size is the untrimmed size of its frame;
// a renderer draws getTextureRect() of getTexture() at getOffsetPosition().
class Sprite : public Node {
public:
    static const bool SPRITE_DEBUG_DRAW = false;

    static Sprite* create();
    // A file, or "#name" for a frame of the sprite-frame cache; null when
    // neither exists.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    static Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);

    // A file name loads the file's texture (keeps the old one when absent).
    virtual void setTexture(const std::string& filename);
    virtual void setTexture(Texture2D* texture);
    virtual Texture2D* getTexture() const { return texture_; }
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    const Vec2& getOffsetPosition() const { return offsetPosition_; }

    virtual void setSpriteFrame(const std::string& spriteFrameName);
    virtual void setSpriteFrame(SpriteFrame* newFrame);
    // The frame shown now (made anew from the texture and rect).
    virtual SpriteFrame* getSpriteFrame() const;
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flippedX) { flippedX_ = flippedX; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flippedY) { flippedY_ = flippedY; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blendFunc) { blendFunc_ = blendFunc; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    Sprite();
    ~Sprite() override;

protected:
    Texture2D* texture_ = nullptr;
    SpriteFrame* spriteFrame_ = nullptr;   // the frame set last, kept for isFrameDisplayed
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 offsetPosition_;
    Vec2 unflippedOffsetPositionFromCenter_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

} // namespace cocos2d
