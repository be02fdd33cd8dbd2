#pragma once

#include <functional>
#include <string>
#include <vector>

#include "api/records/account.h"
#include "extension/CCTableView.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class Dialog;
class GridView;
class HttpGet;
class ProcessWidget;

// One relation list (friends 1, follows 2, fans 3) as a two-column grid of
// friend rows, inside the chat dialog's contacts panel and the friend
// picker. It loads its list itself when it enters, pages the fans by 20 as
// the user scrolls, orders the friends (in a game, online, membership),
// hands the clicked friend to its owner and offers the add-friend entry on
// the friends and follows lists: under the empty picture while the list is
// empty, else as a cell after the last friend, so it stays reachable. Its
// one request in flight is cancelled when it goes.
class ChatMessageDialogFriendGridview : public cocos2d::ui::Layout,
                                        public cocos2d::extension::TableViewDataSource,
                                        public cocos2d::extension::TableViewDelegate {
public:
    static constexpr int kPageRows = 20;
    static constexpr float kCellWidth = 628;
    static constexpr float kCellHeight = 169;
    static constexpr float kLineStep = 194;

    using OnSelected = std::function<void(ptc::userinfo)>;

    static ChatMessageDialogFriendGridview* create(int type, cocos2d::ui::Widget* upWidget, OnSelected onSelected,
                                                   Dialog* owner);

    ~ChatMessageDialogFriendGridview() override;
    bool init() override;
    void onEnter() override;

    // The focus to the first friend when there is one; the number of friends.
    size_t focusFirstFriend();

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView*) override {
        return cocos2d::Size(kCellWidth, kCellHeight);
    }
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}
    void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;

    int getType() const { return type; }
    bool getHasMore() const { return hasMore; }
    const std::vector<ptc::userinfo>& getFriends() const { return friends; }
    GridView* getGrid() const { return grid; }
    cocos2d::ui::ImageView* getEmptyImage() const { return emptyImage; }
    cocos2d::ui::Text* getEmptyTip() const { return emptyTip; }
    cocos2d::ui::Button* getAddButton() const { return addButton; }
    // The add-friend entry after the friends, while it is among the grid's cells.
    cocos2d::ui::Button* getAddEntryCell() const;

private:
    friend struct CreateNodeAccess;
    ChatMessageDialogFriendGridview(int listType, cocos2d::ui::Widget* up, OnSelected selected, Dialog* ownedBy)
        : type(listType), upWidget(up), onSelected(std::move(selected)), owner(ownedBy) {}

    void requestPage();
    void releaseRequest();
    void onPage(int code, const std::vector<ptc::userinfo>* users, int ret, const std::string& msg);
    void onOnlineStatus();
    void openAddFriend();
    bool offersAddEntryCell() const;
    const char* addEntryKey() const;

    int type;
    cocos2d::ui::Widget* upWidget;
    OnSelected onSelected;
    Dialog* owner;
    std::vector<ptc::userinfo> friends;
    int page = 1;
    int requestedPage = 0;
    bool hasMore = true;
    HttpGet* requestInFlight = nullptr;
    GridView* grid = nullptr;
    ProcessWidget* loading = nullptr;
    cocos2d::ui::ImageView* emptyImage = nullptr;
    cocos2d::ui::Text* emptyTip = nullptr;
    cocos2d::ui::Button* addButton = nullptr;
};
