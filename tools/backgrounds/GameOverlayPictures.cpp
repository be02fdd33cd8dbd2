// The pictures over a running game: the bullet message's bubble, the player
// panel's background and its empty seat, and the move-game offer's drawing
// of a game passing from one screen to another.
#include "Pictures.h"

namespace {

using pictures::Canvas;
using pictures::Colour;

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kBubble{0x00, 0x00, 0x00, 0x8C};
constexpr Colour kPanel{0x14, 0x16, 0x1C, 0xD9};
constexpr Colour kPanelRim{0x3A, 0x40, 0x4C, 0xFF};
constexpr Colour kSeat{0x2B, 0x2F, 0x3A, 0xFF};
constexpr Colour kSeatMark{0x5D, 0x6D, 0x7E, 0xFF};
constexpr Colour kScreen{0x26, 0x2A, 0x33, 0xFF};
constexpr Colour kScreenRim{0xBC, 0xBC, 0xBC, 0xFF};
constexpr Colour kGreen{0x31, 0xED, 0x4D, 0xFF};

Canvas bubble() {
    Canvas canvas(200, 60, kClear);
    canvas.roundedRect(0, 0, 200, 60, 30, kBubble);
    return canvas;
}

Canvas panel() {
    Canvas canvas(96, 96, kClear);
    canvas.roundedRect(0, 0, 96, 96, 16, kPanel);
    canvas.roundedFrame(0, 0, 96, 96, 16, 2, kPanelRim);
    return canvas;
}

Canvas emptySeat() {
    Canvas canvas(68, 68, kClear);
    canvas.circle(34, 34, 34, kSeat);
    canvas.circle(34, 26, 11, kSeatMark);
    canvas.roundedRect(16, 40, 36, 18, 9, kSeatMark);
    return canvas;
}

// Two screens with an arrow from the left one to the right one.
Canvas moveGame() {
    Canvas canvas(640, 300, kClear);
    for (float left : {40.0f, 380.0f}) {
        canvas.roundedRect(left, 50, 220, 150, 12, kScreen);
        canvas.roundedFrame(left, 50, 220, 150, 12, 4, kScreenRim);
        canvas.roundedRect(left + 80, 205, 60, 30, 6, kScreenRim);
    }
    canvas.circle(150, 125, 30, kGreen);
    canvas.roundedRect(280, 117, 70, 16, 8, kGreen);
    for (int row = -24; row <= 24; ++row) {
        const int length = 30 - (row < 0 ? -row : row) * 30 / 24;
        for (int x = 0; x < length; ++x) canvas.blend(350 + x, 125 + row, kGreen, 1.0f);
    }
    return canvas;
}

const pictures::Registration kDanmu{"image/game_danmu_bk.png", [] { return pictures::png(bubble()); }};
const pictures::Registration kPlayerPanel{"image/game_player_info_bk.png", [] { return pictures::png(panel()); }};
const pictures::Registration kEmptySeat{"image/game_player_info_null.png", [] { return pictures::png(emptySeat()); }};
const pictures::Registration kMoveGame{"image/game_move_game_tips.png", [] { return pictures::png(moveGame()); }};

} // namespace
