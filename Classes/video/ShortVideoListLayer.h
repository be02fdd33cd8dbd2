// The scrolling list of the user's short videos that his videos page shows
// twice: the quick-save list (type 0) and the selection list (type 1). The
// selection list adds the buy-a-position entry at its end itself; what a
// click on a cell does is the owner's.
#pragma once

#include <functional>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/media.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"

class ShortVideoListItem;

class ShortVideoListLayer : public cocos2d::Layer,
                            public cocos2d::extension::TableViewDataSource,
                            public cocos2d::extension::TableViewDelegate {
public:
    using ClickCallback = std::function<void(ptc::MyShortGameVideo*, ShortVideoListItem*)>;

    static ShortVideoListLayer* create(ClickCallback onVideoClicked, int listType);

    bool init() override;

    void setCanBuyPosition(bool can) { canBuyPosition = can; }
    // Replaces the entries and reloads the table.
    void setVideos(std::vector<ptc::MyShortGameVideo> list);
    // The item of the first cell, or of the second when the first holds a
    // placeholder and there are more entries; null without cells.
    ShortVideoListItem* getFirstVideoItem();
    // The item of a cell on screen, or null.
    ShortVideoListItem* itemAt(ssize_t index);

    const std::vector<ptc::MyShortGameVideo>& getVideos() const { return videos; }
    cocos2d::ui::ImageView* getTitleIcon() const { return titleIcon; }
    cocos2d::ui::Text* getTitleText() const { return titleText; }
    cocos2d::ui::Text* getEmptyTips() const { return emptyTips; }
    cocos2d::extension::TableView* getTableView() const { return tableView; }

    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

private:
    friend struct CreateNodeAccess;
    ShortVideoListLayer(ClickCallback onClicked, int type) : listType(type), onVideoClicked(std::move(onClicked)) {}

    // Scrolls a focused cell near the list's top or bottom edge into view.
    void onItemFocusChanged(ShortVideoListItem* item, cocos2d::ui::Widget* gained);

    bool canBuyPosition = true;
    int listType;
    ClickCallback onVideoClicked;
    std::vector<ptc::MyShortGameVideo> videos;
    cocos2d::ui::ImageView* background = nullptr;
    cocos2d::ui::ImageView* titleIcon = nullptr;
    cocos2d::ui::Text* titleText = nullptr;
    cocos2d::ui::Text* emptyTips = nullptr;
    cocos2d::extension::TableView* tableView = nullptr;
};
