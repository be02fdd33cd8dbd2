#pragma once

#include <memory>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_media.h"
#include "api/records/media.h"
#include "catalogue/TouchBand.h"
#include "core/LivenessToken.h"
#include "extension/CCTableView.h"
#include "video/VideoCellParts.h"

class GridView;
class GameShortVideoListItem;

// The grid of one game's short videos, two to a row, over the opener's
// list: it appends the further pages of the game (ten to a page) unless it
// shows a profile's videos.
class GameShortVideoGridView : public cocos2d::Layer,
                               public cocos2d::extension::TableViewDataSource,
                               public cocos2d::extension::TableViewDelegate {
public:
    static constexpr int kRows = 10;
    static constexpr const char* kInfoListEvent = "infolist_update";

    static GameShortVideoGridView* create(std::vector<ptc::short_video_entity>* videos, bool profileMode);
    ~GameShortVideoGridView() override;

    bool init() override;

    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

    void loadMore();

    GridView* getGridView() const { return gridView; }
    bool getHasMore() const { return paging.hasMore; }
    int getNextPage() const { return paging.nextPage; }
    GameShortVideoListItem* itemAt(ssize_t index) const;

private:
    friend struct CreateNodeAccess;
    GameShortVideoGridView(std::vector<ptc::short_video_entity>* videos, bool profileMode);

    void onPageResponse(int code, ptc::GetGameShortVideo::response* response);
    void mergePendingPage();
    void onCellClicked(ssize_t index);

    GridView* gridView = nullptr;
    std::vector<ptc::short_video_entity>* videos;
    bool profileMode;
    // The first page came with the list the grid was opened on.
    video_cells::PageCursor paging;
    // A received page waits here for its merge; only this grid's answer
    // sets it.
    std::vector<ptc::short_video_entity> pendingPage;
    bool pageWaiting = false;
    TouchBand touch;
    LivenessToken alive;
};
