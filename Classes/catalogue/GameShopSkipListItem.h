#pragma once

#include <vector>

#include "catalogue/GameShopRow.h"

class GameShopSkipListItemLayout;

// A row of two skin cells (1325 x 443). Choosing a skin on sale opens the
// skin purchase dialog.
class GameShopSkipListItem : public GameShopRow {
public:
    static constexpr int kColumns = 2;

    static GameShopSkipListItem* create();

    bool init() override;

    void setGoods(std::vector<ptc::goods_entity> goods, cocos2d::ui::Widget* leftFocusWidget);
    GameShopSkipListItemLayout* getCell(int column) const;

private:
    friend struct CreateNodeAccess;
    GameShopSkipListItem() = default;

    void fillCell(int column, const ptc::goods_entity& goods, const ptc::goods_type_entity& tab) override;
    void onCellClicked(int column) override;
};
