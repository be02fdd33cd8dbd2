/*
 * Builds a slider from three sprites and keeps them in step with its numbers. The value, range and
 * size setters store what they are given, then layout() places and scales the sprites again from
 * that state. Both range setters go through setValue(), so the value stays inside the range when
 * either end moves. fraction() turns the value into a part from 0 to 1, which sets both the cut of
 * the filled picture and the thumb's place.
 */
#include "extension/CCControlSlider.h"

#include <algorithm>
#include <new>

#include "2d/CCSprite.h"

namespace cocos2d {
namespace extension {

ControlSlider* ControlSlider::create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite) {
    auto* slider = new (std::nothrow) ControlSlider();
    if (slider && slider->initWithSprites(backgroundSprite, progressSprite, thumbSprite)) {
        slider->autorelease();
        return slider;
    }
    delete slider;
    return nullptr;
}

ControlSlider* ControlSlider::create(const char* backgroundFile, const char* progressFile, const char* thumbFile) {
    return create(Sprite::create(backgroundFile ? backgroundFile : ""), Sprite::create(progressFile ? progressFile : ""),
                  Sprite::create(thumbFile ? thumbFile : ""));
}

bool ControlSlider::initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite) {
    // No sprite is stored or added until these checks pass, so create() can just delete a slider
    // that failed.
    if (!Node::init() || !backgroundSprite || !progressSprite || !thumbSprite) return false;
    background_ = backgroundSprite;
    progress_ = progressSprite;
    thumb_ = thumbSprite;
    // Kept because layout() narrows the sprite's own rectangle, and each new cut must start from
    // the whole picture.
    progressRect_ = progress_->getTextureRect();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    background_->setAnchorPoint(Vec2(0.5f, 0.5f));
    progress_->setAnchorPoint(Vec2(0.0f, 0.5f));
    thumb_->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(background_);
    addChild(progress_);
    addChild(thumb_);
    Node::setContentSize(background_->getContentSize());
    layout();
    return true;
}

void ControlSlider::setValue(float value) {
    value_ = std::clamp(value, minimum_, std::max(minimum_, maximum_));
    layout();
}

void ControlSlider::setMinimumValue(float minimum) {
    minimum_ = minimum;
    // The other end gives way: in a range of 0 to 1, a minimum of 5 makes it 5 to 6, and a value
    // of 0 becomes 5.
    if (maximum_ < minimum_) maximum_ = minimum_ + 1.0f;
    setValue(value_);
}

void ControlSlider::setMaximumValue(float maximum) {
    maximum_ = maximum;
    if (minimum_ > maximum_) minimum_ = maximum_ - 1.0f;
    setValue(value_);
}

void ControlSlider::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (thumb_) thumb_->setOpacity(enabled ? 255 : 128);
}

void ControlSlider::setContentSize(const Size& size) {
    Node::setContentSize(size);
    layout();
}

float ControlSlider::fraction() const {
    const float range = maximum_ - minimum_;
    // An empty range counts as 0 rather than dividing by zero.
    return range > 0.0f ? std::clamp((value_ - minimum_) / range, 0.0f, 1.0f) : 0.0f;
}

void ControlSlider::layout() {
    if (!background_) return;
    const Size& size = getContentSize();
    const Size track = background_->getTextureRect().size;
    background_->setPosition(Vec2(size.width / 2, size.height / 2));
    background_->setScale(track.width > 0 ? size.width / track.width : 1.0f,
                          track.height > 0 ? size.height / track.height : 1.0f);
    // The filled picture spans the width at the maximum; below it, only its
    // left part shows.
    const float part = fraction();
    Rect cut = progressRect_;
    cut.size.width = progressRect_.size.width * part;
    progress_->setTextureRect(cut);
    // Scaled by the whole picture, not the cut: a 100 wide picture on a 200 wide slider at 0.25 is
    // cut to 25 and drawn 50 wide, ending under the thumb at x 50.
    progress_->setScaleX(progressRect_.size.width > 0 ? size.width / progressRect_.size.width : 1.0f);
    progress_->setPosition(Vec2(0, size.height / 2));
    thumb_->setPosition(Vec2(size.width * part, size.height / 2));
}

} // namespace extension
} // namespace cocos2d
