#pragma once

#include <functional>

#include "ui/BigDialog.h"

// The choice between gamepad mode (0) and mouse mode (1) before a start.
// A click hands the mode and the dialog to the callback; the dialog never
// closes itself, so the opener dismisses it once the mode is handed on. The
// back key B closes it without calling back.
class GameSelectOperatorModeDialog : public BigDialog {
public:
    enum Mode { kGamepad = 0, kMouse = 1 };
    using Callback = std::function<void(int, GameSelectOperatorModeDialog*)>;

    // The dialog lies on the running scene. An empty callback is allowed.
    static GameSelectOperatorModeDialog* create(Callback callback);

    bool init() override;

    cocos2d::ui::Button* getGamepadButton() const { return gamepadButton; }
    cocos2d::ui::Button* getMouseButton() const { return mouseButton; }

private:
    friend struct CreateNodeAccess;
    explicit GameSelectOperatorModeDialog(Callback onChoice) : BigDialog(nullptr), callback(std::move(onChoice)) {}
    void choose(int mode);

    Callback callback;
    cocos2d::ui::Button* gamepadButton = nullptr;
    cocos2d::ui::Button* mouseButton = nullptr;
};
