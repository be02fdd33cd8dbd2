/*
 * Seats the gamepads anew in the order their START buttons are pressed. Each press fills the next
 * record of the dialog's own list and marks its row; JoystickManager gets the list only when
 * applyPositions hands it over, so a close by cancel or by a disconnect hands over nothing. The
 * records, the device ids and the count must advance together: the count is both the number of
 * pads seated and the index of the next free record.
 */
#include "gamepad/ControlleManagementDialog.h"

#include "2d/CCLabel.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "gamepad/ControllerManagementDialogItem.h"
#include "gamepad/ControllerManagementScene.h"
#include "gamepad/GamepadPageParts.h"
#include "gamepad/JoystickManager.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"

#include <algorithm>
#include <new>

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
// Indexed by seat, in the panel's coordinates with y upwards: the upper pair from left to right,
// then the lower pair. The rows are anchored at zero, so each point is a row's lower left corner.
const Vec2 kRowPositions[ControlleManagementDialog::kSeats] = {{144, 461}, {596, 461}, {144, 239}, {596, 239}};
} // namespace

ControlleManagementDialog* ControlleManagementDialog::create(cocos2d::Node* parent) {
    return createNode<ControlleManagementDialog>(parent);
}

ControlleManagementDialog::ControlleManagementDialog(cocos2d::Node* parent)
    : Dialog(parent), positions(kSeats) {}

bool ControlleManagementDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    setShadeType(kShadePicture);
    setBackKeys({1005});

    const Size size(1150, 785);
    auto* panel = cocos2d::ui::Layout::create();
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(size);
    setContent(panel);
    panel->addChild(DialogPanel::ninePatch("dialog_content_background.png", size));
    auto* bar = DialogPanel::ninePatch("dialog_title_background.png", Size(size.width, 77));
    bar->setPosition(Vec2(0, 682));
    panel->addChild(bar);
    cocos2d::Label* title =
        cocos2d::Label::createWithSystemFont(Utils::getString("controller_management_dialog_title"), "", 36);
    // The middle of the title bar: 1150 / 2 = 575 across and 682 + 77 / 2 = 720.5 up.
    title->setPosition(Vec2(575, 720.5f));
    panel->addChild(title);

    for (int seat = 0; seat < kSeats; ++seat) {
        ControllerManagementDialogItem* row = ControllerManagementDialogItem::create();
        row->setAnchorPoint(Vec2::ZERO);
        row->setPosition(kRowPositions[seat]);
        row->setSeat(seat);
        panel->addChild(row);
        items[static_cast<size_t>(seat)] = row;
    }
    // One row at a time invites a press: the first from the start, then onStartPressed moves the
    // invitation on with each pad it seats.
    items[0]->showWaiting();

    auto* listener = cocos2d::EventListenerController::create();
    listener->onKeyDown = [this](cocos2d::Controller* controller, int key, cocos2d::Event*) {
        onStartPressed(controller, key);
    };
    listener->onDisconnected = [this](cocos2d::Controller* controller, cocos2d::Event*) {
        onControllerDisconnected(controller);
    };
    // On the panel, in front of the dialog's own listener, which stops the
    // events it sees.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, panel);

    cancel = GamepadPageParts::makeButton(Utils::getString("common_cancel"));
    cancel->setPosition(Vec2(371, 104));
    cancel->addClickEventListener([this](cocos2d::Ref*) { dismiss(); });
    panel->addChild(cancel);
    confirm = GamepadPageParts::makeButton(Utils::getString("common_sure"));
    confirm->setPosition(Vec2(779, 104));
    confirm->addClickEventListener([this](cocos2d::Ref*) { applyPositions(); });
    panel->addChild(confirm);
    FocusManager::setFocus(confirm);

    cocos2d::Label* tip =
        cocos2d::Label::createWithSystemFont(Utils::getString("controller_management_dialog_tip"), "", 32);
    tip->setTextColor(cocos2d::Color4B(200, 200, 200, 200));
    tip->setPosition(Vec2(size.width / 2, 188));
    panel->addChild(tip);
    return true;
}

bool ControlleManagementDialog::isAssigned(int deviceId) const {
    return std::find(assignedDeviceIds.begin(), assignedDeviceIds.end(), deviceId) != assignedDeviceIds.end();
}

void ControlleManagementDialog::onStartPressed(cocos2d::Controller* controller, int key) {
    if (key != cocos2d::Controller::BUTTON_START || !controller) {
        return;
    }
    // Tested before the seat limit, so a pad that already has a seat gets its message even when
    // the seats are full.
    if (isAssigned(controller->getDeviceId())) {
        ToastManager::showText(Utils::formatLocalized("controller_management_sorted", controller->getDeviceName()));
        return;
    }
    const int seat = *assignedCount;
    if (seat >= kSeats) {
        return;
    }
    // Looked up before anything is written: a pad the manager has no record of leaves the list,
    // the rows and the count untouched.
    const JoystickInfo* slot = JoystickManager::getInstance()->getJoystickInfoByController(controller);
    if (!slot) {
        return;
    }
    JoystickInfo& record = positions[static_cast<size_t>(seat)];
    // The copy brings the old seat number along, so the new position has to be set after it.
    record = *slot;
    record.position = seat;
    record.controller = controller;
    items[static_cast<size_t>(seat)]->showSeated(controller->getDeviceName());
    if (seat + 1 < kSeats) items[static_cast<size_t>(seat + 1)]->showWaiting();
    assignedDeviceIds.push_back(controller->getDeviceId());
    *assignedCount = seat + 1;
}

// Works with no press at all: the pads then keep their old order and gaps close up, so pads in
// seats 0 and 2 with seat 1 empty come out as 0 and 1.
void ControlleManagementDialog::applyPositions() {
    JoystickManager* seats = JoystickManager::getInstance();
    if (*assignedCount < seats->getControllerCount()) {
        // Whoever did not press START follows, in the old seat order.
        for (int index = 0; index < kSeats && *assignedCount < kSeats; ++index) {
            const JoystickInfo* slot = seats->getJoystickInfo(index);
            // A position of -1 marks an empty slot. With A, B and C in seats 0, 1 and 2 and only C
            // having pressed START, C holds seat 0 already, A takes 1, B takes 2, and C is skipped
            // here when its old slot comes up.
            if (slot->position == -1 || isAssigned(slot->deviceId)) continue;
            JoystickInfo& record = positions[static_cast<size_t>(*assignedCount)];
            record = *slot;
            record.position = *assignedCount;
            assignedDeviceIds.push_back(slot->deviceId);
            ++*assignedCount;
        }
        // Listeners run inside this call, before the manager has the new list, so they still find
        // the old seats there.
        getEventDispatcher()->dispatchCustomEvent(ControllerManagementScene::kAutoAllocationEvent);
    }
    // The whole list goes over, not just the filled part; records past the count are as the
    // constructor left them.
    seats->setJoystickInfos(positions);
    dismiss();
}

// Any pad's disconnect ends the dialog, seated or not, and the presses so far are discarded.
void ControlleManagementDialog::onControllerDisconnected(cocos2d::Controller* controller) {
    std::string name = controller ? controller->getDeviceName() : std::string();
    // The event carries a pointer to a local string, good only during the dispatch: a listener
    // that wants the name later must copy it.
    getEventDispatcher()->dispatchCustomEvent(ControllerManagementScene::kDisconnectEvent, &name);
    dismiss();
}
