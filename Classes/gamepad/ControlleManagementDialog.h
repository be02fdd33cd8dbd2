#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/CreateNode.h"
#include "gamepad/JoystickInfo.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Controller;
} // namespace cocos2d

class ControllerManagementDialogItem;

// The players choose their seats: each presses START, and the controllers
// take 1P, 2P, 3P and 4P in that order. Confirming seats the controllers
// that did not press START after them, in their old order, and replaces the
// whole seat table at once; cancel, B or any controller leaving changes
// nothing.
class ControlleManagementDialog : public Dialog {
public:
    static constexpr int kSeats = 4;

    static ControlleManagementDialog* create(cocos2d::Node* parent);

    bool init() override;

    void onStartPressed(cocos2d::Controller* controller, int key);
    void applyPositions();
    void onControllerDisconnected(cocos2d::Controller* controller);

    ControllerManagementDialogItem* getItem(int seat) const { return items[static_cast<size_t>(seat)]; }
    cocos2d::ui::Button* getConfirmButton() const { return confirm; }
    cocos2d::ui::Button* getCancelButton() const { return cancel; }
    int getAssignedCount() const { return *assignedCount; }

private:
    friend struct ::CreateNodeAccess;
    explicit ControlleManagementDialog(cocos2d::Node* parent);
    ~ControlleManagementDialog() override = default;

    bool isAssigned(int deviceId) const;

    std::vector<int> assignedDeviceIds;
    std::vector<JoystickInfo> positions;
    std::array<ControllerManagementDialogItem*, kSeats> items{};
    // Shared by the START callback and the confirm handler.
    std::shared_ptr<int> assignedCount = std::make_shared<int>(0);
    cocos2d::ui::Button* confirm = nullptr;
    cocos2d::ui::Button* cancel = nullptr;
};
