#pragma once

#include "ui/ZervaScene.h"

class ControllerManagementLayer;
class ControllerManagementNullLayer;

// The four player seats as cards (ControllerManagementLayer) while any seat
// is held, the empty state (ControllerManagementNullLayer) while none is;
// the scene picks the layer every frame from the seat count and never
// writes the seats itself.
class ControllerManagementScene : public ZervaScene {
public:
    // User data: the layer now shown, which takes the focus.
    static constexpr const char* kChangeFocusEvent = "CONTROLLER_MANAGEMENT_CHANGE_FOCUS";
    // User data: the std::string device name of the controller that left
    // while the position dialog was open.
    static constexpr const char* kDisconnectEvent = "CONTROLLER_MANAGEMENT_DISCONNECT";
    // No user data: the position dialog seated the controllers nobody placed.
    static constexpr const char* kAutoAllocationEvent = "CONTROLLER_MANAGEMENT_AUTO_ALLOCATION";

    static ControllerManagementScene* create();

    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    ControllerManagementLayer* getLayer() const { return layer; }
    ControllerManagementNullLayer* getNullLayer() const { return nullLayer; }

private:
    // The layer the seats now ask for when it does not show yet, else null.
    cocos2d::Node* layerToShow() const;
    friend struct CreateNodeAccess;
    ControllerManagementScene() = default;

    ControllerManagementLayer* layer = nullptr;
    ControllerManagementNullLayer* nullLayer = nullptr;
};
