// The recharge page's pictures: the digit strips (the gold of an amount
// tile in white, normal, and in gold, raised; a phone card's face value
// with the yuan sign after the nine; each glyph a seven-segment figure in
// its own cell, first glyph "0", as the pages' character-map labels read
// them) and an amount tile's default and custom pictures, whose top stays
// clear for the tile's figures.
#include "Pictures.h"

#include <string>

namespace {

using pictures::Canvas;
using pictures::Colour;

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kWhite{0xFF, 0xFF, 0xFF, 0xFF};
constexpr Colour kGold{0xF9, 0xE4, 0x3D, 0xFF};
constexpr Colour kShade{0x8A, 0x6D, 0x1E, 0xFF};

// Segments a..g of each digit, a the top bar, clockwise, g the middle.
const char* const kSegments[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg",
                                   "abcdfg"};

void segment(Canvas& canvas, char which, float left, float top, float width, float height, Colour colour) {
    const float t = width * 0.18f;  // stroke
    const float pad = width * 0.12f;
    const float x0 = left + pad;
    const float x1 = left + width - pad - t;
    const float y0 = top + pad;
    const float ym = top + height / 2 - t / 2;
    const float y1 = top + height - pad - t;
    const float across = x1 - x0 + t;
    const float half = ym - y0 + t;
    switch (which) {
        case 'a': canvas.roundedRect(x0, y0, across, t, t / 2, colour); break;
        case 'b': canvas.roundedRect(x1, y0, t, half, t / 2, colour); break;
        case 'c': canvas.roundedRect(x1, ym, t, y1 - ym + t, t / 2, colour); break;
        case 'd': canvas.roundedRect(x0, y1, across, t, t / 2, colour); break;
        case 'e': canvas.roundedRect(x0, ym, t, y1 - ym + t, t / 2, colour); break;
        case 'f': canvas.roundedRect(x0, y0, t, half, t / 2, colour); break;
        case 'g': canvas.roundedRect(x0, ym, across, t, t / 2, colour); break;
        default: break;
    }
}

void digit(Canvas& canvas, int value, float left, float width, float height, Colour colour) {
    for (const char* s = kSegments[value]; *s; ++s) segment(canvas, *s, left, 0, width, height, colour);
}

// The yuan sign: two arms meeting over a stem crossed by two bars.
void yuan(Canvas& canvas, float left, float width, float height, Colour colour) {
    const float t = width * 0.16f;
    const float cx = left + width / 2;
    for (int step = 0; step < 8; ++step) {
        const float y = height * 0.12f + static_cast<float>(step) * height * 0.04f;
        const float dx = width * 0.34f * (1 - static_cast<float>(step) / 8);
        canvas.roundedRect(cx - dx - t / 2, y, t, t, t / 2, colour);
        canvas.roundedRect(cx + dx - t / 2, y, t, t, t / 2, colour);
    }
    canvas.roundedRect(cx - t / 2, height * 0.44f, t, height * 0.46f, t / 2, colour);
    canvas.roundedRect(left + width * 0.2f, height * 0.52f, width * 0.6f, t * 0.8f, t / 3, colour);
    canvas.roundedRect(left + width * 0.2f, height * 0.66f, width * 0.6f, t * 0.8f, t / 3, colour);
}

Canvas strip(int glyphWidth, int glyphHeight, Colour colour, bool withShadow, bool withYuan) {
    const int glyphs = withYuan ? 11 : 10;
    Canvas canvas(glyphWidth * glyphs, glyphHeight, kClear);
    const auto w = static_cast<float>(glyphWidth);
    const auto h = static_cast<float>(glyphHeight);
    for (int i = 0; i < 10; ++i) {
        const float left = static_cast<float>(i * glyphWidth);
        if (withShadow) digit(canvas, i, left + 2, w, h, kShade);
        digit(canvas, i, left, w - (withShadow ? 2 : 0), h - (withShadow ? 2 : 0), colour);
    }
    if (withYuan) yuan(canvas, static_cast<float>(10 * glyphWidth), w, h, colour);
    return canvas;
}

// Coins in a heap under a clear band for the tile's gold figures.
Canvas amountPicture(Colour back, Colour coin, Colour rim, bool plus) {
    Canvas canvas(372, 374, kClear);
    canvas.roundedRect(0, 70, 372, 304, 24, back);
    if (plus) {
        canvas.circle(186, 220, 70, rim);
        canvas.circle(186, 220, 62, coin);
        canvas.roundedRect(146, 212, 80, 16, 8, rim);
        canvas.roundedRect(178, 180, 16, 80, 8, rim);
        return canvas;
    }
    const float heap[][2] = {{126, 270}, {186, 270}, {246, 270}, {156, 215}, {216, 215}, {186, 160}};
    for (const auto& at : heap) {
        canvas.circle(at[0], at[1], 34, rim);
        canvas.circle(at[0], at[1], 27, coin);
    }
    return canvas;
}

const pictures::Registration kDefault{"image/gold_rmb_default.png", [] {
                                          return pictures::png(amountPicture(Colour{0x5A, 0x47, 0x14, 0xFF}, kGold,
                                                                             Colour{0xB8, 0x86, 0x0B, 0xFF}, false));
                                      }};
const pictures::Registration kCustom{"image/gold_rmb_custom.png", [] {
                                         return pictures::png(amountPicture(Colour{0x1E, 0x3F, 0x5C, 0xFF},
                                                                            Colour{0x5D, 0xAD, 0xE2, 0xFF}, kWhite,
                                                                            true));
                                     }};
const pictures::Registration kNormal{"image/normalnumber.png",
                                     [] { return pictures::png(strip(27, 37, kWhite, false, false)); }};
const pictures::Registration kShadow{"image/shadownumber.png",
                                     [] { return pictures::png(strip(27, 37, kGold, true, false)); }};
const pictures::Registration kPrice{"image/rmbnumber.png",
                                    [] { return pictures::png(strip(41, 57, kShade, false, true)); }};

}  // namespace
