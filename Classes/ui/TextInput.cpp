/*
 * Builds a text entry from two background sprites, a clipping area and an engine text field, and
 * ties the field's typing to the widget's focus. init creates the parts and then calls
 * setContentSize again, which can size them now that they exist. Typed text passes the input
 * filter, then onTextEvent, which cleans it, lays it out and calls the owner. updateTextLayout
 * decides whether the field fills the clipping area or grows past it so that the end of the text
 * stays in view.
 */
#include "ui/TextInput.h"

#include <utility>

#include "2d/CCLabel.h"
#include "base/CCEventListener.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIScale9Sprite.h"

using namespace cocos2d;
using cocos2d::ui::Scale9Sprite;
using cocos2d::ui::TextField;

namespace {
const Size kDefaultSize(325, 75);
// The origin of these insets doubles as the text margin in setContentSize, so changing it also
// moves the text.
const Rect kDefaultSkinInsets(10, 10, 2, 55);
} // namespace

TextInput::TextInput(bool defaultSkinFlag) : defaultSkin(defaultSkinFlag) {}

TextInput::TextInput(const std::string& normalName, const std::string& selectedName, int spriteFrames)
    : normalBackgroundName(normalName), selectedBackgroundName(selectedName), backgroundsAreSpriteFrames(spriteFrames) {}

TextInput* TextInput::create(bool defaultSkin) {
    return createNode<TextInput>(defaultSkin);
}

TextInput* TextInput::create(const std::string& normalBackground, const std::string& selectedBackground,
                             int backgroundsAreSpriteFrames) {
    return createNode<TextInput>(normalBackground, selectedBackground, backgroundsAreSpriteFrames);
}

// Returns null for an empty name or a sprite that cannot be created, so each user of a background
// checks for null. The sprite starts hidden, and onFocusStateChanged picks the one to show.
Scale9Sprite* TextInput::makeBackground(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    Scale9Sprite* sprite =
        backgroundsAreSpriteFrames ? Scale9Sprite::createWithSpriteFrameName(name) : Scale9Sprite::create(name);
    if (!sprite) {
        return nullptr;
    }
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(Vec2::ZERO);
    sprite->setContentSize(kDefaultSize);
    sprite->setVisible(false);
    addChild(sprite);
    if (defaultSkin) {
        sprite->setCapInsets(kDefaultSkinInsets);
    }
    return sprite;
}

bool TextInput::init() {
    if (!ui::Layout::init()) {
        return false;
    }
    ignoreContentAdaptWithSize(false);
    ui::Layout::setContentSize(kDefaultSize);
    setTouchEnabled(true);
    setFocusEnabled(true);
    // The default skin supplies its own names here, before makeBackground reads them.
    if (defaultSkin) {
        normalBackgroundName = "general_input_normal.png";
        selectedBackgroundName = "general_input_selected.png";
        backgroundsAreSpriteFrames = 1;
    }
    // The backgrounds are added before the clipping area, since children of equal order draw in
    // the order they were added and the text must lie on top.
    normalBackground = makeBackground(normalBackgroundName);
    selectedBackground = makeBackground(selectedBackgroundName);

    clippingArea = ui::Layout::create();
    clippingArea->ignoreContentAdaptWithSize(false);
    clippingArea->setClippingEnabled(true);
    clippingArea->setAnchorPoint(Vec2::ZERO);
    clippingArea->setPosition(Vec2::ZERO);
    clippingArea->setContentSize(kDefaultSize);
    addChild(clippingArea);

    textField = TextField::create();
    // Without this the field would take its size from its content, and the sizes set by
    // setContentSize and updateTextLayout would not hold.
    textField->ignoreContentAdaptWithSize(false);
    // Touches belong to the widget, whose focus attaches the input method.
    textField->setTouchEnabled(false);
    textField->setFontSize(50);
    textField->setTextVerticalAlignment(TextVAlignment::CENTER);
    textField->setPlaceHolder("");
    textField->setAnchorPoint(Vec2::ZERO);
    textField->setPosition(Vec2::ZERO);
    textField->setContentSize(kDefaultSize);
    textField->addEventListener([this](Ref* sender, TextField::EventType type) { onTextEvent(sender, type); });
    // Typed or pasted text loses only what is refused, before the length
    // limit counts it, so an emoji in the middle costs the rest nothing.
    textField->setInputFilter([](const std::string& typed) {
        std::string kept = typed;
        refuseCharacters(kept);
        return kept;
    });
    clippingArea->addChild(textField);

    // The pages tell a keys player to light a field and press Return to type
    // there. The engine's field ends the typing at a return, as the
    // keyboard's done key, and the field then still shows itself lit while
    // what is typed goes nowhere: a Return on the lit field starts the
    // typing, or takes it up again at once. Heard only while the field holds
    // the focus, after the window has handed over the return's text.
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](EventKeyboard::KeyCode key, Event*) {
        if (FocusManager::isPressKey(static_cast<int>(key)) && isFocused()) textField->attachWithIME();
    };
    FocusManager::getInstance()->addListener(this, keys);

    // The size set at the top of init reached the layout alone. This second call goes through the
    // override and applies the margins to the finished parts.
    setContentSize(kDefaultSize);
    return true;
}

void TextInput::setContentSize(const Size& size) {
    ui::Layout::setContentSize(size);
    if (!textField) {
        // The engine sizes the widget during its own init, before the parts exist.
        return;
    }
    int widthMargin = 0;
    int heightMargin = 0;
    int leftMargin = 0;
    int bottomMargin = 0;
    // The margins come from the normal background's cap insets, counted twice for the two sides.
    // With an inset origin of (10, 10), a size of 325 x 75 leaves a text space of 305 x 55 placed
    // at (10, 10). Without a normal background there is no margin.
    if (normalBackground) {
        normalBackground->setContentSize(size);
        const Rect insets = normalBackground->getCapInsets();
        widthMargin = static_cast<int>(insets.origin.x * 2);
        heightMargin = static_cast<int>(insets.origin.y * 2);
        leftMargin = static_cast<int>(insets.origin.x);
        bottomMargin = static_cast<int>(insets.origin.y);
    }
    if (selectedBackground) {
        selectedBackground->setContentSize(size);
    }
    const Size inner(size.width - widthMargin, size.height - heightMargin);
    // A zero rectangle means that no text area was set. Once setTextArea has given one, it fixes
    // the clipping area and resizing the widget leaves that alone.
    if (textArea.equals(Rect::ZERO)) {
        clippingArea->setContentSize(inner);
        clippingArea->setPosition(Vec2(leftMargin, bottomMargin));
    } else {
        clippingArea->setPosition(textArea.origin);
        clippingArea->setContentSize(textArea.size);
    }
    textField->setContentSize(inner);
}

// Fits the field to its text. It runs on text events, from setString and on entering the scene;
// other changes that affect the measured size need a call of their own.
void TextInput::updateTextLayout() {
    const Size clip = clippingArea->getContentSize();
    const std::string& text = textField->getString();
    if (!multiLine) {
        const float width = Utils::getTextWidth(text, textField->getFontSize());
        if (width < clip.width) {
            textField->setAnchorPoint(Vec2::ZERO);
            textField->setContentSize(clip);
            textField->setPosition(Vec2::ZERO);
        } else {
            // The field becomes as wide as the text and is pinned by its right edge, so the start
            // is what gets clipped. A text 400 wide in a clip of 305 spans x -95 to 305.
            textField->setContentSize(Size(width, clip.height));
            textField->setAnchorPoint(Vec2(1, 0));
            textField->setPosition(Vec2(clip.width, 0));
        }
        return;
    }
    // Wrapped at the field's own width with unbounded height.
    const float wrapWidth = textField->getContentSize().width;
    // Stays 0 if the measuring label cannot be created, and the text is then treated as fitting.
    float height = 0;
    if (Label* measure = Label::createWithSystemFont(text, textField->getFontName(),
                                                     static_cast<float>(textField->getFontSize()),
                                                     Size(wrapWidth, 0))) {
        height = measure->getContentSize().height;
    }
    if (height < clip.height) {
        textField->setAnchorPoint(Vec2::ZERO);
        textField->setContentSize(clip);
        textField->setPosition(Vec2::ZERO);
    } else {
        // Pinned by its bottom edge, a tall text overflows at the top and its last lines stay
        // visible: 120 high in a clip of 55, the upper 65 are cut off.
        textField->setContentSize(Size(wrapWidth, height));
        textField->setAnchorPoint(Vec2(1, 0));
        textField->setPosition(Vec2(clip.width, 0));
    }
}

bool TextInput::hasCharacterOutsideBasicPlane(const std::string& text) {
    for (unsigned char byte : text) {
        // A three-byte character begins with 0xE0 to 0xEF, so 0xE4 masks to 0xE0 and passes, while
        // the four-byte lead 0xF0 matches.
        if ((byte & 0xF0) == 0xF0) {
            return true;
        }
    }
    return false;
}

bool TextInput::removeCharactersOutsideBasicPlane(std::string& text) {
    std::string kept;
    kept.reserve(text.size());
    bool removed = false;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xF0) != 0xF0) {
            kept += text[i++];
            continue;
        }
        removed = true;
        ++i;
        // At most three continuation bytes go with the lead byte, and the loop stops at the first
        // byte that is not one. So 'a' F0 9F 98 80 'b' becomes "ab", and in a cut-off F0 9F 'b'
        // the 'b' survives.
        for (int follow = 0; follow < 3 && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
             ++follow) {
            ++i;
        }
    }
    // The text is replaced only if something was taken out; otherwise it is left untouched.
    if (removed) text = std::move(kept);
    return removed;
}

bool TextInput::refuseCharacters(std::string& text) {
    // The server's text columns and our fonts stop at U+FFFF, so such a
    // character is left out rather than stored half-converted; what the
    // player typed around it stays.
    if (!removeCharactersOutsideBasicPlane(text)) return false;
    ToastManager::showKey("cannot_input");
    return true;
}

void TextInput::onTextEvent(Ref* sender, TextField::EventType type) {
    // Typed text came through the filter already; a text an owner set may
    // still hold such characters.
    std::string text = textField->getString();
    // The field is written back only when something was removed. Cleaning and layout both come
    // before the callback, so the owner reads the final text.
    if (refuseCharacters(text)) textField->setString(text);
    updateTextLayout();
    if (callback) {
        callback(sender, type);
    }
}

// Each background may be null, but the text field exists from init on. Gaining the focus attaches
// the input method and losing it detaches it, which keeps typing tied to the focused field.
void TextInput::onFocusStateChanged(bool focused) {
    if (normalBackground) {
        normalBackground->setVisible(!focused);
    }
    if (selectedBackground) {
        selectedBackground->setVisible(focused);
    }
    if (focused) {
        textField->attachWithIME();
    } else {
        textField->detachWithIME();
    }
}

// Catches up on settings made before the widget entered the scene, such as a font size, whose
// setter does not lay the text out.
void TextInput::onEnter() {
    ui::Layout::onEnter();
    updateTextLayout();
}

// These setters pass straight to the field and do not call updateTextLayout, so a new font size
// changes the fit at the next layout. They need the field that init creates.
void TextInput::setPlaceHolder(const std::string& text) { textField->setPlaceHolder(text); }
void TextInput::setPlaceHolderColor(const Color4B& color) { textField->setPlaceHolderColor(color); }
void TextInput::setTextColor(const Color4B& color) { textField->setTextColor(color); }
void TextInput::setFontSize(int size) { textField->setFontSize(size); }
void TextInput::setTextHorizontalAlignment(TextHAlignment alignment) { textField->setTextHorizontalAlignment(alignment); }
void TextInput::setTextVerticalAlignment(TextVAlignment alignment) { textField->setTextVerticalAlignment(alignment); }
void TextInput::setPasswordEnabled(bool enabled) { textField->setPasswordEnabled(enabled); }
void TextInput::setMaxLengthEnabled(bool enabled) { textField->setMaxLengthEnabled(enabled); }
void TextInput::setMaxLength(int length) { textField->setMaxLength(length); }
void TextInput::setInputType(int type) { textField->setInputType(type); }
void TextInput::setReturnType(int type) { textField->setReturnType(type); }

// Lays the text out at once, so an owner's text is placed without waiting for a text event.
void TextInput::setString(const std::string& text) {
    textField->setString(text);
    updateTextLayout();
}

std::string TextInput::getString() const { return textField->getString(); }
std::string TextInput::getPlaceHolder() const { return textField->getPlaceHolder(); }
// Takes effect at the next updateTextLayout, which reads the flag to choose between one line and
// wrapping.
void TextInput::setMultiLine(bool enabled) { multiLine = enabled; }

// The area is remembered as well as applied, because setContentSize would otherwise put the
// clipping area back to the background's margins.
void TextInput::setTextArea(const Rect& area) {
    textArea = area;
    clippingArea->setPosition(area.origin);
    clippingArea->setContentSize(area.size);
}

void TextInput::setCallback(Callback newCallback) { callback = std::move(newCallback); }
