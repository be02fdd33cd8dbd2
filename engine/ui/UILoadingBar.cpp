/*
 * Draws a bar by sizing one picture node to the share of the widget given by the percent. Each
 * setter that changes what shows stores its value and calls updateBar(), which works out position,
 * size, scale and visibility afresh from the stored fields, so the setters may come in any order.
 * The bar has two modes: a nine-slice picture is resized to the shown rectangle, while a plain
 * picture is cut to its share and then scaled to the widget.
 */
#include "ui/UILoadingBar.h"

#include "2d/CCSprite.h"
#include "2d/CCSpriteFrameCache.h"
#include "ui/UIScale9Sprite.h"

#include <algorithm>

namespace cocos2d {
namespace ui {

LoadingBar::LoadingBar() = default;
LoadingBar::~LoadingBar() = default;

LoadingBar* LoadingBar::create() {
    auto* bar = new (std::nothrow) LoadingBar();
    if (bar && bar->init()) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

LoadingBar* LoadingBar::create(const std::string& textureName, float percentage) {
    return create(textureName, TextureResType::LOCAL, percentage);
}

LoadingBar* LoadingBar::create(const std::string& textureName, TextureResType texType, float percentage) {
    LoadingBar* bar = create();
    // A picture that cannot be loaded does not fail creation: the caller still gets a bar, with
    // its percent set.
    if (bar) {
        bar->loadTexture(textureName, texType);
        bar->setPercent(percentage);
    }
    return bar;
}

bool LoadingBar::init() {
    return Widget::init();
}

void LoadingBar::initRenderer() {
    barRenderer_ = Scale9Sprite::create();
    barRenderer_->setScale9Enabled(false);
    barRenderer_->setAnchorPoint(Vec2::ZERO);
    addProtectedChild(barRenderer_, -1, -1);
}

Node* LoadingBar::getVirtualRenderer() {
    return barRenderer_;
}

void LoadingBar::setDirection(Direction direction) {
    direction_ = direction;
    updateBar();
}

void LoadingBar::loadTexture(const std::string& texture, TextureResType texType) {
    if (texture.empty()) {
        return;
    }
    // The name is kept even when loading fails below; in that case the earlier picture size and
    // layout stay as they were.
    textureFile_ = texture;
    bool loaded = false;
    if (texType == TextureResType::PLIST) {
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(texture)) {
            barRenderer_->setSpriteFrame(frame, capInsets_);
            loaded = true;
        }
    } else if (Sprite* sprite = Sprite::create(texture)) {
        barRenderer_->updateWithSprite(sprite, sprite->getTextureRect(), false, capInsets_);
        loaded = true;
    }
    if (!loaded) {
        return;
    }
    // The mode is applied again after the picture changes, and before its original size is read
    // for the layout.
    barRenderer_->setScale9Enabled(scale9Enabled_);
    barTextureSize_ = barRenderer_->getOriginalSize();
    updateContentSizeWithTextureSize(barTextureSize_);
    updateBar();
}

void LoadingBar::setPercent(float percent) {
    percent_ = std::clamp(percent, 0.0f, 100.0f);
    updateBar();
}

void LoadingBar::setScale9Enabled(bool enabled) {
    if (scale9Enabled_ == enabled) {
        return;
    }
    // The flag must change before ignoreContentAdaptWithSize() is called: that override drops a
    // request for true while nine-slice is on, so restoring a saved true would be lost.
    scale9Enabled_ = enabled;
    barRenderer_->setScale9Enabled(enabled);
    if (enabled) {
        prevIgnoreSize_ = ignoreSize_;
        ignoreContentAdaptWithSize(false);
    } else {
        ignoreContentAdaptWithSize(prevIgnoreSize_);
    }
    // Insets given while the mode was off were stored but not passed to the picture, so they are
    // handed over here.
    setCapInsets(capInsets_);
    updateBar();
}

void LoadingBar::ignoreContentAdaptWithSize(bool ignore) {
    if (!scale9Enabled_ || !ignore) {
        Widget::ignoreContentAdaptWithSize(ignore);
    }
}

void LoadingBar::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    if (scale9Enabled_) {
        barRenderer_->setCapInsets(capInsets);
    }
}

Rect LoadingBar::getShownRect() const {
    // In a widget 200 wide at 25 percent the shown width is 50; x is 0 for LEFT and 200 - 50 = 150
    // for RIGHT.
    const float width = contentSize_.width * percent_ / 100.0f;
    const float x = direction_ == Direction::LEFT ? 0.0f : contentSize_.width - width;
    return Rect(x, 0.0f, width, contentSize_.height);
}

void LoadingBar::adaptRenderers() {
    updateBar();
}

void LoadingBar::updateBar() {
    if (!barRenderer_) {
        return;
    }
    const Rect shown = getShownRect();
    barRenderer_->setPosition(shown.origin);
    if (scale9Enabled_) {
        barRenderer_->setContentSize(shown.size);
        barRenderer_->setVisible(shown.size.width > 0.0f);
        // Clears the stretch that the plain mode below may have left on the node.
        barRenderer_->setScale(1.0f);
    } else {
        // A plain bar shows the matching share of its picture.
        barRenderer_->setContentSize(Size(barTextureSize_.width * percent_ / 100.0f, barTextureSize_.height));
        // With a picture 100 wide, a widget 200 wide and 25 percent, the node is 25 wide and
        // scaled by 2, which covers the same 50 points as getShownRect(). A picture with no size
        // keeps scale 1 instead of dividing by zero.
        const float sx = barTextureSize_.width > 0.0f ? contentSize_.width / barTextureSize_.width : 1.0f;
        const float sy = barTextureSize_.height > 0.0f ? contentSize_.height / barTextureSize_.height : 1.0f;
        barRenderer_->setScale(sx, sy);
        barRenderer_->setVisible(percent_ > 0.0f);
    }
}

} // namespace ui
} // namespace cocos2d
