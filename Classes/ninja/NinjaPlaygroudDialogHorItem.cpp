/*
 * Lays three hidden cells in a row and reveals as many as there are records, handing each record
 * on to its cell.
 */
#include "ninja/NinjaPlaygroudDialogHorItem.h"

#include <new>

#include "core/CreateNode.h"
#include "ninja/NinjaLooks.h"

template <class Kind>
NinjaGoodsHorItem<Kind>* NinjaGoodsHorItem<Kind>::create() {
    return createNode<NinjaGoodsHorItem<Kind>>();
}

template <class Kind>
bool NinjaGoodsHorItem<Kind>::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(Kind::rowSize());
    // The same pitch for both kinds: a playground cell is 348 wide, so
    // neighbours overlap by 6 points.
    const float lefts[kCells] = {0, 342, 684};
    for (int i = 0; i < kCells; ++i) {
        Cell* cell = Cell::create();
        if (!cell) return false;
        // Tags count from 1, so record 0 goes to tag 1.
        cell->setTag(i + 1);
        cell->setAnchorPoint(cocos2d::Vec2::ZERO);
        cell->setPosition(cocos2d::Vec2(lefts[i], 0));
        cell->setVisible(false);
        addChild(cell);
    }
    return true;
}

template <class Kind>
void NinjaGoodsHorItem<Kind>::setData(std::vector<Record> entries) {
    for (size_t i = 0; i < entries.size(); ++i) {
        // A fourth record would ask for tag 4, get null and be skipped.
        Cell* cell = getCell(static_cast<int>(i) + 1);
        if (!cell) continue;
        cell->setVisible(true);
        cell->setData(std::move(entries[i]));
    }
}

// The header declares these instantiations extern, so their bodies have to be generated here; a
// new kind needs its line in both places.
template class NinjaGoodsHorItem<PlaygroudGoods>;
template class NinjaGoodsHorItem<SubstituteGoods>;
