// A layout whose look follows its press state: `pressedLook` shows while it
// is pressed or highlighted (the keyboard and gamepad focus highlights it),
// `plainLook`, when there is one, the rest of the time.
#pragma once

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class PressHighlightLayout : public cocos2d::ui::Layout {
protected:
    void setLooks(cocos2d::Node* pressed, cocos2d::Node* plain);
    // The selected input frame over the whole layout (its size set first)
    // as the pressed look, with no plain look; null, and nothing added, when
    // the sheet lacks the frame.
    cocos2d::ui::Scale9Sprite* addSelectedFrame();

    void onPressStateChangedToNormal() override { showPressed(false); }
    void onPressStateChangedToPressed() override { showPressed(true); }
    void onPressStateChangedToDisabled() override { showPressed(false); }

private:
    void showPressed(bool pressed);

    cocos2d::Node* pressedLook = nullptr;
    cocos2d::Node* plainLook = nullptr;
};
