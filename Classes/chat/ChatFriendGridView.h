#pragma once

#include <functional>
#include <vector>

#include "api/records/account.h"
#include "api/records/messages.h"
#include "extension/CCTableView.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class EventCustom;
} // namespace cocos2d

class GridView;

// The two-column grid of users behind the friends scene's tabs: recent chat
// partners (0, fed by the scene), friends (1), followed users (2), fans (3)
// and the blacklist (5). Fans and the blacklist load in pages of 20 as the
// user scrolls to the end; friends and followed users come whole, follow the
// online states (in a game first, then online, then by membership) and count
// who is online. A relation change that concerns the grid reloads it. A row
// opens the user's profile, the chat assistant's row the chat.
class ChatFriendGridView : public cocos2d::ui::Layout,
                           public cocos2d::extension::TableViewDataSource,
                           public cocos2d::extension::TableViewDelegate {
public:
    static constexpr int kRecentChats = 0;
    static constexpr int kFriends = 1;
    static constexpr int kFollows = 2;
    static constexpr int kFans = 3;
    static constexpr int kBlackList = 5;
    static constexpr int kPageRows = 20;
    static constexpr float kCellWidth = 669;
    static constexpr float kCellHeight = 194;

    using FocusCallback = std::function<void(bool)>;

    static ChatFriendGridView* create(int type, cocos2d::ui::Widget* leftFocusWidget);
    // `onRowFocused` runs with true whenever one of the grid's rows gains
    // the focus (the scene drops a pending tab switch then).
    static ChatFriendGridView* create(FocusCallback onRowFocused, int type, cocos2d::ui::Widget* leftFocusWidget);

    ~ChatFriendGridView() override;
    bool init() override;
    void onEnter() override;

    void setFriendList(std::vector<ptc::userinfo> users, cocos2d::ui::Widget* leftFocusWidget);
    void setUsers(std::vector<ptc::userinfo> users, cocos2d::ui::Widget* leftFocusWidget) {
        setFriendList(std::move(users), leftFocusWidget);
    }
    void setAddFriendCallback(std::function<void(cocos2d::Ref*)> onClick);

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView*) override {
        return cocos2d::Size(kCellWidth, kCellHeight);
    }
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}
    void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;

    int getType() const { return type; }
    int getPage() const { return page; }
    bool getHasMore() const { return hasMore; }
    const std::vector<ptc::userinfo>& getFriends() const { return friends; }
    GridView* getGrid() const { return grid; }
    cocos2d::ui::Text* getOnlineLabel() const { return onlineLabel; }
    cocos2d::ui::ImageView* getEmptyImage() const { return emptyImage; }
    cocos2d::ui::Text* getEmptyTips() const { return emptyTips; }
    cocos2d::ui::Button* getAddFriendButton() const { return addFriendButton; }

private:
    friend struct CreateNodeAccess;
    ChatFriendGridView(FocusCallback onRowFocused, int listType, cocos2d::ui::Widget* left)
        : leftFocusWidget(left), type(listType), onRowFocused(std::move(onRowFocused)) {}

    void requestPage();
    void onPage(int code, const std::string& body, const std::vector<ptc::userinfo>* users, int ret,
                const std::string& msg);
    void onOnlineStatus();
    void onRelationEvent(const ptc::friend_relation_entity* change);
    void reload();
    void onRowClicked(const ptc::userinfo& user);

    GridView* grid = nullptr;
    cocos2d::ui::Text* onlineLabel = nullptr;
    bool hasMore = true;
    cocos2d::ui::Widget* leftFocusWidget = nullptr;
    std::vector<ptc::userinfo> friends;
    int page = 1;
    int requestedPage = 0;
    // Counts the reloads: an answer to a request made before the latest
    // reload is dropped, or the list would hold its friends twice.
    int listGeneration = 0;
    int type = 0;
    cocos2d::ui::ImageView* emptyImage = nullptr;
    cocos2d::ui::Button* addFriendButton = nullptr;
    cocos2d::ui::Text* emptyTips = nullptr;
    FocusCallback onRowFocused;
};
