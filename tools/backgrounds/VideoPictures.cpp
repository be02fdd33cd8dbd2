// The short-video player's first-visit tips: a card over the player that says
// how the player is used and how the card itself goes away (a click on it or
// the B key), so it never reads as an empty box over the video.
#include "Pictures.h"

namespace {

using pictures::Canvas;
using pictures::Colour;

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kPanel{0x20, 0x23, 0x2B, 0xE6};
constexpr Colour kGreen{0x31, 0xED, 0x4D, 0xFF};
constexpr Colour kWhite{0xFF, 0xFF, 0xFF, 0xFF};
constexpr Colour kText{0xDC, 0xDC, 0xDC, 0xFF};
constexpr Colour kQuiet{0xA0, 0xA4, 0xAC, 0xFF};
constexpr Colour kCap{0x1A, 0x1D, 0x24, 0xFF};

// A gamepad key's cap with its name, then what the key does.
void keyLine(Canvas& canvas, const char* key, const char* what, float y) {
    canvas.roundedRect(150, y, 96, 52, 26, kWhite);
    canvas.text(key, 198, y + 9, 28, kCap, 0, Canvas::Align::Centre);
    canvas.text(what, 272, y + 8, 32, kText);
}

Canvas tips() {
    Canvas canvas(960, 540, kClear);
    canvas.roundedRect(0, 0, 960, 540, 24, kPanel);
    canvas.roundedFrame(0, 0, 960, 540, 24, 4, kGreen);
    canvas.text("观看短视频", 480, 44, 44, kWhite, 0, Canvas::Align::Centre);
    keyLine(canvas, "LT", "快退", 132);
    keyLine(canvas, "RT", "快进", 204);
    keyLine(canvas, "A", "确认右侧选中的按钮", 276);
    canvas.text("点击画面：暂停或继续播放", 150, 356, 32, kText);
    canvas.text("点击此处或按 B 关闭提示", 480, 452, 30, kQuiet, 0, Canvas::Align::Centre);
    return canvas;
}

const pictures::Registration kTips{"image/firest_enter_playvideoscene_tips.png",
                                   [] { return pictures::png(tips()); }};

} // namespace
