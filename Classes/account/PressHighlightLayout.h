// A layout whose look follows its press state: `pressedLook` shows while it
// is pressed or highlighted (the keyboard and gamepad focus highlights it),
// `plainLook`, when there is one, the rest of the time.
#pragma once

#include "ui/UILayout.h"

class PressHighlightLayout : public cocos2d::ui::Layout {
protected:
    void setLooks(cocos2d::Node* pressed, cocos2d::Node* plain);

    void onPressStateChangedToNormal() override { showPressed(false); }
    void onPressStateChangedToPressed() override { showPressed(true); }
    void onPressStateChangedToDisabled() override { showPressed(false); }

private:
    void showPressed(bool pressed);

    cocos2d::Node* pressedLook = nullptr;
    cocos2d::Node* plainLook = nullptr;
};
