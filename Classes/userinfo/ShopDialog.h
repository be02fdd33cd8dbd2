#pragma once

#include "api/records/commerce.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class CheckBoxItem;

// Sells one title of the profile shop for gold: the title previewed over the
// user's avatar, its name and price, and a box (ticked) to wear it at once.
// Confirming starts the purchase and closes the dialog; a purchase announces
// "updata_title_status" with a pointer to the bought goods and, with the box
// ticked, makes it the user's title.
class ShopDialog : public Dialog {
public:
    static constexpr const char* kBoughtEvent = "updata_title_status";
    static constexpr int kTagWearBox = 9;

    static ShopDialog* create(ptc::goods_entity goods);
    static ShopDialog* create(cocos2d::Node* parent, ptc::goods_entity goods);

    bool init() override;
    void onEnter() override;
    void onBuy();

    const ptc::goods_entity& getGoods() const { return goods; }
    CheckBoxItem* getWearBox() const { return wearBox; }
    cocos2d::ui::Button* getConfirmButton() const { return confirmButton; }
    cocos2d::ui::Button* getCancelButton() const { return cancelButton; }
    cocos2d::ui::Text* getPriceText() const { return priceText; }

private:
    friend struct CreateNodeAccess;
    ShopDialog(cocos2d::Node* parent, ptc::goods_entity goods) : Dialog(parent), goods(std::move(goods)) {}

    CheckBoxItem* wearBox = nullptr;
    ptc::goods_entity goods;
    cocos2d::ui::Layout* content = nullptr;
    cocos2d::ui::Button* cancelButton = nullptr;
    cocos2d::ui::Button* confirmButton = nullptr;
    cocos2d::ui::Text* priceText = nullptr;
};
