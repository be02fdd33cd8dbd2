/*
 * Shows a text by passing string, font, alignment, colour and effect settings on to one Label.
 * Widget::init must have run first, since the setters use the label made in initRenderer without a
 * check. Changes that can alter the measured size, such as a new string, font or outline, end in
 * labelChanged, which hands the label's size to the widget base. In the other direction,
 * adaptRenderers fits the label to the widget's size.
 */
#include "ui/UIText.h"

#include "2d/CCLabel.h"

namespace cocos2d {
namespace ui {

Text::Text() = default;
Text::~Text() = default;

Text* Text::create() {
    auto* text = new (std::nothrow) Text();
    if (text && text->init()) {
        text->autorelease();
        return text;
    }
    // Reached with null when the allocation failed, which delete accepts, or with an object whose
    // init failed and which no autorelease pool holds yet.
    delete text;
    return nullptr;
}

Text* Text::create(const std::string& textContent, const std::string& fontName, float fontSize) {
    auto* text = new (std::nothrow) Text();
    if (text && text->init(textContent, fontName, fontSize)) {
        text->autorelease();
        return text;
    }
    delete text;
    return nullptr;
}

bool Text::init() {
    if (!Widget::init()) {
        return false;
    }
    labelRenderer_->setSystemFontSize(fontSize_);
    labelChanged();
    return true;
}

bool Text::init(const std::string& textContent, const std::string& fontName, float fontSize) {
    if (!Widget::init()) {
        return false;
    }
    setFontName(fontName);
    setFontSize(fontSize);
    // Each of the three setters measures the label again, so the size that remains is that of this
    // text in its final font.
    setString(textContent);
    return true;
}

void Text::initRenderer() {
    labelRenderer_ = Label::create();
    addProtectedChild(labelRenderer_, -1, -1);
}

Node* Text::getVirtualRenderer() {
    return labelRenderer_;
}

Size Text::getVirtualRendererSize() const {
    return labelRenderer_ ? labelRenderer_->getContentSize() : Size::ZERO;
}

Size Text::getAutoRenderSize() {
    Size size = labelRenderer_->getContentSize();
    return size;
}

void Text::setString(const std::string& text) {
    // Setting the text already shown costs no new layout; an empty text is passed on even when
    // nothing changes.
    if (text == labelRenderer_->getString() && !text.empty()) {
        return;
    }
    labelRenderer_->setString(text);
    labelChanged();
}

const std::string& Text::getString() const {
    return labelRenderer_->getString();
}

ssize_t Text::getStringLength() const {
    return labelRenderer_->getStringLength();
}

void Text::setFontSize(float size) {
    fontSize_ = size;
    labelRenderer_->setSystemFontSize(size);
    labelChanged();
}

void Text::setFontName(const std::string& name) {
    fontName_ = name;
    // The test is case-sensitive and matches anywhere in the name: "fonts/a.ttf" gives TTF,
    // "Arial" gives SYSTEM.
    type_ = (name.find(".ttf") != std::string::npos || name.find(".otf") != std::string::npos) ? Type::TTF : Type::SYSTEM;
    labelRenderer_->setSystemFontName(name);
    labelChanged();
}

void Text::setTextAreaSize(const Size& size) {
    labelRenderer_->setDimensions(size.width, size.height);
    // With adaptation off the area is also kept in customSize_, where ignoreContentAdaptWithSize
    // reads it.
    if (!ignoreSize_) {
        customSize_ = size;
    }
    labelChanged();
}

const Size& Text::getTextAreaSize() const {
    // The result is returned by reference, so it needs storage that outlives the call. All Text
    // objects on a thread share it: copy the value before asking a second one.
    static thread_local Size area;
    area = labelRenderer_->getDimensions();
    return area;
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    labelRenderer_->setHorizontalAlignment(alignment);
}

TextHAlignment Text::getTextHorizontalAlignment() const {
    return labelRenderer_->getHorizontalAlignment();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    labelRenderer_->setVerticalAlignment(alignment);
}

TextVAlignment Text::getTextVerticalAlignment() const {
    return labelRenderer_->getVerticalAlignment();
}

void Text::setTextColor(const Color4B& color) {
    labelRenderer_->setTextColor(color);
}

const Color4B& Text::getTextColor() const {
    return labelRenderer_->getTextColor();
}

void Text::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    labelRenderer_->enableShadow(shadowColor, offset, blurRadius);
}

void Text::enableOutline(const Color4B& outlineColor, int outlineSize) {
    labelRenderer_->enableOutline(outlineColor, outlineSize);
    labelChanged();
}

void Text::enableGlow(const Color4B& glowColor) {
    labelRenderer_->enableGlow(glowColor);
}

void Text::disableEffect() {
    labelRenderer_->disableEffect();
    labelChanged();
}

void Text::disableEffect(int effect) {
    labelRenderer_->disableEffect(static_cast<LabelEffect>(effect));
    labelChanged();
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
    // The comparison needs the mode still in force, so it comes before the base call. Zero
    // dimensions let the label take its natural size.
    if (labelRenderer_ && ignore != ignoreSize_) {
        if (ignore) {
            labelRenderer_->setDimensions(0, 0);
        } else {
            labelRenderer_->setDimensions(customSize_.width, customSize_.height);
        }
    }
    Widget::ignoreContentAdaptWithSize(ignore);
}

void Text::labelChanged() {
    updateContentSizeWithTextureSize(labelRenderer_->getContentSize());
}

void Text::adaptRenderers() {
    if (!labelRenderer_) {
        return;
    }
    if (!ignoreSize_) {
        // The text fills the widget: the widget's size is the text area.
        labelRenderer_->setDimensions(contentSize_.width, contentSize_.height);
    }
    // For a widget of 200 by 40 this is (100, 20), its middle.
    labelRenderer_->setPosition(Vec2(contentSize_.width / 2.0f, contentSize_.height / 2.0f));
}

} // namespace ui
} // namespace cocos2d
