#pragma once

#include <vector>

#include "api/records/calls_media.h"
#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class ArenaListItemLayout;
class LoopDisplayLayout;

// The arenas the service runs: one row of arena cards, centred while it is
// narrower than the screen, under a carousel of the arenas' activities. A
// card opens the hall of its arena (the card hall for a ninja arena); a
// closed arena and one not yet open answer with a tip. Loaded once.
class ArenaListScene : public ZervaScene,
                       public cocos2d::extension::TableViewDataSource,
                       public cocos2d::extension::TableViewDelegate {
public:
    static constexpr float kCardWidth = 443;
    static constexpr float kEdgeWidth = 73.5f;
    static constexpr float kRowHeight = 290;
    static constexpr int kCardTag = 1;
    static constexpr int kSpacerTag = 2;

    static ArenaListScene* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

    void onArenaList(int code, ptc::GetArenaList::response* response);

    cocos2d::extension::TableView* getTable() const { return table; }
    LoopDisplayLayout* getCarousel() const { return carousel; }
    const std::vector<ptc::game_entity>& getArenas() const { return arenas; }
    cocos2d::ui::Widget* getFocusMemory() const { return focusMemory.get(); }
    // The card on screen at the cell index (1 to the number of arenas), or null.
    ArenaListItemLayout* cardAt(ssize_t idx) const;

private:
    friend struct ::CreateNodeAccess;
    ArenaListScene() = default;
    void requestList();
    void select(const ptc::game_entity& arena, ArenaListItemLayout* card);
    void keepVisible(ArenaListItemLayout* card);

    cocos2d::RefPtr<cocos2d::ui::Widget> focusMemory;
    LoopDisplayLayout* carousel = nullptr;
    cocos2d::extension::TableView* table = nullptr;
    cocos2d::Size visibleSize;
    std::vector<ptc::activity_entity> activities;
    std::vector<ptc::game_entity> arenas;
};
