// Joining a room through its pre-start chain: from the room list, from a
// player's profile and from a friend's invitation in the chat.
#pragma once

#include <functional>

#include "api/records/messages.h"
#include "lobby/GameSceneParam.h"

// Joins the room through the pre-start chain behind its waiting dialog and
// opens the game scene with the room once every check has passed. Joining
// a player's room (`hostAccountId` above 0) first checks the user's
// controller the way that player's last game wants it.
void startJoinRoomChain(const GlsRoomRecord& room, int hostAccountId = 0);

// What a pick of a room does before the chain: a full room only says so;
// else the lobby is asked for the user's own games, and a queue or a match
// he is in is left only on his word before the chain starts.
void joinRoomChecked(const GlsRoomRecord& room, int hostAccountId = 0);

// Joins the room of a friend's invitation with the game, region and password
// it names: the chain of a room join without the controller and password
// checks. The game scene opens once every check has passed, and then
// `gameOpened` runs.
void startInvitedRoomJoin(const GlsRoomRecord& room, const ptc::chat_message_entity& invite,
                          std::function<void()> gameOpened);
