// The two pages of the save page's first-visit guide: the first points at a
// save card of the row and the serial above it, the second at the option
// lines a chosen save offers.
#include "Pictures.h"

namespace {

using pictures::Canvas;
using pictures::Colour;

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kPanel{0x20, 0x23, 0x2B, 0xF0};
constexpr Colour kCard{0x2B, 0x2F, 0x3A, 0xFF};
constexpr Colour kEmpty{0xFF, 0xFF, 0xFF, 0x14};
constexpr Colour kAccent{0x31, 0xED, 0x4D, 0xFF};
constexpr Colour kLine{0xBC, 0xBC, 0xBC, 0xFF};
constexpr Colour kRed{0xE7, 0x4C, 0x3C, 0xFF};
constexpr Colour kBlue{0x2E, 0x86, 0xC1, 0xFF};
constexpr Colour kOrange{0xE6, 0x7E, 0x22, 0xFF};

constexpr int kWidth = 1400;
constexpr int kHeight = 800;

Canvas frame() {
    Canvas canvas(kWidth, kHeight, kClear);
    canvas.roundedRect(0, 0, kWidth, kHeight, 32, kPanel);
    canvas.roundedFrame(0, 0, kWidth, kHeight, 32, 4, kAccent);
    return canvas;
}

constexpr Colour kQuiet{0xBC, 0xBC, 0xBC, 0xB0};

// A caption whose letters stand about where the line's middle is at y.
void caption(Canvas& canvas, const char* text, float x, float y, float size, Colour colour) {
    canvas.text(text, x, y - size * 0.62f, size, colour);
}

// The serial card on top and a row of cards with the first one chosen.
Canvas rowPage() {
    Canvas canvas = frame();
    canvas.roundedRect(300, 80, 800, 200, 12, kCard);
    canvas.roundedRect(310, 90, 330, 180, 8, kEmpty);
    caption(canvas, "我的存档", 670, 119, 34, kLine);
    caption(canvas, "每个游戏的存档系列", 670, 169, 26, kQuiet);
    caption(canvas, "选中一个存档开始游戏", 670, 209, 26, kQuiet);
    for (int i = 0; i < 5; ++i) {
        const float x = 120 + i * 240.0f;
        const bool chosen = i == 0;
        canvas.roundedRect(x, 380, 210, 150, 14, i < 3 ? kCard : kEmpty);
        if (chosen) canvas.roundedFrame(x, 380, 210, 150, 14, 5, kAccent);
        if (i < 3) {
            static const char* const kNames[] = {"存档 1", "存档 2", "存档 3"};
            caption(canvas, kNames[i], x + 20, 419, 30, kLine);
            caption(canvas, "2026-01-27", x + 20, 459, 24, kQuiet);
        }
        canvas.roundedRect(x, 575, 210, 4, 2, kAccent);
        canvas.circle(x + 10, 577, 12, chosen ? kRed : kLine);
    }
    // The hand pointing at the chosen card.
    canvas.circle(225, 660, 36, kAccent);
    canvas.roundedRect(213, 560, 24, 90, 12, kAccent);
    return canvas;
}

// The options of a chosen save: use, remark, delete, copy.
Canvas optionsPage() {
    Canvas canvas = frame();
    canvas.roundedRect(350, 60, 700, 680, 20, kCard);
    const Colour icons[] = {kAccent, kOrange, kRed, kBlue};
    const char* const names[] = {"使用存档", "设置备注", "删除存档", "复制存档"};
    const char* const hints[] = {"用这个存档开始游戏", "给存档写一句备注", "删除后无法恢复", "复制一份到空位"};
    for (int i = 0; i < 4; ++i) {
        const float y = 110 + i * 155.0f;
        canvas.roundedRect(400, y, 600, 120, 16, {0x3A, 0x40, 0x4C, 0xFF});
        if (i == 0) canvas.roundedFrame(400, y, 600, 120, 16, 5, kAccent);
        canvas.circle(470, y + 60, 36, icons[i]);
        caption(canvas, names[i], 540, y + 44, 34, kLine);
        caption(canvas, hints[i], 540, y + 81, 24, kQuiet);
    }
    return canvas;
}

// The save market's first-purchase guide: the bought serial in the list
// with its default mark, then the manage button that opens its saves.
Canvas marketListPage() {
    Canvas canvas = frame();
    canvas.roundedRect(80, 80, 400, 640, 16, kCard);
    for (int i = 0; i < 5; ++i) {
        const float y = 120 + i * 110.0f;
        const bool bought = i == 1;
        if (bought) canvas.roundedFrame(100, y, 360, 80, 12, 4, kAccent);
        caption(canvas, bought ? "已购买的存档" : "存档系列", 180, y + 40, 28, bought ? kAccent : kLine);
        if (bought) canvas.circle(150, y + 40, 14, kAccent);
    }
    canvas.roundedRect(560, 80, 760, 330, 16, kEmpty);
    caption(canvas, "买到的存档在列表中带有标记", 560, 469, 32, kLine);
    caption(canvas, "点开它，进入管理页面", 560, 519, 26, kQuiet);
    canvas.circle(150, 660, 36, kAccent);
    return canvas;
}

Canvas marketManagePage() {
    Canvas canvas = frame();
    canvas.roundedRect(560, 80, 760, 330, 16, kEmpty);
    const Colour buttons[] = {kAccent, kBlue, kOrange};
    for (int i = 0; i < 3; ++i) {
        const float x = 560 + i * 260.0f;
        canvas.roundedRect(x, 480, 230, 100, 20, {0x3A, 0x40, 0x4C, 0xFF});
        if (i == 1) canvas.roundedFrame(x, 480, 230, 100, 20, 5, buttons[i]);
        static const char* const kButtons[] = {"使用", "管理", "购买"};
        canvas.text(kButtons[i], x + 115, 512, 32, kLine, 0, Canvas::Align::Centre);
    }
    canvas.circle(935, 660, 36, kAccent);
    canvas.roundedRect(923, 590, 24, 70, 12, kAccent);
    return canvas;
}

const pictures::Registration kMarketListPage{"image/firest_enter_savemarket_tips1.jpg",
                                             [] { return pictures::jpeg(marketListPage(), 90); }};
const pictures::Registration kMarketManagePage{"image/firest_enter_savemarket_tips2.jpg",
                                               [] { return pictures::jpeg(marketManagePage(), 90); }};
const pictures::Registration kRowPage{"image/firest_enter_save_1.png", [] { return pictures::png(rowPage()); }};
const pictures::Registration kOptionsPage{"image/firest_enter_save_2.png",
                                          [] { return pictures::png(optionsPage()); }};

}  // namespace
