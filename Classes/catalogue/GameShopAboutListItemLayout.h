#pragma once

#include <string>

#include "api/records/calls_shop.h"
#include "catalogue/GameShopCell.h"

class AnyImageView;

// A goods cell of the shop centre's further tabs (410 x 290): a picture, a
// name, a corner badge, an optional superscript, and a price line that
// depends on the tab's kind: the coin price of games (kind 3), the
// discount of game bundles (kind 4), the money price of other goods.
class GameShopAboutListItemLayout : public GameShopCell {
public:
    static constexpr float kWidth = 410;
    static constexpr float kHeight = 290;
    static constexpr int kGameKind = 3;
    static constexpr int kBundleKind = 4;
    static constexpr int kNameLimit = 16;

    static GameShopAboutListItemLayout* create();

    bool init() override;

    void setGoods(ptc::goods_entity goods, ptc::goods_type_entity tab);

    // The discount of a bundle priced `gold` that cost `originGold`:
    // "game_discount_lab" with what is left of the price; empty when no
    // origin price is known (0 or below) or the price is not lower.
    static std::string discountOf(int gold, int originGold);

    int getKind() const { return kind; }
    AnyImageView* getPicture() const { return picture; }
    cocos2d::ui::Text* getNameText() const { return name; }
    cocos2d::ui::Text* getSuperscript() const { return superscript; }
    cocos2d::ui::ImageView* getSuperscriptBackground() const { return superscriptBackground; }
    cocos2d::ui::Text* getOwnedText() const { return ownedText; }
    cocos2d::ui::Text* getCoinPrice() const { return coinPrice; }
    cocos2d::ui::ImageView* getCoin() const { return coin; }
    cocos2d::ui::Text* getDiscount() const { return discount; }
    cocos2d::ui::Text* getMoney() const { return money; }

private:
    friend struct CreateNodeAccess;
    GameShopAboutListItemLayout() = default;

    void hideContent();
    void showPicture(const std::string& address);
    // The badge of the state; true (and the owned text shown) for owned goods.
    bool showState(int typeWeight);
    void showMoney(const std::string& text, const cocos2d::Color3B& colour);
    void showGame(const ptc::goods_info_entity& info);
    void showBundle(const ptc::goods_info_entity& info);
    void showOther(const ptc::goods_info_entity& info);

    int kind = 0;
    AnyImageView* picture = nullptr;
    cocos2d::ui::Text* name = nullptr;
    cocos2d::ui::Text* superscript = nullptr;
    cocos2d::ui::ImageView* superscriptBackground = nullptr;
    cocos2d::ui::Text* ownedText = nullptr;
    cocos2d::ui::Text* coinPrice = nullptr;
    cocos2d::ui::ImageView* coin = nullptr;
    cocos2d::ui::Text* discount = nullptr;
    cocos2d::ui::Text* money = nullptr;
};
