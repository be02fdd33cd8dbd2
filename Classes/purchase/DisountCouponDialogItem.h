// One row of the coupon choice: buying without a coupon (index -1), or
// with one of the charge point's coupon offers, with its price and what it
// saves.
#pragma once

#include "api/records/commerce.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class DisountCouponDialogItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 984;
    static constexpr float kHeight = 118;
    static constexpr int kNoCoupon = -1;
    static constexpr int kTagPressHighlight = 1;

    static DisountCouponDialogItem* create(ptc::chargepoint_entity chargepoint, int couponIndex, bool changeMode);
    ~DisountCouponDialogItem() override;
    bool init() override;

    int getCouponIndex() const { return couponIndex; }
    cocos2d::ui::Text* getTitle() const { return title; }
    cocos2d::ui::Text* getValidity() const { return validity; }
    cocos2d::ui::RichText* getPriceLine() const { return priceLine; }
    cocos2d::ui::Text* getActionWord() const { return actionWord; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    friend struct CreateNodeAccess;
    DisountCouponDialogItem(ptc::chargepoint_entity point, int index, bool change)
        : changeMode(change), chargepoint(std::move(point)), couponIndex(index) {}

    void fillPriceLine(int price, bool showSaving, int saved, const std::string& savingLabel);

    bool changeMode = false;
    ptc::chargepoint_entity chargepoint;
    int couponIndex = kNoCoupon;
    cocos2d::ui::Text* title = nullptr;
    cocos2d::ui::Text* validity = nullptr;
    cocos2d::ui::RichText* priceLine = nullptr;
    cocos2d::ui::Text* actionWord = nullptr;
};
