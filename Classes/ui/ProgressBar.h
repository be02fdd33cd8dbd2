#pragma once

#include <functional>

#include "core/CreateNode.h"
#include "ui/UIWidget.h"

namespace cocos2d {
namespace ui {
class ImageView;
}
} // namespace cocos2d

// A horizontal slider with a ball handle, dragged with the mouse or stepped
// by the gamepad's direction pad while it has the focus. Its value is the
// handle's x position as a percentage of the width.
class ProgressBar : public cocos2d::ui::Widget {
public:
    static ProgressBar* create();

    bool init() override;
    void setContentSize(const cocos2d::Size& size) override;

    // No clamping and no callback.
    void setPercent(float percent);
    float getPercent() const;
    void setOnPercentChanged(std::function<void(float)> callback) { onPercentChanged = std::move(callback); }
    // Off: neither a finger nor the arrows move it.
    void setSlideEnabled(bool enabled) { slideEnabled = enabled; }
    bool isSlideEnabled() const { return slideEnabled; }

    cocos2d::ui::ImageView* getHandle() const { return handle; }
    cocos2d::ui::ImageView* getFill() const { return fill; }

protected:
    friend struct ::CreateNodeAccess;
    ProgressBar() = default;

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void slideTo(float x);
    // One step of the pad's or the keyboard's arrow, while focused.
    void step(float by);
    void loadHandle(const char* picture);

    cocos2d::ui::ImageView* handle = nullptr;
    cocos2d::ui::ImageView* track = nullptr;
    cocos2d::ui::ImageView* fill = nullptr;
    bool slideEnabled = true;
    std::function<void(float)> onPercentChanged = [](float) {};
};
