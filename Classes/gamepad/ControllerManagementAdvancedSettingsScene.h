#pragma once

#include <memory>

#include "ui/ZervaScene.h"

class ControllerManagementAdvancedSettingsLayer;

// The advanced settings of one seat's gamepad: key check, key repair (single
// keys or all keys in order) and restore of the default keys, over the
// pad's test view. The scene owns the back reflex and the chat shortcut,
// both allowed only while the menu is shown (mode 1).
class ControllerManagementAdvancedSettingsScene : public ZervaScene {
public:
    // Null for a seat without a controller: every step of the page needs one.
    static ControllerManagementAdvancedSettingsScene* create(int position);

    bool init() override;
    bool isChatShortcutEnabled() override { return chatKeyEnabled; }

    int getSeat() const { return position; }
    ControllerManagementAdvancedSettingsLayer* getLayer() const { return layer; }

private:
    friend struct CreateNodeAccess;
    explicit ControllerManagementAdvancedSettingsScene(int position) : position(position) {}

    bool chatKeyEnabled = true;
    int position;
    ControllerManagementAdvancedSettingsLayer* layer = nullptr;
};
