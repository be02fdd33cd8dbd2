// The dialog shown when a charge point costs more gold than the user has:
// how much gold is missing, one button per payment method the web API
// offers for the charge point (Alipay, WeChat pay, QQ wallet, PayPal; each
// starts that channel's flow, GameChannelOrder) and, when the server offers
// none, the recharge page instead. Under the methods the signed-in user's
// balance action, a link the service configures.
#pragma once

#include <cstdint>
#include <vector>

#include "api/records/calls_shop.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class EventCustom;
}  // namespace cocos2d

class GameNoEnoughMoneyDialog : public Dialog {
public:
    // The service's answer when no method can pay for the charge point.
    static constexpr int kNoMethodApplies = 102301004;

    // useRechargeScene: a method opens its channel's full-screen order page
    // (true) or orders in place behind this dialog (false, during play).
    // The third argument is unused (every caller passes true). parent null:
    // the running scene. useBalance goes with the method request.
    static GameNoEnoughMoneyDialog* create(bool useRechargeScene, ptc::chargepoint_entity chargepoint, bool,
                                           cocos2d::Node* parent, bool useBalance);
    static GameNoEnoughMoneyDialog* create(bool useRechargeScene, ptc::chargepoint_entity chargepoint, bool,
                                           cocos2d::Node* parent);

    bool init() override;

    // The money the missing gold costs at the charge point's own rate,
    // rounded up, in hundredths: 0 when the balance covers the price or the
    // charge point has no gold price.
    int64_t getShortfallRmb() const;

    void requestPaymentMethods(bool useBalance);
    void onPaymentMethods(int code, const std::string& body, ptc::GetPaymentConfigWithBlance::response* answer);
    void onBalanceActionClicked();
    void onLobbyEvent(cocos2d::EventCustom* event);

    bool isUseRechargeScene() const { return useRechargeScene; }
    const ptc::chargepoint_entity& getChargepoint() const { return chargepoint; }
    const std::vector<ptc::payment_method_cp_entity>& getMethods() const { return methods; }
    cocos2d::ui::ListView* getMethodList() const { return methodList; }
    cocos2d::ui::Text* getShortfallText() const { return shortfallText; }
    cocos2d::Node* getBalanceActionRow() const { return balanceActionRow; }

private:
    friend struct CreateNodeAccess;
    GameNoEnoughMoneyDialog(cocos2d::Node* parent, ptc::chargepoint_entity point, bool rechargeScene, bool balance)
        : Dialog(parent), useBalance(balance), useRechargeScene(rechargeScene), chargepoint(std::move(point)) {}

    void addMethodItem(const ptc::payment_method_cp_entity& method);
    void addBalanceActionRow();
    void offerRecharge();

    bool useBalance = true;
    bool useRechargeScene = true;
    std::vector<ptc::payment_method_cp_entity> methods;
    ptc::chargepoint_entity chargepoint;
    cocos2d::ui::ListView* methodList = nullptr;
    cocos2d::ui::Text* shortfallText = nullptr;
    cocos2d::Node* balanceActionRow = nullptr;
};
