#pragma once

#include "start/PrecedeListItem.h"

// Loads a room game's controls picture into the image cache (its input: the URL); a failed download does not stop the start.
class GamePrecedeRoomControlImageItem : public PrecedeListItem {
public:
    static constexpr const char* kKey = "GamePrecedeRoomControlImageItem";
    static GamePrecedeRoomControlImageItem* create() { return createNode<GamePrecedeRoomControlImageItem>(); }

    void Do(PrecedeParam* param) override;
    const char* getName() const override { return kKey; }
};
