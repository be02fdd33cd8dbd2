#pragma once

#include "ui/UIWidget.h"

#include <functional>
#include <string>
#include <utility>

namespace cocos2d {

class Label;

namespace ui {

// An editable text. It takes typed text only while attached to the input
// method (attachWithIME, or a tap on it); the window's text input and tests
// deliver text with insertText/deleteBackward or the static dispatchers,
// which reach the attached field. Every change is reported: ATTACH_WITH_IME,
// DETACH_WITH_IME, INSERT_TEXT (text arrived), DELETE_BACKWARD, and
// TYPED_TEXT_INSERTED once the typed text is in the string.
class TextField : public Widget {
public:
    enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD, TYPED_TEXT_INSERTED };
    // Keyboard kinds and return-key labels the program asks for; a desktop
    // keeps them for the input method and shows the same keyboard.
    enum InputType { INPUT_ANY = 0, INPUT_NUMERIC = 1, INPUT_EMAIL = 2, INPUT_PHONE = 3, INPUT_URL = 4, INPUT_SINGLE_LINE = 6 };
    enum ReturnType { RETURN_DEFAULT = 0, RETURN_DONE = 1, RETURN_SEND = 2, RETURN_SEARCH = 3, RETURN_GO = 4, RETURN_NEXT = 5 };
    using ccTextFieldCallback = std::function<void(Ref*, EventType)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName, int fontSize);

    TextField();
    ~TextField() override;

    bool init() override;

    void setPlaceHolder(const std::string& value);
    const std::string& getPlaceHolder() const { return placeHolder_; }
    void setPlaceHolderColor(const Color3B& color);
    void setPlaceHolderColor(const Color4B& color);
    const Color4B& getPlaceHolderColor() const { return placeHolderColor_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    void setFontSize(int size);
    int getFontSize() const { return fontSize_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    void setTextAreaSize(const Size& size);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Characters, not bytes.
    int getStringLength() const;

    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const { return passwordEnabled_; }
    void setPasswordStyleText(const char* styleText);
    const std::string& getPasswordStyleText() const { return passwordStyle_; }
    void setMaxLengthEnabled(bool enabled) { maxLengthEnabled_ = enabled; }
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    void setMaxLength(int length) { maxLength_ = length; }
    int getMaxLength() const { return maxLength_; }
    void setInputType(int type) { inputType_ = type; }
    int getInputType() const { return inputType_; }
    void setReturnType(int type) { returnType_ = type; }
    int getReturnType() const { return returnType_; }
    void setCursorEnabled(bool enabled) { cursorEnabled_ = enabled; }
    bool isCursorEnabled() const { return cursorEnabled_; }
    void setDetachWithIME(bool detach) { detachWithIME_ = detach; }
    bool getDetachWithIME() const { return detachWithIME_; }
    void setAttachWithIME(bool attach) { attachWithIMEFlag_ = attach; }
    bool getAttachWithIME() const { return attachWithIMEFlag_; }

    virtual bool attachWithIME();
    virtual bool detachWithIME();
    void didNotSelectSelf() { detachWithIME(); }
    bool isAttachedWithIME() const { return attached_; }

    // Text from the input method; refused while not attached. Returns
    // whether anything was taken.
    bool insertText(const std::string& text);
    bool deleteBackward();
    // What the owner lets in of typed text, asked before the length limit
    // counts it: what it leaves out is as if never typed, and the rest of
    // the same text still finds room.
    using InputFilter = std::function<std::string(const std::string& typed)>;
    void setInputFilter(InputFilter filter) { inputFilter_ = std::move(filter); }
    static TextField* getAttachedField();
    static bool dispatchInsertText(const std::string& text);
    static bool dispatchDeleteBackward();

    void addEventListener(const ccTextFieldCallback& callback) { eventCallback_ = callback; }

    // What the field shows: the text (masked in password mode) or the placeholder.
    std::string getShownText() const;
    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    Label* getTextRenderer() const { return renderer_; }

    void onExit() override;

protected:
    void initRenderer() override;
    void adaptRenderers() override;
    void releaseUpEvent() override;
    void refreshShownText();
    void dispatchEvent(EventType type);

    Label* renderer_ = nullptr;
    std::string text_;
    std::string placeHolder_;
    std::string fontName_;
    int fontSize_ = 20;
    Color4B placeHolderColor_ = Color4B(127, 127, 127, 255);
    Color4B textColor_ = Color4B(255, 255, 255, 255);
    bool passwordEnabled_ = false;
    std::string passwordStyle_ = "*";
    bool maxLengthEnabled_ = false;
    int maxLength_ = 0;
    int inputType_ = INPUT_ANY;
    int returnType_ = RETURN_DEFAULT;
    bool cursorEnabled_ = false;
    bool attached_ = false;
    bool detachWithIME_ = false;
    bool attachWithIMEFlag_ = false;
    ccTextFieldCallback eventCallback_;
    InputFilter inputFilter_;
};

} // namespace ui
} // namespace cocos2d
