#pragma once

#include <vector>

#include "api/records/media.h"
#include "extension/CCTableView.h"
#include "ui/UIWidget.h"

class GameDetailRankDialog;
class GridView;

// The grid of the ranking dialog, 1017 x 513, cells of 508 x 105 two to a
// row. A cell is a CustomTableViewCell whose widgets are found again by
// their tags when the table recycles it.
class GameDetailRankGridView : public cocos2d::ui::Widget,
                               public cocos2d::extension::TableViewDataSource,
                               public cocos2d::extension::TableViewDelegate {
public:
    static constexpr int kMaxPlaces = 10;
    static constexpr int kPlaceholderRows = 3;
    // Tags inside a cell; the player's own parts keep detail_player's tags.
    enum Tag {
        kBackgroundTag = 99,
        kPlaceTag = 6,
        kLevelTag = 7,
        kGenderTag = 8,
        kTimeTag = 9,
        kRowLineTag = 10,
        kColumnLineTag = 11,
    };

    static GameDetailRankGridView* create(GameDetailRankDialog* dialog);

    bool init() override;
    // Shows the ranking, or three placeholder rows when it is empty.
    void setRankList(std::vector<ptc::game_user_entity> ranking);

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

    const std::vector<ptc::game_user_entity>& getRankList() const { return ranking; }
    GridView* getGrid() const { return grid; }

protected:
    friend struct CreateNodeAccess;
    explicit GameDetailRankGridView(GameDetailRankDialog* owner) : dialog(owner) {}
    ~GameDetailRankGridView() override = default;

private:
    cocos2d::extension::TableViewCell* makeCell();
    void onPressed(const ptc::game_user_entity& user);

    // Not retained: the dialog holds this view.
    GameDetailRankDialog* dialog;
    std::vector<ptc::game_user_entity> ranking;
    GridView* grid = nullptr;
};
