#pragma once

#include "start/PrecedeListItem.h"

// Asks the lobby what the account has running. With no active game the chain
// goes on (unless the input's bit 4 requires one); with one it ends at the
// move-game dialog, from which the user may continue that game in a chain of
// its own. Input: flags (int): 1, a watched game counts; 4, a running game is
// required; 8, the chain's own watch (the watch id that the chain answers for
// "GamePrecedeRequestObseverItem") was asked for before the chain began, so
// the lobby reports it already and it is no earlier game. Success data: the
// running-games record.
class GamePrecedeRunningGamesItem : public PrecedeListItem {
public:
    static constexpr const char* kKey = "GamePrecedeRunningGamesItem";
    static constexpr int kWatchCounts = 1;
    static constexpr int kGameRequired = 4;
    static constexpr int kOwnWatchRequested = 8;

    static GamePrecedeRunningGamesItem* create() { return createNode<GamePrecedeRunningGamesItem>(); }

    void Do(PrecedeParam* param) override;
    const char* getName() const override { return kKey; }
};
