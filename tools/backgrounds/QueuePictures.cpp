// The queue page's pictures: the two membership badges of the information
// panel, each naming its membership, and the cover of the spectating view, shown while no game is
// watched (a dark screen with a play mark in the middle).
#include "Pictures.h"

namespace {

using pictures::Canvas;
using pictures::Colour;

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kVip{0xE6, 0x7E, 0x22, 0xFF};
constexpr Colour kSvip{0xD4, 0xAC, 0x0D, 0xFF};
constexpr Colour kRim{0xFF, 0xF4, 0x42, 0xFF};
constexpr Colour kCoverTop{0x1B, 0x1E, 0x26, 0xFF};
constexpr Colour kCoverBottom{0x0C, 0x0D, 0x11, 0xFF};
constexpr Colour kGreen{0x23, 0xAA, 0x37, 0xFF};
constexpr Colour kWhite{0xFF, 0xFF, 0xFF, 0xFF};

Canvas badge(Colour fill, const char* name) {
    Canvas canvas(220, 120, kClear);
    canvas.roundedRect(0, 0, 220, 120, 24, fill);
    canvas.roundedFrame(0, 0, 220, 120, 24, 5, kRim);
    canvas.text(name, 110, 26, 56, kWhite, 0, Canvas::Align::Centre);
    return canvas;
}

Canvas cover() {
    Canvas canvas(640, 360, kCoverTop);
    canvas.verticalGradient(kCoverTop, kCoverBottom);
    canvas.circle(320, 180, 56, kGreen);
    // The play mark: a right-pointing wedge of stacked rows.
    for (int row = -26; row <= 26; ++row) {
        const int length = 44 - (row < 0 ? -row : row) * 44 / 26;
        for (int x = 0; x < length; ++x) canvas.blend(304 + x, 180 + row, kWhite, 1.0f);
    }
    return canvas;
}

const pictures::Registration kVipLogo{"image/gamequeue_vip_logo.png", [] { return pictures::png(badge(kVip, "VIP")); }};
const pictures::Registration kSvipLogo{"image/gamequeue_svip_logo.png", [] { return pictures::png(badge(kSvip, "SVIP")); }};
const pictures::Registration kObserveCover{"image/gamequeue_observe.png", [] { return pictures::png(cover()); }};

}  // namespace
