#pragma once

#include <memory>
#include <vector>

#include "api/records/calls_media.h"
#include "api/records/media.h"
#include "catalogue/TouchBand.h"
#include "core/LivenessToken.h"
#include "extension/CCTableView.h"
#include "ui/UIWidget.h"
#include "ui/WidgetsForward.h"
#include "video/VideoCellParts.h"

class GridView;
class GameDetailVideoListItemLayout;

// The short videos players shared of one game, the second page of its
// detail page: three to a row, 24 to a page, with advert slots. The player
// opened from it reads the list in place.
class GameDetailVideoGridView : public cocos2d::ui::Widget,
                                public cocos2d::extension::TableViewDataSource,
                                public cocos2d::extension::TableViewDelegate {
public:
    static constexpr float kWidth = 1310;
    static constexpr float kHeight = 734;
    static constexpr int kRows = 24;
    static constexpr const char* kInfoListEvent = "infolist_update";
    static constexpr const char* kFocusEvent = "share_video_list_by_game_id";

    // up: the widget above the first row (the detail page's video tab);
    // left and right: the neighbours of the first and third columns.
    static GameDetailVideoGridView* create(cocos2d::ui::Widget* upWidget, cocos2d::ui::Widget* leftWidget,
                                           cocos2d::ui::Widget* rightWidget, cocos2d::ui::Widget* pageView);
    ~GameDetailVideoGridView() override;

    bool init() override;

    // Loads the next page of the game's videos; the first call sets the game.
    void requestNextPage(int gameId);
    // Below 1 until the grid has been asked for a game's videos.
    int getGameId() const { return gameId; }

    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

    GridView* getGridView() const { return gridView; }
    const std::vector<ptc::short_video_entity>* getVideos() const { return videos.get(); }
    int getNextPage() const { return paging.nextPage; }
    bool getHasMore() const { return paging.hasMore; }
    cocos2d::ui::ImageView* getEmptyImage() const { return emptyImage; }
    cocos2d::ui::Text* getEmptyText() const { return emptyText; }
    GameDetailVideoListItemLayout* itemAt(ssize_t index) const;

private:
    friend struct CreateNodeAccess;
    GameDetailVideoGridView(cocos2d::ui::Widget* up, cocos2d::ui::Widget* left, cocos2d::ui::Widget* right,
                            cocos2d::ui::Widget* pages)
        : pageView(pages), upWidget(up), leftWidget(left), rightWidget(right) {}

    void onListAnswer(int code, ptc::GetGameShortVideo::response* response);
    void onInfoListUpdate();
    void mergeAdverts();
    void onCellClicked(ssize_t index, GameDetailVideoListItemLayout* item);
    void scrollCellIntoView(GameDetailVideoListItemLayout* item);

    int gameId = -1;
    TouchBand touch;
    video_cells::PageCursor paging;
    cocos2d::ui::Widget* pageView;  // kept, not used
    cocos2d::ui::Widget* upWidget;
    cocos2d::ui::Widget* leftWidget;
    cocos2d::ui::Widget* rightWidget;
    GridView* gridView = nullptr;
    cocos2d::ui::ImageView* emptyImage = nullptr;
    cocos2d::ui::Text* emptyText = nullptr;
    // The received page waits here for its advert merge; only this grid's
    // answer sets it.
    std::vector<ptc::short_video_entity> pageVideos;
    bool pageWaiting = false;
    std::unique_ptr<std::vector<ptc::short_video_entity>> videos;
    LivenessToken alive;
};
