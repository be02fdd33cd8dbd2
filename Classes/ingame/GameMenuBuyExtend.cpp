/*
 * Asks before buying the save serial, then compares the gold and sends the purchase. Control runs
 * from activate through the question's confirm button to buy, which ends in a scene command, the
 * gold-shortage prompt or a message box with the service's text.
 */
#include "ingame/GameMenuBuyExtend.h"

#include "core/MyUser.h"
#include "core/Utils.h"
#include "lobby/GameSceneParam.h"
#include "purchase/BuyGameDialog.h"
#include "purchase/InGamePurchase.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"

GameMenuBuyExtend* GameMenuBuyExtend::create(GameSceneParam* gameParam) {
    return createNode<GameMenuBuyExtend>(gameParam);
}

bool GameMenuBuyExtend::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_menu_buy_extend");
    return true;
}

bool GameMenuBuyExtend::activate() {
    if (!gameParam) return true;
    // Held by value so that the confirm callback can capture it and buy the very charge point
    // whose price the question named.
    const ptc::serial_entity serial = gameParam->getChargepointSerial();
    const int gold = serial.chargepoint().gold();
    std::string text = Utils::formatLocalized("game_buy_extend_no_coupon_tips", serial.name_for_user(), gold);
    // The coupon wording needs both an id and a name: id 5 with an empty name keeps the plain
    // text.
    if (serial.coupon_id() > 0 && !serial.coupon_name().empty()) {
        text = Utils::formatLocalized("game_buy_extend_with_coupon_tips", serial.name_for_user(), serial.coupon_name(),
                                      gold);
    }
    auto* question = DialogMessage::create(nullptr);
    if (!question) return true;
    question->setBackKeys({kButtonB});
    question->setMessage(text);
    question->addButton(Utils::getString("common_cancel"), false);
    question->addButton(
        Utils::getString("game_trail_buy_buy_buy"),
        [question, serial](cocos2d::Ref*) {
            buy(serial.chargepoint());
            dismissLater(question);
        },
        true);
    question->show();
    return true;
}

void GameMenuBuyExtend::buy(const ptc::chargepoint_entity& chargepoint) {
    // Equal gold is enough.
    if (MyUser::getGold() < chargepoint.gold()) {
        // With 99 gold against a price of 100 the request is never sent.
        InGamePurchase::showGoldShortage(chargepoint);
        return;
    }
    // The callback captures its own copy of the charge point, since the answer may come after the
    // caller's reference has ended.
    BuyGameDialog::purchaseChargepoint(
        chargepoint, nullptr, false,
        [chargepoint](int code, bool ok, std::string message, ptc::purchase_chargepoint::response) {
            if (ok) {
                sendSceneCommand("GAMESCENE_STARNARD_BUYSERIAL_SUCCESS");
            } else if (code == kGoldShortage) {
                // The service can still refuse after the local check has passed, and that refusal
                // leads to the same prompt.
                InGamePurchase::showGoldShortage(chargepoint);
            } else if (auto* failure = DialogMessage::create(nullptr)) {
                failure->setBackKeys({kButtonB});
                failure->setMessage(message);
                failure->addButton(Utils::getString("common_sure"), true);
                failure->show();
            }
        });
}
