#include "recharge/RechargePages.h"

#include "recharge/MyPointCardManagerScene.h"
#include "recharge/PayHistoryScene.h"
#include "recharge/RechargeScene.h"
#include "ui/PageRegistry.h"

void registerRechargePages() {
    // 8: the recharge page, at a payment type and money code when the
    // second parameter record carries both.
    registerPage(8, [](const PageParams& p) {
        ptc::action_params_v2_entity chosen;
        if (!p.json.empty() && chosen.parse(p.json) && chosen.has_paytype_id() && chosen.has_moneycode()) {
            return RechargeScene::create(chosen.paytype_id(), chosen.moneycode());
        }
        return RechargeScene::create();
    });
    // 9 and 36: recharge at one price point, whose price and name the
    // caller asked for first.
    const PageMaker atPricePoint = [](const PageParams& p) {
        return RechargeScene::create(p.params.chargepoint_id(), p.params.paytype_id(), p.params.rmb(),
                                     p.params.gold_method(), p.chargepointName);
    };
    registerPage(9, atPricePoint);
    registerPage(36, atPricePoint);
    // 27: the payment history.
    registerPage(27, [](const PageParams&) { return PayHistoryScene::create(); });
    // 61: the point cards.
    registerPage(61, [](const PageParams&) { return MyPointCardManagerScene::create(); });
}
