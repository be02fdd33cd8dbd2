// A player's head picture as the overlays over a running game draw it: the
// avatar clipped round to 68 units, and over it the frame picture the player
// wears (78 units), both centred on one point.
#pragma once

#include "math/Vec2.h"
// Its round clip, which the overlays use on their own too.
#include "ui/RoundClip.h"

namespace cocos2d {
class Node;
}

class AnyImageView;
struct GamePlayerSlot;

struct PlayerHead {
    AnyImageView* avatar = nullptr;
    AnyImageView* framePicture = nullptr;
};

// Adds both to `parent` at `centre`, the avatar first, showing the player's
// look (showPlayerLook).
PlayerHead addPlayerHead(cocos2d::Node* parent, const GamePlayerSlot& player, const cocos2d::Vec2& centre);
// Only a known account loads its avatar; only a worn frame picture is
// loaded (no placeholder).
void showPlayerLook(const PlayerHead& head, const GamePlayerSlot& player);
