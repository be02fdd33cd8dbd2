#pragma once

#include <vector>

#include "catalogue/GameShopRow.h"
#include "catalogue/TouchBand.h"

class GameShopAboutListItemLayout;

// A row of three goods cells of a further shop tab (1325 x 322). A chosen
// cell opens its goods' own page through the action router, or in the tab
// of shop links (id 4) the link's QR code. A touch released outside the
// list's band of the screen opens nothing.
class GameShopAboutListItem : public GameShopRow {
public:
    static constexpr int kColumns = 3;
    static constexpr int kShopLinkTab = 4;

    static GameShopAboutListItem* create();

    bool init() override;

    void setGoods(std::vector<ptc::goods_entity> goods, ptc::goods_type_entity tab,
                  cocos2d::ui::Widget* leftFocusWidget);
    GameShopAboutListItemLayout* getCell(int column) const;
    const TouchBand& getClickPosition() const { return clickPosition; }

private:
    friend struct CreateNodeAccess;
    GameShopAboutListItem() = default;

    void fillCell(int column, const ptc::goods_entity& goods, const ptc::goods_type_entity& tab) override;
    void onCellTouched(cocos2d::ui::Widget* cell, cocos2d::ui::Widget::TouchEventType type) override;
    void onCellClicked(int column) override;

    ptc::goods_type_entity tab;
    TouchBand clickPosition;
};
