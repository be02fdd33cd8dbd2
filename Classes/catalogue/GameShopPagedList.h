#pragma once

#include <functional>
#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_shop.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"

class GameShopRow;
class HttpGet;
class ProcessWidget;
class ZervaListView;

// What the shop centre's goods lists share: a vertical list of rows filled
// page by page (24 goods a page) from the service, each page asked for
// once; the loading indicator while page 1 loads, the load-more footer for
// the next ones; three placeholder rows so the page has a body before its
// goods arrive; focus borders at the top, at the end and towards the tab
// the list belongs to; and the request dropped when the list goes. The
// lists differ in their columns and their rows.
class GameShopPagedList : public cocos2d::Layer {
public:
    static constexpr int kRows = 24;
    static constexpr int kPlaceholderRows = 3;
    static constexpr int kTabTag = 2;

    ~GameShopPagedList() override;

    bool init() override;

    // The first cell takes the focus once the first row is filled.
    void setFocusOnLoad(bool focus) { focusOnLoad = focus; }
    void requestGoodsPage();
    void onGoodsPage(int code, const std::string& body, ptc::GetGameShopCenterList::response* response);
    void appendGoodsRows(cocos2d::ui::Widget* tabButton);

    ZervaListView* getList() const { return list; }
    // The row at an index of the list, or null.
    GameShopRow* rowAt(int index) const;
    int getPage() const { return page; }
    bool getHasMore() const { return hasMore; }
    int getRowsFilled() const { return rowsFilled; }
    int getColumns() const { return columns; }
    const ptc::goods_type_entity& getTab() const { return tab; }
    cocos2d::ui::Widget* getTabButton() const { return tabButton; }
    ProcessWidget* getLoading() const { return loading; }
    cocos2d::ui::ImageView* getEmptyImage() const { return emptyImage; }
    cocos2d::ui::Text* getEmptyText() const { return emptyText; }
    bool hasReceivedGoods() const { return receivedGoods; }

protected:
    enum class FirstPage { AtInit, OnEnter };

    GameShopPagedList(int tabIndex, std::function<void(bool)> tabEventCallback,
                      cocos2d::extension::TableView* tabTable, ptc::goods_type_entity tab, int columns,
                      const char* listName, FirstPage firstPage);

    virtual GameShopRow* makeRow() = 0;
    virtual void fillRow(GameShopRow* row, const std::vector<ptc::goods_entity>& goods,
                         cocos2d::ui::Widget* leftFocusWidget) = 0;

    // The goods of the page last received, waiting to be laid out.
    std::vector<ptc::goods_entity> pageGoods;

private:
    void forgetRequest();
    void setFocusBorders();

    int page = 1;
    int requestedPage = 0;
    bool hasMore = true;
    int tabIndex;
    ZervaListView* list = nullptr;
    cocos2d::ui::ImageView* emptyImage = nullptr;
    cocos2d::ui::Text* emptyText = nullptr;
    bool focusOnLoad = false;
    cocos2d::extension::TableView* tabTable;
    int rows = kRows;
    cocos2d::ui::Widget* tabButton = nullptr;
    ProcessWidget* loading = nullptr;
    int columns;
    int rowsFilled = 0;
    bool receivedGoods = false;
    // Kept for the shop centre; the lists never call it.
    std::function<void(bool)> tabEventCallback;
    ptc::goods_type_entity tab;
    std::string listName;
    FirstPage firstPage;
    HttpGet* inFlight = nullptr;
};
