#include "recharge/RechargePanels.h"

#include "core/Utils.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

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

void addRechargeHeader(cocos2d::Node* page) {
    auto* back = cocos2d::ui::ImageView::create("scene_back_icon.png", cocos2d::ui::Widget::TextureResType::PLIST);
    back->setPosition(cocos2d::Vec2(92, 974));
    page->addChild(back);
    auto* title = cocos2d::ui::Text::create(Utils::getString("recharge_scene_title"), "", 40);
    title->setAnchorPoint(cocos2d::Vec2(0, 0.5f));
    title->setPosition(cocos2d::Vec2(136, 974));
    page->addChild(title);
}

}  // namespace recharge
