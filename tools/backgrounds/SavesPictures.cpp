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

// A text line stands for a caption: a rounded bar.
void bar(Canvas& canvas, float x, float y, float width, Colour colour) { canvas.roundedRect(x, y, width, 18, 9, colour); }

// The serial card on top and a row of cards with the first one chosen.
Canvas rowPage() {
    Canvas canvas = frame();
    canvas.roundedRect(300, 80, 800, 200, 12, kCard);
    canvas.roundedRect(310, 90, 330, 180, 8, kEmpty);
    bar(canvas, 670, 110, 260, kLine);
    bar(canvas, 670, 160, 380, {0xBC, 0xBC, 0xBC, 0x80});
    bar(canvas, 670, 200, 320, {0xBC, 0xBC, 0xBC, 0x80});
    for (int i = 0; i < 5; ++i) {
        const float x = 120 + i * 240.0f;
        const bool chosen = i == 0;
        canvas.roundedRect(x, 380, 210, 150, 14, i < 3 ? kCard : kEmpty);
        if (chosen) canvas.roundedFrame(x, 380, 210, 150, 14, 5, kAccent);
        if (i < 3) {
            bar(canvas, x + 20, 410, 170, kLine);
            bar(canvas, x + 20, 450, 120, kLine);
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
    for (int i = 0; i < 4; ++i) {
        const float y = 110 + i * 155.0f;
        canvas.roundedRect(400, y, 600, 120, 16, {0x3A, 0x40, 0x4C, 0xFF});
        if (i == 0) canvas.roundedFrame(400, y, 600, 120, 16, 5, kAccent);
        canvas.circle(470, y + 60, 36, icons[i]);
        bar(canvas, 540, y + 35, 260, kLine);
        bar(canvas, 540, y + 72, 380, {0xBC, 0xBC, 0xBC, 0x80});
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
        bar(canvas, 180, y + 31, 200, bought ? kAccent : kLine);
        if (bought) canvas.circle(150, y + 40, 14, kAccent);
    }
    canvas.roundedRect(560, 80, 760, 330, 16, kEmpty);
    bar(canvas, 560, 460, 420, kLine);
    bar(canvas, 560, 510, 600, {0xBC, 0xBC, 0xBC, 0x80});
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
        bar(canvas, x + 40, 521, 150, kLine);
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
