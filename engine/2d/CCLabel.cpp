/*
 * Lays out a string under a style and turns it into RGBA pixels and a texture only when those are
 * asked for. Setters that can move glyphs go through updateContent(), which replaces layout_, sets
 * the node's size and marks pixels and texture stale; color and shadow setters only mark them
 * stale. The two dirty flags are separate because the texture may take the label's pixels:
 * pixelsDirty_ set with textureDirty_ clear means that the texture alone holds the current
 * picture.
 */
#include "2d/CCLabel.h"

#include "2d/CCFontFreeType.h"
#include "renderer/CCTexture2D.h"
#include "renderer/Renderer.h"

#include <algorithm>

namespace cocos2d {

namespace {

// The string goes in last: each setter before it may lay the label out, and until then there are
// no characters to place. The result is autoreleased, so a caller that keeps it must retain it or
// add it to a parent.
Label* makeLabel(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                 TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new (std::nothrow) Label();
    if (!label || !label->init()) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    label->setSystemFontName(font);
    label->setSystemFontSize(fontSize);
    label->setDimensions(dimensions.width, dimensions.height);
    label->setAlignment(hAlignment, vAlignment);
    label->setString(text);
    return label;
}

} // namespace

Label::Label() = default;

// The redraw callback given to the texture captures this label, so it is dropped before the
// release; a texture that outlives the label would otherwise call into a destroyed object.
Label::~Label() {
    // A renderer may hold the texture a moment longer; it draws the GPU's copy.
    if (texture_) texture_->forgetRedraw();
    CC_SAFE_RELEASE(texture_);
}

Label* Label::create() {
    return makeLabel(std::string(), std::string(), 20.0f, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP);
}

Label* Label::create(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return makeLabel(text, font, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return makeLabel(text, font, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* label = makeLabel(text, fontFilePath, fontSize, dimensions, hAlignment, vAlignment);
    if (label) {
        // Only the record is filled in here; makeLabel() has already put the same path and size
        // into style_, so no new layout is needed.
        label->ttfConfig_ = TTFConfig(fontFilePath, fontSize);
    }
    return label;
}

Label* Label::createWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth) {
    // Created empty so that the outline size and the line limit are in place before the text is
    // laid out.
    Label* label = makeLabel(std::string(), ttfConfig.fontFilePath, ttfConfig.fontSize, Size::ZERO, hAlignment,
                             TextVAlignment::TOP);
    if (label) {
        label->setTTFConfig(ttfConfig);
        label->setMaxLineWidth(static_cast<float>(maxLineWidth));
        label->setString(text);
    }
    return label;
}

bool Label::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    updateContent();
    return true;
}

void Label::setString(const std::string& text) {
    // Equal text is skipped only once it has been decoded; setting an empty string again still
    // runs a layout.
    if (text == text_ && !codes_.empty()) {
        return;
    }
    text_ = text;
    codes_ = utf8ToUtf32(text);
    updateContent();
}

void Label::setSystemFontName(const std::string& font) {
    if (font == style_.fontName) {
        return;
    }
    style_.fontName = font;
    updateContent();
}

void Label::setSystemFontSize(float fontSize) {
    // Compared with the size asked for, not a shrunken one. Zero or less is ignored and the former
    // size stays.
    if (fontSize == style_.fontSize || fontSize <= 0.0f) {
        return;
    }
    style_.fontSize = fontSize;
    updateContent();
}

bool Label::setTTFConfig(const TTFConfig& ttfConfig) {
    ttfConfig_ = ttfConfig;
    style_.fontName = ttfConfig.fontFilePath;
    // A config without a size keeps the size in use, while ttfConfig_ still records what was
    // passed.
    if (ttfConfig.fontSize > 0.0f) {
        style_.fontSize = ttfConfig.fontSize;
    }
    style_.outlineSize = std::max(0, ttfConfig.outlineSize);
    updateContent();
    // Read after updateContent(), so the answer belongs to the new config's layout.
    return layout_.font != nullptr;
}

float Label::getRenderingFontSize() const {
    return shrinkFontSize_ > 0.0f ? shrinkFontSize_ : style_.fontSize;
}

void Label::setDimensions(float width, float height) {
    width = std::max(0.0f, width);
    height = std::max(0.0f, height);
    if (width == style_.dimensions.width && height == style_.dimensions.height) {
        return;
    }
    style_.dimensions = Size(width, height);
    updateContent();
}

void Label::setMaxLineWidth(float maxLineWidth) {
    // Zero means no limit. The limit counts only while the dimensions have no width; a fixed width
    // takes precedence.
    maxLineWidth_ = std::max(0.0f, maxLineWidth);
    updateContent();
}

void Label::enableWrap(bool enable) {
    if (style_.wrap == enable) {
        return;
    }
    style_.wrap = enable;
    updateContent();
}

void Label::setOverflow(Overflow overflow) {
    overflow_ = overflow;
    updateContent();
}

void Label::setLineSpacing(float spacing) {
    style_.lineSpacing = spacing;
    updateContent();
}

void Label::setLineHeight(float height) {
    style_.lineHeight = std::max(0.0f, height);
    updateContent();
}

float Label::getLineHeight() const {
    // The height the last layout arrived at, not the value stored by setLineHeight().
    return layout_.lineHeight;
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    style_.hAlign = hAlignment;
    style_.vAlign = vAlignment;
    updateContent();
}

void Label::setHorizontalAlignment(TextHAlignment hAlignment) {
    style_.hAlign = hAlignment;
    updateContent();
}

void Label::setVerticalAlignment(TextVAlignment vAlignment) {
    style_.vAlign = vAlignment;
    updateContent();
}

void Label::setTextColor(const Color4B& color) {
    style_.textColor = color;
    // Color moves no glyph, so the layout stays and only the picture is made again.
    pixelsDirty_ = textureDirty_ = true;
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize) {
    style_.outlineColor = outlineColor;
    // A size of zero or less changes the color alone and keeps the present outline size;
    // disableEffect() is what removes an outline.
    if (outlineSize > 0) {
        style_.outlineSize = outlineSize;
        updateContent();
    }
    pixelsDirty_ = textureDirty_ = true;
}

// The blur radius is ignored, and the content size does not grow by the offset, as no layout is
// run.
void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int /*blurRadius*/) {
    style_.shadow = true;
    style_.shadowColor = shadowColor;
    style_.shadowOffset = offset;
    pixelsDirty_ = textureDirty_ = true;
}

void Label::disableEffect() {
    disableEffect(LabelEffect::ALL);
}

void Label::disableEffect(LabelEffect effect) {
    if (effect == LabelEffect::OUTLINE || effect == LabelEffect::ALL) {
        style_.outlineSize = 0;
    }
    if (effect == LabelEffect::SHADOW || effect == LabelEffect::ALL) {
        style_.shadow = false;
    }
    updateContent();
}

void Label::updateContent() {
    TextStyle style = style_;
    if (style.dimensions.width <= 0.0f && maxLineWidth_ > 0.0f) {
        style.dimensions.width = 0.0f;
    }
    // Each run starts from the full size, so a text that was shrunk grows back once it is shorter
    // or its box larger.
    shrinkFontSize_ = 0.0f;
    TextStyle effective = style;
    // SHRINK and RESIZE_HEIGHT both need a fixed width, so neither acts on a label in this branch.
    if (maxLineWidth_ > 0.0f && style.dimensions.width <= 0.0f) {
        // A maximum line width wraps like a width but keeps the label as
        // narrow as its text.
        effective.dimensions.width = maxLineWidth_;
        layout_ = layoutText(codes_, effective);
        float widest = 0.0f;
        for (float w : layout_.lineWidths) {
            widest = std::max(widest, w);
        }
        effective.dimensions.width = 0.0f;
        effective.wrap = false;
        TextLayout wrapped = layout_;
        wrapped.contentSize.width = std::ceil(widest + 2.0f * std::max(0, style.outlineSize));
        layout_ = wrapped;
    } else {
        layout_ = layoutText(codes_, effective);
        if (overflow_ == Overflow::SHRINK && style.dimensions.width > 0.0f && style.dimensions.height > 0.0f) {
            // Shrink until the text fits its box, never below 1 point.
            float size = style.fontSize;
            // Judges height alone, with spacing counted after the last line too and half a unit of
            // slack. Three lines of 24 with spacing 2 need 78: a box of 77.5 passes, one of 77
            // does not.
            auto fits = [&](const TextLayout& candidate) {
                float textHeight = candidate.lineWidths.size() * (candidate.lineHeight + style.lineSpacing);
                return textHeight <= style.dimensions.height + 0.5f;
            };
            // Every step is a full layout, since smaller glyphs may wrap into fewer lines. The
            // last one tried stays in layout_ even if it does not fit.
            while (size > 1.0f && !fits(layout_)) {
                size -= 1.0f;
                effective.fontSize = size;
                layout_ = layoutText(codes_, effective);
            }
            if (size != style.fontSize) {
                // Kept apart from style_, so the size asked for survives; rasterize() needs this
                // one to draw glyphs at the size they were placed for.
                shrinkFontSize_ = size;
            }
        }
    }
    if (overflow_ == Overflow::RESIZE_HEIGHT && style.dimensions.width > 0.0f) {
        TextStyle free = effective;
        // Laid out again with the width kept and no height, so the content size follows the text
        // instead of the box.
        free.dimensions.height = 0.0f;
        layout_ = layoutText(codes_, free);
    }
    pixelsDirty_ = textureDirty_ = true;
    Node::setContentSize(layout_.contentSize);
}

// Draws from layout_ and style_ as they are now and changes no member, which lets the texture's
// redraw callback use it too.
std::vector<unsigned char> Label::rasterize(int* width, int* height) const {
    TextStyle style = style_;
    if (shrinkFontSize_ > 0.0f) {
        style.fontSize = shrinkFontSize_;
    }
    return rasterizeText(layout_, style, width, height);
}

// The reference points into the label or its texture and is good only until either changes;
// getTexture() may empty pixels_. Width and height stay right in both cases, because the texture
// was made from the last rasterized pixels.
const std::vector<unsigned char>& Label::getRenderedPixels(int* width, int* height) {
    // The texture holds the text as it stands (drawn again there if its
    // pixels went to the GPU): they are not held a second time here.
    const bool inTexture = pixelsDirty_ && texture_ && !textureDirty_;
    if (pixelsDirty_ && !inTexture) {
        pixels_ = rasterize(&pixelsWidth_, &pixelsHeight_);
        pixelsDirty_ = false;
    }
    if (width) {
        *width = pixelsWidth_;
    }
    if (height) {
        *height = pixelsHeight_;
    }
    return inTexture ? texture_->getPixels() : pixels_;
}

// The label keeps ownership of the texture and reuses the same object when the text changes. Null
// means that there is nothing to draw, even if a texture from an earlier text still exists.
Texture2D* Label::getTexture() {
    // The texture holds the text as it stands: its pixels are not drawn again.
    if (texture_ && !textureDirty_) return pixelsWidth_ > 0 && pixelsHeight_ > 0 ? texture_ : nullptr;
    int w = 0, h = 0;
    // The texture is absent or stale here, so this is pixels_ itself and not the texture's own
    // copy.
    const std::vector<unsigned char>& pixels = getRenderedPixels(&w, &h);
    if (w == 0 || h == 0) {
        return nullptr;
    }
    if (!texture_) {
        texture_ = new Texture2D();
        textureDirty_ = true;
    }
    if (textureDirty_) {
        // The texture takes the text's pixels rather than a copy of them: a
        // page of text is held once beside the GPU's copy. Asked for again,
        // they are drawn afresh.
        // Once on the GPU they go from here too, and are drawn again from
        // the text as it stands when wanted (a text changed since is the
        // texture's new pixels, not these).
        auto redraw = [this, w, h]() -> std::vector<unsigned char> {
            if (textureDirty_) return {};
            int drawnWide = 0, drawnHigh = 0;
            // Goes to rasterize() directly: getRenderedPixels() would see a current texture and
            // ask it for its pixels, leading back here.
            std::vector<unsigned char> drawn = rasterize(&drawnWide, &drawnHigh);
            // The size was captured at upload; pixels of another size would not fill the same
            // texture, so none are given.
            if (drawnWide != w || drawnHigh != h) return {};
            return drawn;
        };
        if (!texture_->initTakingRgba(pixels_, w, h, redraw)) {
            texture_->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888,
                                   w, h, Size(static_cast<float>(w), static_cast<float>(h)));
        }
        // If the texture took the pixels, the vector is empty and pixelsDirty_ is set; after the
        // fallback they are still here and stay valid.
        pixelsDirty_ = pixels_.empty();
        textureDirty_ = false;
    }
    return texture_;
}

size_t Label::getHeldPixelBytes() const {
    // Capacity rather than size, so memory reserved by a vector counts even when it holds fewer
    // bytes.
    return pixels_.capacity() + (texture_ ? texture_->getHeldPixelBytes() : 0);
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // Tests the characters, not the texture, so an empty label is passed over without rasterizing
    // anything.
    if (renderer && !codes_.empty()) {
        renderer->drawNode(this, transform, flags);
    }
}

} // namespace cocos2d
