#pragma once

#include "base/ccTypes.h"
#include "math/CCGeometry.h"

#include <memory>
#include <string>
#include <vector>

namespace cocos2d {

class FontFreeType;

// What a label asks of the text: font, size, box, alignment and effects.
struct TextStyle {
    std::string fontName;          // file or family; "" the system font
    float fontSize = 20.0f;
    Size dimensions;               // 0 width: no wrapping; 0 height: as tall as the text
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
    float lineSpacing = 0.0f;      // extra space between lines
    float lineHeight = 0.0f;       // 0: the font's own line height
    bool wrap = true;
    int outlineSize = 0;
    Color4B outlineColor = Color4B(0, 0, 0, 255);
    bool shadow = false;
    Size shadowOffset = Size(2.0f, -2.0f);
    Color4B shadowColor = Color4B(0, 0, 0, 128);
    Color4B textColor = Color4B(255, 255, 255, 255);
};

// One placed glyph: pen position on the baseline in the label's box,
// x to the right and y downwards from the box's top-left corner.
struct PlacedGlyph {
    char32_t code = 0;
    float x = 0.0f;
    float baseline = 0.0f;
    int line = 0;
};

struct TextLayout {
    Size contentSize;
    std::vector<float> lineWidths;
    std::vector<PlacedGlyph> glyphs;
    float lineHeight = 0.0f;
    float ascender = 0.0f;
    // Held as long as the layout is: the label draws its text again with it.
    std::shared_ptr<FontFreeType> font;
};

// Breaks and places the text; the content size is exact and depends only
// on the text, the style and the font files.
TextLayout layoutText(const std::u32string& text, const TextStyle& style);

// Width of the longest line without wrapping (the width a button fits).
float measureTextWidth(const std::u32string& text, const std::string& fontName, float fontSize);

// Rasterises a laid-out text into straight-alpha RGBA rows (top row first),
// ceil(contentSize) pixels: shadow, then outline, then the text colour.
std::vector<unsigned char> rasterizeText(const TextLayout& layout, const TextStyle& style, int* width, int* height);

} // namespace cocos2d
