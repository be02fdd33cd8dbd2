#pragma once

#include <string>

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
namespace ui {
class Char5Pad;
}  // namespace ui
} // namespace cocos2d

class SoftPadKey;

// An on-screen keypad laid out like a telephone's (1 2 3 / 4 5 6 / 7 8 9 /
// space 0 backspace) for typing with a gamepad, a remote or the mouse.
// Activating a key opens the five-character pad over it; the picked
// character, or a key's only character, is announced as the custom event
// named by setEventName. The owner edits its own text field.
class SoftPad : public cocos2d::ui::Layout {
public:
    static constexpr int kKeyCount = 12;

    static SoftPad* create();
    ~SoftPad() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setEventName(const std::string& name);
    bool isChar5PadShown() const;
    void hideChar5Pad();
    bool isFocusShownOnEnter() const { return focusShownAtEntry; }

    SoftPadKey* getKey(int index) const { return index >= 0 && index < kKeyCount ? keys[index] : nullptr; }
    cocos2d::ui::Char5Pad* getChar5Pad() const { return charPad; }
    cocos2d::ui::ImageView* getFocusFrame() const { return focusFrame; }
    char getKeyChar(int index, int direction) const;

    static cocos2d::Vec2 keyPosition(int index);

private:
    friend struct CreateNodeAccess;
    SoftPad();

    void showChar5Pad(const char* characters, const cocos2d::Vec2& worldPosition, bool byTouch);
    void announce(char character);
    void onKeyConfirm(int index);
    void onKeyTouch(int index, cocos2d::Ref* sender, cocos2d::ui::Widget::TouchEventType type);
    void startTurbo(char character);
    void stopTurbo();
    void followFocus(cocos2d::ui::Widget* gaining);

    bool focusShownAtEntry = false;
    cocos2d::ui::Char5Pad* charPad = nullptr;
    SoftPadKey* keys[kKeyCount] = {};
    cocos2d::ui::ImageView* focusFrame = nullptr;
    std::string keyTexts[kKeyCount * 2];
    char keyChars[kKeyCount][5] = {};
    std::string eventName;
    char turboChar = 0;
};
