// One entry of the playground and substitute choice: the picture, the name
// under it and a status bar over the picture's lower edge that says the
// entry is the user's for ever, carries the server's text, is a default
// entry or costs gold (with the undiscounted price struck through). The
// cell keeps a copy of its record for the dialog to read back and rewrite.
#pragma once

#include <vector>

#include "ninja/NinjaPlaygroudKinds.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

template <class Kind>
class NinjaGoodsItem : public cocos2d::ui::Layout {
public:
    using Record = typename Kind::Record;

    static NinjaGoodsItem* create();
    ~NinjaGoodsItem() override = default;
    bool init() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

    // Stores the record and draws the cell again from a clean status bar.
    void setData(Record record);
    Record getData() const { return data; }

    cocos2d::ui::Text* getStatusLabel() const { return statusLabel; }
    cocos2d::ui::Layout* getStatusBox() const { return statusBox; }
    cocos2d::ui::ImageView* getCoinIcon() const { return coinIcon; }
    cocos2d::ui::ImageView* getSelectFrame() const { return selectFrame; }
    AnyImageView* getPicture() const { return picture; }
    cocos2d::ui::Text* getNameLabel() const { return nameLabel; }
    // What a discount added to the bar: the "orgin_lab" text, the full
    // price and the line through it (empty without a discount).
    const std::vector<cocos2d::Node*>& getStruckPrice() const { return struckPrice; }

protected:
    friend struct CreateNodeAccess;
    NinjaGoodsItem() = default;

private:
    void fitBoxToLabel();
    void showPrice(int gold, int originGold);

    cocos2d::ui::Text* statusLabel = nullptr;
    cocos2d::ui::Layout* statusBox = nullptr;
    cocos2d::ui::ImageView* coinIcon = nullptr;
    Record data;
    cocos2d::ui::ImageView* selectFrame = nullptr;
    AnyImageView* picture = nullptr;
    cocos2d::ui::Text* nameLabel = nullptr;
    std::vector<cocos2d::Node*> struckPrice;
};

using NinjaPlaygroudDialogItem = NinjaGoodsItem<PlaygroudGoods>;
using NinjaPlaygroudDialogSubstituteItem = NinjaGoodsItem<SubstituteGoods>;

extern template class NinjaGoodsItem<PlaygroudGoods>;
extern template class NinjaGoodsItem<SubstituteGoods>;
