#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_media.h"
#include "api/records/media.h"
#include "catalogue/TouchBand.h"
#include "core/LivenessToken.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"
#include "video/VideoCellParts.h"

class GridView;
class HttpGet;
class LoadingDialog;
class GameVideoListItemLayout;

// The grid of one video centre tab, three cells to a row, loaded page by
// page as the user scrolls to its end. What a cell shows and opens depends
// on the tab's type: videos ("new", "fast", "hot", with advert slots), a
// game's videos ("bygame"), a game's arena videos ("fight_video"), a
// challenge stage's ranking ("rayman_challenge", "darksoul_challenge") or
// arena fight videos ("custom_made").
//
// The players opened from the grid read its lists in place, so the lists
// only grow while the grid lives.
class GameVideoListGridView : public cocos2d::Layer,
                              public cocos2d::extension::TableViewDataSource,
                              public cocos2d::extension::TableViewDelegate {
public:
    static constexpr const char* kInnerViewName = "GAMEVIDEOLISTGRIDVIEW_INNERVIEW";
    static constexpr const char* kInfoListEvent = "infolist_update";
    static constexpr const char* kLeaveEvent = "share_video_center";
    static constexpr int kRows = 12;
    static constexpr int kTabTag = 2;
    static constexpr float kWidth = 1325;
    static constexpr float kHeight = 870;

    static GameVideoListGridView* create(int tabIndex, std::function<void(bool)> onCellFocus,
                                         cocos2d::extension::TableView* tabTable, ptc::tab_entity tab);
    ~GameVideoListGridView() override;

    bool init() override;
    void onEnter() override;

    void setFocusFirstCell(bool focus) { focusFirstCell = focus; }

    // Data source.
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    // Delegate.
    void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

    GridView* getGridView() const { return gridView; }
    const ptc::tab_entity& getTab() const { return tab; }
    int getNextPage() const { return paging.nextPage; }
    bool getHasMore() const { return paging.hasMore; }
    const std::vector<ptc::short_video_entity>* getVideos() const { return videos.get(); }
    const std::vector<ptc::arena_video_entity>* getArenaVideos() const { return arenaVideos.get(); }
    const std::vector<ptc::short_video_entity>& getGameVideos() const { return gameVideos; }
    cocos2d::ui::ImageView* getEmptyImage() const { return emptyImage; }
    cocos2d::ui::Text* getEmptyText() const { return emptyText; }
    // The focusable button of this grid's tab, while its cell is on screen.
    cocos2d::ui::Widget* getTabWidget() const;
    // The item of a cell on screen, or null.
    GameVideoListItemLayout* itemAt(ssize_t index) const;

private:
    friend struct CreateNodeAccess;
    GameVideoListGridView(int tabIndex, std::function<void(bool)> onCellFocus,
                          cocos2d::extension::TableView* tabTable, ptc::tab_entity tab);

    bool isVideoTab() const;
    bool isArenaTab() const { return tab.type() == "custom_made"; }
    void requestNextPage(bool focusFirst);
    void onListAnswer(int code, ptc::GetGameShortVideoCenterList::response* response, bool focusFirst);
    void onInfoListUpdate();
    void mergeAdverts();
    void reloadKeepingOffset();
    void focusFirstIfAsked(bool focusFirst);
    void dropPendingRequest();

    void onCellClicked(ssize_t index, GameVideoListItemLayout* item);
    void scrollCellIntoView(bool focused, GameVideoListItemLayout* item);
    void requestGameVideos(int gameId);
    void onGameVideosAnswer(int code, ptc::GetGameShortVideo::response* response);

    video_cells::PageCursor paging;
    int tabIndex;
    GridView* gridView = nullptr;
    cocos2d::ui::ImageView* emptyImage = nullptr;
    cocos2d::ui::Text* emptyText = nullptr;
    // An answered page of the advert tabs waits for its merge; only this
    // grid's own answer sets it, so another list's announcement leaves the
    // grid alone.
    bool pageWaiting = false;
    bool mergePosted = false;
    HttpGet* pendingRequest = nullptr;  // retained while in flight
    LoadingDialog* loading = nullptr;   // retained while in flight
    TouchBand touch;
    bool pendingFocusFirst = false;
    std::vector<ptc::short_video_entity> pageVideos;
    bool focusFirstCell = false;
    cocos2d::extension::TableView* tabTable;
    std::unique_ptr<std::vector<ptc::short_video_entity>> videos;
    std::unique_ptr<std::vector<ptc::arena_video_entity>> arenaVideos;
    std::vector<ptc::short_video_entity> gameVideos;
    std::function<void(bool)> onCellFocus;
    ptc::tab_entity tab;
    // Answers and posted merges check it: neither reaches a freed grid.
    LivenessToken alive;
};
