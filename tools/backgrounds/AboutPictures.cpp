// The about page's content: a panel with the product's mark, the frame of
// the version line (the page writes the version at 1357, 840 from the
// bottom) and the strips of the description around the agreement button at
// the centre; the TV-box build's variant carries its partner's accent.
#include "Pictures.h"

namespace {

using pictures::Canvas;
using pictures::Colour;

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kPanel{0x20, 0x23, 0x2B, 0xD8};
constexpr Colour kLine{0xFF, 0xFF, 0xFF, 0x30};
constexpr Colour kWhite{0xFF, 0xFF, 0xFF, 0xFF};

Canvas content(Colour accent) {
    Canvas canvas(1920, 1080, kClear);
    canvas.roundedRect(260, 150, 1400, 780, 36, kPanel);
    canvas.roundedFrame(260, 150, 1400, 780, 36, 2, {0x3A, 0x40, 0x4C, 0xFF});
    // The mark: a play triangle of circles in a ring.
    canvas.circle(560, 300, 110, accent);
    canvas.circle(560, 300, 92, {0x1B, 0x22, 0x30, 0xFF});
    for (int i = 0; i < 5; ++i) canvas.circle(530 + i * 14.0f, 300, 40 - i * 7.0f, kWhite);
    // The product's name bar and the version line's frame (y 240 from the top).
    canvas.roundedRect(720, 250, 420, 44, 22, kWhite);
    canvas.roundedFrame(1177, 212, 360, 56, 28, 3, accent);
    // The description: strips above and below the agreement button.
    for (int i = 0; i < 3; ++i) canvas.roundedRect(420, 410 + i * 34.0f, 1080 - i * 160.0f, 14, 7, kLine);
    for (int i = 0; i < 4; ++i) canvas.roundedRect(420, 640 + i * 40.0f, 1080 - (i % 2) * 240.0f, 14, 7, kLine);
    canvas.roundedRect(420, 820, 240, 10, 5, accent);
    return canvas;
}

const pictures::Registration kAbout{"image/aboutus_content.png",
                                    [] { return pictures::png(content({0x31, 0xED, 0x4D, 0xFF})); }};
const pictures::Registration kTvBoxAbout{"image/pindrel_aboutus_content.png",
                                         [] { return pictures::png(content({0x2E, 0x86, 0xC1, 0xFF})); }};

} // namespace
