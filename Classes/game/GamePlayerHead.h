// A player's head picture as the overlays over a running game draw it: the
// avatar clipped round to 68 units, and over it the frame picture the player
// wears (78 units), both centred on one point.
#pragma once

#include "math/Vec2.h"

namespace cocos2d {
class ClippingNode;
class Node;
}

struct GamePlayerSlot;

// A clipping node that shows its children inside a circle of the diameter
// around `centre` (anchor in the middle, cascading opacity).
cocos2d::ClippingNode* roundClip(float diameter, const cocos2d::Vec2& centre);

// Adds both to `parent` at `centre`, the avatar first. Only a known account
// loads its avatar; only a worn frame picture is loaded (no placeholder).
void addPlayerHead(cocos2d::Node* parent, const GamePlayerSlot& player, const cocos2d::Vec2& centre);
