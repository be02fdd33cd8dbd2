// The ninja store draw's burst picture: a bright core in rings of warm
// light fading to the edge.
#include "Pictures.h"

namespace {

using pictures::Canvas;

Canvas burst() {
    Canvas canvas(256, 256, {0, 0, 0, 0});
    const int rings = 8;
    for (int i = 0; i < rings; ++i) {
        const float radius = 128.0f - 14.0f * static_cast<float>(i);
        const unsigned char alpha = static_cast<unsigned char>(30 + 25 * i);
        const unsigned char green = static_cast<unsigned char>(160 + 11 * i);
        canvas.circle(128, 128, radius, {0xFF, green, 0x60, alpha});
    }
    return canvas;
}

const pictures::Registration kBurst{"image/ninja_store_bomb.webp", [] { return pictures::webp(burst()); }};

} // namespace
