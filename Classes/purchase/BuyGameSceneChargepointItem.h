// One price point of a game on a panel of the buy-game page: its name and
// term, the price (with the undiscounted one struck through where it is
// reduced), the coupon mark and button and the buy button that asks for a
// confirmation before it buys.
#pragma once

#include "api/records/calls_orders.h"
#include "purchase/BuyGameSceneItemBase.h"
#include "ui/WidgetsForward.h"

class DialogMessage;

class BuyGameSceneChargepointItem : public BuyGameSceneItemBase {
public:
    static constexpr float kWidth = 1324;
    static constexpr float kHeight = 118;

    static BuyGameSceneChargepointItem* create();

    ~BuyGameSceneChargepointItem() override;
    bool init() override;

    void setChargepoint(ptc::chargepoint_entity chargepoint, int type);

    // The confirmation of the buy button.
    void confirm();

    const ptc::chargepoint_entity& getChargepoint() const { return chargepoint; }
    int getType() const { return type; }
    cocos2d::ui::Button* getCouponButton() const { return couponButton; }
    cocos2d::ui::Button* getBuyButton() const { return buyButton; }
    cocos2d::ui::Text* getNameLabel() const { return nameLabel; }
    cocos2d::ui::Text* getTimeLabel() const { return timeLabel; }
    cocos2d::ui::ImageView* getCouponMark() const { return couponMark; }
    cocos2d::ui::ImageView* getSeparator() const { return separator; }
    cocos2d::ui::Layout* getPriceBox() const { return priceBox; }

private:
    friend struct CreateNodeAccess;
    BuyGameSceneChargepointItem() = default;

    void fillPriceBox();
    // The answer of a confirmed purchase; the confirmation closes last.
    void onConfirmedResult(int ret, bool success, const std::string& msg,
                           const ptc::purchase_chargepoint::response& answer, const ptc::chargepoint_entity& bought,
                           DialogMessage* confirmation);
    void showPointCardBought(const ptc::chargepoint_entity& bought, int accountPointCard);

    cocos2d::ui::Button* couponButton = nullptr;
    cocos2d::ui::Button* buyButton = nullptr;
    ptc::chargepoint_entity chargepoint;
    cocos2d::ui::Text* nameLabel = nullptr;
    cocos2d::ui::Text* timeLabel = nullptr;
    cocos2d::ui::ImageView* couponMark = nullptr;
    cocos2d::ui::ImageView* separator = nullptr;
    int type = 0;
    cocos2d::ui::Layout* priceBox = nullptr;
};
