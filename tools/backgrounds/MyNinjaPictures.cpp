// The my-ninjas page's background: a dusk gradient with the two panels the
// page lays its list and its ninja over, and a row of faint roof tops. The
// ninja's panel stays plain: a shape on it reads as a mark of the page.
#include "Pictures.h"

namespace {

using pictures::Canvas;
using pictures::Colour;

Canvas background() {
    Canvas canvas(1920, 1080, {0, 0, 0, 255});
    canvas.verticalGradient({0x1B, 0x1E, 0x2E, 0xFF}, {0x2A, 0x1A, 0x24, 0xFF});
    const Colour roofs{0x14, 0x16, 0x20, 0xFF};
    for (int i = 0; i < 8; ++i) canvas.roundedRect(i * 250.0f - 40, 960, 230, 140, 40, roofs);
    // Rows top first: the list's panel and the ninja's side.
    canvas.roundedRect(80, 150, 1050, 815, 24, {0x0E, 0x10, 0x16, 0x80});
    canvas.roundedRect(1150, 100, 740, 880, 24, {0x0E, 0x10, 0x16, 0x60});
    return canvas;
}

const pictures::Registration kBackground{"image/ninja_scene_bk.webp", [] { return pictures::webp(background()); }};

} // namespace
