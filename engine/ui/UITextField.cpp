/*
 * Lets the user edit a text through the on-screen keyboard and shows it, its mask or a placeholder
 * in one Label. At most one field is attached at a time: s_attachedField names it, and the static
 * dispatch functions pass typed text and deletions to it. Releasing a touch attaches a field; a
 * return key, another field attaching or leaving the scene can detach it. Edits change text_ first
 * and then call refreshShownText, which updates label and widget size. Lengths and cuts count code
 * points, not bytes.
 */
#include "ui/UITextField.h"

#include "2d/CCFontFreeType.h"
#include "2d/CCLabel.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "platform/CCGLView.h"

namespace cocos2d {
namespace ui {

namespace {
// Holds no reference. It is set and cleared together with the field's attached_, and the
// destructor clears it so that it cannot outlive the field.
TextField* s_attachedField = nullptr;

void setKeyboardOpen(bool open) {
    if (GLView* view = Director::getInstance()->getOpenGLView()) {
        view->setIMEKeyboardState(open);
    }
}
} // namespace

TextField::TextField() = default;

TextField::~TextField() {
    // Clears the state directly instead of calling detachWithIME, whose event would retain and
    // release an object already being destroyed. No event is sent from here.
    if (s_attachedField == this) {
        s_attachedField = nullptr;
        setKeyboardOpen(false);
    }
}

TextField* TextField::create() {
    auto* field = new (std::nothrow) TextField();
    if (field && field->init()) {
        field->autorelease();
        return field;
    }
    delete field;
    return nullptr;
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, int fontSize) {
    TextField* field = create();
    if (field) {
        field->setFontName(fontName);
        field->setFontSize(fontSize);
        field->setPlaceHolder(placeholder);
    }
    return field;
}

bool TextField::init() {
    if (!Widget::init()) {
        return false;
    }
    // Attaching starts from releaseUpEvent, so the field has to take touches.
    setTouchEnabled(true);
    refreshShownText();
    return true;
}

void TextField::initRenderer() {
    renderer_ = Label::create();
    renderer_->setSystemFontSize(static_cast<float>(fontSize_));
    addProtectedChild(renderer_, -1, -1);
}

Node* TextField::getVirtualRenderer() {
    return renderer_;
}

Size TextField::getVirtualRendererSize() const {
    return renderer_ ? renderer_->getContentSize() : Size::ZERO;
}

void TextField::adaptRenderers() {
    if (!renderer_) {
        return;
    }
    if (!ignoreSize_) {
        renderer_->setDimensions(contentSize_.width, contentSize_.height);
    } else {
        // Removes a fixed area left from the time when adaptation was off, so the label can grow
        // with its text again.
        renderer_->setDimensions(0, 0);
    }
    renderer_->setPosition(Vec2(contentSize_.width / 2.0f, contentSize_.height / 2.0f));
}

std::string TextField::getShownText() const {
    if (text_.empty()) {
        return placeHolder_;
    }
    if (!passwordEnabled_) {
        return text_;
    }
    std::string masked;
    // The whole style text is repeated once per code point: three typed letters with the style "*"
    // show "***". The placeholder returned above is not masked.
    for (int i = getStringLength(); i > 0; --i) {
        masked += passwordStyle_;
    }
    return masked;
}

void TextField::refreshShownText() {
    if (!renderer_) {
        return;
    }
    // The colour follows text_, not the shown string, so a placeholder gets its own colour. The
    // size must be read last, after the label has its new string.
    renderer_->setTextColor(text_.empty() ? placeHolderColor_ : textColor_);
    renderer_->setString(getShownText());
    updateContentSizeWithTextureSize(renderer_->getContentSize());
}

void TextField::setPlaceHolder(const std::string& value) {
    placeHolder_ = value;
    refreshShownText();
}

void TextField::setPlaceHolderColor(const Color3B& color) {
    setPlaceHolderColor(Color4B(color, 255));
}

void TextField::setPlaceHolderColor(const Color4B& color) {
    placeHolderColor_ = color;
    refreshShownText();
}

void TextField::setTextColor(const Color4B& color) {
    textColor_ = color;
    refreshShownText();
}

void TextField::setFontSize(int size) {
    fontSize_ = size;
    renderer_->setSystemFontSize(static_cast<float>(size));
    refreshShownText();
}

void TextField::setFontName(const std::string& name) {
    fontName_ = name;
    renderer_->setSystemFontName(name);
    refreshShownText();
}

void TextField::setTextHorizontalAlignment(TextHAlignment alignment) {
    renderer_->setHorizontalAlignment(alignment);
}

TextHAlignment TextField::getTextHorizontalAlignment() const {
    return renderer_->getHorizontalAlignment();
}

void TextField::setTextVerticalAlignment(TextVAlignment alignment) {
    renderer_->setVerticalAlignment(alignment);
}

TextVAlignment TextField::getTextVerticalAlignment() const {
    return renderer_->getVerticalAlignment();
}

void TextField::setTextAreaSize(const Size& size) {
    renderer_->setDimensions(size.width, size.height);
}

int TextField::getStringLength() const {
    // Decoding first makes "é", two bytes in UTF-8, count as one.
    return static_cast<int>(utf8ToUtf32(text_).size());
}

void TextField::setString(const std::string& text) {
    std::u32string codes = utf8ToUtf32(text);
    if (maxLengthEnabled_ && maxLength_ >= 0 && static_cast<int>(codes.size()) > maxLength_) {
        // Cutting decoded text cannot split a multi-byte character. With a limit of 5, "abcdefg"
        // becomes "abcde"; a limit of 0 leaves the field empty. Neither the input filter nor any
        // event runs for text set this way.
        codes.resize(static_cast<size_t>(maxLength_));
        text_ = utf32ToUtf8(codes);
    } else {
        text_ = text;
    }
    refreshShownText();
}

void TextField::setPasswordEnabled(bool enabled) {
    passwordEnabled_ = enabled;
    refreshShownText();
}

void TextField::setPasswordStyleText(const char* styleText) {
    // A null or empty style keeps the old one, since an empty mask would make a typed password
    // look like no text at all.
    if (styleText && *styleText) {
        passwordStyle_ = styleText;
        refreshShownText();
    }
}

bool TextField::attachWithIME() {
    if (attached_) {
        return true;
    }
    if (s_attachedField && s_attachedField != this) {
        // The previous field goes first, because detaching closes the keyboard and clears
        // s_attachedField; done later, it would undo this field's attachment.
        s_attachedField->detachWithIME();
    }
    s_attachedField = this;
    attached_ = true;
    attachWithIMEFlag_ = true;
    setKeyboardOpen(true);
    dispatchEvent(EventType::ATTACH_WITH_IME);
    return true;
}

bool TextField::detachWithIME() {
    if (!attached_) {
        return false;
    }
    // Cleared before the event goes out, so a listener that calls detachWithIME again gets false
    // and causes no second event.
    attached_ = false;
    detachWithIME_ = true;
    if (s_attachedField == this) {
        s_attachedField = nullptr;
        setKeyboardOpen(false);
    }
    dispatchEvent(EventType::DETACH_WITH_IME);
    return true;
}

bool TextField::insertText(const std::string& text) {
    if (!attached_ || text.empty()) {
        return false;
    }
    // A return key ends the input, as the keyboard's done key.
    size_t newline = text.find('\n');
    // Only the part before the first newline is used: "ab\ncd" types "ab" and drops "cd".
    std::string typed = newline == std::string::npos ? text : text.substr(0, newline);
    // The filter runs before the length limit, so only what it lets through takes up room.
    if (!typed.empty() && inputFilter_) typed = inputFilter_(typed);
    if (!typed.empty()) {
        std::u32string have = utf8ToUtf32(text_);
        std::u32string add = utf8ToUtf32(typed);
        if (maxLengthEnabled_) {
            // With a limit of 5 and 3 code points present, room is 2 and "wxyz" is cut to "wx". In
            // a full field room is 0, so nothing is added and neither insert event is sent.
            const int room = std::max(0, maxLength_ - static_cast<int>(have.size()));
            if (static_cast<int>(add.size()) > room) {
                add.resize(static_cast<size_t>(room));
            }
        }
        if (!add.empty()) {
            // Sent while text_ still holds the old text; the event after the refresh finds the new
            // one.
            dispatchEvent(EventType::INSERT_TEXT);
            text_ = utf32ToUtf8(have + add);
            refreshShownText();
            dispatchEvent(EventType::TYPED_TEXT_INSERTED);
        }
    }
    // A field whose return key sends (a chat's) stays ready for the next
    // text; any other ends the typing there, as the keyboard's done key.
    if (newline != std::string::npos && returnType_ != RETURN_SEND) {
        detachWithIME();
    }
    // True means the input was consumed, even if the filter or the limit left nothing to add.
    return true;
}

bool TextField::deleteBackward() {
    if (!attached_ || text_.empty()) {
        return false;
    }
    std::u32string have = utf8ToUtf32(text_);
    // Removes one code point, so a letter followed by a separate combining accent loses the accent
    // first.
    have.pop_back();
    text_ = utf32ToUtf8(have);
    refreshShownText();
    dispatchEvent(EventType::DELETE_BACKWARD);
    return true;
}

TextField* TextField::getAttachedField() {
    return s_attachedField;
}

bool TextField::dispatchInsertText(const std::string& text) {
    // False also when no field is attached, so the caller can tell that nobody took the text.
    return s_attachedField && s_attachedField->insertText(text);
}

bool TextField::dispatchDeleteBackward() {
    return s_attachedField && s_attachedField->deleteBackward();
}

void TextField::releaseUpEvent() {
    Widget::releaseUpEvent();
    attachWithIME();
}

void TextField::onExit() {
    // Runs before the base leaves the scene, so the keyboard does not stay open for a field no
    // longer shown. Does nothing if the field is not attached.
    detachWithIME();
    Widget::onExit();
}

void TextField::dispatchEvent(EventType type) {
    if (eventCallback_) {
        // The listener may drop the last outside reference to the field; this one keeps the field
        // alive until the callback has returned.
        retain();
        eventCallback_(this, type);
        release();
    }
}

} // namespace ui
} // namespace cocos2d
