// What the room list and the spectate list start of the start chain above
// them: the join of a picked room and the watch of a picked game, each
// through its pre-start chain. The start chain fills them at launch
// (registerStartPages); an empty hook leaves the pick without effect. UI
// thread.
#pragma once

#include <functional>

#include "tarnix/lobby/GlsRecords.h"

struct BattleHooks {
    // A room picked on the room list: a full room is refused, a queue or a
    // match of the account is left on the user's word, then the join chain.
    std::function<void(const Tarnix::GlsRoomRecord& room)> joinRoom;
    // A running game picked on the spectate list (neither an advert nor a
    // full game).
    std::function<void(const Tarnix::GlsObservableGameList::ObservableGame& game)> watchGame;
};

BattleHooks& battleHooks();
