// The first-use guide of the controller editor: three full-screen pages over
// a dark veil. The first shows a control picked by a tap (the frame around
// it), the second a control dragged onto the rubbish, the third a pinch.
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
    return canvas;
}

Canvas dragPage() {
    Canvas canvas(1920, 1080, kVeil);
    control(canvas, 600, 600, 90);
    trail(canvas, 690, 520, 900, 250);
    canvas.circle(960, 180, 70, kGreen);
    canvas.circle(960, 180, 60, kVeil);
    finger(canvas, 620, 620);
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
    return canvas;
}

const pictures::Registration kTap{"image/first_enter_vgc_custom1.png", [] { return pictures::png(tapPage()); }};
const pictures::Registration kDrag{"image/first_enter_vgc_custom2.png", [] { return pictures::png(dragPage()); }};
const pictures::Registration kPinch{"image/first_enter_vgc_custom3.webp", [] { return pictures::webp(pinchPage()); }};

} // namespace
