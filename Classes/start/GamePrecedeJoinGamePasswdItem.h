#pragma once

#include "start/PrecedeListItem.h"

// Asks for a locked room's password; reports the entered password, and ends the start on cancel or an empty one.
class GamePrecedeJoinGamePasswdItem : public PrecedeListItem {
public:
    static constexpr const char* kKey = "GamePrecedeJoinGamePasswdItem";
    static GamePrecedeJoinGamePasswdItem* create() { return createNode<GamePrecedeJoinGamePasswdItem>(); }

    void Do(PrecedeParam* param) override;
    const char* getName() const override { return kKey; }
};
