#pragma once

#include "api/records/calls_shop.h"
#include "catalogue/GameShopCell.h"
#include "core/CreateNode.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
namespace cocos2d {
class ClippingNode;
}  // namespace cocos2d

// A head goods cell of the shop centre (317 x 353): the goods picture drawn
// over the user's own avatar, cut to a circle, its name above and its coin
// price below (the old price struck through beside it), or the owned text.
// A purchase announced by "updata_title_status" turns every cell of the
// same goods owned.
class GameShopListItemLayout : public GameShopCell {
public:
    static constexpr float kWidth = 317;
    static constexpr float kHeight = 353;

    static GameShopListItemLayout* create();

    bool init() override;

    void setGoods(ptc::goods_entity goods, ptc::goods_type_entity tab);
    void markOwned(ptc::goods_entity goods);

    cocos2d::ui::Text* getNameText() const { return name; }
    cocos2d::ui::Text* getPrice() const { return price; }
    cocos2d::ui::ImageView* getPriceCoin() const { return priceCoin; }
    cocos2d::ui::Text* getOldPrice() const { return oldPrice; }
    cocos2d::ui::ImageView* getOldPriceCoin() const { return oldPriceCoin; }
    cocos2d::ui::Layout* getStrikeLine() const { return strikeLine; }
    cocos2d::ui::Text* getOwnedText() const { return ownedText; }
    AnyImageView* getAvatar() const { return avatar; }
    AnyImageView* getPicture() const { return picture; }
    cocos2d::ClippingNode* getAvatarMask() const { return avatarMask; }

private:
    friend struct ::CreateNodeAccess;
    GameShopListItemLayout() = default;

    void hidePriceLine();
    void showPriceLine();
    void onGoodsBought(const ptc::goods_entity& bought);

    cocos2d::ui::ImageView* shopFrame = nullptr;
    cocos2d::ui::Text* name = nullptr;
    cocos2d::ui::ImageView* avatarBackground = nullptr;
    AnyImageView* avatar = nullptr;
    cocos2d::ClippingNode* avatarMask = nullptr;
    AnyImageView* picture = nullptr;
    cocos2d::ui::Text* price = nullptr;
    cocos2d::ui::ImageView* priceCoin = nullptr;
    cocos2d::ui::Text* oldPrice = nullptr;
    cocos2d::ui::ImageView* oldPriceCoin = nullptr;
    cocos2d::ui::Layout* strikeLine = nullptr;
    cocos2d::ui::Text* ownedText = nullptr;
};
