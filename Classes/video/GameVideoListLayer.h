#pragma once

#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_media.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"

class GameVideoListGridView;
namespace cocos2d {
class Controller;
class Event;
}  // namespace cocos2d

// The video centre's content: the category tabs the service lists, in a
// column on the left, and one grid per tab, made when the tab is first
// selected and kept. A click selects a tab at once; the focus selects the
// tab it rests on for 0.8 s. LT and RT page the grid on release.
class GameVideoListLayer : public cocos2d::Layer,
                           public cocos2d::extension::TableViewDataSource,
                           public cocos2d::extension::TableViewDelegate {
public:
    static constexpr int kTabTag = 2;
    static constexpr float kSwitchDelay = 0.8f;

    static GameVideoListLayer* create(std::string tabType);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Data source.
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

    const std::vector<ptc::tab_entity>& getTabs() const { return tabs; }
    const std::vector<GameVideoListGridView*>& getGrids() const { return grids; }
    GameVideoListGridView* getCurrentGrid() const { return currentGrid; }
    cocos2d::extension::TableView* getTabTable() const { return tabTable; }
    int getSelectedIndex() const { return selectedIndex; }
    // The button of a tab on screen, or null.
    cocos2d::ui::Button* tabButtonAt(ssize_t index) const;
    cocos2d::ui::Button* selectedTabButton() const { return tabButtonAt(selectedIndex); }

private:
    friend struct CreateNodeAccess;
    explicit GameVideoListLayer(std::string type) : tabType(std::move(type)) {}

    void requestTabs();
    void onTabsResult(int code, ptc::GetShareVideoCenterTaps::response* response);
    GameVideoListGridView* makeGrid(int index, bool focusFirstCell);
    void onTabFocusChanged(int index, cocos2d::ui::Button* button, cocos2d::ui::Widget* gained);
    void applyPendingTab(float);
    void onTabClicked(int index, cocos2d::ui::Button* button);
    void onKeyUp(cocos2d::Controller* controller, int key, cocos2d::Event* event);
    void cancelPendingTab();

    std::string tabType;
    bool tabsRequested = false;
    std::vector<ptc::tab_entity> tabs;
    std::vector<GameVideoListGridView*> grids;
    GameVideoListGridView* currentGrid = nullptr;
    cocos2d::extension::TableView* tabTable = nullptr;
    int selectedIndex = 0;
    int pendingIndex = -1;
    cocos2d::ui::Button* selectedButton = nullptr;
    cocos2d::ui::Button* pendingButton = nullptr;
};
