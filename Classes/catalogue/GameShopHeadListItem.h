#pragma once

#include <vector>

#include "catalogue/GameShopRow.h"

class GameShopListItemLayout;

// A row of four head goods cells (1325 x 358). Choosing goods on sale opens
// the purchase dialog.
class GameShopHeadListItem : public GameShopRow {
public:
    static constexpr int kColumns = 4;

    static GameShopHeadListItem* create();

    bool init() override;

    void setGoods(std::vector<ptc::goods_entity> goods, ptc::goods_type_entity tab,
                  cocos2d::ui::Widget* leftFocusWidget);
    GameShopListItemLayout* getCell(int column) const;

private:
    friend struct CreateNodeAccess;
    GameShopHeadListItem() = default;

    void fillCell(int column, const ptc::goods_entity& goods, const ptc::goods_type_entity& tab) override;
    void onCellClicked(int column) override;
};
