#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_catalogue.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"

class HttpGet;
class PlayListItemLayout;
class RecommendDataSource;

// The played-games page: the games the user played, in the service's order,
// as one row of large tiles on a timeline, the first game of each day with
// its date and a dot; below it a smaller row of recommended games.
class PlayedLayer : public cocos2d::Layer,
                    public cocos2d::extension::TableViewDataSource,
                    public cocos2d::extension::TableViewDelegate {
public:
    static constexpr int kTileTag = 1;
    static constexpr int kSpacerTag = 2;
    // Short lists stretch the last tile's line across the screen.
    static constexpr size_t kStretchBelow = 4;

    static PlayedLayer* create();
    ~PlayedLayer() override;

    bool init() override;

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table,
                                                        ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}
    void tableCellUnhighlight(cocos2d::extension::TableView* table, cocos2d::extension::TableViewCell* cell) override;
    void tableCellWillRecycle(cocos2d::extension::TableView* table, cocos2d::extension::TableViewCell* cell) override;

    cocos2d::extension::TableView* getPlayedTable() const { return playedTable; }
    cocos2d::extension::TableView* getRecommendTable() const { return recommendTable; }
    RecommendDataSource* getRecommendations() const { return recommendations.get(); }
    const std::vector<ptc::history_game_entity>& getGames() const { return games; }
    bool isLoadingRecommendations() const { return likeInFlight != nullptr; }
    cocos2d::ui::ImageView* getEmptyImage() const { return emptyImage; }
    cocos2d::ui::Text* getEmptyTips() const { return emptyTips; }
    // The tile of a played cell on screen, or null.
    PlayListItemLayout* tileAt(ssize_t index);

protected:
    friend struct CreateNodeAccess;
    PlayedLayer();

private:
    void requestPlayedList();
    void requestRecommendations();
    void onTileFocused(const std::string& dayKey);
    void onGameChosen(ssize_t index);

    cocos2d::Size visibleSize;
    cocos2d::extension::TableView* playedTable = nullptr;
    cocos2d::ui::ImageView* emptyImage = nullptr;
    cocos2d::ui::Text* emptyTips = nullptr;
    cocos2d::extension::TableView* recommendTable = nullptr;
    std::unique_ptr<RecommendDataSource> recommendations;
    cocos2d::ui::Text* recommendTitle = nullptr;
    ptc::get_like_list::request likeRequest;
    HttpGet* likeInFlight = nullptr;
    std::vector<ptc::history_game_entity> games;
    // Each day's head is the first cell that showed it, for the life of the page.
    std::map<std::string, ssize_t> dayFirstIndex;
    std::vector<PlayListItemLayout*> dayHeads;
};
