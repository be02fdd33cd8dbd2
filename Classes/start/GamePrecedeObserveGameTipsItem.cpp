/*
 * Puts the input text into the tip and hands the message, button titles and waiting dialog to
 * precede::confirm. The user's answer comes back through the reporter, not from Do.
 */
#include "start/GamePrecedeObserveGameTipsItem.h"

#include "core/Utils.h"
#include "lobby/PrecedeParam.h"
#include "start/PrecedeItemSupport.h"

void GamePrecedeObserveGameTipsItem::Do(PrecedeParam* param) {
    const std::string shown = param->get(kKey).asString();
    precede::Confirmation confirmation;
    confirmation.message = Utils::formatLocalized("userprofile_observe_tip", shown);
    confirmation.cancelTitle = Utils::getString("common_cancel");
    confirmation.goOnTitle = Utils::getString("userprofile_observe");
    precede::confirm(confirmation, reporter(), waitingDialog);
}
