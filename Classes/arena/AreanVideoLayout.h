#pragma once

#include <string>
#include <vector>

#include "api/records/calls_arena.h"
#include "api/records/catalogue.h"
#include "extension/CCTableView.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// The battle video page of an arena hall: the first ten of the arena's
// videos, the more-videos entry after a full ten (the hall then opens the
// arena video scene), each row opening the player on its video. Loaded once,
// when the hall asks for page 1.
class AreanVideoLayout : public cocos2d::ui::Layout,
                         public cocos2d::extension::TableViewDataSource,
                         public cocos2d::extension::TableViewDelegate {
public:
    static constexpr int kRowTag = 1;
    static constexpr int kMoreTag = 2;

    static AreanVideoLayout* create(cocos2d::ui::Widget* videoTabButton, ptc::game_entity game,
                                    cocos2d::ui::PageView* pageView, cocos2d::ui::Widget* rankTabButton);

    bool init() override;

    void loadPage(int page);
    void onVideoListResult(int code, const std::string& body, ptc::GetArenaVideoList::response* response, int page,
                           cocos2d::ui::Widget* focused);

    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

    void onItemClicked(int idx, cocos2d::ui::Widget* row);
    void onItemFocusChanged(cocos2d::ui::Widget* bound, cocos2d::ui::Widget* gained);
    void onLeftKey();
    void onMoreClicked();
    void openPlayer(int idx);

    int getLoadedPage() const { return loadedPage; }
    const std::vector<ptc::arena_video_entity>& getVideos() const { return videos; }
    const std::string& getGameName() const { return gameName; }
    cocos2d::extension::TableView* getTable() const { return table; }
    cocos2d::ui::ImageView* getEmptyPicture() const { return emptyPicture; }
    cocos2d::ui::Text* getEmptyText() const { return emptyText; }

private:
    friend struct CreateNodeAccess;
    AreanVideoLayout(cocos2d::ui::Widget* videoTab, ptc::game_entity record, cocos2d::ui::PageView* pages,
                     cocos2d::ui::Widget* rankTab)
        : game(std::move(record)), videoTabButton(videoTab), pageView(pages), rankTabButton(rankTab) {}
    void addLeftKeys(cocos2d::ui::Widget* widget);

    ptc::game_entity game;
    std::vector<ptc::arena_video_entity> videos;
    int limit = 10;
    int loadedPage = 0;
    std::string gameName;
    cocos2d::ui::Widget* videoTabButton;
    cocos2d::ui::PageView* pageView;
    cocos2d::ui::Widget* rankTabButton;
    cocos2d::extension::TableView* table = nullptr;
    cocos2d::ui::ImageView* emptyPicture = nullptr;
    cocos2d::ui::Text* emptyText = nullptr;
};
