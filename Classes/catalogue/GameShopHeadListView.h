/*
 * Plugs two hooks, makeRow and fillRow, into GameShopPagedList, which does the requests, the
 * paging and the focus links and calls the hooks as it lays rows out.
 */
#pragma once

#include <functional>

#include "catalogue/GameShopPagedList.h"

class GameShopHeadListItem;

// The shop centre's head goods, four to a row, each tried on over the user's own avatar.
class GameShopHeadListView : public GameShopPagedList {
public:
    static constexpr const char* kListName = "gameshoplistgridview_interview";

    static GameShopHeadListView* create(int tabIndex, std::function<void(bool)> tabEventCallback,
                                        cocos2d::extension::TableView* tabTable, ptc::goods_type_entity tab);

    GameShopHeadListItem* getRow(int index) const;

private:
    friend struct CreateNodeAccess;
    // FirstPage::AtInit makes the base's init() ask for page 1 itself, so no caller has to start
    // the loading.
    GameShopHeadListView(int tabIndex, std::function<void(bool)> tabEventCallback,
                         cocos2d::extension::TableView* tabTable, ptc::goods_type_entity tab)
        : GameShopPagedList(tabIndex, std::move(tabEventCallback), tabTable, std::move(tab), 4, kListName,
                            FirstPage::AtInit) {}

    GameShopRow* makeRow() override;
    // The base passes an empty goods vector for a placeholder row that got no goods.
    void fillRow(GameShopRow* row, const std::vector<ptc::goods_entity>& goods,
                 cocos2d::ui::Widget* leftFocusWidget) override;
};
