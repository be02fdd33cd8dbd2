#pragma once

#include "ui/ZervaScene.h"

class AdvancedSetLayer;

// The advanced settings page: one AdvancedSetLayer; B goes back.
class AdvancedSetScene : public ZervaScene {
public:
    static AdvancedSetScene* create();

    bool init() override;

    AdvancedSetLayer* getLayer() const { return layer; }

private:
    friend struct CreateNodeAccess;
    AdvancedSetScene() = default;

    AdvancedSetLayer* layer = nullptr;
};
