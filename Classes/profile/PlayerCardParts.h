// What the two player cards (another player's card over a game, and the card
// of a player of the running game) draw alike: the head and the motto bubble.
#pragma once

#include <string>

#include "math/Vec2.h"

namespace cocos2d::ui {
class Layout;
} // namespace cocos2d::ui

namespace player_card {

constexpr float kHeadSize = 165;

// The head frame of a membership: SVIP first, then VIP, else the plain one.
const char* headFrameOf(int svipLevel, int vipLevel);

// The head centred at `centre`: the frame ("headFrame"), the round-clipped
// avatar and, when there is one, the title picture over both (195 wide).
void addHead(cocos2d::ui::Layout* panel, const cocos2d::Vec2& centre, const std::string& frame,
             const std::string& avatar, const std::string& titleImage);

// The motto in its bubble under the name rows, its top edge broken by the
// pointer towards the head; an empty motto shows the empty tip ("motto").
void addMottoBubble(cocos2d::ui::Layout* panel, const std::string& motto);

} // namespace player_card
