// The VIP privileges page: the page's dark gold background and the two
// pictures behind the tier's banners, warm gold for SVIP and blue for VIP.
#include "Pictures.h"

namespace {

using pictures::Canvas;
using pictures::Colour;

constexpr const char* kBannersLine = "选一项特权，查看它的详情";

Canvas pageBackground() {
    Canvas canvas(1920, 1080, Colour{0x14, 0x12, 0x10, 0xFF});
    canvas.verticalGradient(Colour{0x2A, 0x22, 0x16, 0xFF}, Colour{0x0E, 0x0D, 0x0C, 0xFF});
    // The left column's panel.
    canvas.roundedRect(40, 120, 420, 880, 24, Colour{0x00, 0x00, 0x00, 0x55});
    return canvas;
}

// The tier's name heads the panel, in its bar above the banners, with a line
// on what the banners are.
Canvas detailBackground(Colour edge, Colour glow, const char* title, const char* line) {
    Canvas canvas(1400, 830, Colour{0, 0, 0, 0});
    canvas.roundedRect(0, 0, 1400, 830, 28, Colour{0x18, 0x1A, 0x20, 0xE6});
    canvas.roundedFrame(0, 0, 1400, 830, 28, 4, edge);
    canvas.roundedRect(40, 30, 1320, 110, 20, glow);
    canvas.text(title, 90, 52, 46, edge);
    canvas.text(line, 1320, 66, 28, Colour{0xBC, 0xBC, 0xBC, 0xFF}, 0, Canvas::Align::Right);
    return canvas;
}

const pictures::Registration kPage{"image/buyvip_scene_bk.webp", [] { return pictures::webp(pageBackground()); }};
const pictures::Registration kSvipDetail{"image/buyvip_scene_svip_detail_bk.png", [] {
                                             return pictures::png(detailBackground(Colour{0xD9, 0xBD, 0x88, 0xFF},
                                                                                   Colour{0xD9, 0xBD, 0x88, 0x33},
                                                                                   "SVIP 会员特权", kBannersLine));
                                         }};
const pictures::Registration kVipDetail{"image/buyvip_scene_vip_detail_bk.png", [] {
                                            return pictures::png(detailBackground(Colour{0x5D, 0xAD, 0xE2, 0xFF},
                                                                                  Colour{0x5D, 0xAD, 0xE2, 0x33},
                                                                                  "VIP 会员特权", kBannersLine));
                                        }};

}  // namespace
