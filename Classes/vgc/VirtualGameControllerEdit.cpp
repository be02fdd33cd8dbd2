// The controller's edit mode: how each control, each edit tool and the
// controller itself answer the edit events.
#include "vgc/FuncationalControl.h"
#include "vgc/VirtualGameController.h"
#include "vgc/VirtualGameControllerElement.h"

#include "core/UserProfile.h"
#include "core/Utils.h"
#include "vgc/EditorDialogs.h"
#include "vgc/FirstEnterVGCDialog.h"
#include "vgc/PencilMenuDialog.h"
#include "vgc/moreSettingDialog.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventKeyboard.h"
#include "base/CCEventListenerTouch.h"

#include <glog/logging.h>

namespace cocos2d {
namespace ui {

namespace {

using vgc_editor::send;

// The tool counts as a circle around its position with half its height as radius. A tool 100 high
// at (960, 100) is touched by a control above it whose lower edge is at y 140, but not by one at y
// 160. Both must be in the same coordinates, with the tool's position as its centre.
bool touchesTool(const Rect& rect, const GameControllerButton* tool) {
    return rect.intersectsCircle(tool->getPosition(), tool->getContentSize().height / 2);
}

} // namespace

// The handlers copy the shared pointer, so the element lives as long as any of them does.
void VirtualGameController::listenForEdits(const std::shared_ptr<EditElement>& element) {
    listenForEditStates(element);
    listenForChanges(element);
}

// The editor's states as the control shows them: waiting, selected, back to normal.
void VirtualGameController::listenForEditStates(const std::shared_ptr<EditElement>& element) {
    Widget* node = element->widget;
    auto frameListener = [this](bool enabled) {
        if (editFrame) editFrame->getTouchListener()->setEnabled(enabled);
    };

    // Stick updates and pad focus stop even for hidden controls. The state change comes after the
    // hidden check, because STATE_HIDDEN is the mark by which the other handlers skip a control.
    listenCustom(node, kEventWaitingEdit, [this, element, frameListener](void*) {
        if (element->stick) element->stick->unscheduleUpdate();
        if (element->pad) element->pad->setPartsFocusEnabled(false);
        if (element->isHidden()) return;
        element->state->setState(GameControlWidgetState::STATE_EDITING);
        frameListener(true);
        if (element->button) {
            if (editFrame) editFrame->setVisible(false);
            element->button->setHighlighted(false);
        }
        if (element->stick) element->stick->getStick()->setBright(false);
    });

    // Each control hears this event, and the payload tells which one was picked. It is compared by
    // address, so the sender must pass the GameControlWidgetState pointer, as restoreHidden does;
    // the widget pointer of the same control may differ. The others fall back to editing, so one
    // pick ends the previous one.
    listenCustom(node, kEventEdit, [this, element](void* payload) {
        if (payload != element->state) {
            if (!element->isHidden()) element->state->setState(GameControlWidgetState::STATE_EDITING);
            return;
        }
        // A restore from the hidden list picks a control that was hidden.
        if (element->pad) element->pad->setPartsFocusEnabled(false);
        if (editFrame) {
            editFrame->setVisible(true);
            editFrame->setPosition(element->widget->getPosition());
            editFrame->setContentSize(element->widget->getContentSize());
        }
        if (element->pad) element->pad->setAllHighlighted(true);
        if (element->stick) element->stick->showEffect(true);
        element->state->setState(GameControlWidgetState::STATE_SELECTED);
        // The bin test and updateTools read this rectangle rather than the widget, so a handler
        // that moves or resizes the selected control has to refresh it.
        selectedRect = element->rect();
    });

    // Picking another control changes only the old one's state, not its highlight. Sent after
    // kEventEdit, this event clears that highlight and spares the control now selected.
    listenCustom(node, kEventVisibleNormal, [element](void*) {
        if (element->getState() == GameControlWidgetState::STATE_EDITING) element->normalLook();
    });

    listenCustom(node, kEventNormal, [this, element, frameListener](void*) {
        if (element->pad) element->pad->setPartsFocusEnabled(true);
        if (element->isHidden()) return;
        element->state->setState(GameControlWidgetState::STATE_NORMAL);
        if (editFrame) editFrame->setVisible(false);
        frameListener(false);
        if (element->stick) {
            element->stick->getStick()->setEnabled(true);
            element->stick->getStick()->setBright(true);
            // Touch mode is applied again last, after the stick has been enabled and brightened,
            // so that whatever it sets stands.
            if (element->stick->isTouchMode()) element->stick->setTouchMode(true);
        }
    });
}

// What the user does to the selected control: moves it, scales it, drops it on the bin.
void VirtualGameController::listenForChanges(const std::shared_ptr<EditElement>& element) {
    Widget* node = element->widget;
    listenCustom(node, kEventPosition, [this, element](void* payload) {
        if (!payload || element->getState() != GameControlWidgetState::STATE_SELECTED) return;
        Vec2 wanted = *static_cast<Vec2*>(payload);
        // The movable left stick keeps its right edge left of the line its
        // touch area ends at.
        if (element->isLeftStick() && element->stick->getMovable() == 1 && !element->stick->canMoveTo(wanted))
            wanted.x = GameControllerJoystick::kLeftStickLimit - element->widget->getContentSize().width / 2;
        // This is the centre, hence the half width in the limit above: were the line at 960, a
        // stick 300 wide would stop at x 810. Only x is held back; y stays as wanted.
        element->widget->setPosition(wanted);
        if (element->stick) VLOG(1) << "stick " << element->stick->getName() << " at " << wanted.x << ", " << wanted.y;
        // Listeners get the position after the limit. The pointer is to a local, so they must copy
        // the value while the event is handled.
        Vec2 taken = wanted;
        send(kEventPositionIn, &taken);
        selectedRect = element->rect();
        // The tools may have heard this event before the control moved.
        updateTools(true);
    });

    listenCustom(node, kEventScale, [this, element](void* payload) {
        if (!payload || element->getState() != GameControlWidgetState::STATE_SELECTED) return;
        const double factor = *static_cast<double*>(payload);
        // The factor applies to the current scale, not to the original one: two events of 1.1 make
        // 1.0 into 1.21. The size takes the same factor, which keeps the two in step.
        const double scale = static_cast<double>(element->getMscale()) * factor;
        // Written so that a ratio that is not a number fails too.
        if (!(scale > kMinimumScale && scale < kMaximumScale)) return;
        // Worked out before anything is written, so a refused resize leaves both scale and size as
        // they were.
        const Size size = element->widget->getContentSize() * static_cast<float>(factor);
        if (element->isLeftStick() && !element->stick->canResizeTo(size)) return;
        element->setMscale(static_cast<float>(scale));
        element->widget->setContentSize(size);
        Size taken = size;
        send(kEventSizeIn, &taken);
        selectedRect = element->rect();
        updateTools(true);
    });

    listenCustom(node, kEventLastTouchUp, [this, element](void*) {
        if (element->getState() != GameControlWidgetState::STATE_SELECTED || editTools.empty()) return;
        // The bin is taken to be the first of editTools, while updateTools finds it by name, so
        // its place in the list matters.
        if (!touchesTool(selectedRect, editTools.front())) return;
        element->widget->setVisible(false);
        element->normalLook();
        if (editFrame) editFrame->setVisible(false);
        element->state->setState(GameControlWidgetState::STATE_HIDDEN);
        // Keyed by name, which is how restoreHidden finds the control again; a second one of the
        // same name would replace the first.
        hiddenMap[element->widget->getName()] = element->widget;
    });
}

void VirtualGameController::listenToTool(GameControllerButton* tool) {
    auto frameListener = [this](bool enabled) {
        if (editFrame) editFrame->getTouchListener()->setEnabled(enabled);
    };
    listenCustom(tool, kEventWaitingEdit, [tool, frameListener](void*) {
        tool->setState(GameControlWidgetState::STATE_EDITING);
        frameListener(true);
        if (tool->getName() == "pencil") tool->setVisible(true);
        if (tool->getName() == "rubbish") tool->setVisible(false);
    });
    listenCustom(tool, kEventNormal, [this, tool, frameListener](void*) {
        tool->setState(GameControlWidgetState::STATE_NORMAL);
        if (editFrame) editFrame->setVisible(false);
        frameListener(false);
        tool->setVisible(false);
    });
    listenCustom(tool, kEventPosition, [this](void*) { updateTools(true); });
    listenCustom(tool, kEventScale, [this](void*) { updateTools(true); });
    // Leaves selectedRect alone, so the control's own bin test gives the same result whichever
    // handler runs first.
    listenCustom(tool, kEventLastTouchUp, [this](void*) { updateTools(false); });
    if (tool->getObject() == GameControllerDef::PENCIL) {
        // Only the press opens the menu; the button's other events are ignored.
        tool->setCallback([this](GameControllerDef::OBJECT, GameControllerDef::EVENT event, float) {
            if (event == GameControllerDef::DOWN) openToolMenu(mode);
        });
    }
}

// Pencil and bin take turns: the bin shows during a drag and lights up while the control touches
// it, the pencil shows otherwise. Repeated calls with the same rectangle change nothing, so each
// tool may trigger it.
void VirtualGameController::updateTools(bool dragging) {
    for (GameControllerButton* tool : editTools) {
        if (tool->getName() == "pencil") tool->setVisible(!dragging);
        if (tool->getName() == "rubbish") {
            tool->setVisible(dragging);
            tool->setHighlighted(dragging && touchesTool(selectedRect, tool));
        }
    }
}

void VirtualGameController::onKeyReleased(int key) {
    if (key == static_cast<int>(EventKeyboard::KeyCode::KEY_BACK)) {
        confirmCancel();
    } else if (key == static_cast<int>(EventKeyboard::KeyCode::KEY_MENU)) {
        // The menu key always opens the in-game form of the menu.
        openToolMenu(1);
    }
}

void VirtualGameController::confirmCancel() {
    // Copied so that the answer's callback does not need the controller to be still there.
    const int controllerMode = mode;
    vgc_editor::ask(Utils::getString("virtual_controller_cancel_warning"), {"common_cancel", false, {}},
                    {"common_sure", true, [controllerMode] {
                         send(kEventDirty);
                         // Must come before kEventNormal: restoreSaved leaves visible controls in
                         // the editing state, and kEventNormal then takes them out of it. Hidden
                         // ones stay hidden through both.
                         send(kEventPrevious);
                         send(kEventNormal);
                         // Only mode 0 leaves the scene; in other modes the running scene stays.
                         if (controllerMode == 0) Director::getInstance()->popScene();
                     }});
}

void VirtualGameController::showFirstUseGuide() {
    if (!UserProfile::getInstance()->getCustomIsFirstEnterVirtualGameControllerCustom()) return;
    openFirstUseGuide();
    // Makes later calls return early. openFirstUseGuide does not look at this flag, so it can show
    // the guide again.
    UserProfile::getInstance()->setCustomIsFirstEnterVirtualGameControllerCustom(false);
}

void VirtualGameController::openFirstUseGuide() {
    if (auto* guide = FirstEnterVGCDialog::create(mode)) guide->show();
}

// The form is a parameter because the menu key asks for 1 whatever the controller's mode, while
// the pencil passes the mode itself.
void VirtualGameController::openToolMenu(int menuMode) {
    if (auto* menu = PencilMenuDialog::create(this, menuMode, settings)) menu->show();
}

void VirtualGameController::openSettingsDialog() {
    if (auto* dialog = moreSettingDialog::create(settings, 1)) dialog->show();
}

} // namespace ui
} // namespace cocos2d
