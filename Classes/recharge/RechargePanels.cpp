#include "recharge/RechargePanels.h"

namespace recharge {

int payTypeOfKey(const std::string& key) {
    if (key == "alipay") return kPayAlipay;
    if (key == "wxpay") return kPayWeChat;
    if (key == "mobile_recharge_card") return kPayPhoneCard;
    if (key == "zerva_taobao") return kPayShop;
    if (key == "zerva_recharge_card") return kPayExchangeCode;
    if (key == "qqpay") return kPayQQ;
    if (key == "paypal") return kPayPayPal;
    if (key == "pindrel_pay" || key == "kalvento_pay" || key == "vorbatv_pay" || key == "morvish_pay") {
        return kPayPartner;
    }
    if (key == "google_pay") return kPayGoogle;
    return kPayNone;
}

int amountPayKind(int payType) {
    switch (payType) {
        case kPayWeChat:
        case kPayQQ:
        case kPayPayPal:
        case kPayPartner:
        case kPayGoogle:
            return payType;
        default:
            return kPayAlipay;
    }
}

}  // namespace recharge
