/*
 * Declares a widget that keeps its string, colours, alignments and text area in a Label and reads
 * them back from there, while font name, size and type are fields of its own. Setters that can
 * change the text's extent also report the new size to the widget base.
 */
#pragma once

#include "ui/UIWidget.h"

namespace cocos2d {

class Label;

namespace ui {

// A text widget over a Label. With content adaptation on (the default) the
// widget is as large as its text; off, the text is laid out in the widget's
// size (the text area) with its alignments.
class Text : public Widget {
public:
    enum class Type { SYSTEM, TTF };

    static Text* create();
    static Text* create(const std::string& textContent, const std::string& fontName, float fontSize);

    Text();
    ~Text() override;

    bool init() override;
    virtual bool init(const std::string& textContent, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    ssize_t getStringLength() const;
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    Type getType() const { return type_; }
    void setTouchScaleChangeEnabled(bool enabled) { touchScaleChangeEnabled_ = enabled; }
    bool isTouchScaleChangeEnabled() const { return touchScaleChangeEnabled_; }
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    // With y pointing up, the default offset puts the shadow 2 to the right and 2 down.
    void enableShadow(const Color4B& shadowColor = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void enableOutline(const Color4B& outlineColor, int outlineSize = 1);
    void enableGlow(const Color4B& glowColor);
    void disableEffect();
    // The number is cast straight to LabelEffect, so it has to be one of that enum's values.
    void disableEffect(int effect);
    Size getAutoRenderSize();

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    // Changes made directly on the label bypass labelChanged, so the widget does not learn of a
    // new text size from them.
    Label* getLabel() const { return labelRenderer_; }
    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    void initRenderer() override;
    void adaptRenderers() override;
    void labelChanged();

    // Null until initRenderer runs. The size query, adaptRenderers and ignoreContentAdaptWithSize
    // allow for that; the setters and getters that use the label do not.
    Label* labelRenderer_ = nullptr;
    std::string fontName_;
    float fontSize_ = 10.0f;
    Type type_ = Type::SYSTEM;
    bool touchScaleChangeEnabled_ = false;
};

} // namespace ui
} // namespace cocos2d
