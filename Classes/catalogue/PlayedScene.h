#pragma once

#include "ui/ZervaScene.h"

class PlayedLayer;

// The games the user played, on a timeline, with recommendations below; the
// back key leaves.
class PlayedScene : public ZervaScene {
public:
    static PlayedScene* create();

    bool init() override;

    PlayedLayer* getLayer() const { return layer; }

private:
    friend struct CreateNodeAccess;
    PlayedScene() = default;

    PlayedLayer* layer = nullptr;
};
