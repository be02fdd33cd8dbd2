#pragma once

#include "start/PrecedeListItem.h"

// Makes the user measure the chosen region when it was never measured (its input: the region id); the start goes on once the test completes.
class GamePrecedeServerSpeedItem : public PrecedeListItem {
public:
    static constexpr const char* kKey = "GamePrecedeServerSpeedItem";
    static GamePrecedeServerSpeedItem* create() { return createNode<GamePrecedeServerSpeedItem>(); }

    void Do(PrecedeParam* param) override;
    const char* getName() const override { return kKey; }
};
