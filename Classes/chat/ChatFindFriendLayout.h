#pragma once

#include <vector>

#include "api/records/account.h"
#include "extension/CCTableView.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class GridView;
class TextInput;

// The add-friend page of the friends scene: a search field and its button
// above a two-column grid of users. It opens on the service's recommended
// friends; a search shows the users found, and one that finds nobody says so
// over the recommendations it brings back. A row opens the user's profile,
// where following and chatting are offered.
class ChatFindFriendLayout : public cocos2d::ui::Layout,
                             public cocos2d::extension::TableViewDataSource,
                             public cocos2d::extension::TableViewDelegate {
public:
    static constexpr float kCellWidth = 669;
    static constexpr float kCellHeight = 194;

    // `leftFocusWidget`: where the focus goes left from the left column.
    static ChatFindFriendLayout* create(cocos2d::ui::Widget* leftFocusWidget);

    ~ChatFindFriendLayout() override;
    bool init() override;

    // The users, or the recommendations when there are none.
    void showUsers(std::vector<ptc::userinfo> users);
    void setSearchResult(std::vector<ptc::userinfo> users) { showUsers(std::move(users)); }
    // What the search button does.
    void search();

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView*) override {
        return cocos2d::Size(kCellWidth, kCellHeight);
    }
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

    cocos2d::ui::Text* getCaption() const { return caption; }
    TextInput* getSearchInput() const { return searchInput; }
    cocos2d::ui::Button* getSearchButton() const { return searchButton; }
    GridView* getGrid() const { return grid; }
    const std::vector<ptc::userinfo>& getShown() const { return shown; }
    const std::vector<ptc::userinfo>& getSearchResults() const { return searchResults; }

private:
    friend struct CreateNodeAccess;
    explicit ChatFindFriendLayout(cocos2d::ui::Widget* left) : leftFocusWidget(left) {}

    void requestRecommended();
    void onSearchAnswer(const std::vector<ptc::userinfo>& users);

    cocos2d::ui::Text* caption = nullptr;
    TextInput* searchInput = nullptr;
    cocos2d::ui::Button* searchButton = nullptr;
    cocos2d::ui::Widget* leftFocusWidget = nullptr;
    GridView* grid = nullptr;
    std::vector<ptc::userinfo> searchResults;
    std::vector<ptc::userinfo> recommended;
    std::vector<ptc::userinfo> shown;
};
