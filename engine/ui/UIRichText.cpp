/*
 * Lays out a sequence of text, picture and line-break elements as labels and sprites in aligned
 * lines. Changes to the elements or the spacing just mark the layout dirty; formatText() rebuilds
 * it when the size is next asked for or the widget is next visited. It works in two passes: the
 * first cuts the elements into pieces and gathers them into lines, the second measures the lines
 * and places the pieces from the top down. Wrapping happens when the widget has a fixed width of
 * its own, while otherwise the widget takes the size of its content.
 */
#include "ui/UIRichText.h"

#include "2d/CCFontFreeType.h"
#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrameCache.h"
#include "2d/CCTextLayout.h"

#include <algorithm>

namespace cocos2d {
namespace ui {

namespace {

// Shared ending of the create() methods: hands back an autoreleased object, or deletes it and
// returns null when its init failed. Callers test the pointer before calling init, so a failed
// allocation also ends as null.
template <typename T>
T* autoreleased(T* object, bool ok) {
    if (object && ok) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Tells where a line may be cut: at a space, or beside a character from the CJK blocks or the
// full-width and half-width forms, which are written without spaces. Hangul syllables lie outside
// these ranges, so Korean text is cut at its spaces.
bool isBreakable(char32_t c) {
    return c == U' ' || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

} // namespace

bool RichElement::init(int tag, const Color3B& color, uint8_t opacity) {
    tag_ = tag;
    color_ = color;
    opacity_ = opacity;
    return true;
}

RichElementText* RichElementText::create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                         const std::string& fontName, float fontSize, uint32_t flags,
                                         const std::string& url) {
    auto* element = new (std::nothrow) RichElementText();
    return autoreleased(element, element && element->init(tag, color, opacity, text, fontName, fontSize, flags, url));
}

bool RichElementText::init(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                           const std::string& fontName, float fontSize, uint32_t flags, const std::string& url) {
    RichElement::init(tag, color, opacity);
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    flags_ = flags;
    url_ = url;
    return true;
}

RichElementImage* RichElementImage::create(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath,
                                           const std::string& url, Widget::TextureResType texType) {
    auto* element = new (std::nothrow) RichElementImage();
    return autoreleased(element, element && element->init(tag, color, opacity, filePath, url, texType));
}

bool RichElementImage::init(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath,
                            const std::string& url, Widget::TextureResType texType) {
    RichElement::init(tag, color, opacity);
    filePath_ = filePath;
    url_ = url;
    textureType_ = texType;
    return true;
}

RichElementNewLine* RichElementNewLine::create(int tag, const Color3B& color, uint8_t opacity) {
    auto* element = new (std::nothrow) RichElementNewLine();
    return autoreleased(element, element && element->init(tag, color, opacity));
}

RichText::RichText() = default;
RichText::~RichText() = default;

RichText* RichText::create() {
    auto* text = new (std::nothrow) RichText();
    return autoreleased(text, text && text->init());
}

bool RichText::init() {
    if (!Widget::init()) {
        return false;
    }
    return true;
}

void RichText::insertElement(RichElement* element, int index) {
    if (!element) {
        return;
    }
    // An index out of range is brought to the nearest end: with three elements, 10 appends and -1
    // inserts at the front.
    elements_.insert(std::clamp<ssize_t>(index, 0, elements_.size()), element);
    formatTextDirty_ = true;
}

void RichText::pushBackElement(RichElement* element) {
    if (!element) {
        return;
    }
    elements_.pushBack(element);
    formatTextDirty_ = true;
}

void RichText::removeElement(int index) {
    if (index >= 0 && index < elements_.size()) {
        elements_.erase(index);
        formatTextDirty_ = true;
    }
}

void RichText::removeElement(RichElement* element) {
    elements_.eraseObject(element);
    formatTextDirty_ = true;
}

void RichText::setVerticalSpace(float space) {
    verticalSpace_ = space;
    formatTextDirty_ = true;
}

void RichText::ignoreContentAdaptWithSize(bool ignore) {
    if (ignoreSize_ != ignore) {
        formatTextDirty_ = true;
    }
    Widget::ignoreContentAdaptWithSize(ignore);
}

void RichText::adaptRenderers() {
    // Nothing is rebuilt here; wrapping and alignment depend on the widget's size, so the lines
    // are made again at the next size query or visit.
    formatTextDirty_ = true;
}

const Size& RichText::getContentSize() const {
    // The size is known once the elements are laid out.
    if (formatTextDirty_) {
        // The cast is needed because layout replaces child nodes. Even this const getter can
        // therefore remove the labels and sprites of the previous layout, so pointers to them
        // should not be kept across it.
        const_cast<RichText*>(this)->formatText();
    }
    return Widget::getContentSize();
}

void RichText::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (formatTextDirty_) {
        formatText();
    }
    Widget::visit(renderer, parentTransform, parentFlags);
}

void RichText::formatText() {
    if (!formatTextDirty_) {
        return;
    }
    // Cleared before the work, so that a size query made during the layout does not enter it
    // again.
    formatTextDirty_ = false;
    for (Node* node : rendered_) {
        removeProtectedChild(node, true);
    }
    rendered_.clear();

    struct Piece {
        Node* node;
        float width;
        float height;
    };
    std::vector<std::vector<Piece>> lines(1);
    std::vector<float> lineWidths(1, 0.0f);
    // Without a fixed width there is nothing to wrap against, and lines end just at explicit
    // breaks.
    const bool wrap = !ignoreSize_ && customSize_.width > 0.0f;
    const float maxWidth = customSize_.width;
    auto newLine = [&]() {
        lines.emplace_back();
        lineWidths.push_back(0.0f);
    };
    auto place = [&](Node* node, float width, float height) {
        // A piece that would overflow moves whole to a new line: at width 100, a line filled to 70
        // cannot take a picture 40 wide. On an empty line it is placed regardless, since a further
        // line would offer no more room.
        if (wrap && lineWidths.back() > 0.0f && lineWidths.back() + width > maxWidth) {
            newLine();
        }
        lines.back().push_back({node, width, height});
        lineWidths.back() += width;
    };
    auto makeLabel = [](const RichElementText* e, const std::u32string& codes) {
        Label* label = Label::createWithSystemFont(utf32ToUtf8(codes), e->fontName_, e->fontSize_);
        label->setTextColor(Color4B(e->color_, e->opacity_));
        // The bottom-left anchor lets the second pass use a piece's position directly as its left
        // edge and the bottom of its line.
        label->setAnchorPoint(Vec2::ZERO);
        return label;
    };

    for (RichElement* element : elements_) {
        switch (element->getType()) {
        case RichElement::Type::TEXT: {
            auto* e = static_cast<RichElementText*>(element);
            std::u32string rest = utf8ToUtf32(e->text_);
            while (!rest.empty()) {
                size_t newline = rest.find(U'\n');
                // With no newline left, find() gives npos and this takes all the remaining text.
                // For "a\n\nb" the middle part is empty, so it adds no label but still ends a
                // line, leaving an empty line between the two.
                std::u32string part = rest.substr(0, newline);
                rest = newline == std::u32string::npos ? std::u32string() : rest.substr(newline + 1);
                while (!part.empty()) {
                    // The room is what remains on the current line, which earlier elements may
                    // have partly filled. Without wrapping it is so large that the whole part fits
                    // at once.
                    float room = wrap ? maxWidth - lineWidths.back() : 1e30f;
                    float width = measureTextWidth(part, e->fontName_, e->fontSize_);
                    if (width <= room) {
                        Label* label = makeLabel(e, part);
                        place(label, label->getContentSize().width, label->getContentSize().height);
                        break;
                    }
                    // Longest head that fits, cut at a space or ideograph when per word.
                    size_t fit = 0;
                    for (size_t n = 1; n <= part.size(); ++n) {
                        // Whole heads are measured instead of adding up single character widths.
                        // The search stops at the first head that is too wide, so fit is the
                        // length of the longest one before it.
                        if (measureTextWidth(part.substr(0, n), e->fontName_, e->fontSize_) > room) {
                            break;
                        }
                        fit = n;
                    }
                    if (wrapMode_ == WrapMode::WRAP_PER_WORD && fit > 0 && fit < part.size()) {
                        size_t cut = fit;
                        // Steps back until the character before or after the cut is breakable. For
                        // "hello world" with fit 8 ("hello wo"), cut goes 8, 7, 6 and stops after
                        // the space, leaving "world" for the next line. If no such place exists,
                        // cut reaches 0 and the word is split at fit.
                        while (cut > 0 && !isBreakable(part[cut - 1]) && !isBreakable(part[cut])) {
                            --cut;
                        }
                        if (cut > 0) {
                            fit = cut;
                        }
                    }
                    if (fit == 0) {
                        if (lineWidths.back() > 0.0f) {
                            newLine();
                            // Tries the same text again with the full width of the new line;
                            // nothing has been consumed yet. On an empty line one character is
                            // forced instead, otherwise the loop would never end.
                            continue;
                        }
                        fit = 1;   // a single character wider than the line still shows
                    }
                    Label* label = makeLabel(e, part.substr(0, fit));
                    place(label, label->getContentSize().width, label->getContentSize().height);
                    part = part.substr(fit);
                    newLine();
                }
                if (newline != std::u32string::npos) {
                    newLine();
                }
            }
            break;
        }
        case RichElement::Type::IMAGE: {
            auto* e = static_cast<RichElementImage*>(element);
            Sprite* sprite = e->textureType_ == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(e->filePath_)
                                                                      : Sprite::create(e->filePath_);
            if (!sprite) {
                break;   // a missing picture drops out of the line
            }
            sprite->setAnchorPoint(Vec2::ZERO);
            sprite->setColor(e->color_);
            sprite->setOpacity(e->opacity_);
            Size size = sprite->getContentSize();
            // A width or height set on the element replaces the picture's own, each axis by
            // itself: a 64 by 64 picture with width 32 gets a horizontal scale of 0.5 and keeps
            // its height. The line is then filled with the scaled size, not the original one.
            if (e->width_ > 0 && size.width > 0.0f) {
                sprite->setScaleX(e->width_ / size.width);
                size.width = static_cast<float>(e->width_);
            }
            if (e->height_ > 0 && size.height > 0.0f) {
                sprite->setScaleY(e->height_ / size.height);
                size.height = static_cast<float>(e->height_);
            }
            place(sprite, size.width, size.height);
            break;
        }
        case RichElement::Type::NEWLINE:
            newLine();
            break;
        default:
            break;
        }
    }

    std::vector<float> heights;
    float totalHeight = 0.0f;
    float widest = 0.0f;
    for (size_t i = 0; i < lines.size(); ++i) {
        float h = 0.0f;
        for (const Piece& piece : lines[i]) {
            // A line is as high as its tallest piece; a line without pieces has height 0 but still
            // takes its share of the vertical space.
            h = std::max(h, piece.height);
        }
        heights.push_back(h);
        totalHeight += h;
        widest = std::max(widest, lineWidths[i]);
    }
    // Space goes between lines, not after the last: heights 20, 30 and 20 with a space of 5 make
    // 70 + 10 = 80.
    totalHeight += verticalSpace_ * static_cast<float>(lines.size() > 0 ? lines.size() - 1 : 0);
    const Size size = ignoreSize_ ? Size(widest, totalHeight) : customSize_;
    float top = size.height;
    for (size_t i = 0; i < lines.size(); ++i) {
        float x = 0.0f;
        if (alignment_ == HorizontalAlignment::CENTER) {
            x = (size.width - lineWidths[i]) / 2.0f;
        } else if (alignment_ == HorizontalAlignment::RIGHT) {
            x = size.width - lineWidths[i];
        }
        // The y axis points up, so lines descend from the top edge. With the heights above and a
        // total of 80, the line bottoms are at 60, 25 and 0. In a fixed size that is too low for
        // the text, later lines go below 0.
        const float baseline = top - heights[i];
        for (const Piece& piece : lines[i]) {
            piece.node->setPosition(Vec2(x, baseline));
            addProtectedChild(piece.node, 1, -1);
            // Remembered so that the next layout can remove exactly these nodes.
            rendered_.pushBack(piece.node);
            x += piece.width;
        }
        top = baseline - verticalSpace_;
    }
    // Bypasses RichText's and Widget's own handling of a size, because this one is the result of
    // the layout and not a new size to lay out for.
    ProtectedNode::setContentSize(size);
}

} // namespace ui
} // namespace cocos2d
