// The account-security page's guest content: a panel with a shield that
// holds a padlock, and the strips of the note that a guest account is lost
// with this device unless it is registered; the page's two buttons sit
// below the panel (centred 890 from the top). The guest's register-first
// dialog shows a smaller shield beside a phone and the same note.
#include "Pictures.h"

namespace {

using pictures::Canvas;
using pictures::Colour;

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kPanel{0x20, 0x23, 0x2B, 0xD8};
constexpr Colour kRim{0x3A, 0x40, 0x4C, 0xFF};
constexpr Colour kLine{0xFF, 0xFF, 0xFF, 0x30};
constexpr Colour kAccent{0x31, 0xED, 0x4D, 0xFF};
constexpr Colour kDark{0x1B, 0x22, 0x30, 0xFF};
constexpr Colour kWhite{0xFF, 0xFF, 0xFF, 0xFF};

Canvas guestContent() {
    Canvas canvas(1920, 1080, kClear);
    canvas.roundedRect(360, 160, 1200, 600, 36, kPanel);
    canvas.roundedFrame(360, 160, 1200, 600, 36, 2, kRim);
    // The shield: a rounded plate over a circle, a padlock inside.
    canvas.roundedRect(860, 220, 200, 170, 40, kAccent);
    canvas.circle(960, 380, 100, kAccent);
    canvas.roundedRect(910, 300, 100, 80, 14, kDark);
    canvas.roundedFrame(928, 256, 64, 70, 30, 10, kDark);
    canvas.circle(960, 336, 10, kWhite);
    // The note: a heading strip and three lines.
    canvas.roundedRect(700, 530, 520, 30, 15, kWhite);
    for (int i = 0; i < 3; ++i) canvas.roundedRect(560 + i * 40.0f, 600 + i * 40.0f, 800 - i * 80.0f, 14, 7, kLine);
    return canvas;
}

// 860 x 380, between the dialog's buttons and its title bar.
Canvas registerTips() {
    Canvas canvas(860, 380, kClear);
    canvas.roundedRect(150, 40, 150, 130, 32, kAccent);
    canvas.circle(225, 160, 75, kAccent);
    canvas.roundedRect(188, 100, 74, 60, 12, kDark);
    canvas.roundedFrame(201, 66, 48, 52, 22, 8, kDark);
    canvas.circle(225, 128, 8, kWhite);
    // The phone the account is bound to.
    canvas.roundedRect(560, 30, 150, 260, 22, kRim);
    canvas.roundedRect(572, 54, 126, 204, 10, kDark);
    canvas.circle(635, 274, 9, kLine);
    for (int i = 0; i < 3; ++i) canvas.roundedRect(592, 90 + i * 44.0f, 86 - i * 16.0f, 14, 7, kAccent);
    // The note under both.
    canvas.roundedRect(190, 316, 480, 26, 13, kWhite);
    canvas.roundedRect(250, 354, 360, 12, 6, kLine);
    return canvas;
}

const pictures::Registration kRegisterTips{"image/visitor_register_tips_img.png",
                                           [] { return pictures::png(registerTips()); }};

const pictures::Registration kGuest{"image/safetytmpuser_content.png", [] { return pictures::png(guestContent()); }};

} // namespace
