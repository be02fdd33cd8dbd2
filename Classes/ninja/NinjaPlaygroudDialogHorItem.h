// A row of the playground or substitute choice: three cells side by side
// (tags 1, 2 and 3, left to right), shown from the left for the one to
// three records the row is given.
#pragma once

#include <vector>

#include "ninja/NinjaPlaygroudDialogItem.h"

template <class Kind>
class NinjaGoodsHorItem : public cocos2d::ui::Layout {
public:
    using Record = typename Kind::Record;
    using Cell = NinjaGoodsItem<Kind>;
    static constexpr int kCells = 3;

    static NinjaGoodsHorItem* create();
    ~NinjaGoodsHorItem() override = default;
    bool init() override;

    void setData(std::vector<Record> entries);
    // The cell of tag 1 to 3, or null.
    Cell* getCell(int tag) const { return dynamic_cast<Cell*>(getChildByTag(tag)); }

protected:
    friend struct CreateNodeAccess;
    NinjaGoodsHorItem() = default;
};

using NinjaPlaygroudDialogHorItem = NinjaGoodsHorItem<PlaygroudGoods>;
using NinjaPlaygroudDialogSubstituteHorItem = NinjaGoodsHorItem<SubstituteGoods>;

extern template class NinjaGoodsHorItem<PlaygroudGoods>;
extern template class NinjaGoodsHorItem<SubstituteGoods>;
