/*
 * Declares a page that is its own table's data source and delegate, so the table calls back into
 * the object that owns the records. The two ids given at creation select the history to request,
 * and the answer fills the vector from which cells are counted and built.
 */
#pragma once

#include <string>
#include <vector>

#include "api/records/calls_arena.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

// The signed-in user's past matches in one arena, one row per match, loaded
// once behind a waiting dialog: the whole history comes in one answer.
class ArenaHistoryScene : public ZervaScene,
                          public cocos2d::extension::TableViewDataSource,
                          public cocos2d::extension::TableViewDelegate {
public:
    // Child tags inside a cell; tableCellAtIndex uses them to find the parts of a recycled cell,
    // so the two must differ.
    static constexpr int kRowTag = 1;
    static constexpr int kMarginTag = 2;

    static ArenaHistoryScene* create(int fightGameId, int gameId);

    bool init() override;

    void requestHistory();
    void onHistoryResult(int code, const std::string& body, ptc::GetArenaHistory::response* response);

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    // Empty because touching a cell has no action of its own here.
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

    void onItemFocusChanged(int index, cocos2d::ui::Widget* row, cocos2d::ui::Widget* gained);

    int getFightGameId() const { return fightGameId; }
    int getGameId() const { return gameId; }
    const std::vector<ptc::arena_history_entity>& getEntries() const { return entries; }
    cocos2d::extension::TableView* getTable() const { return table; }
    const std::vector<cocos2d::ui::Text*>& getHeaders() const { return headers; }
    cocos2d::ui::ImageView* getListFrame() const { return listFrame; }
    cocos2d::ui::ImageView* getEmptyPicture() const { return emptyPicture; }
    cocos2d::ui::Text* getEmptyText() const { return emptyText; }

private:
    // Lets createNode reach the private constructor, so callers go through create.
    friend struct CreateNodeAccess;
    ArenaHistoryScene(int fightGame, int game) : fightGameId(fightGame), gameId(game) {}

    int fightGameId;
    int gameId;
    // In the order received; a cell's index is also the index here. Reload the table after
    // changing it.
    std::vector<ptc::arena_history_entity> entries;
    std::vector<cocos2d::ui::Text*> headers;
    // These pointers are null until init runs. The node tree owns the views, so nothing here
    // releases them.
    cocos2d::ui::ImageView* listFrame = nullptr;
    cocos2d::ui::ImageView* emptyPicture = nullptr;
    cocos2d::ui::Text* emptyText = nullptr;
    cocos2d::extension::TableView* table = nullptr;
};
