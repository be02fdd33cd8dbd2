#pragma once

#include "start/PrecedeListItem.h"

// Loads the game's controls picture into the image cache (its input: the URL), so the game scene finds it; a failed download does not stop the start.
class GamePrecedeGameControlImageItem : public PrecedeListItem {
public:
    static constexpr const char* kKey = "GamePrecedeGameControlImageItem";
    static GamePrecedeGameControlImageItem* create() { return createNode<GamePrecedeGameControlImageItem>(); }

    void Do(PrecedeParam* param) override;
    const char* getName() const override { return kKey; }
};
