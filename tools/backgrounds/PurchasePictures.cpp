// The buy-game dialog's first-use explanation: two screen-sized pictures
// laid over the dialog. Each darkens the screen but for the place it
// explains, which it frames: the gold tab and its tiles first, then the
// coin tab; the words are the dialog's own, so nothing here is
// language-bound.
#include "Pictures.h"

namespace {

using pictures::Canvas;
using pictures::Colour;

constexpr Colour kShade{0x0A, 0x0B, 0x0E, 0xB8};
constexpr Colour kGreen{0x31, 0xED, 0x4D, 0xFF};
constexpr Colour kGold{0xF9, 0xE4, 0x3D, 0xFF};
constexpr Colour kCoin{0x5D, 0xAD, 0xE2, 0xFF};

// The dialog panel (1147 x 786) stands in the middle of the 1920 x 1080
// screen; these are its tab and tile areas in picture rows from the top.
constexpr float kPanelLeft = 386.5f;
constexpr float kPanelTop = 147.0f;
constexpr float kTabTop = kPanelTop + 786 - 668;  // the tabs' upper edge
constexpr float kTabHeight = 76;
constexpr float kTabWidth = 325;
constexpr float kTilesTop = kPanelTop + 786 - 514;
constexpr float kTilesHeight = 410;

Canvas explanation(float tabLeft, Colour marker) {
    Canvas canvas(1920, 1080, kShade);
    // The explained places stay bright, so the dialog under them reads.
    canvas.clearRounded(tabLeft - 8, kTabTop - 8, kTabWidth + 16, kTabHeight + 16, 16);
    canvas.clearRounded(kPanelLeft + 44, kTilesTop - 4, 1059, kTilesHeight, 20);
    canvas.roundedFrame(tabLeft - 8, kTabTop - 8, kTabWidth + 16, kTabHeight + 16, 16, 5, kGreen);
    canvas.roundedFrame(kPanelLeft + 44, kTilesTop - 4, 1059, kTilesHeight, 20, 4, marker);
    // A pointer under the framed tab, towards the tiles.
    canvas.circle(tabLeft + kTabWidth / 2, kTabTop + kTabHeight + 40, 14, kGreen);
    canvas.circle(tabLeft + kTabWidth / 2, kTabTop + kTabHeight + 80, 10, kGreen);
    return canvas;
}

const pictures::Registration kGoldStep{"image/firest_show_buygame_gold_dialog.png",
                                       [] { return pictures::png(explanation(kPanelLeft + 262, kGold)); }};
const pictures::Registration kCoinStep{"image/firest_show_buygame_coin_dialog.png",
                                       [] { return pictures::png(explanation(kPanelLeft + 587, kCoin)); }};

}  // namespace
