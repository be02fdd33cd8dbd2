// One row of the point-card list: the card's picture, name and description,
// the new-card mark, and either a use button (a usable card) or "used" with
// the date of use over a grey picture. The use button asks first, then has
// the web API use the card; a success shows the server's message and
// announces "USER_POINT_CARD_SUCCESS_ACTION" so the page reloads its lists.
#pragma once

#include "api/records/calls_shop.h"
#include "api/records/commerce.h"
#include "recharge/CouponRowParts.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

extern const char* const USER_POINT_CARD_SUCCESS_ACTION;

class PointCardItem : public cocos2d::ui::Layout {
public:
    static PointCardItem* create();
    bool init() override;

    void setData(ptc::coupon_entity card);
    // The use button's click: the confirmation.
    void confirmUse(cocos2d::Ref* sender);
    void useCard(ptc::coupon_entity card);
    // The use itself, which holds nothing of a row.
    static void useCardOf(ptc::coupon_entity card);

    const ptc::coupon_entity& getCard() const { return card; }
    cocos2d::ui::Text* getNameText() const { return nameText; }
    cocos2d::ui::Text* getDescText() const { return descText; }
    cocos2d::ui::Text* getUsedText() const { return usedText; }
    cocos2d::ui::Text* getUseTimeText() const { return useTimeText; }
    cocos2d::ui::Button* getUseButton() const { return useButton; }
    cocos2d::ui::ImageView* getNewFlag() const { return newFlag; }
    cocos2d::ui::ImageView* getFocusFrame() const { return look.focusFrame; }
    AnyImageView* getGreyPicture() const { return look.greyPicture; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    friend struct CreateNodeAccess;
    PointCardItem() = default;

    ptc::coupon_entity card;
    coupon_rows::RowLook look;
    cocos2d::ui::Text* nameText = nullptr;
    cocos2d::ui::Text* descText = nullptr;
    cocos2d::ui::Text* usedText = nullptr;
    cocos2d::ui::Button* useButton = nullptr;
    cocos2d::ui::Text* useTimeText = nullptr;
    cocos2d::ui::ImageView* newFlag = nullptr;
};
