#pragma once

#include <functional>

#include "catalogue/GameShopPagedList.h"

class GameShopAboutListItem;

// The goods of one of the shop centre's further tabs, three to a row. Its
// first page is asked for when the list first enters the stage.
class GameShopAboutListView : public GameShopPagedList {
public:
    static constexpr const char* kListName = "gameshoplistaboutgridview_interview";

    static GameShopAboutListView* create(int tabIndex, std::function<void(bool)> tabEventCallback,
                                         cocos2d::extension::TableView* tabTable, ptc::goods_type_entity tab);

    // Asks for page 1 on the first entry (each page is asked for once).
    void onEnter() override;
    GameShopAboutListItem* getRow(int index) const;

private:
    friend struct CreateNodeAccess;
    GameShopAboutListView(int tabIndex, std::function<void(bool)> tabEventCallback,
                          cocos2d::extension::TableView* tabTable, ptc::goods_type_entity tab)
        : GameShopPagedList(tabIndex, std::move(tabEventCallback), tabTable, std::move(tab), 3, kListName,
                            FirstPage::OnEnter) {}

    GameShopRow* makeRow() override;
    void fillRow(GameShopRow* row, const std::vector<ptc::goods_entity>& goods,
                 cocos2d::ui::Widget* leftFocusWidget) override;
};
