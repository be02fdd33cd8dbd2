#pragma once

#include <memory>
#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_arena.h"
#include "arena/ArenaParts.h"
#include "ui/WidgetsForward.h"

class ProcessWidget;
class ZervaListView;

namespace cocos2d {
class EventListenerCustom;
}  // namespace cocos2d

// The paged list of the arena video scene: rows of two videos, twenty videos
// to a page, the next page asked for when the user scrolls to the end after
// a full page. Its first request starts when it first enters the stage.
class AreanVideoListGridView : public cocos2d::Layer {
public:
    static constexpr int kRows = 20;
    static constexpr int kColumns = 2;
    static constexpr int kPreparedRows = 4;

    static AreanVideoListGridView* create(int gameId, cocos2d::ui::Text* titleText);

    bool init() override;
    void onEnter() override;

    void loadPage();
    void onVideoListResult(int code, const std::string& body, ptc::GetArenaVideoList::response* response);
    void appendRows();

    ZervaListView* getList() const { return list; }
    ProcessWidget* getLoading() const { return loading; }
    cocos2d::ui::ImageView* getEmptyPicture() const { return emptyPicture; }
    cocos2d::ui::Text* getEmptyText() const { return emptyText; }
    cocos2d::ui::Widget* getEnteredCell() const { return enteredCell; }
    int getPage() const { return page; }
    int getRequestedPage() const { return requestedPage; }
    bool getHasMore() const { return hasMore; }
    int getRowCursor() const { return rowCursor; }
    const std::string& getGameName() const { return gameName; }

private:
    friend struct CreateNodeAccess;
    AreanVideoListGridView(int game, cocos2d::ui::Text* title) : gameId(game), titleText(title) {}

    int gameId;
    cocos2d::ui::Text* titleText;
    int page = 1;
    int requestedPage = 0;
    bool hasMore = true;
    int rows = kRows;
    int columns = kColumns;
    int rowCursor = 0;
    std::vector<ptc::arena_video_entity> lastPage;
    std::unique_ptr<std::vector<ptc::arena_video_entity>> pending;
    // Cancelled with the grid, so no answer reaches a grid that is gone.
    arena_parts::RunningRequest inFlight;
    std::string gameName;
    // The cell that opened the player, focused again on return (rows are
    // only ever added, so it lives as long as the grid).
    cocos2d::ui::Widget* enteredCell = nullptr;
    ZervaListView* list = nullptr;
    ProcessWidget* loading = nullptr;
    cocos2d::ui::ImageView* emptyPicture = nullptr;
    cocos2d::ui::Text* emptyText = nullptr;
};
