/*
 * Declares the pieces of a formatted text, which are words, pictures and line breaks, and the
 * widget that holds them and turns them into nodes. An element is plain data: its constructor
 * fixes the type, init() fills in the tag, colour and opacity, and the widget reads the protected
 * fields as a friend. The widget keeps the elements and the nodes made from them in two separate
 * lists, and one dirty flag, raised by its inline setters, says that the second no longer matches
 * the first.
 */
#pragma once

#include "ui/UIWidget.h"

namespace cocos2d {
namespace ui {

class RichElement : public Ref {
public:
    enum class Type { TEXT, IMAGE, CUSTOM, NEWLINE };

    RichElement() = default;
    ~RichElement() override = default;

    // Takes no type: the derived constructors set type_, so getType() is right even before init()
    // has run.
    bool init(int tag, const Color3B& color, uint8_t opacity);
    Type getType() const { return type_; }
    int getTag() const { return tag_; }
    const Color3B& getColor() const { return color_; }
    uint8_t getOpacity() const { return opacity_; }

protected:
    // Tells code that holds a plain RichElement pointer which kind it has, so a new subclass must
    // set it in its constructor or it passes for TEXT.
    Type type_ = Type::TEXT;
    int tag_ = 0;
    Color3B color_;
    uint8_t opacity_ = 255;
    friend class RichText;
};

class RichElementText : public RichElement {
public:
    // One bit each, so styles combine with a bitwise or: BOLD_FLAG | UNDERLINE_FLAG is 2 | 4 = 6,
    // and masking with BOLD_FLAG picks the bold bit out again.
    enum { ITALICS_FLAG = 1 << 0, BOLD_FLAG = 1 << 1, UNDERLINE_FLAG = 1 << 2, STRIKETHROUGH_FLAG = 1 << 3,
           URL_FLAG = 1 << 4, OUTLINE_FLAG = 1 << 5, SHADOW_FLAG = 1 << 6, GLOW_FLAG = 1 << 7 };

    static RichElementText* create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                   const std::string& fontName, float fontSize, uint32_t flags = 0,
                                   const std::string& url = "");
    RichElementText() { type_ = Type::TEXT; }
    bool init(int tag, const Color3B& color, uint8_t opacity, const std::string& text, const std::string& fontName,
              float fontSize, uint32_t flags, const std::string& url);

    const std::string& getText() const { return text_; }
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }

protected:
    std::string text_;
    std::string fontName_;
    float fontSize_ = 0.0f;
    uint32_t flags_ = 0;
    std::string url_;
    friend class RichText;
};

class RichElementImage : public RichElement {
public:
    static RichElementImage* create(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath,
                                    const std::string& url = "",
                                    Widget::TextureResType texType = Widget::TextureResType::LOCAL);
    RichElementImage() { type_ = Type::IMAGE; }
    bool init(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath, const std::string& url,
              Widget::TextureResType texType);
    void setWidth(int width) { width_ = width; }
    void setHeight(int height) { height_ = height; }
    void setUrl(const std::string& url) { url_ = url; }

protected:
    std::string filePath_;
    std::string url_;
    Widget::TextureResType textureType_ = Widget::TextureResType::LOCAL;
    // Both sizes start at -1, which no real picture has, so a size that was never set stays
    // distinct from an explicit 0.
    int width_ = -1;
    int height_ = -1;
    friend class RichText;
};

class RichElementNewLine : public RichElement {
public:
    static RichElementNewLine* create(int tag, const Color3B& color, uint8_t opacity);
    // A break carries no data of its own, so the inherited init() is enough.
    RichElementNewLine() { type_ = Type::NEWLINE; }
};

// A line of mixed texts and pictures. Elements are laid out lazily: before
// the next draw, or when formatText() is called, which also sets the
// content size. With content adaptation on the line does not wrap; off, it
// wraps at the widget's width.
class RichText : public Widget {
public:
    enum class WrapMode { WRAP_PER_WORD, WRAP_PER_CHAR };
    enum class HorizontalAlignment { LEFT, CENTER, RIGHT };

    static RichText* create();

    RichText();
    ~RichText() override;

    bool init() override;

    void insertElement(RichElement* element, int index);
    void pushBackElement(RichElement* element);
    void removeElement(int index);
    void removeElement(RichElement* element);
    // Counts the elements put in, not the nodes in rendered_.
    ssize_t getElementCount() const { return elements_.size(); }
    void setVerticalSpace(float space);
    // Only marks the layout stale, so several setters in a row cost a single new layout.
    void setWrapMode(WrapMode mode) { wrapMode_ = mode; formatTextDirty_ = true; }
    void setHorizontalAlignment(HorizontalAlignment alignment) { alignment_ = alignment; formatTextDirty_ = true; }

    void formatText();
    bool isFormatTextDirty() const { return formatTextDirty_; }
    // The pieces made by the last formatText, in line order (labels and sprites).
    const Vector<Node*>& getRenderedNodes() const { return rendered_; }

    void ignoreContentAdaptWithSize(bool ignore) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    const Size& getContentSize() const override;

protected:
    void adaptRenderers() override;

    // The Vector retains what it holds, so an element lives at least as long as it stays in the
    // list.
    Vector<RichElement*> elements_;
    Vector<Node*> rendered_;
    float verticalSpace_ = 0.0f;
    WrapMode wrapMode_ = WrapMode::WRAP_PER_WORD;
    HorizontalAlignment alignment_ = HorizontalAlignment::LEFT;
    // Starts true so that the first layout is not skipped.
    bool formatTextDirty_ = true;
};

} // namespace ui
} // namespace cocos2d
