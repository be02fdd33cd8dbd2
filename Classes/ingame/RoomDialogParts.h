// What the two room dialogs of a room game share: the row of player heads
// and the row with the game's server and the room's play time.
#pragma once

#include <functional>

#include "lobby/GamePlayerSlot.h"

class GameSceneParam;
namespace cocos2d::ui {
class Layout;
class Text;
} // namespace cocos2d::ui

namespace room_dialog {

// One head per seat of the game, centred on the panel 140 apart, their
// centres at height `y`; a click hands over a copy of that seat.
void addHeads(cocos2d::ui::Layout* panel, const GameSceneParam& param, float y,
              const std::function<void(const GamePlayerSlot&)>& onClick);

// "1 h 5 min" of the room's play time.
std::string playTimeText(const GameSceneParam& param);

// The server icon and name, the clock icon and the play time, centred on
// the panel at height `y`; the play-time text, for later updates.
cocos2d::ui::Text* addServerRow(cocos2d::ui::Layout* panel, const GameSceneParam& param, float y);

// Announces the player's card and opens it for the seat's account.
void openPlayerCard(GameSceneParam* param, int accountId, bool masterView);

} // namespace room_dialog
