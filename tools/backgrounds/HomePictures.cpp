// The home page's pictures: the shade over the mirrored copies of the
// bottom row's tiles, as wide as the screen so that it keeps its place
// while a page scrolls. Its top row lies along the tiles' lower edges and
// lets half of the copy through; at the bottom the page's own background
// colour covers the copy whole.
#include "Pictures.h"

namespace {

pictures::Canvas invertShade() {
    pictures::Canvas canvas(1920, 125, {0, 0, 0, 0});
    canvas.verticalGradient({0x15, 0x17, 0x1C, 0x80}, {0x15, 0x17, 0x1C, 0xFF});
    return canvas;
}

const pictures::Registration kInvertShade{"image/homepage_invert_shade.png",
                                          [] { return pictures::png(invertShade()); }};

}  // namespace
