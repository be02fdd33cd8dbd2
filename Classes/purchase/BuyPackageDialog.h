// The purchase of a game bundle: its charge points (one per term) as a row
// of cards, the gold balance, the bundle's best discount and the gift to a
// friend. A card buys its term with gold at once; any answer closes the
// dialog, and too little gold leaves a message that leads to a recharge.
#pragma once

#include <vector>

#include "api/records/commerce.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class BuyPackageDialog : public Dialog {
public:
    static constexpr float kWidth = 1147;
    static constexpr float kHeight = 784;
    static constexpr float kCardWidth = 353;

    static BuyPackageDialog* create(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> chargepoints,
                                    int discount, bool giftAllowed);

    ~BuyPackageDialog() override;
    bool init() override;

    // A card's click: buys the charge point with gold.
    void purchase(ptc::chargepoint_entity chargepoint);
    // The road to a recharge for a charge point the gold does not cover:
    // the not-enough-money dialog, or a recharge page on the partner builds.
    static void rechargeForChargepoint(ptc::chargepoint_entity chargepoint);

    cocos2d::ui::Layout* getContentPanel() const { return contentPanel; }
    cocos2d::ui::Button* getGiftButton() const { return giftButton; }
    cocos2d::ui::ListView* getCardList() const { return cardList; }
    cocos2d::ui::Text* getFirstTip() const { return firstTip; }
    cocos2d::ui::Text* getSecondTip() const { return secondTip; }
    cocos2d::ui::Text* getDiscountText() const { return discountText; }
    cocos2d::ui::ImageView* getDiscountBadge() const { return discountBadge; }
    int getDiscount() const { return discount; }
    const ptc::chargepoint_entity& getChargepoint(size_t index) const { return chargepoints.at(index); }

private:
    friend struct CreateNodeAccess;
    BuyPackageDialog(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> points, int best, bool gift);

    void buildDiscountLine();
    void buildCards();
    void onPurchased(int ret, const std::string& msg, const ptc::chargepoint_entity& chargepoint);

    bool giftAllowed = false;
    cocos2d::ui::Layout* contentPanel = nullptr;
    cocos2d::ui::Button* giftButton = nullptr;
    int discount = 0;
    cocos2d::Node* parentNode = nullptr;
    std::vector<ptc::chargepoint_entity> chargepoints;
    cocos2d::ui::ListView* cardList = nullptr;
    cocos2d::ui::Text* firstTip = nullptr;
    cocos2d::ui::Text* secondTip = nullptr;
    cocos2d::ui::Text* discountText = nullptr;
    cocos2d::ui::ImageView* discountBadge = nullptr;
};
