#pragma once

#include <functional>
#include <string>

#include "core/CreateNode.h"
#include "ui/UILayout.h"
#include "ui/UITextField.h"

namespace cocos2d {
namespace ui {
class Scale9Sprite;
}
} // namespace cocos2d

// The program's text entry: the engine text field inside a clipping area
// with a background for the unfocused and one for the focused state. The
// field takes input-method text exactly while the widget has the focus,
// keeps the typing end of an over-long text visible, and leaves out the
// characters outside the Basic Multilingual Plane, keeping the rest.
class TextInput : public cocos2d::ui::Layout {
public:
    using Callback = std::function<void(cocos2d::Ref*, cocos2d::ui::TextField::EventType)>;

    static TextInput* create(bool defaultSkin);
    static TextInput* create(const std::string& normalBackground, const std::string& selectedBackground,
                             int backgroundsAreSpriteFrames);

    bool init() override;
    void onEnter() override;
    void setContentSize(const cocos2d::Size& size) override;

    void setPlaceHolder(const std::string& text);
    void setPlaceHolderColor(const cocos2d::Color4B& color);
    void setTextColor(const cocos2d::Color4B& color);
    void setFontSize(int size);
    void setTextHorizontalAlignment(cocos2d::TextHAlignment alignment);
    void setTextVerticalAlignment(cocos2d::TextVAlignment alignment);
    void setPasswordEnabled(bool enabled);
    void setMaxLengthEnabled(bool enabled);
    void setMaxLength(int length);
    void setInputType(int type);
    void setReturnType(int type);

    void setString(const std::string& text);
    std::string getString() const;
    std::string getPlaceHolder() const;
    void setMultiLine(bool multiLine);
    void setTextArea(const cocos2d::Rect& area);
    void setCallback(Callback callback);
    void updateTextLayout();

    cocos2d::ui::TextField* getTextField() const { return textField; }
    cocos2d::ui::Layout* getClippingArea() const { return clippingArea; }
    cocos2d::ui::Scale9Sprite* getNormalBackground() const { return normalBackground; }
    cocos2d::ui::Scale9Sprite* getSelectedBackground() const { return selectedBackground; }

    // True when the UTF-8 text holds a byte 0xF0..0xFF: the lead byte of a
    // character above U+FFFF, or a byte that never occurs in UTF-8.
    static bool hasCharacterOutsideBasicPlane(const std::string& text);
    // Takes those characters (a lead byte 0xF0..0xFF with the continuation
    // bytes that follow it) out of the text and keeps the rest as it was;
    // whether any went.
    static bool removeCharactersOutsideBasicPlane(std::string& text);

protected:
    void onFocusStateChanged(bool focused) override;

private:
    friend struct ::CreateNodeAccess;
    explicit TextInput(bool defaultSkin);
    TextInput(const std::string& normalBackground, const std::string& selectedBackground, int spriteFrames);

    cocos2d::ui::Scale9Sprite* makeBackground(const std::string& name);
    void onTextEvent(cocos2d::Ref* sender, cocos2d::ui::TextField::EventType type);
    // Removes the refused characters and tells the player once; whether any went.
    static bool refuseCharacters(std::string& text);

    bool defaultSkin = false;
    std::string normalBackgroundName;
    std::string selectedBackgroundName;
    int backgroundsAreSpriteFrames = 0;
    cocos2d::ui::Scale9Sprite* normalBackground = nullptr;
    cocos2d::ui::Scale9Sprite* selectedBackground = nullptr;
    cocos2d::ui::Layout* clippingArea = nullptr;
    cocos2d::ui::TextField* textField = nullptr;
    Callback callback;
    bool multiLine = false;
    cocos2d::Rect textArea;
};
