#pragma once

#include "api/records/calls_shop.h"
#include "catalogue/GameShopCell.h"

class AnyImageView;

// A skin cell of the shop centre (638 x 419): the skin's picture and name,
// a corner badge and its coin price (the old price struck through beside
// it), or the owned text. A purchase announced by "updata_skip_status"
// turns every cell of the same skin owned.
class GameShopSkipListItemLayout : public GameShopCell {
public:
    static constexpr float kWidth = 638;
    static constexpr float kHeight = 419;

    static GameShopSkipListItemLayout* create();

    bool init() override;

    void setGoods(ptc::goods_entity goods);
    void markOwned(ptc::goods_entity goods);
    void onSkinBought(cocos2d::EventCustom* event);

    cocos2d::ui::Text* getNameText() const { return name; }
    cocos2d::ui::Text* getPrice() const { return price; }
    cocos2d::ui::ImageView* getPriceCoin() const { return priceCoin; }
    cocos2d::ui::Text* getOldPrice() const { return oldPrice; }
    cocos2d::ui::ImageView* getOldPriceCoin() const { return oldPriceCoin; }
    cocos2d::ui::Layout* getStrikeBar() const { return strikeBar; }
    cocos2d::ui::Text* getOwnedText() const { return ownedText; }
    AnyImageView* getPicture() const { return picture; }

private:
    friend struct CreateNodeAccess;
    GameShopSkipListItemLayout() = default;

    void hidePriceLine();
    void showPriceLine();

    AnyImageView* picture = nullptr;
    cocos2d::ui::Text* name = nullptr;
    cocos2d::ui::Text* price = nullptr;
    cocos2d::ui::ImageView* priceCoin = nullptr;
    cocos2d::ui::Text* oldPrice = nullptr;
    cocos2d::ui::ImageView* oldPriceCoin = nullptr;
    cocos2d::ui::Layout* strikeBar = nullptr;
    cocos2d::ui::Text* ownedText = nullptr;
};
