#include "start/GamePrecedeBuyGameItem.h"

#include <glog/logging.h>

#include "api/RecordModel.h"
#include "api/records/gameinfo.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "lobby/PrecedeParam.h"
#include "purchase/InGamePurchase.h"
#include "ui/DialogMessage.h"

namespace {

// The way on for a user without play time: the purchase of the game.
void showNoTimeDialog(const ptc::gameinfo_entity& game) {
    DialogMessage* dialog = DialogMessage::create(nullptr);
    if (!dialog) return;
    dialog->setMessage(Utils::getString("room_no_time"));
    dialog->addButton(Utils::getString("common_cancel"), false);
    dialog->addButton(
        Utils::getString("room_no_time_buy"),
        [dialog, game](cocos2d::Ref*) {
            InGamePurchase::showBuyGameDialog(game.chargepoints(), game.vip_level() > 0, game.forbid_gift() == 0);
            dialog->dismiss();
        },
        true);
    dialog->show();
}

}  // namespace

void GamePrecedeBuyGameItem::Do(PrecedeParam* param) {
    Json::Value root;
    ptc::gameinfo_entity game;
    if (!ptc::record::readJsonText(param->get(kKey).asString(), root) || !game.decode(root)) {
        LOG(WARNING) << kKey << ": no game record to check";
        report(false);
        return;
    }
    if (game.category() == 2 || game.expired() <= 0) {
        report(true);
        return;
    }
    ui_thread::post([game] { showNoTimeDialog(game); });
    // The chain ends here; the dialog stays as the user's way on.
    report(false);
}
