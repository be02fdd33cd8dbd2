#pragma once

#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_arena.h"
#include "extension/CCTableView.h"
#include "video/VideoCellParts.h"

class GridView;
class MyArenaVideoListItem;

namespace my_arena_videos {
// The request of one page of an account's saved battle videos (-1: the
// signed-in user's own).
ptc::GetUserArenaVideoList::request pageRequest(int page, int accountId);
}  // namespace my_arena_videos

// The grid of an account's saved battle videos over the page's list, two
// tiles to a row, ten videos to a page: the next page is asked for when the
// user scrolls near the end after a full page. "MY_ARENA_VIDEO_RELOAD"
// redraws it from the list.
class MyArenaVideoGridView : public cocos2d::Layer,
                             public cocos2d::extension::TableViewDataSource,
                             public cocos2d::extension::TableViewDelegate {
public:
    static constexpr int kRowsPerPage = 10;
    static constexpr int kItemTag = 1;
    static constexpr const char* kReloadEvent = "MY_ARENA_VIDEO_RELOAD";

    static MyArenaVideoGridView* create(std::vector<ptc::arena_video_entity>* videos, int accountId);

    bool init() override;

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

    void loadNextPage();
    void onPageResult(int code, const std::string& body, ptc::GetUserArenaVideoList::response* response);
    void onItemClicked(int index);
    void onItemFocusChanged(cocos2d::ui::Widget* tile, cocos2d::ui::Widget* gained);

    GridView* getTable() const { return table; }
    MyArenaVideoListItem* itemAt(ssize_t index) const;
    int getNextPage() const { return paging.nextPage; }
    int getRequestedPage() const { return paging.requestedPage; }
    bool getHasMore() const { return paging.hasMore; }

private:
    friend struct CreateNodeAccess;
    MyArenaVideoGridView(std::vector<ptc::arena_video_entity>* videos, int accountId);

    std::vector<ptc::arena_video_entity>* videos;
    int accountId;
    video_cells::PageCursor paging;
    GridView* table = nullptr;
};
