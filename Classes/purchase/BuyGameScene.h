// The full-screen page on which the user buys play time or the game itself
// for one game. The left column lists the ways of paying the game offers
// (gold, coins, point cards, in that order) with the account id and the
// balances; the right side shows the game's name with its membership badge
// and one panel per way of paying, of which the chosen one is visible.
//
// A click on a tab shows its panel at once and moves the focus into it; a
// keyboard or gamepad focus that rests on a tab for 0.8 s shows its panel
// and stays on the tab. B inside a panel comes back to the tabs, B on the
// tabs leaves the page.
#pragma once

#include <string>
#include <vector>

#include "api/records/gameinfo.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class BuyGameSceneInfoLayout;

class BuyGameScene : public ZervaScene,
                     public cocos2d::extension::TableViewDataSource,
                     public cocos2d::extension::TableViewDelegate {
public:
    static constexpr float kColumnWidth = 460;
    static constexpr float kFocusRest = 0.8f;
    static constexpr int kTabButtonTag = 2;
    static constexpr const char* kUserInfoEvent = "UPDATE_USERINFO_ACTION";

    static BuyGameScene* create(ptc::gameinfo_entity game);

    ~BuyGameScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

    // dt 0: shown after a click; above 0: after the focus rested on a tab.
    void showSelectedTab(float dt);
    // Back: from a panel to the tabs, from the tabs off the page.
    // Back from the content: the focus goes to the tab first.
    bool returnToColumn();
    void reloadGame();
    void refreshBalances();

    const ptc::gameinfo_entity& getGame() const { return game; }
    bool getCanGift() const { return canGift; }
    const std::vector<ptc::chargepoint_entity>& getRecommendList() const { return recommendList; }
    const std::vector<std::string>& getTabTitles() const { return tabTitles; }
    const std::vector<BuyGameSceneInfoLayout*>& getLayouts() const { return layouts; }
    int getCurrentTab() const { return currentTab; }
    int getPendingTab() const { return pendingTab; }
    cocos2d::extension::TableView* getTabTable() const { return tabTable; }
    // The tab button of a cell in view, or null.
    cocos2d::ui::Button* tabButton(int index) const;
    cocos2d::ui::Text* getGameName() const { return gameName; }
    cocos2d::ui::ImageView* getBadge() const { return badge; }
    cocos2d::ui::Text* getAccountLabel() const { return accountLabel; }
    cocos2d::ui::Text* getGoldLabel() const { return goldLabel; }
    cocos2d::ui::Text* getCoinLabel() const { return coinLabel; }
    cocos2d::ui::ImageView* getGoldIcon() const { return goldIcon; }
    cocos2d::ui::ImageView* getCoinIcon() const { return coinIcon; }

private:
    friend struct CreateNodeAccess;
    explicit BuyGameScene(ptc::gameinfo_entity record);

    void buildHeader();
    void buildTabs();
    void buildBalances();
    void addTab(const char* titleKey, std::vector<ptc::chargepoint_entity> points, int type);
    void onTabClicked(int index);
    void onTabFocused(int index, cocos2d::ui::Button* button);
    void requestRecommendList();
    void placeRow(cocos2d::ui::Text* label, cocos2d::ui::ImageView* icon, float y);

    ptc::gameinfo_entity game;
    bool canGift = false;
    std::vector<ptc::chargepoint_entity> recommendList;
    std::vector<std::string> tabTitles;
    std::vector<BuyGameSceneInfoLayout*> layouts;
    int currentTab = 0;
    int pendingTab = 0;
    bool focusTriggered = false;
    cocos2d::ui::Button* focusedTabButton = nullptr;
    cocos2d::ui::Button* selectedTabButton = nullptr;
    cocos2d::extension::TableView* tabTable = nullptr;
    cocos2d::ui::Text* gameName = nullptr;
    cocos2d::ui::ImageView* badge = nullptr;
    cocos2d::ui::Text* accountLabel = nullptr;
    cocos2d::ui::Text* goldLabel = nullptr;
    cocos2d::ui::Text* coinLabel = nullptr;
    cocos2d::ui::ImageView* goldIcon = nullptr;
    cocos2d::ui::ImageView* coinIcon = nullptr;
};
