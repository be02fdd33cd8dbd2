/*
 * Builds a button from three stacked pictures and a title label, and picks which picture shows as
 * the press state changes. Loading a picture records whether it was found and its natural size;
 * those results then drive the fallbacks, the widget's size and the fitting of each renderer. The
 * normal picture sets the natural size, and the title does so when there is no normal picture.
 * Nine-slicing and size adaptation are tied together, so switching one saves or restores the
 * other. The renderers must exist before any load, state change or title call, because those use
 * the pointers directly.
 */
#include "ui/UIButton.h"

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrameCache.h"
#include "ui/UIScale9Sprite.h"

namespace cocos2d {
namespace ui {

namespace {
constexpr int kNormalRendererZ = -2;
constexpr int kPressedRendererZ = -2;
constexpr int kDisabledRendererZ = -2;
// Higher than the pictures, so the title draws over whichever one is visible. The pictures can
// share a value because the state handlers show one at a time.
constexpr int kTitleRendererZ = -1;
} // namespace

Button::Button() = default;
Button::~Button() = default;

Button* Button::create() {
    auto* button = new (std::nothrow) Button();
    if (button && button->init()) {
        // The autorelease pool holds the new button's only reference here, so a caller that keeps
        // it must retain it or add it to a parent before the pool drains.
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType texType) {
    auto* button = new (std::nothrow) Button();
    if (button && button->init(normalImage, selectedImage, disableImage, texType)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

bool Button::init() {
    // Empty names make each load return early, which leaves the three loaded flags false and the
    // sizes zero.
    return init("", "", "", TextureResType::LOCAL);
}

bool Button::init(const std::string& normalImage, const std::string& selectedImage, const std::string& disableImage,
                  TextureResType texType) {
    // The base has to succeed first: loadTextures writes through the renderer pointers that
    // initRenderer sets.
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    setFocusEnabled(true);
    loadTextures(normalImage, selectedImage, disableImage, texType);
    return true;
}

void Button::initRenderer() {
    buttonNormalRenderer_ = Scale9Sprite::create();
    buttonClickedRenderer_ = Scale9Sprite::create();
    buttonDisabledRenderer_ = Scale9Sprite::create();
    for (Scale9Sprite* renderer : {buttonNormalRenderer_, buttonClickedRenderer_, buttonDisabledRenderer_}) {
        // Plain drawing matches the initial value of scale9Enabled_; loadInto applies the current
        // mode again after each picture.
        renderer->setScale9Enabled(false);
    }
    addProtectedChild(buttonNormalRenderer_, kNormalRendererZ, -1);
    addProtectedChild(buttonClickedRenderer_, kPressedRendererZ, -1);
    addProtectedChild(buttonDisabledRenderer_, kDisabledRendererZ, -1);
    titleRenderer_ = Label::create();
    titleRenderer_->setAnchorPoint(Vec2(0.5f, 0.5f));
    titleRenderer_->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    addProtectedChild(titleRenderer_, kTitleRendererZ, -1);
    buttonClickedRenderer_->setVisible(false);
    buttonDisabledRenderer_->setVisible(false);
}

// Returns true only when a picture was put into the renderer. Each failing path leaves before
// touching the renderer, so callers must use the result, not the renderer, to know whether the
// name was found.
bool Button::loadInto(Scale9Sprite* renderer, const std::string& name, TextureResType texType, const Rect& insets) {
    if (name.empty()) {
        return false;
    }
    if (texType == TextureResType::PLIST) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!frame) {
            return false;
        }
        renderer->setSpriteFrame(frame, insets);
    } else {
        Sprite* sprite = Sprite::create(name);
        if (!sprite) {
            return false;
        }
        renderer->updateWithSprite(sprite, sprite->getTextureRect(), false, insets);
    }
    renderer->setScale9Enabled(scale9Enabled_);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType texType) {
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

void Button::loadTextureNormal(const std::string& normal, TextureResType texType) {
    normalFileName_ = normal;
    normalTexType_ = texType;
    normalLoaded_ = loadInto(buttonNormalRenderer_, normal, texType, capInsetsNormal_);
    normalTextureSize_ = normalLoaded_ ? buttonNormalRenderer_->getOriginalSize() : Size::ZERO;
    // The natural size follows this picture, so the widget itself may resize here. The pressed and
    // disabled loaders only refit their pictures to the size the widget already has.
    updateContentSizeWithTextureSize(normalTextureSize_);
}

void Button::loadTexturePressed(const std::string& selected, TextureResType texType) {
    clickedFileName_ = selected;
    pressedLoaded_ = loadInto(buttonClickedRenderer_, selected, texType, capInsetsPressed_);
    pressedTextureSize_ = pressedLoaded_ ? buttonClickedRenderer_->getOriginalSize() : Size::ZERO;
    adaptRenderers();
}

void Button::loadTextureDisabled(const std::string& disabled, TextureResType texType) {
    disabledFileName_ = disabled;
    disabledLoaded_ = loadInto(buttonDisabledRenderer_, disabled, texType, capInsetsDisabled_);
    disabledTextureSize_ = disabledLoaded_ ? buttonDisabledRenderer_->getOriginalSize() : Size::ZERO;
    adaptRenderers();
}

void Button::setScale9Enabled(bool enabled) {
    if (scale9Enabled_ == enabled) {
        return;
    }
    // Set before ignoreContentAdaptWithSize is called, because that override reads it. When
    // nine-slicing goes off, the flag is already false and a saved value of true can pass. With
    // unifySize_ off, a button that adapted to its picture goes from true to false and back to
    // true.
    scale9Enabled_ = enabled;
    for (Scale9Sprite* renderer : {buttonNormalRenderer_, buttonClickedRenderer_, buttonDisabledRenderer_}) {
        renderer->setScale9Enabled(enabled);
    }
    if (scale9Enabled_) {
        // Nine-slicing stretches to the set size; the adaptation before it
        // comes back when nine-slicing is turned off.
        prevIgnoreSize_ = ignoreSize_;
        ignoreContentAdaptWithSize(false);
    } else {
        ignoreContentAdaptWithSize(prevIgnoreSize_);
    }
    setCapInsetsNormalRenderer(capInsetsNormal_);
    setCapInsetsPressedRenderer(capInsetsPressed_);
    setCapInsetsDisabledRenderer(capInsetsDisabled_);
    setBright(bright_);
    adaptRenderers();
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    // With a unified size the request does not change the adaptation flag; the content size is
    // just worked out again.
    if (unifySize_) {
        updateContentSizeWithTextureSize(normalTextureSize_);
        return;
    }
    // While nine-slicing is on, a request to adapt to the picture is dropped, since it would undo
    // the stretched size. Turning adaptation off still goes through.
    if (!scale9Enabled_ || (scale9Enabled_ && !ignore)) {
        Widget::ignoreContentAdaptWithSize(ignore);
    }
}

void Button::setCapInsets(const Rect& capInsets) {
    setCapInsetsNormalRenderer(capInsets);
    setCapInsetsPressedRenderer(capInsets);
    setCapInsetsDisabledRenderer(capInsets);
}

void Button::setCapInsetsNormalRenderer(const Rect& capInsets) {
    capInsetsNormal_ = capInsets;
    buttonNormalRenderer_->setCapInsets(capInsets);
}

void Button::setCapInsetsPressedRenderer(const Rect& capInsets) {
    capInsetsPressed_ = capInsets;
    buttonClickedRenderer_->setCapInsets(capInsets);
}

void Button::setCapInsetsDisabledRenderer(const Rect& capInsets) {
    capInsetsDisabled_ = capInsets;
    buttonDisabledRenderer_->setCapInsets(capInsets);
}

void Button::onPressStateChangedToNormal() {
    buttonNormalRenderer_->setVisible(true);
    buttonClickedRenderer_->setVisible(false);
    buttonDisabledRenderer_->setVisible(false);
    // Clears the grey that the disabled state puts on the normal picture when there is no disabled
    // one.
    buttonNormalRenderer_->setState(Scale9Sprite::State::NORMAL);
    if (pressedActionEnabled_) {
        buttonNormalRenderer_->setScale(1.0f);
        titleRenderer_->setScale(1.0f);
    }
}

void Button::onPressStateChangedToPressed() {
    // The normal picture may still be grey from a disabled state, and it is the one shown below
    // when no pressed picture is loaded.
    buttonNormalRenderer_->setState(Scale9Sprite::State::NORMAL);
    if (pressedLoaded_) {
        buttonNormalRenderer_->setVisible(false);
        buttonClickedRenderer_->setVisible(true);
        buttonDisabledRenderer_->setVisible(false);
    } else {
        buttonNormalRenderer_->setVisible(true);
        buttonClickedRenderer_->setVisible(false);
        buttonDisabledRenderer_->setVisible(false);
    }
    if (pressedActionEnabled_) {
        // The zoom is added to full size: the default zoomScale_ of 0.1 gives a scale of 1.1.
        buttonNormalRenderer_->setScale(1.0f + zoomScale_);
        titleRenderer_->setScale(1.0f + zoomScale_);
    }
}

void Button::onPressStateChangedToDisabled() {
    if (disabledLoaded_) {
        buttonNormalRenderer_->setVisible(false);
        buttonDisabledRenderer_->setVisible(true);
    } else {
        buttonNormalRenderer_->setVisible(true);
        // Without a disabled picture, greying the normal one is what marks the button as disabled.
        buttonNormalRenderer_->setState(Scale9Sprite::State::GRAY);
        buttonDisabledRenderer_->setVisible(false);
    }
    buttonClickedRenderer_->setVisible(false);
    // Drops a press zoom that may still be on the normal picture if the button is disabled while
    // held.
    buttonNormalRenderer_->setScale(1.0f);
}

// Reads visibility, not the press state, so a pressed button without a pressed picture reports 0:
// the normal picture stands in for it.
int Button::getShownRendererIndex() const {
    if (buttonClickedRenderer_->isVisible()) {
        return 1;
    }
    if (buttonDisabledRenderer_->isVisible()) {
        return 2;
    }
    return 0;
}

// The unified size comes first, then the title's size when there is no normal picture, then the
// normal picture's size. A button with no picture and a title measuring 40 by 20 is therefore 40
// by 20; with neither, the size is zero.
Size Button::getVirtualRendererSize() const {
    if (unifySize_) {
        return customSize_;
    }
    if (!normalLoaded_ && titleRenderer_ && !titleRenderer_->getString().empty()) {
        return titleRenderer_->getContentSize();
    }
    return normalTextureSize_;
}

// Chooses from the bright and highlight flags with the same fallbacks as the state handlers, so it
// does not depend on what is visible at the moment.
Node* Button::getVirtualRenderer() {
    if (bright_) {
        return highlight_ && pressedLoaded_ ? buttonClickedRenderer_ : buttonNormalRenderer_;
    }
    return disabledLoaded_ ? buttonDisabledRenderer_ : buttonNormalRenderer_;
}

void Button::onSizeChanged() {
    Widget::onSizeChanged();
    updateTitleLocation();
}

void Button::adaptRenderers() {
    // A call that comes before initRenderer has nothing to fit yet.
    if (!buttonNormalRenderer_) {
        return;
    }
    auto fit = [this](Scale9Sprite* renderer, const Size& textureSize) {
        fitRendererToWidget(renderer, textureSize, contentSize_, scale9Enabled_, ignoreSize_);
    };
    fit(buttonNormalRenderer_, normalTextureSize_);
    fit(buttonClickedRenderer_, pressedTextureSize_);
    fit(buttonDisabledRenderer_, disabledTextureSize_);
    updateTitleLocation();
}

void Button::updateTitleLocation() {
    // The title is centred on the content size, so a 200 by 80 button puts it at (100, 40). The
    // check lets a size change arrive before the title exists.
    if (titleRenderer_) {
        titleRenderer_->setPosition(Vec2(contentSize_.width / 2.0f, contentSize_.height / 2.0f));
    }
}

void Button::onFlipsChanged() {
    for (Scale9Sprite* renderer : {buttonNormalRenderer_, buttonClickedRenderer_, buttonDisabledRenderer_}) {
        renderer->setFlippedX(flippedX_);
        renderer->setFlippedY(flippedY_);
    }
}

void Button::setTitleText(const std::string& text) {
    titleRenderer_->setString(text);
    // The text affects the button's size only when the button adapts to its content and the title
    // is that content. With a normal picture, a longer title leaves the size alone.
    if (ignoreSize_ && !normalLoaded_) {
        updateContentSizeWithTextureSize(getVirtualRendererSize());
    }
    updateTitleLocation();
}

std::string Button::getTitleText() const {
    return titleRenderer_->getString();
}

void Button::setTitleColor(const Color3B& color) {
    // Titles set this way are fully opaque; getTitleColor drops the alpha again.
    titleRenderer_->setTextColor(Color4B(color, 255));
}

Color3B Button::getTitleColor() const {
    const Color4B& c = titleRenderer_->getTextColor();
    return Color3B(c.r, c.g, c.b);
}

void Button::setTitleFontSize(float size) {
    titleRenderer_->setSystemFontSize(size);
    if (ignoreSize_ && !normalLoaded_) {
        updateContentSizeWithTextureSize(getVirtualRendererSize());
    }
}

float Button::getTitleFontSize() const {
    return titleRenderer_->getSystemFontSize();
}

void Button::setTitleFontName(const std::string& fontName) {
    titleRenderer_->setSystemFontName(fontName);
}

std::string Button::getTitleFontName() const {
    return titleRenderer_->getSystemFontName();
}

void Button::setTitleAlignment(TextHAlignment hAlignment) {
    titleRenderer_->setHorizontalAlignment(hAlignment);
}

void Button::setTitleAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    titleRenderer_->setAlignment(hAlignment, vAlignment);
}

void Button::setTitleLabel(Label* label) {
    // The same label must be refused as well as null: removing it first could free it before it is
    // added back.
    if (!label || label == titleRenderer_) {
        return;
    }
    removeProtectedChild(titleRenderer_);
    // The new label keeps its own text, font and colour; nothing is copied from the old one.
    // Pointers obtained earlier from getTitleRenderer no longer refer to this button's title.
    titleRenderer_ = label;
    addProtectedChild(titleRenderer_, kTitleRendererZ, -1);
    updateTitleLocation();
}

} // namespace ui
} // namespace cocos2d
