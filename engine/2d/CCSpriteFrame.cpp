/*
 * Creates and copies sprite frames, each a texture reference plus the geometry that places a piece
 * of it. The create functions end in the full createWithTexture, which returns an autoreleased
 * frame, or null without a texture. setTexture keeps the reference count balanced, and the
 * destructor drops the last reference.
 */
#include "2d/CCSpriteFrame.h"

#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

namespace cocos2d {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        return nullptr;
    }
    return createWithTexture(texture, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    if (!frame->initWithTexture(texture, rect, rotated, offset, originalSize)) {
        // Nobody else has seen the frame yet, so it can be deleted directly.
        delete frame;
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

SpriteFrame::SpriteFrame() = default;

SpriteFrame::~SpriteFrame() {
    if (texture_) {
        texture_->release();
    }
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    // Refused before any field changes.
    if (!texture) {
        return false;
    }
    setTexture(texture);
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == texture_) {
        return;
    }
    // Unlike initWithTexture, this accepts null, which just drops the old texture.
    if (texture) {
        texture->retain();
    }
    if (texture_) {
        texture_->release();
    }
    texture_ = texture;
}

SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* copy = createWithTexture(texture_, rect_, rotated_, offset_, originalSize_);
    if (copy) {
        // The cap insets are no argument of createWithTexture, so they are copied separately. The
        // copy shares the texture under its own reference; a frame without a texture clones to
        // null.
        copy->centerRect_ = centerRect_;
    }
    return copy;
}

} // namespace cocos2d
