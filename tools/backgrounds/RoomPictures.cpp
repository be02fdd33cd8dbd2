// The pictures of the room dialogs over a room game: the invitation shown
// on a free seat.
#include "Pictures.h"

namespace {

using pictures::Canvas;
using pictures::Colour;

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kSeat{0x2B, 0x2F, 0x3A, 0xFF};
constexpr Colour kRim{0x31, 0xED, 0x4D, 0xFF};

// A dark round seat with a green rim and a green plus.
Canvas invite() {
    Canvas canvas(75, 75, kClear);
    canvas.circle(37.5f, 37.5f, 36, kRim);
    canvas.circle(37.5f, 37.5f, 32, kSeat);
    canvas.roundedRect(35, 20, 5, 35, 2.5f, kRim);
    canvas.roundedRect(20, 35, 35, 5, 2.5f, kRim);
    return canvas;
}

const pictures::Registration kInvite{"image/game_player_info_invite_icon.png", [] { return pictures::png(invite()); }};

} // namespace
