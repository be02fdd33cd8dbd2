#pragma once

#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_shop.h"
#include "core/LivenessToken.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"

class GameShopAboutListView;
class GameShopHeadListView;
class GameShopPagedList;
class GameShopSkipListView;
class HttpGet;
namespace cocos2d {
class Controller;
class Event;
}  // namespace cocos2d

// The shop centre: a column of goods tabs from the service on the left and
// the goods list of the chosen tab beside it. The tab at position 0 lists
// head goods, the one at 1 skins, every later one its own goods. A tab
// switches when the focus has rested on it for 0.8 s, or at once when
// clicked (which also moves the focus into its list). LT and RT page the
// shown list. A list once made keeps its goods while the page lives.
class GameShopListLayer : public cocos2d::Layer,
                          public cocos2d::extension::TableViewDataSource,
                          public cocos2d::extension::TableViewDelegate {
public:
    static constexpr int kTabTag = 2;
    static constexpr float kRestSeconds = 0.8f;
    static constexpr float kPageScrollSeconds = 0.2f;
    static const cocos2d::Color3B kSelectedColour;
    static const cocos2d::Color3B kNormalColour;

    static GameShopListLayer* create(int initialTypeId);
    ~GameShopListLayer() override;

    bool init() override;
    void onExit() override;

    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table,
                                                        ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

    cocos2d::extension::TableView* getTabTable() const { return tabTable; }
    // The tab button of a row on screen, or null.
    cocos2d::ui::Button* tabAt(ssize_t index) const;
    const std::vector<ptc::goods_type_entity>& getTabs() const { return tabs; }
    int getSelectedIndex() const { return selectedIndex; }
    int getPendingIndex() const { return pendingIndex; }
    GameShopHeadListView* getHeadView() const { return headView; }
    GameShopSkipListView* getSkinView() const { return skinView; }
    const std::vector<GameShopAboutListView*>& getAboutViews() const { return aboutViews; }
    // The list of the tab at an index, null until it was first shown.
    GameShopPagedList* viewAt(int index) const;
    // The list shown now, or null.
    GameShopPagedList* shownView() const;

private:
    LivenessToken alive;
    friend struct CreateNodeAccess;
    explicit GameShopListLayer(int initialTypeId) : initialTypeId(initialTypeId) {}

    void requestTabs();
    void onShopCenterTabs(int code, const std::string& body, ptc::GetShopCenterTaps::response* response);
    void forgetRequest();
    // Shows the list of the tab, making it when missing; returns the list
    // and whether this call made it.
    GameShopPagedList* showTabList(int index, bool* made);
    void onTabClicked(int index, cocos2d::ui::Button* button);
    void onTabFocusChanged(int index, cocos2d::ui::Button* button, cocos2d::ui::Widget* gained);
    void keepTabInColumn(int index, cocos2d::ui::Button* button);
    void switchToPendingTab();
    void cancelPendingSwitch();
    void onControllerKeyUp(cocos2d::Controller* controller, int keyCode, cocos2d::Event* event);

    int initialTypeId;
    std::vector<ptc::goods_type_entity> tabs;
    cocos2d::extension::TableView* tabTable = nullptr;
    int selectedIndex = 0;
    int pendingIndex = -1;
    cocos2d::ui::Button* selectedButton = nullptr;
    cocos2d::ui::Button* pendingButton = nullptr;
    GameShopHeadListView* headView = nullptr;
    GameShopSkipListView* skinView = nullptr;
    std::vector<GameShopAboutListView*> aboutViews;
    HttpGet* tabRequest = nullptr;
};
