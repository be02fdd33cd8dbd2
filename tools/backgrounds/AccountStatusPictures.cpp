// The account-status tooltips (their backgrounds, the state icons and the
// place marker) and the big buttons of the move-game dialog's queue content.
#include "Pictures.h"

namespace {

using pictures::Canvas;
using pictures::Colour;

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kBack{0x1E, 0x21, 0x29, 0xE6};
constexpr Colour kBorder{0x31, 0xED, 0x4D, 0xFF};
constexpr Colour kWhite{0xFF, 0xFF, 0xFF, 0xFF};
constexpr Colour kAccent{0x31, 0xED, 0x4D, 0xFF};
constexpr Colour kBlue{0x2E, 0x86, 0xC1, 0xFF};
constexpr Colour kOrange{0xE6, 0x7E, 0x22, 0xFF};
constexpr Colour kRed{0xE7, 0x4C, 0x3C, 0xFF};
constexpr Colour kCard{0x2B, 0x2F, 0x3A, 0xFF};
constexpr Colour kCardFocus{0x1E, 0x8E, 0x3E, 0xFF};

// A tooltip background: a rounded bar with a thin green rim, stretched by
// nine-slice to the text's width.
Canvas tooltipBack(int width) {
    Canvas canvas(width, 90, kClear);
    canvas.roundedRect(0, 0, width, 90, 20, kBack);
    canvas.roundedFrame(0, 0, width, 90, 20, 2, kBorder);
    return canvas;
}

// A round state icon of 48 points with a sign inside.
Canvas icon(Colour colour, int sign) {
    Canvas canvas(48, 48, kClear);
    canvas.circle(24, 24, 23, colour);
    switch (sign) {
    case 0:  // a game: a pad
        canvas.roundedRect(10, 17, 28, 16, 8, kWhite);
        canvas.circle(17, 25, 3, colour);
        canvas.circle(31, 25, 3, colour);
        break;
    case 1:  // watching: an eye
        canvas.roundedRect(8, 17, 32, 14, 7, kWhite);
        canvas.circle(24, 24, 5, colour);
        break;
    case 2:  // a queue: three bars
        for (int i = 0; i < 3; ++i) canvas.roundedRect(12, 13 + i * 9.0f, 24, 5, 2, kWhite);
        break;
    default:  // a match: two crossed bars
        canvas.roundedRect(11, 21, 26, 6, 3, kWhite);
        canvas.roundedRect(21, 11, 6, 26, 3, kWhite);
        break;
    }
    return canvas;
}

// The place marker before the queue position: a small flag.
Canvas position() {
    Canvas canvas(28, 36, kClear);
    canvas.roundedRect(4, 2, 4, 32, 2, kWhite);
    canvas.roundedRect(8, 4, 16, 12, 3, kOrange);
    return canvas;
}

// A big square button of the move-game dialog with its sign in the middle.
Canvas bigButton(Colour sign, int kind, bool focused) {
    Canvas canvas(300, 300, kClear);
    canvas.roundedRect(0, 0, 300, 300, 28, focused ? kCardFocus : kCard);
    if (focused) canvas.roundedFrame(0, 0, 300, 300, 28, 6, kAccent);
    canvas.circle(150, 150, 80, sign);
    switch (kind) {
    case 0:  // queue
        for (int i = 0; i < 3; ++i) canvas.roundedRect(100, 110 + i * 30.0f, 100, 16, 8, kWhite);
        break;
    case 1:  // match
        canvas.roundedRect(95, 140, 110, 20, 10, kWhite);
        canvas.roundedRect(140, 95, 20, 110, 10, kWhite);
        break;
    default:  // watch
        canvas.roundedRect(85, 125, 130, 50, 25, kWhite);
        canvas.circle(150, 150, 18, sign);
        break;
    }
    return canvas;
}

const pictures::Registration kSingle{"image/tooltip_single_status_bk.png",
                                     [] { return pictures::png(tooltipBack(200)); }};
const pictures::Registration kDouble{"image/tooltip_double_status_bk.png",
                                     [] { return pictures::png(tooltipBack(250)); }};
const pictures::Registration kGame{"image/tooltip_game.png", [] { return pictures::png(icon(kAccent, 0)); }};
const pictures::Registration kObverse{"image/tooltip_game_obverse.png", [] { return pictures::png(icon(kBlue, 1)); }};
const pictures::Registration kQueue{"image/tooltip_game_queue.png", [] { return pictures::png(icon(kOrange, 2)); }};
const pictures::Registration kMatch{"image/tooltip_battle_matching.png", [] { return pictures::png(icon(kRed, 3)); }};
const pictures::Registration kPosition{"image/tooltip_position.png", [] { return pictures::png(position()); }};

const pictures::Registration kQueueButton{"image/move_game_queue.png",
                                          [] { return pictures::png(bigButton(kOrange, 0, false)); }};
const pictures::Registration kQueueFocus{"image/move_game_queue_focus.png",
                                         [] { return pictures::png(bigButton(kOrange, 0, true)); }};
const pictures::Registration kMatchButton{"image/move_game_match.png",
                                          [] { return pictures::png(bigButton(kRed, 1, false)); }};
const pictures::Registration kMatchFocus{"image/move_game_match_focus.png",
                                         [] { return pictures::png(bigButton(kRed, 1, true)); }};
const pictures::Registration kWatchButton{"image/move_game_obverse.png",
                                          [] { return pictures::png(bigButton(kBlue, 2, false)); }};
const pictures::Registration kWatchFocus{"image/move_game_obverse_focus.png",
                                         [] { return pictures::png(bigButton(kBlue, 2, true)); }};

}  // namespace
