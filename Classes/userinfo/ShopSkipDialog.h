#pragma once

#include <string>

#include "api/records/all.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class CheckBoxItem;

// Sells one profile skin for gold: its name and price, a try-on that opens
// the user's own profile page dressed in it, and the purchase with a box
// (ticked) to wear it at once. A purchase announces "updata_skip_status"
// with a pointer to the bought goods and offers to go to the profile page.
class ShopSkipDialog : public Dialog {
public:
    static constexpr const char* kBoughtEvent = "updata_skip_status";
    static constexpr int kTagWearBox = 9;

    static ShopSkipDialog* create(ptc::goods_entity goods);
    static ShopSkipDialog* create(cocos2d::Node* parent, ptc::goods_entity goods);

    bool init() override;
    void onEnter() override;
    void onTryOn();
    void onBuy();

    // The try-on skin of the goods; false when its colour text is not a JSON
    // object of texts.
    static bool tryOnSkin(const ptc::goods_entity& goods, ptc::skin* skin);

    const ptc::goods_entity& getGoods() const { return goods; }
    CheckBoxItem* getWearBox() const { return wearBox; }
    cocos2d::ui::Button* getTryOnButton() const { return tryOnButton; }
    cocos2d::ui::Button* getBuyButton() const { return buyButton; }
    cocos2d::ui::Text* getPriceText() const { return priceText; }

private:
    friend struct CreateNodeAccess;
    ShopSkipDialog(cocos2d::Node* parent, ptc::goods_entity goods) : Dialog(parent), goods(std::move(goods)) {}

    ptc::goods_entity goods;
    cocos2d::ui::Layout* content = nullptr;
    cocos2d::ui::Button* tryOnButton = nullptr;
    cocos2d::ui::Button* buyButton = nullptr;
    CheckBoxItem* wearBox = nullptr;
    cocos2d::ui::Text* priceText = nullptr;
};
