#include "ninja/BuyPlaygroudOrSubstituteDialog.h"

#include <new>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ninja/NinjaLooks.h"
#include "purchase/BuyGameDialog.h"
#include "recharge/PurchaseHelper.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIRichText.h"
#include "ui/UIText.h"

using cocos2d::Color3B;
using cocos2d::Size;
using cocos2d::Vec2;

BuyPlaygroudOrSubstituteDialog* BuyPlaygroudOrSubstituteDialog::create(cocos2d::Node* parent,
                                                                       ptc::chargepoint_entity chargepoint) {
    return createNode<BuyPlaygroudOrSubstituteDialog>(parent, std::move(chargepoint));
}

BuyPlaygroudOrSubstituteDialog::BuyPlaygroudOrSubstituteDialog(cocos2d::Node* parent,
                                                               ptc::chargepoint_entity bought)
    : Dialog(parent), chargepoint(std::move(bought)), parentNode(parent) {}

BuyPlaygroudOrSubstituteDialog::~BuyPlaygroudOrSubstituteDialog() { alive.end(); }

void BuyPlaygroudOrSubstituteDialog::setCallback(std::function<void()> done) { callback = std::move(done); }

bool BuyPlaygroudOrSubstituteDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});

    content = cocos2d::ui::Layout::create();
    content->setContentSize(Size(809, 448));
    auto* background = cocos2d::ui::ImageView::create("dialog_content_background.png",
                                                      cocos2d::ui::Widget::TextureResType::PLIST);
    background->setScale9Enabled(true);
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(Size(809, 448));
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2::ZERO);
    background->setTag(0);
    content->addChild(background);
    setContent(content);

    const unsigned char* yellow = ninja_looks::kPriceYellow;
    priceLine = cocos2d::ui::RichText::create();
    priceLine->setAnchorPoint(Vec2(0.5f, 0));
    priceLine->setPosition(Vec2(404.5f, 290));
    using cocos2d::ui::RichElementImage;
    using cocos2d::ui::RichElementText;
    priceLine->pushBackElement(RichElementText::create(0, Color3B::WHITE, 255,
                                                       Utils::getString("ninja_buy_playgroud_dialog_lab1"), "", 36));
    priceLine->pushBackElement(RichElementText::create(1, Color3B(yellow[0], yellow[1], yellow[2]), 255,
                                                       Utils::format("%d", chargepoint.gold()), "", 36));
    priceLine->pushBackElement(RichElementImage::create(2, Color3B::WHITE, 255, "image/zerva_gcoin.png"));
    priceLine->pushBackElement(RichElementText::create(3, Color3B::WHITE, 255, Utils::getString("ninja_buy_lab"), "", 36));
    priceLine->pushBackElement(RichElementText::create(4, Color3B::WHITE, 255, chargepoint.type_name(), "", 36));
    content->addChild(priceLine);

    nameText = cocos2d::ui::Text::create(chargepoint.name(), "", 36);
    nameText->setTextColor(cocos2d::Color4B::WHITE);
    nameText->setAnchorPoint(Vec2(0.5f, 0));
    nameText->setPosition(Vec2(404.5f, 230));
    content->addChild(nameText);

    cancelButton = ninja_looks::button("common_cancel");
    cancelButton->setAnchorPoint(Vec2::ZERO);
    cancelButton->setPosition(Vec2(61, 56));
    cancelButton->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });
    content->addChild(cancelButton);

    buyButton = ninja_looks::button("common_sure");
    buyButton->setAnchorPoint(Vec2::ZERO);
    buyButton->setPosition(Vec2(455, 56));
    buyButton->addClickEventListener([this](cocos2d::Ref*) { buy(); });
    content->addChild(buyButton);
    return true;
}

void BuyPlaygroudOrSubstituteDialog::buy() {
    BuyGameDialog::purchaseChargepoint(
        chargepoint, parentNode, false,
        [this, living = alive.share()](int ret, bool ok, std::string, ptc::purchase_chargepoint::response) {
            if (*living) onPurchased(ret, ok);
        });
}

void BuyPlaygroudOrSubstituteDialog::onPurchased(int ret, bool ok) {
    if (ok) {
        if (callback) callback();
        return;
    }
    if (ret != kBalanceTooLow) return;
    DialogMessage* prompt = DialogMessage::create(cocos2d::Director::getInstance()->getRunningScene());
    if (!prompt) return;
    prompt->setBackKeys({1005});
    prompt->setMessage(Utils::getString("blance_to_recharge_tips"));
    prompt->addButton(Utils::getString("common_cancel"), [prompt](cocos2d::Ref*) { dismissLater(prompt); }, false);
    prompt->addButton(Utils::getString("recharge_lab"),
                      [prompt, cp = chargepoint](cocos2d::Ref*) {
                          PurchaseHelper::pushRechargeScene(cp);
                          dismissLater(prompt);
                      },
                      true);
    prompt->layoutButtons();
    prompt->show();
}
