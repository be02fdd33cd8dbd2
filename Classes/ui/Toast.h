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
    // Above every dialog of the scene (they are added at 0), below the
    // game's cursor (100).
    static constexpr int kSceneOrder = 99;
    // The space kept between a toast and a dialog's button it steps round.
    static constexpr float kButtonGap = 16;

    static Toast* create();
    bool init() override;

    // Sets the text and sizes the plate around it (25 px margins).
    Toast* setText(const std::string& text);
    void show();
    void show(int milliseconds);

    int getDisplayTime() const { return displayTime; }

    // Stands the toast with its bottom edge at `bottom`, or, where a button of
    // a dialog open in its scene stands there, just below those buttons or
    // else just above them: a notice never hides what the user must press.
    // Nor does it straddle a dialog's lower edge: it stands below the dialog,
    // or where there is no room, just inside it.
    void placeClearOfDialogButtons(float bottom);

private:
    int displayTime = kDefaultDisplayTime;
};
