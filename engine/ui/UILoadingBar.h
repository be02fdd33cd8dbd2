#pragma once

#include "ui/UIWidget.h"

namespace cocos2d {
namespace ui {

class Scale9Sprite;

// A bar picture shown from one side up to the percent.
class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& textureName, float percentage = 0);
    static LoadingBar* create(const std::string& textureName, TextureResType texType, float percentage = 0);

    LoadingBar();
    ~LoadingBar() override;

    bool init() override;

    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    void loadTexture(const std::string& texture, TextureResType texType = TextureResType::LOCAL);
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    // The picture name last given.
    const std::string& getTextureFile() const { return textureFile_; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }

    // The shown part of the bar in the widget (points, bottom-left origin).
    Rect getShownRect() const;
    Scale9Sprite* getBarRenderer() const { return barRenderer_; }
    Size getVirtualRendererSize() const override { return barTextureSize_; }
    Node* getVirtualRenderer() override;
    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    void initRenderer() override;
    void adaptRenderers() override;
    void updateBar();

    Scale9Sprite* barRenderer_ = nullptr;
    Direction direction_ = Direction::LEFT;
    float percent_ = 100.0f;
    Size barTextureSize_;
    bool scale9Enabled_ = false;
    bool prevIgnoreSize_ = true;
    Rect capInsets_;
    std::string textureFile_;
};

} // namespace ui
} // namespace cocos2d
