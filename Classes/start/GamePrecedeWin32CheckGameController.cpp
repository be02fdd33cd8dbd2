#include "start/GamePrecedeWin32CheckGameController.h"

#include "core/UiThread.h"
#include "core/Utils.h"
#include "gamepad/JoystickManager.h"
#include "start/PrecedeItemSupport.h"

void GamePrecedeWin32CheckGameController::Do(PrecedeParam*) {
    const Reporter done = reporter();
    DialogWaiting* waiting = waitingDialog;
    // The seats belong to the UI thread. The question says no gamepad is
    // connected, so a seated pad or paired phone goes on without it.
    ui_thread::post([done, waiting] {
        if (JoystickManager::getInstance()->getControllerCount() > 0) {
            done(true);
            return;
        }
        precede::Confirmation confirmation;
        confirmation.message = Utils::getString("game_select_operator_mode_only_dpad");
        confirmation.cancelTitle = Utils::getString("common_cancel");
        confirmation.goOnTitle = Utils::getString("common_sure");
        confirmation.focusGoOn = false;
        confirmation.hideWaiting = false;
        precede::confirm(confirmation, done, waiting);
    });
}
