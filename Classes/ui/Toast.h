#pragma once

#include "ui/UIImageView.h"

#include <string>

// A short notice near the bottom of the screen: fades in, stays
// `displayTime` ms, fades out and leaves its scene. Shown one at a time by
// ToastManager; takes no input.
class Toast : public cocos2d::ui::ImageView {
public:
    static constexpr int kTextTag = 0;
    static constexpr int kDefaultDisplayTime = 2000;

    static Toast* create();
    bool init() override;

    // Sets the text and sizes the plate around it (25 px margins).
    Toast* setText(const std::string& text);
    void show();
    void show(int milliseconds);

    int getDisplayTime() const { return displayTime; }

private:
    int displayTime = kDefaultDisplayTime;
};
