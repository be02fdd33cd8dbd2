/*
 * Declares a layer that acts as both data source and delegate of its own grid. The records belong
 * to the layer, while the grid, image and text are plain pointers to nodes that the scene graph
 * keeps. What has been asked for and what comes next is kept in the cursor, apart from the
 * records.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_media.h"
#include "api/records/media.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"
#include "video/VideoCellParts.h"

class GridView;
class GameChallengeVideoListItem;

// A challenge stage's videos in rank order, two to a row, ten to a page.
// The player opened from it reads the list in place.
class GameChallengeVideoGridView : public cocos2d::Layer,
                                   public cocos2d::extension::TableViewDataSource,
                                   public cocos2d::extension::TableViewDelegate {
public:
    // Sent as the page size and also passed to the cursor with each page that arrives, so both
    // must stay the same number.
    static constexpr int kRows = 10;

    static GameChallengeVideoGridView* create(std::string type, int stage, std::string stageTitle);

    bool init() override;
    void onEnter() override;

    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

    GridView* getGridView() const { return gridView; }
    // Null until the first successful answer, even if that answer is empty.
    const std::vector<ptc::short_video_entity>* getVideos() const { return videos.get(); }
    int getNextPage() const { return paging.nextPage; }
    bool getHasMore() const { return paging.hasMore; }
    cocos2d::ui::ImageView* getEmptyImage() const { return emptyImage; }
    cocos2d::ui::Text* getEmptyText() const { return emptyText; }
    GameChallengeVideoListItem* itemAt(ssize_t index) const;

private:
    friend struct CreateNodeAccess;
    GameChallengeVideoGridView(std::string type, int stage, std::string stageTitle)
        : type(std::move(type)), stage(stage), stageTitle(std::move(stageTitle)) {}

    void requestPage();
    void onVideoList(int code, ptc::GetChallengeVideoList::response* response);

    GridView* gridView = nullptr;
    video_cells::PageCursor paging;
    std::string type;
    int stage;
    std::string stageTitle;  // kept, not sent
    // On the heap behind a pointer, so its address stays the same while pages are appended; click
    // listeners and the player hold that address.
    std::unique_ptr<std::vector<ptc::short_video_entity>> videos;
    // Image and text are shown together, when the first page comes back empty.
    cocos2d::ui::ImageView* emptyImage = nullptr;
    cocos2d::ui::Text* emptyText = nullptr;
};
