#pragma once

#include "ui/ZervaScene.h"

class ControllerTestLayer;

// The free gamepad test of the debug menu: any pad lights the drawn
// gamepad and shows its name, id and raw values. B is under test, so LB and
// SELECT together leave the page.
class ControllerTestScene : public ZervaScene {
public:
    static ControllerTestScene* create();

    bool init() override;
    void onEnter() override;

    ControllerTestLayer* getTestLayer() const { return testLayer; }

private:
    friend struct CreateNodeAccess;
    ControllerTestScene() = default;

    ControllerTestLayer* testLayer = nullptr;
};
