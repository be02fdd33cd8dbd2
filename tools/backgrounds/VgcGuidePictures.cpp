// The first-use guide of the controller editor: three full-screen pages over
// a dark veil. The first shows a control picked by a tap (the frame around
// it), the second a control dragged onto the rubbish, the third a pinch.
// Each says in words what its drawing shows and how the guide goes on, so a
// page never reads as a few loose circles over the controller.
#include "Pictures.h"

#include <cmath>

namespace {

using pictures::Canvas;
using pictures::Colour;

constexpr Colour kVeil{0x0B, 0x0D, 0x12, 0xC8};
constexpr Colour kControl{0x3A, 0x40, 0x4C, 0xFF};
constexpr Colour kRim{0xE6, 0xE6, 0xE6, 0xFF};
constexpr Colour kGreen{0x31, 0xED, 0x4D, 0xFF};
constexpr Colour kFinger{0xFF, 0xFF, 0xFF, 0xD0};
constexpr Colour kWhite{0xFF, 0xFF, 0xFF, 0xFF};
constexpr Colour kQuiet{0xA0, 0xA4, 0xAC, 0xFF};

// The page's headline and its line of detail, centred on the page at `top`,
// and the way on at the bottom.
void words(Canvas& canvas, float top, const char* headline, const char* detail, const char* next) {
    canvas.text(headline, 960, top, 52, kWhite, 0, Canvas::Align::Centre);
    canvas.text(detail, 960, top + 80, 34, kQuiet, 0, Canvas::Align::Centre);
    canvas.text(next, 960, 960, 32, kQuiet, 0, Canvas::Align::Centre);
}

void control(Canvas& canvas, float cx, float cy, float r) {
    canvas.circle(cx, cy, r, kRim);
    canvas.circle(cx, cy, r - 5, kControl);
}

void finger(Canvas& canvas, float cx, float cy) {
    canvas.circle(cx, cy, 34, kFinger);
    canvas.circle(cx, cy, 20, {0xFF, 0xFF, 0xFF, 0xFF});
}

// A row of dots from one point to another: the way a finger goes.
void trail(Canvas& canvas, float x0, float y0, float x1, float y1) {
    const float length = std::hypot(x1 - x0, y1 - y0);
    for (float t = 0; t <= length; t += 36) {
        const float k = t / length;
        canvas.circle(x0 + (x1 - x0) * k, y0 + (y1 - y0) * k, 8, kGreen);
    }
}

Canvas tapPage() {
    Canvas canvas(1920, 1080, kVeil);
    control(canvas, 960, 540, 110);
    canvas.roundedFrame(830, 410, 260, 260, 12, 6, kGreen);
    finger(canvas, 1010, 590);
    words(canvas, 730, "点击按键，选中它", "选中的按键带绿框，可以拖动、缩放或隐藏", "点击画面继续");
    return canvas;
}

Canvas dragPage() {
    Canvas canvas(1920, 1080, kVeil);
    control(canvas, 600, 600, 90);
    trail(canvas, 690, 520, 900, 250);
    canvas.circle(960, 180, 70, kGreen);
    canvas.circle(960, 180, 60, kVeil);
    finger(canvas, 620, 620);
    words(canvas, 730, "按住按键拖动，换个位置", "拖到上方的「隐藏」处松开，这个按键就收起来了", "点击画面继续");
    return canvas;
}

Canvas pinchPage() {
    Canvas canvas(1920, 1080, kVeil);
    control(canvas, 960, 540, 140);
    canvas.roundedFrame(800, 380, 320, 320, 12, 6, kGreen);
    trail(canvas, 860, 640, 700, 800);
    trail(canvas, 1060, 440, 1220, 280);
    finger(canvas, 860, 640);
    finger(canvas, 1060, 440);
    words(canvas, 110, "两指张开或捏合，调整大小", "改好后点右上角的「编辑」，选择保存", "点击画面开始编辑");
    return canvas;
}

const pictures::Registration kTap{"image/first_enter_vgc_custom1.png", [] { return pictures::png(tapPage()); }};
const pictures::Registration kDrag{"image/first_enter_vgc_custom2.png", [] { return pictures::png(dragPage()); }};
const pictures::Registration kPinch{"image/first_enter_vgc_custom3.webp", [] { return pictures::webp(pinchPage()); }};

} // namespace
