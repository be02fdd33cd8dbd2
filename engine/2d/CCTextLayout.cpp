#include "2d/CCTextLayout.h"

#include "2d/CCFontFreeType.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace cocos2d {

namespace {

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Ideographs, kana, hangul and full-width forms break anywhere.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Chinese and Japanese line breaking: closing marks never begin a line
// (a line that starts "》吗？" reads as broken), opening marks never end one.
bool staysAfter(char32_t c) {
    switch (c) {
        case U'、': case U'。': case U'，': case U'．': case U'：': case U'；': case U'？': case U'！':
        case U'）': case U'》': case U'」': case U'』': case U'】': case U'〉': case U'〕': case U'｝':
        case U'］': case U'”': case U'’': case U'…': case U'～': case U'％': case U'·':
        case U')': case U']': case U'}': case U',': case U'.': case U':': case U';': case U'!': case U'?':
        case U'%':
            return true;
        default:
            return false;
    }
}

bool staysBefore(char32_t c) {
    switch (c) {
        case U'（': case U'《': case U'「': case U'『': case U'【': case U'〈': case U'〔': case U'｛':
        case U'［': case U'“': case U'‘': case U'(': case U'[': case U'{':
            return true;
        default:
            return false;
    }
}

struct LineRange {
    size_t begin;
    size_t end;   // one past the last code point shown on the line
};

float advanceOf(FontFreeType* font, char32_t c) {
    if (c == U'\t') {
        return font->getAdvance(U' ') * 4.0f;
    }
    return font->getAdvance(c);
}

float rangeWidth(FontFreeType* font, const std::u32string& text, size_t begin, size_t end) {
    while (end > begin && isSpace(text[end - 1])) {
        --end;   // trailing spaces take no room at the end of a line
    }
    float width = 0.0f;
    for (size_t i = begin; i < end; ++i) {
        width += advanceOf(font, text[i]);
    }
    return width;
}

// The closing mark of a title mark: a title in 《》 or 〈〉 names one work
// (a game, a book), and "《星" / "际突击》" reads as two.
char32_t titleCloser(char32_t c) {
    switch (c) {
        case U'《': return U'》';
        case U'〈': return U'〉';
        default: return 0;
    }
}

// Where a paragraph's lines may end: between characters as the marks allow,
// and nowhere inside a title that fits on a line of its own (with the marks
// that hold on to it on either side). A title wider than a line breaks as
// any text does. One walk over the paragraph, however many marks it holds.
class BreakPlaces {
public:
    BreakPlaces(FontFreeType* font, const std::u32string& text, size_t begin, size_t end, float maxWidth)
        : text_(text), begin_(begin), places_(end - begin, kFree) {
        const size_t n = end - begin;
        std::vector<float> widthBefore(n + 1, 0.0f);   // the advances of text[begin, begin + i)
        for (size_t i = 0; i < n; ++i) widthBefore[i + 1] = widthBefore[i] + advanceOf(font, text[begin + i]);
        std::vector<int> holders(n + 1, 0);            // + where a held range begins, - past its end
        std::vector<size_t> open;                      // the titles not closed yet, innermost last
        for (size_t k = begin; k < end; ++k) {
            if (titleCloser(text[k]) != 0) {
                open.push_back(k);
                continue;
            }
            // A closing mark closes the innermost title it belongs to; a
            // stray one closes nothing.
            if (open.empty() || titleCloser(text[open.back()]) != text[k]) continue;
            size_t first = open.back();
            open.pop_back();
            while (first > begin && staysBefore(text[first - 1])) --first;
            size_t last = k + 1;
            while (last < end && staysAfter(text[last])) ++last;
            if (widthBefore[last - begin] - widthBefore[first - begin] > maxWidth) continue;
            if (places_[first - begin] == kFree) places_[first - begin] = kTitleStart;
            ++holders[first - begin + 1];
            --holders[last - begin];
        }
        int holding = 0;
        for (size_t i = 0; i < n; ++i) {
            holding += holders[i];
            if (holding > 0) places_[i] = kHeld;
        }
    }

    // Whether a line may end before text[k].
    bool before(size_t k) const {
        return k > begin_ && places_[k - begin_] != kHeld && !staysAfter(text_[k]) && !staysBefore(text_[k - 1]);
    }

    // Whether a held title begins at text[k]: a line may end before it even
    // where it begins with a mark that is no ideograph (“《…》”).
    bool startsTitle(size_t k) const { return places_[k - begin_] == kTitleStart; }

    // Whether a line may end after the space at text[k].
    bool afterSpace(size_t k) const { return k + 1 >= begin_ + places_.size() || places_[k + 1 - begin_] != kHeld; }

private:
    enum Place : unsigned char { kFree, kHeld, kTitleStart };
    const std::u32string& text_;
    size_t begin_;
    std::vector<Place> places_;
};

// The characters a reader counts on a line: closing marks that ride on the
// one before them and spaces aside.
size_t countedCharacters(const std::u32string& text, const LineRange& line) {
    size_t count = 0;
    for (size_t k = line.begin; k < line.end; ++k) {
        if (!isSpace(text[k]) && !staysAfter(text[k])) ++count;
    }
    return count;
}

// The marks that end a clause, after which a reader breaks a sentence.
bool endsClause(char32_t c) {
    switch (c) {
        case U'，': case U'、': case U'。': case U'；': case U'：': case U'！': case U'？':
        case U',': case U';': case U':': case U'!': case U'?':
            return true;
        default:
            return false;
    }
}

// Where a paragraph broken between two ideographs ends with a last line of
// no more than `most` characters, the break moves back to the nearest place
// of the line before that `fits` accepts, as long as two characters stay
// there and the last line still fits the width.
template <typename Place>
void moveLastBreakBack(FontFreeType* font, const std::u32string& text, const BreakPlaces& places, float maxWidth,
                       std::vector<LineRange>& lines, size_t most, Place fits) {
    if (lines.size() < 2) return;
    LineRange& last = lines.back();
    LineRange& before = lines[lines.size() - 2];
    const size_t shown = countedCharacters(text, last);
    if (before.end != last.begin || shown == 0 || shown > most) return;
    if (!breaksAnywhere(text[last.begin]) || !breaksAnywhere(text[before.end - 1])) return;
    for (size_t k = before.end - 1; k > before.begin; --k) {
        if (!fits(k) || !places.before(k)) continue;
        if (countedCharacters(text, {before.begin, k}) < 2 || rangeWidth(font, text, k, last.end) > maxWidth) return;
        before.end = k;
        last.begin = k;
        return;
    }
}

// A paragraph's last line never holds one character alone ("并重新排" /
// "队？", "竞技" / "场"): the line before gives it the character before it.
// Nor does it hold only the end of a word cut off its clause ("…游戏进度不会"
// / "丢失"): where the line before holds the end of a clause, the last line
// begins after it and takes the clause whole.
void keepTheLastLineInCompany(FontFreeType* font, const std::u32string& text, const BreakPlaces& places,
                              float maxWidth, std::vector<LineRange>& lines) {
    moveLastBreakBack(font, text, places, maxWidth, lines, 1, [&](size_t k) { return breaksAnywhere(text[k]); });
    moveLastBreakBack(font, text, places, maxWidth, lines, 2, [&](size_t k) { return endsClause(text[k - 1]); });
}

std::vector<LineRange> breakLines(FontFreeType* font, const std::u32string& text, float maxWidth) {
    std::vector<LineRange> lines;
    size_t lineStart = 0;
    size_t i = 0;
    const size_t n = text.size();
    while (i <= n) {
        if (i == n || text[i] == U'\n') {
            // a paragraph: wrap it when a width is given
            size_t begin = lineStart;
            size_t end = i;
            if (maxWidth < std::numeric_limits<float>::max()) {
                const BreakPlaces places(font, text, begin, end, maxWidth);
                size_t start = begin;
                float width = 0.0f;
                size_t lastBreak = std::string::npos;   // position a line may end at
                for (size_t k = begin; k < end; ++k) {
                    char32_t c = text[k];
                    float w = advanceOf(font, c);
                    if (isSpace(c)) {
                        if (places.afterSpace(k)) lastBreak = k + 1;
                        width += w;
                        continue;
                    }
                    if ((breaksAnywhere(c) || places.startsTitle(k)) && k > start && places.before(k)) {
                        lastBreak = k;
                    }
                    if (width + w > maxWidth && k > start) {
                        size_t cut = (lastBreak != std::string::npos && lastBreak > start) ? lastBreak : k;
                        lines.push_back({start, cut});
                        start = cut;
                        while (start < end && isSpace(text[start]) && start < k) {
                            ++start;
                        }
                        width = rangeWidth(font, text, start, k);
                        lastBreak = std::string::npos;
                    }
                    width += w;
                }
                lines.push_back({start, end});
                keepTheLastLineInCompany(font, text, places, maxWidth, lines);
            } else {
                lines.push_back({begin, end});
            }
            lineStart = i + 1;
        }
        ++i;
    }
    return lines;
}

} // namespace

TextLayout layoutText(const std::u32string& text, const TextStyle& style) {
    TextLayout layout;
    layout.font = FontFreeType::get(style.fontName, style.fontSize);
    FontFreeType* font = layout.font.get();
    const float outline = static_cast<float>(std::max(0, style.outlineSize));
    if (!font) {
        layout.contentSize = Size(std::max(0.0f, style.dimensions.width), std::max(0.0f, style.dimensions.height));
        return layout;
    }
    const float lineHeight = style.lineHeight > 0.0f ? style.lineHeight : font->getLineHeight();
    const float step = lineHeight + style.lineSpacing;
    layout.lineHeight = lineHeight;
    layout.ascender = font->getAscender() + (lineHeight - font->getLineHeight()) / 2.0f;

    float maxWidth = std::numeric_limits<float>::max();
    if (style.wrap && style.dimensions.width > 0.0f) {
        maxWidth = std::max(1.0f, style.dimensions.width - 2.0f * outline);
    }
    std::vector<LineRange> lines;
    if (!text.empty()) {
        lines = breakLines(font, text, maxWidth);
    }
    float widest = 0.0f;
    for (const LineRange& line : lines) {
        float w = rangeWidth(font, text, line.begin, line.end);
        layout.lineWidths.push_back(w);
        widest = std::max(widest, w);
    }
    const float textHeight = lines.empty() ? 0.0f : lines.size() * lineHeight + (lines.size() - 1) * style.lineSpacing;
    const float boxWidth = style.dimensions.width > 0.0f ? style.dimensions.width : std::ceil(widest + 2.0f * outline);
    const float boxHeight = style.dimensions.height > 0.0f ? style.dimensions.height : std::ceil(textHeight + 2.0f * outline);
    layout.contentSize = Size(boxWidth, boxHeight);

    float top = outline;
    if (style.vAlign == TextVAlignment::CENTER) {
        top = (boxHeight - textHeight) / 2.0f;
    } else if (style.vAlign == TextVAlignment::BOTTOM) {
        top = boxHeight - textHeight - outline;
    }
    for (size_t l = 0; l < lines.size(); ++l) {
        float x = outline;
        const float w = layout.lineWidths[l];
        if (style.hAlign == TextHAlignment::CENTER) {
            x = (boxWidth - w) / 2.0f;
        } else if (style.hAlign == TextHAlignment::RIGHT) {
            x = boxWidth - w - outline;
        }
        const float baseline = top + l * step + layout.ascender;
        for (size_t k = lines[l].begin; k < lines[l].end; ++k) {
            PlacedGlyph glyph;
            glyph.code = text[k];
            glyph.x = x;
            glyph.baseline = baseline;
            glyph.line = static_cast<int>(l);
            layout.glyphs.push_back(glyph);
            x += advanceOf(font, text[k]);
        }
    }
    return layout;
}

float measureTextWidth(const std::u32string& text, const std::string& fontName, float fontSize) {
    TextStyle style;
    style.fontName = fontName;
    style.fontSize = fontSize;
    style.wrap = false;
    return layoutText(text, style).contentSize.width;
}

std::vector<unsigned char> rasterizeText(const TextLayout& layout, const TextStyle& style, int* width, int* height) {
    const int w = std::max(0, static_cast<int>(std::ceil(layout.contentSize.width)));
    const int h = std::max(0, static_cast<int>(std::ceil(layout.contentSize.height)));
    *width = w;
    *height = h;
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 0);
    if (!layout.font || w == 0 || h == 0) {
        return rgba;
    }
    std::vector<float> fill(static_cast<size_t>(w) * h, 0.0f);
    for (const PlacedGlyph& placed : layout.glyphs) {
        const std::shared_ptr<const GlyphBitmap> drawn = layout.font->getGlyph(placed.code);
        const GlyphBitmap& glyph = *drawn;
        const int ox = static_cast<int>(std::lround(placed.x)) + glyph.bearingX;
        const int oy = static_cast<int>(std::lround(placed.baseline)) - glyph.bearingY;
        for (int y = 0; y < glyph.height; ++y) {
            const int py = oy + y;
            if (py < 0 || py >= h) {
                continue;
            }
            for (int x = 0; x < glyph.width; ++x) {
                const int px = ox + x;
                if (px < 0 || px >= w) {
                    continue;
                }
                float a = glyph.coverage[static_cast<size_t>(y) * glyph.width + x] / 255.0f;
                float& cell = fill[static_cast<size_t>(py) * w + px];
                cell = std::max(cell, a);
            }
        }
    }
    std::vector<float> outline;
    const int r = std::max(0, style.outlineSize);
    if (r > 0) {
        outline.assign(fill.size(), 0.0f);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float best = 0.0f;
                for (int dy = -r; dy <= r && best < 1.0f; ++dy) {
                    for (int dx = -r; dx <= r; ++dx) {
                        if (dx * dx + dy * dy > r * r) {
                            continue;
                        }
                        int sx = x + dx, sy = y + dy;
                        if (sx >= 0 && sy >= 0 && sx < w && sy < h) {
                            best = std::max(best, fill[static_cast<size_t>(sy) * w + sx]);
                        }
                    }
                }
                outline[static_cast<size_t>(y) * w + x] = best;
            }
        }
    }
    const std::vector<float>& body = r > 0 ? outline : fill;
    auto over = [&rgba](size_t i, const Color4B& c, float coverage) {
        float a = coverage * c.a / 255.0f;
        if (a <= 0.0f) {
            return;
        }
        unsigned char* p = rgba.data() + i * 4;
        float under = p[3] / 255.0f;
        float outA = a + under * (1.0f - a);
        for (int k = 0; k < 3; ++k) {
            const float src = k == 0 ? c.r : (k == 1 ? c.g : c.b);
            p[k] = static_cast<unsigned char>(std::lround((src * a + p[k] * under * (1.0f - a)) / outA));
        }
        p[3] = static_cast<unsigned char>(std::lround(outA * 255.0f));
    };
    if (style.shadow) {
        // The offset is in engine units, y upwards.
        const int sx = static_cast<int>(std::lround(style.shadowOffset.width));
        const int sy = -static_cast<int>(std::lround(style.shadowOffset.height));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int fx = x - sx, fy = y - sy;
                if (fx >= 0 && fy >= 0 && fx < w && fy < h) {
                    over(static_cast<size_t>(y) * w + x, style.shadowColor, body[static_cast<size_t>(fy) * w + fx]);
                }
            }
        }
    }
    for (size_t i = 0; i < fill.size(); ++i) {
        if (r > 0) {
            over(i, style.outlineColor, outline[i]);
        }
        over(i, style.textColor, fill[i]);
    }
    return rgba;
}

} // namespace cocos2d
