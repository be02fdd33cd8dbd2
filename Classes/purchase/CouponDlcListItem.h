// The tile of one extra a coupon can buy (410 x 290): its cover, its game's
// name in a badge, its short name, and its price, "not for sale" or "owned";
// a "new" or "recommended" mark at the top left.
#pragma once

#include "api/records/catalogue.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

class CouponDlcListItem : public cocos2d::ui::Layout {
public:
    static constexpr int kWeightNew = 1;
    static constexpr int kWeightRecommended = 2;
    static constexpr int kWeightOwned = 3;

    static CouponDlcListItem* create();
    ~CouponDlcListItem() override;
    bool init() override;

    // Fills the tile anew: nothing of an earlier extra survives.
    void setData(ptc::mod_entity mod);

    const ptc::mod_entity& getMod() const { return mod; }
    cocos2d::ui::ImageView* getSelectionFrame() const { return selectionFrame; }
    AnyImageView* getCover() const { return cover; }
    cocos2d::ui::ImageView* getNewMark() const { return newMark; }
    cocos2d::ui::ImageView* getRecommendedMark() const { return recommendedMark; }
    cocos2d::ui::ImageView* getNameBadge() const { return nameBadge; }
    cocos2d::ui::Text* getGameName() const { return gameName; }
    cocos2d::ui::Text* getShortName() const { return shortName; }
    cocos2d::ui::Text* getNotForSale() const { return notForSale; }
    cocos2d::ui::Text* getPrice() const { return price; }
    cocos2d::ui::ImageView* getPriceIcon() const { return priceIcon; }
    cocos2d::ui::Text* getOwned() const { return owned; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    friend struct CreateNodeAccess;
    CouponDlcListItem() = default;

    ptc::mod_entity mod;
    cocos2d::ui::ImageView* selectionFrame = nullptr;
    AnyImageView* cover = nullptr;
    cocos2d::ui::ImageView* newMark = nullptr;
    cocos2d::ui::ImageView* recommendedMark = nullptr;
    cocos2d::ui::ImageView* nameBadge = nullptr;
    cocos2d::ui::Text* gameName = nullptr;
    cocos2d::ui::Text* shortName = nullptr;
    cocos2d::ui::Text* notForSale = nullptr;
    cocos2d::ui::Text* price = nullptr;
    cocos2d::ui::ImageView* priceIcon = nullptr;
    cocos2d::ui::Text* owned = nullptr;
};
