#pragma once

#include "start/PrecedeListItem.h"

// Asks the user to confirm watching a game (its input: the text of the tip's placeholder); cancel ends the start.
class GamePrecedeObserveGameTipsItem : public PrecedeListItem {
public:
    static constexpr const char* kKey = "GamePrecedeObserveGameTipsItem";
    static GamePrecedeObserveGameTipsItem* create() { return createNode<GamePrecedeObserveGameTipsItem>(); }

    void Do(PrecedeParam* param) override;
    const char* getName() const override { return kKey; }
};
