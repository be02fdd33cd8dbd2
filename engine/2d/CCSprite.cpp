/*
 * Builds sprite nodes from files, textures or cached frames and keeps the texture, rectangle and
 * offsets a renderer needs to draw them. The create functions hand a new sprite and one init
 * method to makeSprite, which settles ownership. The init paths end in the initWithTexture
 * overload that takes a rotation flag, and this calls setTexture and setTextureRect. A sprite
 * holds one reference each to its texture and its last set frame, and drops both when destroyed.
 */
#include "2d/CCSprite.h"

#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"
#include "renderer/Renderer.h"

namespace cocos2d {

namespace {

// Runs one init on a new sprite and returns it autoreleased, so the caller must retain it or add
// it to a parent to keep it. When init fails, release() gives up the creation reference and the
// caller gets null. A failed nothrow allocation also ends as null.
template <typename Init>
Sprite* makeSprite(Sprite* sprite, Init init) {
    if (sprite && init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    if (sprite) {
        sprite->release();
    }
    return nullptr;
}

} // namespace

Sprite::Sprite() = default;

Sprite::~Sprite() {
    CC_SAFE_RELEASE(spriteFrame_);
    CC_SAFE_RELEASE(texture_);
}

Sprite* Sprite::create() {
    return makeSprite(new (std::nothrow) Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return makeSprite(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return makeSprite(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeSprite(new (std::nothrow) Sprite(),
                      [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame) {
    return makeSprite(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(spriteFrame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& spriteFrameName) {
    return makeSprite(new (std::nothrow) Sprite(),
                      [&](Sprite* s) { return s->initWithSpriteFrameName(spriteFrameName); });
}

bool Sprite::init() {
    // A plain sprite has no texture. This must call the overload with the rotation flag, since the
    // one that takes only a texture rejects null.
    return initWithTexture(nullptr, Rect::ZERO, false);
}

bool Sprite::initWithFile(const std::string& filename) {
    if (filename.empty()) {
        return false;
    }
    // The mark is cut off before the lookup: "#hero.png" asks the frame cache for "hero.png".
    if (filename[0] == '#') {
        return initWithSpriteFrameName(filename.substr(1));
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        return false;
    }
    Size size = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, size.width, size.height));
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture && initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) {
        return false;
    }
    Size size = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, size.width, size.height));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    flippedX_ = flippedY_ = false;
    setTexture(texture);
    // Passing rect.size as the untrimmed size means nothing was trimmed, so the content size
    // equals the rectangle.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame) {
        return false;
    }
    bool ok = initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect(), spriteFrame->isRotated());
    // This must follow initWithTexture, which sets the content size to the bare rectangle.
    // setSpriteFrame then puts in the frame's original size and trim offset.
    setSpriteFrame(spriteFrame);
    return ok;
}

bool Sprite::initWithSpriteFrameName(const std::string& spriteFrameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    return frame && initWithSpriteFrame(frame);
}

void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        return;
    }
    setTexture(texture);
    Size size = texture->getContentSize();
    setTextureRect(Rect(0, 0, size.width, size.height));
}

// Swaps the texture only; the rectangle stays, so callers set it afterwards. Null is accepted and
// leaves the sprite without a texture.
void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_) {
        return;
    }
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(texture_);
    texture_ = texture;
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

// Example: an untrimmed size of 100x80, a rectangle of 60x40 and a centre offset of (5, -3) give x
// = 5 + (100 - 60) / 2 = 25 and y = -3 + (80 - 40) / 2 = 17. The content size is set first because
// both sums read it.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
    rect_ = rect;
    // A trimmed frame sits inside its untrimmed box by its offset from the centre.
    offsetPosition_.x = unflippedOffsetPositionFromCenter_.x + (contentSize_.width - rect_.size.width) / 2.0f;
    offsetPosition_.y = unflippedOffsetPositionFromCenter_.y + (contentSize_.height - rect_.size.height) / 2.0f;
}

void Sprite::setSpriteFrame(const std::string& spriteFrameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (frame) {
        setSpriteFrame(frame);
    }
}

void Sprite::setSpriteFrame(SpriteFrame* newFrame) {
    if (!newFrame) {
        return;
    }
    // Retaining before releasing keeps the frame alive when the same one is set again.
    newFrame->retain();
    CC_SAFE_RELEASE(spriteFrame_);
    spriteFrame_ = newFrame;
    // The offset has to be stored before setTextureRect, which computes the draw position from it.
    unflippedOffsetPositionFromCenter_ = newFrame->getOffset();
    setTexture(newFrame->getTexture());
    setTextureRect(newFrame->getRect(), newFrame->isRotated(), newFrame->getOriginalSize());
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!texture_) {
        return nullptr;
    }
    // Built from the current state, so it also reflects a rectangle changed since the last
    // setSpriteFrame. The result is autoreleased and is a different object from spriteFrame_.
    return SpriteFrame::createWithTexture(texture_, rect_, rectRotated_, unflippedOffsetPositionFromCenter_,
                                          contentSize_);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares texture and rectangle, not pointers, so a frame from getSpriteFrame() matches too.
    // Rotation and offset play no part.
    return frame && frame->getTexture() == texture_ && frame->getRect().equals(rect_);
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (renderer && texture_) {
        renderer->drawNode(this, transform, flags);
    }
}

} // namespace cocos2d
