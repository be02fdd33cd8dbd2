#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_catalogue.h"
#include "catalogue/TouchBand.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class UserDefault;
}  // namespace cocos2d

class GameListItemLayout;
class GridView;

// The games of one catalogue category as a grid of tiles, three to a row,
// beside the category tabs of the game list page. Category 8 is the user's
// own games. The grid shows the answer of the previous visit at once, from a
// copy in the preferences, and replaces it with the fresh answer; a tile
// opens the game's detail page, or for an arcade game the arcade start.
class GameListGridView : public cocos2d::Layer,
                         public cocos2d::extension::TableViewDataSource,
                         public cocos2d::extension::TableViewDelegate {
public:
    static constexpr const char* kInnerViewName = "GAMELISTGRIDVIEW_INNERVIEW";
    static constexpr const char* kInfoListEvent = "infolist_update";
    static constexpr int kOwnGamesCategory = 8;
    static constexpr int kTileTag = 1;
    static constexpr int kPlaceholderCount = 9;
    // Advert slots of an answer, and the tiles shown while the first answer
    // is awaited.
    static constexpr int kAdvertId = -1;
    static constexpr int kLoadingId = -2;

    // Category id -> whether its grid is up to date. A purchase sets entry 8
    // to false, and the grid of the user's own games then loads again on
    // every entry; the game list page clears the map when it is built.
    static std::map<int, bool> s_upToDate;

    // `onTileFocused` runs with true whenever a tile takes its pressed look,
    // by touch or by focus.
    static GameListGridView* create(std::function<void(bool)> onTileFocused);

    bool init() override;
    void onEnter() override;

    // Loads the list of a category (below 1: nothing). `categoryButton` is
    // the tab the left column's focus returns to; its title also tells
    // whether the tiles take the own-games look.
    void loadGameList(int categoryId, bool focusOnLoad, cocos2d::ui::Button* categoryButton);
    // The tile pressed, clicked or focused last, else the first one.
    void focusTile();
    void setGameList(std::vector<ptc::game_entity> list);

    // Data source.
    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table,
                                                        ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    // Delegate: tiles react through their own listeners.
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}
    void tableCellUnhighlight(cocos2d::extension::TableView* table, cocos2d::extension::TableViewCell* cell) override;
    void tableCellWillRecycle(cocos2d::extension::TableView* table, cocos2d::extension::TableViewCell* cell) override;

    GridView* getTable() const { return table; }
    const std::vector<ptc::game_entity>& getGames() const { return games; }
    int getCategoryId() const { return categoryId; }
    const std::string& getCacheKey() const { return cacheKey; }
    cocos2d::ui::ImageView* getEmptyImage() const { return emptyImage; }
    cocos2d::ui::Text* getEmptyTips() const { return emptyTips; }
    cocos2d::ui::Widget* getFocusedTile() const { return focusedTile; }
    // The tile of a cell on screen, or null.
    GameListItemLayout* tileAt(ssize_t index);

protected:
    friend struct CreateNodeAccess;
    explicit GameListGridView(std::function<void(bool)> onTileFocused) : onTileFocused(std::move(onTileFocused)) {}

private:
    void sendGameListRequest(const ptc::get_gamelist::request& request, const std::string& cachedText);
    void onGameListResult(int code, const std::string& body, ptc::get_gamelist::response* response,
                          const std::string& cachedText);
    void onInfoListUpdate();
    void applyInfoList();
    void showEmptyState(bool empty);
    void focusFirstTile(bool onlyWhenVisible);
    bool ownGamesLook() const;

    void onCellClicked(const ptc::game_entity& game, GameListItemLayout* tile);
    void onTilePressChanged(bool pressed, GameListItemLayout* tile);
    void openArcade(int gameId);

    GridView* table = nullptr;
    std::string cacheKey = "ListCache";
    bool focusOnLoad = false;
    bool answerApplied = false;
    bool infoPassScheduled = false;
    cocos2d::ui::Widget* focusedTile = nullptr;
    cocos2d::ui::ImageView* emptyImage = nullptr;
    cocos2d::ui::Text* emptyTips = nullptr;
    int categoryId = kOwnGamesCategory;
    TouchBand touchBand;
    cocos2d::ui::Button* categoryButton = nullptr;
    std::vector<ptc::game_entity> games;
    std::function<void(bool)> onTileFocused;
    cocos2d::UserDefault* preferences = nullptr;
};
