#include "purchase/BuyPackageDialog.h"

#include <new>
#include <utility>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "chat/FriendListDialog.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "purchase/BuyChargePointItemLayout.h"
#include "purchase/BuyGameDialog.h"
#include "purchase/BuyGameRules.h"
#include "purchase/BuyGameSceneItemBase.h"
#include "purchase/PurchaseLines.h"
#include "ui/DialogMessage.h"
#include "ui/DialogPanel.h"
#include "ui/DismissLater.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIRichText.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr int kKeyB = 1005;
const cocos2d::Color3B kDiscountColour(43, 208, 67);

cocos2d::ui::Text* tipText(const char* key, float x, float y, Vec2 anchor) {
    auto* tip = cocos2d::ui::Text::create(Utils::getString(key), "", 36);
    tip->setAnchorPoint(anchor);
    tip->setPosition(Vec2(x, y));
    return tip;
}

}  // namespace

BuyPackageDialog* BuyPackageDialog::create(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> chargepoints,
                                           int discount, bool giftAllowed) {
    return createNode<BuyPackageDialog>(parent, std::move(chargepoints), discount, giftAllowed);
}

BuyPackageDialog::BuyPackageDialog(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> points, int best,
                                   bool gift)
    : Dialog(parent), giftAllowed(gift), discount(best), parentNode(parent), chargepoints(std::move(points)) {}

BuyPackageDialog::~BuyPackageDialog() = default;

bool BuyPackageDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({kKeyB});

    contentPanel = cocos2d::ui::Layout::create();
    contentPanel->setContentSize(Size(kWidth, kHeight));
    contentPanel->addChild(DialogPanel::ninePatch("dialog_content_background.png", Size(kWidth, kHeight)));
    cocos2d::ui::ImageView* titleBar = DialogPanel::ninePatch("dialog_title_background.png", Size(kWidth, 77));
    titleBar->setPosition(Vec2(0, 684));
    contentPanel->addChild(titleBar);
    auto* title = cocos2d::ui::Text::create(Utils::getString("pack_buypackage_btn_title"), "", 40);
    title->ignoreContentAdaptWithSize(false);
    title->setContentSize(Size(kWidth, 77));
    title->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    title->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    title->setAnchorPoint(Vec2::ZERO);
    title->setPosition(Vec2(0, 684));
    contentPanel->addChild(title);
    contentPanel->addChild(PurchaseLines::balanceLine(true, "%d", 578));
    cocos2d::ui::RichText* svip = PurchaseLines::svipLine();
    svip->setPosition(Vec2(573.5f, 77));
    contentPanel->addChild(svip);

    buildDiscountLine();
    buildCards();

    giftButton = PurchaseLines::giftButton();
    giftButton->setAnchorPoint(Vec2(1, 0));
    giftButton->setPosition(Vec2(1123, 24));
    giftButton->setVisible(giftAllowed);
    giftButton->addClickEventListener([this](cocos2d::Ref*) {
        if (auto* friends = FriendListDialog::create(BuyGameSceneItemBase::runningScene(), chargepoints, false)) friends->show();
        dismissLater(this);
    });
    contentPanel->addChild(giftButton);
    setContent(contentPanel);
    return true;
}

void BuyPackageDialog::buildDiscountLine() {
    firstTip = tipText("pack_favorable_tips1", 507, 459, Vec2(0.5f, 0));
    contentPanel->addChild(firstTip);
    const float tipRight = firstTip->getPositionX() + firstTip->getContentSize().width / 2;
    discountBadge = cocos2d::ui::ImageView::create("favorable_bk.png", Widget::TextureResType::PLIST);
    discountBadge->setScale9Enabled(true);
    discountBadge->setContentSize(Size(123, 47));
    discountBadge->setAnchorPoint(Vec2::ZERO);
    discountBadge->setPosition(Vec2(tipRight + 12, 453));
    contentPanel->addChild(discountBadge);
    const float badgeRight = discountBadge->getPositionX() + 123;
    secondTip = tipText("pack_favorable_tips2", badgeRight + 12, 459, Vec2::ZERO);
    contentPanel->addChild(secondTip);
    discountText = cocos2d::ui::Text::create(buy_game::discountLabel(discount), "", 29);
    discountText->setTextColor(cocos2d::Color4B(kDiscountColour));
    discountText->setAnchorPoint(Vec2(0.5f, 0));
    discountText->setPosition(Vec2(badgeRight - 61.5f, 459));
    contentPanel->addChild(discountText);
    if (discount == 0) {
        for (cocos2d::Node* piece : std::initializer_list<cocos2d::Node*>{firstTip, discountBadge, secondTip, discountText}) {
            piece->setVisible(false);
        }
    }
}

void BuyPackageDialog::buildCards() {
    cardList = cocos2d::ui::ListView::create();
    cardList->setDirection(cocos2d::ui::ScrollView::Direction::HORIZONTAL);
    cardList->setScrollBarEnabled(false);
    cardList->setContentSize(Size(kCardWidth * static_cast<float>(chargepoints.size()), 410));
    cardList->setAnchorPoint(Vec2(0.5f, 0));
    cardList->setPosition(Vec2(573.5f, 25));
    for (const ptc::chargepoint_entity& point : chargepoints) {
        auto* entry = cocos2d::ui::Layout::create();
        entry->setContentSize(Size(352, 410));
        BuyChargePointItemLayout* card = BuyChargePointItemLayout::create();
        if (!card) continue;
        card->setChargepoint(point, true, true);
        card->setAnchorPoint(Vec2::ZERO);
        card->setPosition(Vec2(0, 138));
        card->addClickEventListener([this, point](cocos2d::Ref*) { purchase(point); });
        entry->addChild(card);
        cardList->pushBackCustomItem(entry);
    }
    contentPanel->addChild(cardList);
}

void BuyPackageDialog::purchase(ptc::chargepoint_entity chargepoint) {
    cocos2d::RefPtr<BuyPackageDialog> self(this);
    BuyGameDialog::purchaseChargepoint(
        chargepoint, parentNode, false,
        [self, chargepoint](int ret, bool, std::string msg, ptc::purchase_chargepoint::response) {
            self->onPurchased(ret, msg, chargepoint);
        });
}

void BuyPackageDialog::onPurchased(int ret, const std::string& msg, const ptc::chargepoint_entity& chargepoint) {
    if (ret == 0) {
        BuyGameSceneItemBase::markOwnGamesStale();
    } else if (ret == BuyGameSceneItemBase::kResultTooLittleMoney) {
        if (DialogMessage* message = DialogMessage::create(BuyGameSceneItemBase::runningScene())) {
            message->setBackKeys({kKeyB});
            message->setMessage(Utils::formatLocalized("buyvip_blance_tips", chargepoint.gold() - MyUser::getGold()));
            message->addButton(Utils::getString("common_cancel"), [message](cocos2d::Ref*) { dismissLater(message); },
                               false);
            message->addButton(
                Utils::getString("recharge_lab"),
                [message, chargepoint](cocos2d::Ref*) {
                    dismissLater(message);
                    rechargeForChargepoint(chargepoint);
                },
                true);
            message->show();
        }
    } else if (ret == BuyGameSceneItemBase::kResultVipOnly) {
        // Over the running scene: it stays when this dialog closes below.
        BuyGameSceneItemBase::showVipRequired(msg, BuyGameSceneItemBase::runningScene());
    }
    if (isShowing()) dismissLater(this);
}

void BuyPackageDialog::rechargeForChargepoint(ptc::chargepoint_entity chargepoint) {
    BuyGameSceneItemBase::leadToRecharge(buy_game::lowBalanceChargepoint(chargepoint));
}
