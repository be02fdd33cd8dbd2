#pragma once

#include <string>
#include <vector>

#include "api/records/calls_social.h"
#include "api/records/commerce.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class GameLanPlayListItem;
class GameLanTipsLoopLayout;
class JoystickTipsWidget;

// The accounts the user may invite into a multi-player game of one game.
// The first tab explains the feature with the service's tip pictures, the
// second lists the accounts with their region and live status, which the
// lobby is asked for. Every entry asks the service again behind a waiting
// dialog, so coming back from a profile or the recharge page refreshes the
// list and keeps the tab.
class GameLanPlayListScene : public ZervaScene,
                             public cocos2d::extension::TableViewDataSource,
                             public cocos2d::extension::TableViewDelegate {
public:
    static constexpr float kRowWidth = 1401;
    static constexpr float kCellHeight = 123;
    static constexpr float kSpacerHeight = 5;
    static constexpr int kRowTag = 1;
    static constexpr int kPlaceholderTag = 2;

    static GameLanPlayListScene* create(int gameId, std::string shortGameName);

    ~GameLanPlayListScene() override;
    bool init() override;
    void onEnter() override;

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    // Rows act through their own click.
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

    void requestAccountList();
    void onAccountList(int code, const std::string& body, ptc::GetLanGameAccountList::response* response);

    void showTipsTab();
    void showListTab();

    int getGameId() const { return gameId; }
    const std::string& getShortGameName() const { return shortGameName; }
    const std::vector<ptc::lan_game_account_entity>& getAccounts() const { return accounts; }
    int getIsOnline() const { return isOnline; }
    const ptc::chargepoint_entity& getPricePoint() const { return pricePoint; }
    GameLanTipsLoopLayout* getTipsStrip() const { return tipsStrip; }

    struct Widgets {
        cocos2d::ui::ImageView* backIcon = nullptr;
        cocos2d::ui::Button* tipsTab = nullptr;
        cocos2d::ui::Button* listTab = nullptr;
        cocos2d::ui::Layout* listLayout = nullptr;
        std::vector<cocos2d::ui::Text*> headers;
        cocos2d::ui::ImageView* listBackground = nullptr;
        cocos2d::extension::TableView* table = nullptr;
        cocos2d::ui::ImageView* emptyImage = nullptr;
        cocos2d::ui::Text* emptyText = nullptr;
        JoystickTipsWidget* hints = nullptr;
    };
    const Widgets& widgets() const { return ui; }

private:
    friend struct CreateNodeAccess;
    GameLanPlayListScene(int id, std::string name) : gameId(id), shortGameName(std::move(name)) {}
    void buildListLayout();
    void keepInView(GameLanPlayListItem* row);

    int gameId;
    std::string shortGameName;
    std::vector<ptc::lan_game_account_entity> accounts;
    int isOnline = 0;
    ptc::chargepoint_entity pricePoint;
    GameLanTipsLoopLayout* tipsStrip = nullptr;
    Widgets ui;
};
