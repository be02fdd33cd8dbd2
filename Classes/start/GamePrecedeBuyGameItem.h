#pragma once

#include "start/PrecedeListItem.h"

// Stops a start when the user has no play time left for the game and offers the purchase (its input: the game record as JSON text).
class GamePrecedeBuyGameItem : public PrecedeListItem {
public:
    static constexpr const char* kKey = "GamePrecedeBuyGameItem";
    static GamePrecedeBuyGameItem* create() { return createNode<GamePrecedeBuyGameItem>(); }

    void Do(PrecedeParam* param) override;
    const char* getName() const override { return kKey; }
};
