/*
 * Holds one sprite and works out how its frame is cut into nine parts and where each part lands in
 * the node. The factories and init functions converge on updateWithSprite(), which stores the
 * sprite, its rectangle, its size and the cap insets. The centre rectangle and the four edge
 * insets describe the same cut, and each setter rewrites the other form. Nothing is cached beyond
 * that: fillSlices() computes the parts from the current sizes whenever it is asked, so a resize
 * needs no extra step.
 */
#include "ui/UIScale9Sprite.h"

#include "2d/CCSprite.h"
#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"
#include "renderer/Renderer.h"

#include <algorithm>

namespace cocos2d {
namespace ui {

namespace {

// Shared by the factories: init is a callable that prepares the new sprite and reports success. A
// failed one is deleted directly, since it was not yet autoreleased and nobody else holds it.
template <typename Init>
Scale9Sprite* make(Init init) {
    auto* sprite = new (std::nothrow) Scale9Sprite();
    if (sprite && init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

} // namespace

Scale9Sprite::Scale9Sprite() = default;

Scale9Sprite::~Scale9Sprite() {
    // Balances the retain in updateWithSprite().
    CC_SAFE_RELEASE(sprite_);
}

Scale9Sprite* Scale9Sprite::create() {
    return make([](Scale9Sprite* s) { return s->init(); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(file); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(file, rect, capInsets); });
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    // The zero rectangle makes initWithFile() use the whole texture.
    return make([&](Scale9Sprite* s) { return s->initWithFile(file, Rect::ZERO, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrame(spriteFrame, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrameName(name, capInsets); });
}

bool Scale9Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    if (!init()) {
        return false;
    }
    Sprite* sprite = Sprite::create(file);
    if (!sprite) {
        return false;
    }
    Rect used = rect.equals(Rect::ZERO) ? sprite->getTextureRect() : rect;
    return updateWithSprite(sprite, used, false, capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets) {
    if (!init() || !spriteFrame) {
        return false;
    }
    Sprite* sprite = Sprite::createWithSpriteFrame(spriteFrame);
    return sprite && updateWithSprite(sprite, spriteFrame->getRect(), spriteFrame->isRotated(), capInsets);
}

// The frame is looked up first, so an unknown name fails before the node is set up at all.
bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame && initWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets) {
    if (!sprite) {
        return false;
    }
    // Must be read before sprite_ is replaced. The first picture gives the node its own size;
    // later ones keep the current size, so a node stretched to 200x50 stays 200x50 when a 30x30
    // frame is swapped in.
    const bool hadSize = sprite_ != nullptr && !contentSize_.equals(Size::ZERO);
    Size keep = contentSize_;
    // Retained before the old one is released, so passing the sprite already held does not destroy
    // it.
    sprite->retain();
    CC_SAFE_RELEASE(sprite_);
    sprite_ = sprite;
    spriteRect_ = rect;
    spriteRotated_ = rotated;
    originalSize_ = sprite->getContentSize();
    capInsets_ = capInsets;
    // Needs originalSize_ from the new sprite, as the right and bottom insets are measured from
    // its far edges.
    insetsFromCapRect();
    Node::setContentSize(hadSize ? keep : originalSize_);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets) {
    if (!spriteFrame) {
        return;
    }
    Sprite* sprite = Sprite::createWithSpriteFrame(spriteFrame);
    // If no sprite could be made, updateWithSprite() returns early and the old picture stays.
    updateWithSprite(sprite, spriteFrame->getRect(), spriteFrame->isRotated(), capInsets);
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    insetsFromCapRect();
}

void Scale9Sprite::insetsFromCapRect() {
    // With no centre set the four insets read 0, although getEffectiveCapInsets() then cuts at the
    // thirds.
    if (capInsets_.equals(Rect::ZERO)) {
        insetLeft_ = insetTop_ = insetRight_ = insetBottom_ = 0.0f;
        return;
    }
    insetLeft_ = capInsets_.origin.x;
    insetTop_ = capInsets_.origin.y;
    // What remains beyond the centre: in a frame 30 wide, a centre at x 10 with width 8 leaves a
    // right inset of 12.
    insetRight_ = originalSize_.width - insetLeft_ - capInsets_.size.width;
    insetBottom_ = originalSize_.height - insetTop_ - capInsets_.size.height;
}

void Scale9Sprite::capRectFromInsets() {
    // The reverse of insetsFromCapRect(). Setting one inset leaves the other three as they are: on
    // a 30x30 frame with none set, a left inset of 10 gives the centre (10, 0, 20, 30), and the
    // default thirds no longer apply.
    capInsets_ = Rect(insetLeft_, insetTop_, originalSize_.width - insetLeft_ - insetRight_,
                      originalSize_.height - insetTop_ - insetBottom_);
}

void Scale9Sprite::setInsetLeft(float value) {
    insetLeft_ = value;
    capRectFromInsets();
}

void Scale9Sprite::setInsetTop(float value) {
    insetTop_ = value;
    capRectFromInsets();
}

void Scale9Sprite::setInsetRight(float value) {
    insetRight_ = value;
    capRectFromInsets();
}

void Scale9Sprite::setInsetBottom(float value) {
    insetBottom_ = value;
    capRectFromInsets();
}

void Scale9Sprite::setScale9Enabled(bool enabled) {
    scale9Enabled_ = enabled;
}

Rect Scale9Sprite::getEffectiveCapInsets() const {
    const float w = originalSize_.width;
    const float h = originalSize_.height;
    Rect centre = capInsets_;
    if (centre.equals(Rect::ZERO)) {
        centre = Rect(w / 3.0f, h / 3.0f, w / 3.0f, h / 3.0f);
    }
    // Insets a page got wrong are clamped to the frame, never read outside it.
    float left = std::clamp(centre.origin.x, 0.0f, w);
    float top = std::clamp(centre.origin.y, 0.0f, h);
    // The lower bound is left, not 0, so the width cannot turn negative. In a frame 30 wide, a
    // centre at 25 with width 20 ends at 30 and is 5 wide; one starting at 40 collapses to zero
    // width at 30.
    float right = std::clamp(centre.getMaxX(), left, w);
    float bottom = std::clamp(centre.getMaxY(), top, h);
    return Rect(left, top, right - left, bottom - top);
}

std::vector<Scale9Sprite::Slice> Scale9Sprite::getSlices() const {
    Slice parts[kMaxSlices];
    const int count = fillSlices(parts);
    return std::vector<Slice>(parts, parts + count);
}

int Scale9Sprite::fillSlices(Slice (&out)[kMaxSlices]) const {
    // Without a picture, or with an empty one, out is left untouched and the count is 0.
    if (!sprite_ || originalSize_.width <= 0.0f || originalSize_.height <= 0.0f) {
        return 0;
    }
    // Offsets every source rectangle to where the frame starts in its texture.
    const Vec2 base = spriteRect_.origin;
    if (!scale9Enabled_) {
        out[0] = {Rect(base.x, base.y, originalSize_.width, originalSize_.height),
                  Rect(0, 0, contentSize_.width, contentSize_.height)};
        return 1;
    }
    const Rect centre = getEffectiveCapInsets();
    // Source columns and rows, top-left origin.
    const float srcX[4] = {0.0f, centre.getMinX(), centre.getMaxX(), originalSize_.width};
    const float srcY[4] = {0.0f, centre.getMinY(), centre.getMaxY(), originalSize_.height};
    // Destination: caps keep their size unless the node is narrower than
    // both caps together, when they shrink in proportion and the centre goes.
    auto spans = [](float first, float last, float total, float* out) {
        float caps = first + last;
        // Caps of 10 and 10 in a total of 12 give k = 0.6, so the edges become 0, 6, 6, 12 and the
        // centre has no width. The second test keeps a zero cap sum out of the division.
        if (caps > total && caps > 0.0f) {
            float k = total / caps;
            first *= k;
            last *= k;
        }
        out[0] = 0.0f;
        out[1] = first;
        out[2] = total - last;
        out[3] = total;
    };
    float dstX[4];
    float dstYUp[4];
    spans(srcX[1], srcX[3] - srcX[2], contentSize_.width, dstX);
    // Rows are listed top first; node y grows upwards.
    float rows[4];
    spans(srcY[1], srcY[3] - srcY[2], contentSize_.height, rows);
    for (int i = 0; i < 4; ++i) {
        // Turns distances from the top into heights: with height 40, rows 0, 10, 30, 40 become 40,
        // 30, 10, 0. The values fall, which is why a part's bottom is the entry at row + 1.
        dstYUp[i] = contentSize_.height - rows[i];
    }
    int count = 0;
    // Parts go top row first, left to right, and there are nine even when some are empty.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Slice& slice = out[count++];
            slice.source = Rect(base.x + srcX[col], base.y + srcY[row], srcX[col + 1] - srcX[col],
                                srcY[row + 1] - srcY[row]);
            slice.dest = Rect(dstX[col], dstYUp[row + 1], dstX[col + 1] - dstX[col], dstYUp[row] - dstYUp[row + 1]);
        }
    }
    return count;
}

void Scale9Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (renderer && sprite_) {
        renderer->drawNode(this, transform, flags);
    }
}

void fitRendererToWidget(Scale9Sprite* renderer, const Size& textureSize, const Size& widgetSize, bool scale9,
                         bool adaptToTexture) {
    if (scale9) {
        renderer->setContentSize(widgetSize);
        // Undoes a scale left by an earlier call that took the last branch.
        renderer->setScale(1.0f);
    } else if (adaptToTexture) {
        renderer->setContentSize(textureSize);
        renderer->setScale(1.0f);
    } else {
        renderer->setContentSize(textureSize);
        // A texture 50 wide in a widget 100 wide scales by 2; an empty texture keeps 1 instead of
        // dividing by zero.
        float sx = textureSize.width > 0.0f ? widgetSize.width / textureSize.width : 1.0f;
        float sy = textureSize.height > 0.0f ? widgetSize.height / textureSize.height : 1.0f;
        renderer->setScale(sx, sy);
    }
    // Centres the picture because init() put its anchor at the middle.
    renderer->setPosition(Vec2(widgetSize.width / 2.0f, widgetSize.height / 2.0f));
}

} // namespace ui
} // namespace cocos2d
