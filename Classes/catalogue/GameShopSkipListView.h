/*
 * Sets up the shared paged list for skins by fixing its column count, its name and when page 1 is
 * asked for, while the row overrides give it its look.
 */
#pragma once

#include <functional>

#include "catalogue/GameShopPagedList.h"

class GameShopSkipListItem;

// The shop centre's skins, two to a row.
class GameShopSkipListView : public GameShopPagedList {
public:
    static constexpr const char* kListName = "gameshoplistskipgridview_interview";

    static GameShopSkipListView* create(int tabIndex, std::function<void(bool)> tabEventCallback,
                                        cocos2d::extension::TableView* tabTable, ptc::goods_type_entity tab);

    GameShopSkipListItem* getRow(int index) const;

private:
    friend struct CreateNodeAccess;
    // The 2 must agree with GameShopSkipListItem::kColumns: a row drops goods beyond its cells, so
    // a larger group would lose some.
    GameShopSkipListView(int tabIndex, std::function<void(bool)> tabEventCallback,
                         cocos2d::extension::TableView* tabTable, ptc::goods_type_entity tab)
        : GameShopPagedList(tabIndex, std::move(tabEventCallback), tabTable, std::move(tab), 2, kListName,
                            FirstPage::AtInit) {}

    GameShopRow* makeRow() override;
    void fillRow(GameShopRow* row, const std::vector<ptc::goods_entity>& goods,
                 cocos2d::ui::Widget* leftFocusWidget) override;
};
