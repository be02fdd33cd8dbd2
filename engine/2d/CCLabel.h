/*
 * Declares a text node together with the settings that shape its text. Font name, size, colours,
 * wrapping, alignment and dimensions live in style_, and the inline getters read them straight
 * from there, while the overflow mode, the maximum line width and the TTF settings have members of
 * their own. Three results are kept beside these inputs: layout_ with the line widths, pixels_
 * with the rasterised text and texture_ made from it, the last two each with a dirty flag. Derived
 * classes can replace the virtual setters and work on the protected state.
 */
#pragma once

#include "2d/CCNode.h"
#include "2d/CCTextLayout.h"

#include <string>

namespace cocos2d {

// A forward declaration is enough because this header only handles pointers to the type.
class Texture2D;

// These are plain consecutive values, not bits, so they cannot be combined with an or: OUTLINE is
// 1 and SHADOW is 2, and 1 | 2 would be 3, which is GLOW.
enum class LabelEffect { NORMAL, OUTLINE, SHADOW, GLOW, ITALICS, BOLD, UNDERLINE, STRIKETHROUGH, ALL };

// The constructor makes this a non-aggregate, so TTFConfig{"a.ttf", 20, 2} calls it and
// distanceFieldEnabled has to be assigned afterwards. Its own default arguments override the
// in-class values of fontSize and outlineSize, so a changed default belongs in the constructor.
struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12.0f;
    int outlineSize = 0;
    bool distanceFieldEnabled = false;

    TTFConfig(const std::string& filePath = std::string(), float size = 12.0f, int outline = 0)
        : fontFilePath(filePath), fontSize(size), outlineSize(outline) {}
};

// Text drawn with a FreeType font. Every setter lays the text out at once,
// so getContentSize() is exact right after setString (buttons size their
// titles from it); the pixels are rasterised only when asked for.
class Label : public Node {
public:
    enum class Overflow { NONE, CLAMP, SHRINK, RESIZE_HEIGHT };

    static Label* create();
    static Label* create(const std::string& text, const std::string& font, float fontSize,
                         const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                         TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // The font settings come first and the text second, the reverse of the overload above. Keep
    // this in mind when passing two std::string values, since a std::string converts implicitly to
    // TTFConfig.
    static Label* createWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);

    Label();
    ~Label() override;

    bool init() override;

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return text_; }
    // Counts the 32-bit elements of codes_, whereas text_.size() counts bytes.
    int getStringLength() const { return static_cast<int>(codes_.size()); }
    // Counts laid-out lines, one for each width in layout_, so the result follows the layout and
    // not just the line breaks in the text.
    int getStringNumLines() const { return static_cast<int>(layout_.lineWidths.size()); }

    virtual void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return style_.fontName; }
    virtual void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return style_.fontSize; }
    virtual bool setTTFConfig(const TTFConfig& ttfConfig);
    const TTFConfig& getTTFConfig() const { return ttfConfig_; }
    float getRenderingFontSize() const;

    void setDimensions(float width, float height);
    Size getDimensions() const { return style_.dimensions; }
    // Width and height setters pass the other side along unchanged, so a change of either one goes
    // through setDimensions.
    void setWidth(float width) { setDimensions(width, style_.dimensions.height); }
    float getWidth() const { return style_.dimensions.width; }
    void setHeight(float height) { setDimensions(style_.dimensions.width, height); }
    float getHeight() const { return style_.dimensions.height; }
    void setMaxLineWidth(float maxLineWidth);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void enableWrap(bool enable);
    bool isWrapEnabled() const { return style_.wrap; }
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return overflow_; }

    void setLineSpacing(float spacing);
    float getLineSpacing() const { return style_.lineSpacing; }
    void setLineHeight(float height);
    float getLineHeight() const;

    void setAlignment(TextHAlignment hAlignment) { setHorizontalAlignment(hAlignment); }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment);
    TextHAlignment getHorizontalAlignment() const { return style_.hAlign; }
    void setVerticalAlignment(TextVAlignment vAlignment);
    TextVAlignment getVerticalAlignment() const { return style_.vAlign; }

    virtual void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return style_.textColor; }
    virtual void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
    // Default arguments are chosen by the static type of the call: an override called through a
    // Label pointer still receives the defaults written here.
    virtual void enableShadow(const Color4B& shadowColor = Color4B(0, 0, 0, 255), const Size& offset = Size(2, -2),
                              int blurRadius = 0);
    virtual void enableGlow(const Color4B& glowColor) { (void)glowColor; }
    virtual void disableEffect();
    virtual void disableEffect(LabelEffect effect);
    bool isShadowEnabled() const { return style_.shadow; }
    int getOutlineSize() const { return style_.outlineSize; }
    // Reports the outline colour whichever effects are on.
    const Color4B& getEffectColor() const { return style_.outlineColor; }
    const TextStyle& getTextStyle() const { return style_; }
    // The reference points at the label's own member, so it shows later layouts too and must not
    // outlive the label.
    const TextLayout& getTextLayout() const { return layout_; }

    // The rasterised text, ceil(content size) pixels, RGBA rows top first.
    const std::vector<unsigned char>& getRenderedPixels(int* width, int* height);
    // A texture of those pixels; its generation moves on when the text changes.
    Texture2D* getTexture();
    // Bytes of pixels the label holds in memory, its texture's included.
    size_t getHeldPixelBytes() const;

    // The label lays out anew on a setContentSize from outside only when it
    // has dimensions; the size of an undimensioned label is its text's.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    void updateContent();
    // Being const, it cannot store into pixels_ or clear pixelsDirty_, so it hands the buffer back
    // by value and leaves the bookkeeping to its caller.
    std::vector<unsigned char> rasterize(int* width, int* height) const;

    std::string text_;
    std::u32string codes_;
    TextStyle style_;
    // Font size and outline size also exist in style_, which is the copy getSystemFontSize() and
    // getOutlineSize() read.
    TTFConfig ttfConfig_;
    // Separate from style_.dimensions.width, which is what getWidth() reports.
    float maxLineWidth_ = 0.0f;
    Overflow overflow_ = Overflow::NONE;
    float shrinkFontSize_ = 0.0f;
    TextLayout layout_;
    std::vector<unsigned char> pixels_;
    int pixelsWidth_ = 0;
    int pixelsHeight_ = 0;
    // Starts true because pixels_ begins empty. The texture has its own flag, so each of the two
    // can be out of date by itself.
    bool pixelsDirty_ = true;
    Texture2D* texture_ = nullptr;
    bool textureDirty_ = true;
};

} // namespace cocos2d
