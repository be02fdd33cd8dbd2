// Placeholder: the advanced settings of one seat's gamepad (key check and repair); an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class ControllerManagementAdvancedSettingsScene : public ZervaScene {
public:
    static ControllerManagementAdvancedSettingsScene* create(int position);

    int getSeat() const { return seat; }

private:
    explicit ControllerManagementAdvancedSettingsScene(int position) : seat(position) {}

    int seat;
};
