// The about page's content: a panel with the product's mark and name, the
// frame of the version line (the page writes the version at 1357, 840 from
// the bottom) and the product's description around the agreement button at
// the centre; the TV-box build's variant carries its partner's accent.
#include "Pictures.h"

namespace {

using pictures::Canvas;
using pictures::Colour;

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kPanel{0x20, 0x23, 0x2B, 0xD8};
constexpr Colour kText{0xDC, 0xDC, 0xDC, 0xFF};
constexpr Colour kQuiet{0xA0, 0xA4, 0xAC, 0xFF};
constexpr Colour kWhite{0xFF, 0xFF, 0xFF, 0xFF};

// Above the agreement button, then below it.
const char* const kAbove =
    "Zerva 是一款云游戏客户端：游戏运行在 Zerva 的服务器上，画面和声音以实时视频流送到你的电脑，"
    "你的键盘、鼠标、手柄和触控操作再传回服务器。无需下载安装，也不挑电脑配置。";
const char* const kBelow[] = {
    "浏览游戏库、购买游戏与游戏时长、充值金币、开通 VIP 会员；测速后选择最近的服务器区，排队即可开玩。",
    "在游戏中与好友聊天、组队语音、观战和加入房间，用虚拟手柄或手机当手柄操作，录制并分享精彩短视频。",
};

Canvas content(Colour accent) {
    Canvas canvas(1920, 1080, kClear);
    canvas.roundedRect(260, 150, 1400, 780, 36, kPanel);
    canvas.roundedFrame(260, 150, 1400, 780, 36, 2, {0x3A, 0x40, 0x4C, 0xFF});
    // The mark: a play triangle of circles in a ring, beside the product's
    // name; the version line's frame at the right (y 240 from the top).
    canvas.circle(430, 262, 80, accent);
    canvas.circle(430, 262, 66, {0x1B, 0x22, 0x30, 0xFF});
    for (int i = 0; i < 5; ++i) canvas.circle(408 + i * 10.0f, 262, 29 - i * 5.0f, kWhite);
    canvas.text("Zerva 云游戏", 560, 228, 56, kWhite);
    canvas.text("当前版本", 1357, 168, 28, kQuiet, 0, Canvas::Align::Centre);
    canvas.roundedFrame(1177, 212, 360, 56, 28, 3, accent);
    // The description, above and below the agreement button, which the page
    // centres on the screen (about 490 to 590 from the top stays clear).
    canvas.text(kAbove, 420, 368, 30, kText, 1080);
    for (int i = 0; i < 2; ++i) canvas.text(kBelow[i], 420, 620 + i * 100.0f, 30, kText, 1080);
    canvas.roundedRect(420, 860, 240, 10, 5, accent);
    canvas.text("© Zerva 云游戏", 1500, 846, 26, kQuiet, 0, Canvas::Align::Centre);
    return canvas;
}

const pictures::Registration kAbout{"image/aboutus_content.png",
                                    [] { return pictures::png(content({0x31, 0xED, 0x4D, 0xFF})); }};
const pictures::Registration kTvBoxAbout{"image/pindrel_aboutus_content.png",
                                         [] { return pictures::png(content({0x2E, 0x86, 0xC1, 0xFF})); }};

} // namespace
