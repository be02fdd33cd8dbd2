#pragma once

#include "core/CreateNode.h"
#include "ui/ZervaScene.h"

namespace cocos2d {
namespace ui {
class VirtualGameController;
}
} // namespace cocos2d

// The layout editor: the on-screen controller alone on a page, editing from
// the moment it appears. It is the running scene while the layout is
// edited, so that leaving (a cancel confirmed, the layout abandoned or
// saved) pops it and the page below enters again. The back key is the
// controller's own (Escape asks whether to throw the changes away).
class VirtualGameControllerCustomScene : public ZervaScene {
public:
    static constexpr const char* kEventExit = "VIRTUAL_GAME_CONTROLLER_EXIT";
    static constexpr const char* kEventExitAfterSave = "VIRTUAL_GAME_CONTROLLER_EXIT_AFTER_SAVE";
    static constexpr const char* kCancelSaveEvent = "VirtualJoystickCancelSave";
    // Sent on each opening, with the user action of the same meaning.
    static constexpr const char* kOpenEvent = "ToEditVirtualJoystickScene";
    static constexpr int kOpenAction = 41;

    static VirtualGameControllerCustomScene* create(int mode);

    bool init() override;

    cocos2d::ui::VirtualGameController* getController() const { return controller; }

private:
    friend struct ::CreateNodeAccess;
    explicit VirtualGameControllerCustomScene(int mode) : mode(mode) {}

    void leave();

    int mode;
    cocos2d::ui::VirtualGameController* controller = nullptr;
    bool leaving = false;
};
