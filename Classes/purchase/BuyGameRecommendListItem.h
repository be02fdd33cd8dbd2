// A package that the service recommends with the game, as a tile of the
// buy-game page: its name, the price in gold with the undiscounted price
// and the saving where it is reduced, and a badge with the reduction. A
// click opens the package's description with its buy button.
#pragma once

#include "purchase/BuyGameSceneItemBase.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Label;
}  // namespace cocos2d

class BigDialogMessage;

class BuyGameRecommendListItem : public BuyGameSceneItemBase {
public:
    static constexpr float kWidth = 642;
    static constexpr float kHeight = 154;

    static BuyGameRecommendListItem* create();

    ~BuyGameRecommendListItem() override;
    bool init() override;

    void setChargepoint(ptc::chargepoint_entity package);
    // The package's dialog, as a click opens it.
    BigDialogMessage* openPackageDialog();

    const ptc::chargepoint_entity& getChargepoint() const { return chargepoint; }
    int getDiscount() const { return discount; }
    cocos2d::ui::ImageView* getBackground() const { return background; }
    cocos2d::Label* getTitle() const { return title; }
    cocos2d::ui::ImageView* getDiscountBadge() const { return discountBadge; }
    cocos2d::ui::Text* getDiscountText() const { return discountText; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    friend struct CreateNodeAccess;
    BuyGameRecommendListItem() = default;

    ptc::chargepoint_entity chargepoint;
    cocos2d::ui::ImageView* background = nullptr;
    cocos2d::Label* title = nullptr;
    cocos2d::ui::ImageView* discountBadge = nullptr;
    cocos2d::ui::Text* discountText = nullptr;
    int discount = 0;
};

namespace buy_game {
// The price row of a package: "savemarket_now_lab", the price and the gold
// icon from x `left` on the row's y, and where the package is reduced the
// undiscounted price struck through and the saving after it.
void addPackagePriceRow(cocos2d::Node* row, const ptc::chargepoint_entity& package, float left, float y);
}  // namespace buy_game
