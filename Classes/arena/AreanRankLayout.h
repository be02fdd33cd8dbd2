#pragma once

#include <vector>

#include "api/records/calls_arena.h"
#include "api/records/catalogue.h"
#include "arena/ArenaParts.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class ProcessWidget;
class ZervaListView;

// The ranking page of an arena hall: the arena's players in ranking order,
// 20 to a page, loaded page by page as the user scrolls to the end; ten
// placeholder rows stand until the first page. A row opens the player's
// profile. At most one request is in flight, and none outlives the page.
class AreanRankLayout : public cocos2d::ui::Layout {
public:
    static constexpr int kRowsPerPage = 20;
    static constexpr int kPlaceholders = 10;

    static AreanRankLayout* create(cocos2d::ui::Widget* rankTab, ptc::game_entity arena,
                                   cocos2d::ui::PageView* pageView, cocos2d::ui::Widget* myInfoTab,
                                   cocos2d::ui::Widget* videoTab);

    bool init() override;

    // Sends the next page; the tab's own cursor decides which (the argument
    // is the halls' habit and not read).
    void requestPage(int page);
    // Reads the ranking from its first page again (the scores moved): the
    // rows shown stay until the answer fills them anew, and the focus stays
    // where it is.
    void reload();
    void onRankListResult(int code, const std::string& body, ptc::GetArenaRankList::response* response);
    void showRecords(cocos2d::ui::Widget* left, cocos2d::ui::Widget* right);

    // Whether a page was ever sent.
    bool hasRequested() const { return requestedPage != 0; }
    // Whether a page request is in flight.
    bool isLoading() const { return pending.running(); }
    int getNextPage() const { return nextPage; }
    int getRowsShown() const { return rowsShown; }
    bool hasMorePages() const { return morePages; }
    ZervaListView* getList() const { return list; }
    cocos2d::ui::ImageView* getEmptyPicture() const { return emptyPicture; }
    cocos2d::ui::Text* getEmptyTip() const { return emptyTip; }
    ProcessWidget* getLoadingIndicator() const { return loading; }

private:
    friend struct CreateNodeAccess;
    // Drops the rows past those filled; a focus on one of them goes to the
    // last row kept, or to the rank tab when none is.
    void dropRowsPastFilled();

    AreanRankLayout(cocos2d::ui::Widget* rank, ptc::game_entity record, cocos2d::ui::PageView* pages,
                    cocos2d::ui::Widget* myInfo, cocos2d::ui::Widget* video)
        : arena(std::move(record)), rankTab(rank), myInfoTab(myInfo), videoTab(video), pageView(pages) {}

    ZervaListView* list = nullptr;
    cocos2d::ui::ImageView* emptyPicture = nullptr;
    cocos2d::ui::Text* emptyTip = nullptr;
    ProcessWidget* loading = nullptr;
    int nextPage = 1;
    int requestedPage = 0;
    bool morePages = true;
    std::vector<ptc::arena_rank_entity> records;
    int rowsShown = 0;
    // The first page asked again over rows already shown.
    bool refilling = false;
    ptc::game_entity arena;
    cocos2d::ui::Widget* rankTab;
    cocos2d::ui::Widget* myInfoTab;
    cocos2d::ui::Widget* videoTab;
    cocos2d::ui::PageView* pageView;
    arena_parts::RunningRequest pending;
};
