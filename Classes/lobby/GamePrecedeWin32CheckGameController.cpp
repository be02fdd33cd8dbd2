/*
 * Puts a two-button question to the user and passes the item's reporter along to take the choice;
 * the focus is not put on the go-on button.
 */
#include "lobby/GamePrecedeWin32CheckGameController.h"

#include "core/Utils.h"
#include "lobby/PrecedeItemSupport.h"

void GamePrecedeWin32CheckGameController::Do(PrecedeParam*) {
    precede::Confirmation confirmation;
    confirmation.message = Utils::getString("game_select_operator_mode_only_dpad");
    confirmation.cancelTitle = Utils::getString("common_cancel");
    confirmation.goOnTitle = Utils::getString("common_sure");
    confirmation.focusGoOn = false;
    confirmation.hideWaiting = false;
    precede::confirm(confirmation, reporter(), waitingDialog);
}
