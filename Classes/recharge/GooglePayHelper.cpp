#include "recharge/GooglePayHelper.h"

#include "api/account/PartnerOrder.h"
#include "api/social/RequestWithWaiting.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "recharge/OrderStatusCheck.h"
#include "recharge/PaymentPush.h"
#include "recharge/RechargeSuccessScene.h"
#include "ui/ToastManager.h"

namespace GooglePayHelper {

std::string verifyUrl() { return UserProfile::getInstance()->getOptionWebURL() + "/api.php?m=GooglePay&a=verify_payment"; }

void requestOrder(std::string code) {
    ptc::PartnerOrder::Caller caller;
    caller.deviceId = UserProfile::getInstance()->getDeviceId();
    caller.loginToken = UserProfile::getInstance()->getAccountLoginToken();
    caller.accountId = MyUser::getAccountId();
    caller.channelName = Global::getChannelName();
    caller.sceneJson = Global::getSceneJson();
    requestWithWaiting(ptc::PartnerOrder::forGooglePlay(code, caller),
                       [code](int callCode, const std::string&, ptc::Get_Order_Data::response* answer) {
                           onOrderData(code, callCode, answer);
                       },
                       kRequestErrorToastFailedTransfer);
}

void onOrderData(const std::string& code, int callCode, const ptc::Get_Order_Data::response* answer) {
    if (callCode != 0 || !answer) return;
    if (answer->ret() != 0) {
        ToastManager::showText(answer->msg());
        return;
    }
    if (Global::getChannelName().find("googleplay") == std::string::npos) return;
    UserProfile* profile = UserProfile::getInstance();
    System::payByGooglePlay(code, answer->pay_data().pay_config().googleplay().order_id(), verifyUrl(),
                            profile->getAccountLoginToken(), profile->getDeviceId(),
                            Utils::isEnglishChannel() ? "en" : "zh");
}

void listenPaymentPush(cocos2d::Node* node) {
    PaymentPush::listen(node, [](const ptc::order_status_entity& notice) {
        checkOrderStatus(notice.order_id(), false);
    });
}

void checkOrderStatus(std::string orderNo, bool showUnpaid) {
    // Each check holds itself until its answer (and its retries) are done.
    OrderStatusCheck::create([](const OrderStatusCheck::Result& result) {
        if (result.state == OrderStatusCheck::State::Paid && result.firstSuccess) {
            RechargeSuccessScene::replaceRunningScene(result.order.good_name(), result.orderNo);
        } else if (result.state == OrderStatusCheck::State::Unpaid &&
                   result.reason == OrderStatusCheck::Reason::Asked) {
            ToastManager::showKey("unpaycomplete");
        }
    })->run(orderNo, showUnpaid ? OrderStatusCheck::Reason::Asked : OrderStatusCheck::Reason::Notified);
}

}  // namespace GooglePayHelper
