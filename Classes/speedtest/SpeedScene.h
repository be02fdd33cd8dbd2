#pragma once

#include "ui/ZervaScene.h"

// The page of the server regions: every region as a row with its last
// measured bandwidth and ping, its queue and condition, the user's chosen
// region marked; the rows test and choose a region, the one-key button opens
// the choice between the fast and the full test. Left by the back keys.
class SpeedScene : public ZervaScene {
public:
    static SpeedScene* create();
    bool init() override;

protected:
    friend struct CreateNodeAccess;
    SpeedScene() = default;
};
