#pragma once

#include "ui/UIImageView.h"

#include <string>

// A still preview of one of the user's controller layouts: its buttons,
// sticks and pads, placed as on the 1920 x 1080 controller but scaled to
// the preview's 1088 x 612, over the home page background. The widgets are
// the controller's own, with touch and focus off and no callbacks, so the
// preview gives no input. It never changes after init: a new selection
// makes a new preview.
class VGCThumbnail : public cocos2d::ui::ImageView {
public:
    static constexpr float kWidth = 1088.0f;
    static constexpr float kHeight = 612.0f;
    static constexpr const char* kBackground = "image/homepage_background.jpg";

    // The preview of the store's record of that name (or of its first
    // record); an empty store shows the background alone.
    static VGCThumbnail* create(const std::string& layoutName);

    bool init() override;

    // Draws a layout text over the background. A text that is not JSON
    // draws nothing; a control that lacks a frame key or has a non-text
    // value is skipped, the others are drawn.
    void build(const std::string& text);

    const std::string& getLayoutName() const { return layoutName; }

private:
    friend struct CreateNodeAccess;
    explicit VGCThumbnail(std::string name) : layoutName(std::move(name)) {}

    std::string layoutName;
};
