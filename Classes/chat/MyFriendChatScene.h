#pragma once

#include <string>
#include <vector>

#include "api/records/account.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class ChatFindFriendLayout;
class ChatFriendGridView;

// The user's social circle: a column of six tabs on the left (recent chats,
// friends, follows, fans, find friends, blacklist) and the chosen tab's view
// on the right. A click switches at once; a focus resting 0.8 s on a tab
// switches too, so moving the focus down the column switches only once.
// Views are made on the first visit of their tab and kept. B with the focus
// in a view goes back to the tab, B on the tabs leaves.
class MyFriendChatScene : public ZervaScene,
                          public cocos2d::extension::TableViewDataSource,
                          public cocos2d::extension::TableViewDelegate {
public:
    static constexpr int kTabCount = 6;
    static constexpr int kAddFriendTab = 4;
    static constexpr int kRecentShown = 20;
    static constexpr float kSwitchDelay = 0.8f;
    static constexpr int kButtonTag = 2;

    // Tabs 1 to 5 open at once; any other value opens tab 0.
    static MyFriendChatScene* create(int tab);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

    int getSocialType() const { return initialTab; }
    int getSelectedTab() const { return selectedTab; }
    cocos2d::ui::Button* tabButton(int index) const;
    cocos2d::ui::Widget* getCurrentContent() const { return currentContent; }
    ChatFriendGridView* getRecentChatsView() const { return recentChatsView; }
    ChatFriendGridView* gridOfTab(int tab) const;
    ChatFindFriendLayout* getFindFriendView() const { return findFriendView; }
    const std::vector<ptc::userinfo>& getRecentChats() const { return recentChats; }

private:
    friend struct CreateNodeAccess;
    explicit MyFriendChatScene(int tab) : initialTab(tab > 0 ? tab : 0) {}

    void onTabFocused(int index, cocos2d::ui::Button* button);
    void onTabClicked(int index, cocos2d::ui::Button* button);
    void switchTab(float);
    void cancelPendingSwitch(bool);
    void openAddFriendTab(cocos2d::Ref*);
    // Back from the content: the focus goes to the selected tab first.
    bool returnToColumn();
    void onConversationListChanged();
    void loadRecentChats();
    // The rows of the recent chats from the newest partners (their cached
    // records), the user's own account left out; the ids walked, his too,
    // and in `faceless` those of shown rows that have no face anywhere. A
    // partner missing from the cache shows as the list's record of him at
    // the page's entry, and as a record of his id once the list changed.
    enum class Uncached { kShowTheListsRecord, kShowItsIdOnly };
    std::vector<int> collectRecentChats(Uncached uncached, std::vector<int>* faceless = nullptr);

    int initialTab;
    std::vector<ptc::userinfo> recentChats;
    cocos2d::ui::Widget* currentContent = nullptr;
    ChatFriendGridView* recentChatsView = nullptr;
    ChatFriendGridView* friendsView = nullptr;
    ChatFriendGridView* followsView = nullptr;
    ChatFriendGridView* fansView = nullptr;
    ChatFriendGridView* blackListView = nullptr;
    ChatFindFriendLayout* findFriendView = nullptr;
    cocos2d::ui::Button* triggerButton = nullptr;
    cocos2d::ui::Button* selectedButton = nullptr;
    int requestedTab = 0;
    int selectedTab = 0;
    cocos2d::extension::TableView* tabList = nullptr;
    std::vector<std::string> tabTitles;
};
