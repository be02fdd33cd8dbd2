#pragma once

#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_catalogue.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"

class GameListGridView;
class HttpGet;
namespace cocos2d {
class Controller;
class Event;
class UserDefault;
}  // namespace cocos2d

// The game list page: a column of category tabs on the left and, beside it,
// the game grid of the chosen category. A tab switches when the focus has
// rested on it for 0.8 s, or at once when clicked (which also moves the
// focus into its grid). LT and RT page through the grid.
class GameListLayer : public cocos2d::Layer,
                      public cocos2d::extension::TableViewDataSource,
                      public cocos2d::extension::TableViewDelegate {
public:
    static constexpr int kTabTag = 2;
    static constexpr float kTabHeight = 85;
    static constexpr float kRestSeconds = 0.8f;
    static constexpr int kVisibleTabs = 9;
    static const cocos2d::Color3B kSelectedColour;
    static const cocos2d::Color3B kNormalColour;

    static GameListLayer* create();
    // -1: the first category.
    static GameListLayer* create(int initialCategoryId);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table,
                                                        ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

    // The tab drawn as chosen (its cell on screen), or null.
    cocos2d::ui::Button* getHighlightedTab() const { return highlightedTab; }
    // The chosen tab, its row first scrolled into the list when needed.
    cocos2d::ui::Button* revealHighlightedTab();
    GameListGridView* getCurrentGrid() const { return currentGrid; }
    int getCurrentCategoryId() const { return currentCategoryId; }
    const std::vector<ptc::gamecat_entity>& getCategories() const { return categories; }
    const std::vector<GameListGridView*>& getGridViews() const { return gridViews; }
    cocos2d::extension::TableView* getTabList() const { return tabList; }
    cocos2d::ui::ImageView* getUpArrow() const { return upArrow; }
    cocos2d::ui::ImageView* getDownArrow() const { return downArrow; }
    cocos2d::ui::Button* getSearchButton() const { return searchButton; }
    bool isLoaded() const { return loaded; }
    // The tab button of a row on screen, or null.
    cocos2d::ui::Button* tabAt(ssize_t index);

protected:
    friend struct CreateNodeAccess;
    explicit GameListLayer(int initialCategoryId) : initialCategoryId(initialCategoryId) {}

private:
    void requestCategories();
    void onCategoriesResponse(int code, const std::string& body, ptc::gamecat_list::response* response);
    void forgetRequest();
    void showCategory(int categoryId, bool focusIntoGrid);
    void switchToPendingCategory();
    void cancelPendingSwitch();
    void onTabFocusChanged(ssize_t index, cocos2d::ui::Button* tab, cocos2d::ui::Widget* gained);
    void onTabClicked(const ptc::gamecat_entity& category, ssize_t index, cocos2d::ui::Button* tab);
    void onControllerKeyUp(cocos2d::Controller* controller, int keyCode, cocos2d::Event* event);
    void highlight(cocos2d::ui::Button* tab);
    // The tab of a row, its row first scrolled into the list when it has no cell.
    cocos2d::ui::Button* revealTab(ssize_t index);
    void keepTabInList(cocos2d::ui::Button* tab, ssize_t index);
    int indexOfCategory(int categoryId) const;

    int initialCategoryId;
    bool loaded = false;
    std::vector<ptc::gamecat_entity> categories;
    std::vector<GameListGridView*> gridViews;
    GameListGridView* currentGrid = nullptr;
    int currentCategoryId = -1;
    int pendingCategoryId = -1;
    int selectedIndex = -1;
    int shownIndex = 0;
    cocos2d::ui::Button* highlightedTab = nullptr;
    cocos2d::ui::Button* pendingTab = nullptr;
    ptc::gamecat_list::request request;
    HttpGet* inFlight = nullptr;
    cocos2d::extension::TableView* tabList = nullptr;
    cocos2d::ui::ImageView* upArrow = nullptr;
    cocos2d::ui::ImageView* downArrow = nullptr;
    cocos2d::ui::Button* searchButton = nullptr;
    cocos2d::UserDefault* preferences = nullptr;
};
