#pragma once

#include "2d/CCNode.h"
#include "math/CCGeometry.h"

namespace cocos2d {

class Sprite;

namespace extension {

// A horizontal slider drawn from three sprites: the track across the whole
// width, the filled part of the track up to the value (its picture cut at
// the value) and the thumb centred on the value. This build shows a value
// only; it takes no touches. Disabled, the thumb is drawn half transparent.
class ControlSlider : public Node {
public:
    static ControlSlider* create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite);
    // Files (or "#frame" names) of the three pictures; null when one is missing.
    static ControlSlider* create(const char* backgroundFile, const char* progressFile, const char* thumbFile);

    bool initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite);

    // Clamped to the minimum and maximum.
    void setValue(float value);
    float getValue() const { return value_; }
    void setMinimumValue(float minimum);
    float getMinimumValue() const { return minimum_; }
    void setMaximumValue(float maximum);
    float getMaximumValue() const { return maximum_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // The slider's rectangle; the three sprites are laid out across it.
    void setContentSize(const Size& size) override;

    Sprite* getBackgroundSprite() const { return background_; }
    Sprite* getProgressSprite() const { return progress_; }
    Sprite* getThumbSprite() const { return thumb_; }

protected:
    ControlSlider() = default;
    ~ControlSlider() override = default;

private:
    void layout();
    float fraction() const;

    Sprite* background_ = nullptr;
    Sprite* progress_ = nullptr;
    Sprite* thumb_ = nullptr;
    Rect progressRect_;  // the filled picture's whole rectangle
    float value_ = 0.0f;
    float minimum_ = 0.0f;
    float maximum_ = 1.0f;
    bool enabled_ = true;
};

} // namespace extension
} // namespace cocos2d
