#pragma once

#include <vector>

#include "api/records/calls_catalogue.h"
#include "extension/CCTableView.h"

// The row of games the service recommends under the played-games timeline:
// a spacer at each end and a tile per game. A tile's click opens the game's
// detail page, or for an arcade game the arcade start.
class RecommendDataSource : public cocos2d::extension::TableViewDataSource,
                            public cocos2d::extension::TableViewDelegate {
public:
    static constexpr int kTileTag = 1;
    static constexpr int kSpacerTag = 2;

    RecommendDataSource();

    void setGames(std::vector<ptc::like_game_entity> list) { games = std::move(list); }
    const std::vector<ptc::like_game_entity>& getGames() const { return games; }

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table,
                                                        ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    // The tiles take their own clicks: a touch on a cell does nothing more.
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

private:
    void onGameChosen(const ptc::like_game_entity& game);

    std::vector<ptc::like_game_entity> games;
    cocos2d::Size visibleSize;
};
