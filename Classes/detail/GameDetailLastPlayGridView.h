#pragma once

#include <string>
#include <vector>

#include "api/records/calls_catalogue.h"
#include "extension/CCTableView.h"
#include "ui/UIWidget.h"

class GameDetailLastPlayDialog;
class GridView;

// The grid of the last-players dialog, 1017 x 513, entries of 507 x 102 two
// to a row. Each time it enters the scene it asks the service who played the
// game last, then the lobby and the service what those players do now.
class GameDetailLastPlayGridView : public cocos2d::ui::Widget,
                                   public cocos2d::extension::TableViewDataSource,
                                   public cocos2d::extension::TableViewDelegate {
public:
    static constexpr int kItemTag = 0;

    static GameDetailLastPlayGridView* create(GameDetailLastPlayDialog* dialog, int gameId);

    bool init() override;
    void onEnter() override;

    void requestLastPlayUsers();
    void onLastPlayUsersResponse(int code, const std::string& body,
                                 ptc::getGameLastPlayUserList::response* response);
    // Shows the players and asks for their states.
    void setUserList(std::vector<ptc::game_user_entity> list);

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

    int getGameId() const { return gameId; }
    const std::vector<ptc::game_user_entity>& getUserList() const { return users; }
    GridView* getGrid() const { return grid; }

protected:
    friend struct CreateNodeAccess;
    GameDetailLastPlayGridView(GameDetailLastPlayDialog* owner, int id) : gameId(id), dialog(owner) {}
    ~GameDetailLastPlayGridView() override = default;

private:
    void onPressed(const ptc::game_user_entity& user);

    int gameId;
    std::vector<ptc::game_user_entity> users;
    GridView* grid = nullptr;
    // Not retained: the dialog holds this view.
    GameDetailLastPlayDialog* dialog;
};
