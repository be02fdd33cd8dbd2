// The account-security page's guest content: a panel with a shield that
// holds a padlock, and the note that a guest account is lost with this
// device unless it is registered (the page writes nothing but its two
// buttons' titles, which sit below the panel, centred 890 from the top).
// The guest's register-first dialog shows a smaller shield beside a phone
// and its own note, under its title.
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
constexpr Colour kQuiet{0xBC, 0xBC, 0xBC, 0xFF};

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
    // The note: a heading and what it means.
    canvas.text("游客账号只保存在这台设备上", 960, 512, 44, kWhite, 0, Canvas::Align::Centre);
    canvas.text("更换设备、卸载或清除数据后，游客账号将无法找回", 960, 600, 30, kQuiet, 0, Canvas::Align::Centre);
    canvas.text("注册账号并绑定手机或邮箱，即可永久保存游戏记录与资产", 960, 652, 30, kQuiet, 0,
                Canvas::Align::Centre);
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
    canvas.text("游客账号需要先注册", 430, 300, 30, kWhite, 0, Canvas::Align::Centre);
    canvas.text("注册或登录正式账号后即可继续", 430, 342, 24, kQuiet, 0, Canvas::Align::Centre);
    return canvas;
}

const pictures::Registration kRegisterTips{"image/visitor_register_tips_img.png",
                                           [] { return pictures::png(registerTips()); }};

const pictures::Registration kGuest{"image/safetytmpuser_content.png", [] { return pictures::png(guestContent()); }};

} // namespace
