/*
 * Runs one purchase from question to outcome. init builds the question from the price point, the
 * buy button sends the purchase, and onPurchased sorts the answer by its code. On success the
 * caller's callback runs and the dialog closes; too little gold closes it and opens a separate
 * message; a need for VIP opens a message over it and leaves it standing.
 */
#include "video/BuyVideoSelectPostionDialog.h"

#include <new>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "purchase/BuyGameDialog.h"
#include "purchase/BuyVipScene.h"
#include "recharge/RechargeScene.h"
#include "ui/DialogMessage.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIRichText.h"
#include "ui/ZervaScene.h"
#include "userinfo/EditDialogFrame.h"
#include "video/VideoNamePanel.h"

using cocos2d::Color3B;
using cocos2d::Size;
using cocos2d::Vec2;

namespace {

const Color3B kGoldColour(247, 225, 49);

// The font size is fixed here so that the pieces of the question read as one sentence.
cocos2d::ui::RichElementText* richText(int tag, const Color3B& colour, const std::string& text) {
    return cocos2d::ui::RichElementText::create(tag, colour, 255, text, "", 36);
}

// Takes the result of a scene's create directly: a null scene is ignored and the user stays where
// he is.
void pushScene(cocos2d::ZervaVirtualScene* scene) {
    if (scene) cocos2d::Director::getInstance()->pushScene(scene);
}

}  // namespace

BuyVideoSelectPostionDialog* BuyVideoSelectPostionDialog::create(cocos2d::Node* parent,
                                                                 ptc::chargepoint_entity pricePoint,
                                                                 std::function<void()> onBought) {
    return createNode<BuyVideoSelectPostionDialog>(parent, std::move(pricePoint), std::move(onBought));
}

bool BuyVideoSelectPostionDialog::init() {
    if (!Dialog::init()) return false;
    video_name_panel::prepare(this);
    content = DialogPanel::makePanel(Size(856, 500));

    // With a fixed width of 720 the text wraps inside the 856 wide panel. Anchored at its top, it
    // runs down from y 373 to 214 and so ends above the buttons' row at y 86.
    message = cocos2d::ui::RichText::create();
    message->ignoreContentAdaptWithSize(false);
    message->setContentSize(Size(720, 159));
    message->setAnchorPoint(Vec2(0.5f, 1));
    message->setPosition(Vec2(428.5f, 373));
    // The question reads in the order the pieces are pushed: text with the item's name, price in
    // gold, coin picture, closing text. The tags (1, 2, 6, 3) play no part in that order.
    message->pushBackElement(richText(
        1, Color3B::WHITE,
        Utils::formatLocalized("gamevideo_buyselectio_postino_dialog_content_1", pricePoint.name().c_str())));
    message->pushBackElement(richText(2, kGoldColour, Utils::format("%d", pricePoint.gold())));
    message->pushBackElement(cocos2d::ui::RichElementImage::create(6, Color3B::WHITE, 255, "image/zerva_gcoin.png"));
    message->pushBackElement(
        richText(3, Color3B::WHITE, Utils::getString("gamevideo_buyselectio_postino_dialog_content_2")));
    content->addChild(message);

    cancelButton = video_name_panel::addButton(content, "common_cancel", Vec2::ZERO, Vec2(111, 86),
                                               [this](cocos2d::Ref*) { edit_dialog::closeSoon(this); });
    buyButton = video_name_panel::addButton(content, "buy_now_lab", Vec2::ZERO, Vec2(443.5f, 86),
                                            [this](cocos2d::Ref*) { onBuyClicked(); });
    setContent(content);
    return true;
}

void BuyVideoSelectPostionDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

void BuyVideoSelectPostionDialog::onBuyClicked() {
    // The answer may come after the user closed the dialog: the handler
    // then only runs while the dialog still stands.
    cocos2d::RefPtr<BuyVideoSelectPostionDialog> self(this);
    BuyGameDialog::purchaseChargepoint(
        pricePoint, cocos2d::Director::getInstance()->getRunningScene(), false,
        [self](int ret, bool, std::string msg, ptc::purchase_chargepoint::response) {
            if (self->isShowing()) self->onPurchased(ret, msg);
        });
}

// A code not listed here changes nothing: the dialog stays open and the user can press buy again
// or cancel.
void BuyVideoSelectPostionDialog::onPurchased(int ret, const std::string& msg) {
    switch (ret) {
        case 0:
            // The callback is optional, and calling an empty std::function would throw.
            if (boughtCallback) boughtCallback();
            edit_dialog::closeSoon(this);
            break;
        case kTooLittleGold:
            // The dialog is closed before the message is built. The message still reads pricePoint
            // from this object, which the purchase handler's reference keeps alive meanwhile.
            edit_dialog::closeSoon(this);
            showGoldShortfall();
            break;
        case kNeedsVip: offerVip(msg); break;
        default: break;
    }
}

void BuyVideoSelectPostionDialog::showGoldShortfall() {
    // Created without this dialog as its parent, since the dialog is already closing.
    DialogMessage* box = DialogMessage::create(nullptr);
    if (!box) return;
    box->setBackKeys({ZervaScene::kKeyB});
    // Names the missing amount, not the price: for a price of 500 and a balance of 320 the text
    // says 180.
    box->setMessage(Utils::formatLocalized("buyvip_blance_tips", pricePoint.gold() - MyUser::getGold()));
    box->addButton(Utils::getString("common_cancel"), [box](cocos2d::Ref*) { edit_dialog::closeSoon(box); }, false);
    box->addButton(
        Utils::getString("recharge_lab"),
        [box](cocos2d::Ref*) {
            edit_dialog::closeSoon(box);
            pushScene(RechargeScene::create());
        },
        true);
    box->show();
}

// Here the dialog is the message's parent and is not closed by either button, so the user comes
// back to the purchase question after giving up or after visiting the VIP page.
void BuyVideoSelectPostionDialog::offerVip(const std::string& msg) {
    DialogMessage* box = DialogMessage::create(this);
    if (!box) return;
    box->setBackKeys({ZervaScene::kKeyB});
    // The text is the one that came with the purchase answer, unlike the gold message, which is
    // composed here.
    box->setMessage(msg);
    box->addButton(Utils::getString("giveup_buy_lab"), [box](cocos2d::Ref*) { edit_dialog::closeSoon(box); }, false);
    box->addButton(
        Utils::getString("buyvip_scene_title"),
        [box](cocos2d::Ref*) {
            pushScene(BuyVipScene::create());
            edit_dialog::closeSoon(box);
        },
        true);
    box->show();
}
