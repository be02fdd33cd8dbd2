// The friend grids behind the friends scene's tabs, as the user meets them:
// paging by scrolling, the whole lists of friends and follows, the empty
// states, the order and counter of online friends, grey blacklist rows and
// what a row opens.
#include <algorithm>
#include <string>
#include <vector>

#include "FriendsTestSupport.h"
#include "base/CCEventDispatcher.h"
#include "chat/ChatFriendGridView.h"
#include "chat/ChatMessageDialog.h"
#include "chat/FriendChatItem.h"
#include "chat/MyFriendChatScene.h"
#include "core/Utils.h"
#include "profile/UserProfileScene.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace friends_test {
namespace {

// Checks the grids from two sides: the users and widgets they hold after an answer, and the list
// requests recorded on the way. Lists must be served before openGrid, because opening the scene
// already triggers the first request. Later pages are asked for by scrolling to the end, while
// online states reach the grid through static data and a custom event. The recent chats test does
// without openGrid and fills the static partner list instead.
class FriendGrid : public FriendsFixture {
protected:
    // The scene at the tab, once its first list answer has been applied.
    ChatFriendGridView* openGrid(int tab) {
        MyFriendChatScene* scene = openScene(tab);
        // A scene that does not open and a request that does not come in time both end in null, so
        // callers assert on the result before using it.
        if (!scene || !waitForListRequests(tab, 1)) return nullptr;
        return scene->gridOfTab(tab);
    }
    // Keeps the order of the list, so comparing the result checks the sorting and not just who is
    // in it.
    static std::vector<int> idsOf(const std::vector<ptc::userinfo>& list) {
        std::vector<int> ids;
        for (const ptc::userinfo& record : list) ids.push_back(record.id());
        return ids;
    }
};

TEST_F(FriendGrid, FansComeInPagesOfTwentyUntilAShortPage) {
    // 45 users split into pages of 20, 20 and 5, and the 5 make the short page.
    serveList(ChatFriendGridView::kFans, users(30001, 45, "粉丝"));
    ChatFriendGridView* grid = openGrid(ChatFriendGridView::kFans);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getFriends().size(), 20u);
    // Starts at 2 because openGrid has already waited for page 1. Each scroll is answered before
    // the next one, so every scroll starts from the new end of the list.
    for (size_t page = 2; page <= 3; ++page) {
        scrollToEnd(grid);
        ASSERT_TRUE(waitForListRequests(ChatFriendGridView::kFans, page)) << "page " << page;
    }
    const auto requests = listRequests(ChatFriendGridView::kFans);
    ASSERT_EQ(requests.size(), 3u);
    for (size_t i = 0; i < requests.size(); ++i) {
        // Pages count from 1 and the index from 0, so the request at index 0 must ask for page
        // "1".
        EXPECT_EQ(requests[i].param("page"), std::to_string(i + 1));
        EXPECT_EQ(requests[i].param("rows"), "20");
        EXPECT_FALSE(requests[i].has("ver"));
    }
    ASSERT_TRUE(pumpUntil([&] { return grid->getFriends().size() == 45u; }));
    EXPECT_FALSE(grid->getHasMore());
    EXPECT_FALSE(grid->getEmptyImage()->isVisible());

    // The short page ended the paging: the end of the list asks for nothing.
    scrollToEnd(grid);
    // A request that must not happen cannot be waited for, so ten frames give a stray one time to
    // show up before the count.
    pump.frames(10);
    EXPECT_EQ(listRequests(ChatFriendGridView::kFans).size(), 3u);
}

TEST_F(FriendGrid, FriendsAndFollowsComeWholeInOneRequest) {
    for (int type : {ChatFriendGridView::kFriends, ChatFriendGridView::kFollows}) {
        SCOPED_TRACE(type);
        // Twenty users would be a full page in a paged list. A grid that paged here would
        // therefore ask again after the scroll, which a shorter list would not reveal.
        serveList(type, users(40001, 20, "好友"));
        ChatFriendGridView* grid = openGrid(type);
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return grid->getFriends().size() == 20u; }));
        scrollToEnd(grid);
        pump.frames(10);
        const auto requests = listRequests(type);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_FALSE(requests[0].has("page"));
        EXPECT_FALSE(requests[0].has("rows"));
        EXPECT_FALSE(grid->getHasMore());
        // The scene is popped so the next type opens its own, and the frames let the change take
        // effect first.
        director()->popScene();
        pump.frames(2);
    }
}

TEST_F(FriendGrid, EmptyListsShowThePictureTheTipAndTheButtonOfTheirKind) {
    struct Case {
        int type;
        const char* button;  // null: no button
    };
    const Case cases[] = {{ChatFriendGridView::kFriends, "add_friend_lab"},
                          {ChatFriendGridView::kFollows, "add_acction_lab"},
                          {ChatFriendGridView::kFans, nullptr},
                          {ChatFriendGridView::kBlackList, nullptr}};
    // No list is served for these types, so each grid opens on an empty answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ChatFriendGridView* grid = openGrid(c.type);
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->getEmptyImage()->isVisible());
        EXPECT_TRUE(grid->getEmptyTips()->isVisible());
        EXPECT_EQ(grid->getEmptyTips()->getString(), Utils::getString("friend_list_empty_tips"));
        // Having a title key decides whether the button is expected: true for friends and follows,
        // false for fans and the blacklist.
        EXPECT_EQ(grid->getAddFriendButton()->isVisible(), c.button != nullptr);
        if (c.button) {
            EXPECT_EQ(grid->getAddFriendButton()->getTitleText(), Utils::getString(c.button));
        }
        director()->popScene();
        pump.frames(2);
    }
}

TEST_F(FriendGrid, TheEmptyFriendsButtonOpensFindFriends) {
    // Served before the click, because the click itself leads to the request for recommendations.
    serveRecommended({user(50001, "推荐一")});
    ChatFriendGridView* grid = openGrid(ChatFriendGridView::kFriends);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->getAddFriendButton()->isVisible());
    click(grid->getAddFriendButton());
    // The cast gives null for a scene of another type too, so the assertion below also proves that
    // the right kind of scene is running.
    auto* scene = dynamic_cast<MyFriendChatScene*>(director()->getRunningVirtualScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getSelectedTab(), MyFriendChatScene::kAddFriendTab);
    EXPECT_TRUE(waitForCalls("Friend", "get_recommend_friends", 1));
}

TEST_F(FriendGrid, OnlineStatesOrderTheFriendsAndCountThoseOnline) {
    // Offline B and C differ only in SVIP; D and E are online, F plays.
    serveList(ChatFriendGridView::kFriends, {user(1, "B", 2, 1), user(2, "C", 2, 2), user(3, "D", 1, 0),
                                             user(4, "E", 3, 0), user(5, "F", 0, 0)});
    ChatFriendGridView* grid = openGrid(ChatFriendGridView::kFriends);
    ASSERT_NE(grid, nullptr);

    // States are keyed by user id and written straight into the static data. The grid learns of
    // them through the event dispatched below.
    ChatMessageDialog::friendOnlineStatus[3].online = 1;
    ChatMessageDialog::friendOnlineStatus[4].online = 1;
    ChatMessageDialog::friendOnlineStatus[5].online = 1;
    ChatMessageDialog::friendOnlineStatus[5].gameStatus = "正在玩 拳皇";
    director()->getEventDispatcher()->dispatchCustomEvent("update_friend_online_status");
    // The served order was 1 to 5, so an unsorted list fails. F plays and leads despite its 0 as
    // third argument; D, online with 1, still precedes the offline C and B with 2. Among equals
    // the higher value wins: E's 3 before D's 1, then C's 2 before B's 1 in the fourth argument.
    EXPECT_EQ(idsOf(grid->getFriends()), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_TRUE(grid->getOnlineLabel()->isVisible());
    // Three of five: F counts as online as well as playing.
    EXPECT_EQ(grid->getOnlineLabel()->getString(), Utils::formatLocalized("chat_current_online_lab", 3, 5));
    // The rows show the order too.
    FriendChatItem* first = rowAt(grid, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getUserInfo().id(), 5);
    EXPECT_EQ(first->getStatusText()->getString(), "正在玩 拳皇");
}

TEST_F(FriendGrid, BlacklistRowsAreGreyAndAReusedCellOpensItsNewUser) {
    // Exactly one full page, so reaching the end asks for a second page, which comes back empty.
    serveList(ChatFriendGridView::kBlackList, users(60001, 20, "黑名单"));
    ChatFriendGridView* grid = openGrid(ChatFriendGridView::kBlackList);
    ASSERT_NE(grid, nullptr);
    FriendChatItem* first = rowAt(grid, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isGray());

    // Far down, the cells that showed the first users show others now; a
    // click opens the user the cell shows, not the one it showed before.
    scrollToEnd(grid);
    ASSERT_TRUE(waitForListRequests(ChatFriendGridView::kBlackList, 2));
    // The empty second page ended the paging and moved the view up a line.
    scrollToEnd(grid);
    // Rows count from 0, so row 19 is the twentieth user: 60001 + 19 = 60020.
    FriendChatItem* last = rowAt(grid, 19);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getUserInfo().id(), 60020);
    EXPECT_TRUE(last->isGray());
    click(last);
    pump.frames(2);
    auto* profile = dynamic_cast<UserProfileScene*>(director()->getRunningVirtualScene());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getAccountId(), 60020);
}

TEST_F(FriendGrid, TheChatAssistantsRowOpensTheChat) {
    Utils::setChatDisabled(false);
    // Set before the scene opens, with the assistant first, so that row 0 is the assistant's.
    ChatMessageDialog::chatPartners = {user(ChatMessageDialog::kChatAssistantId, "小助手"), user(70001, "聊友")};
    MyFriendChatScene* scene = openScene(0);
    ASSERT_NE(scene, nullptr);
    FriendChatItem* assistant = rowAt(scene->getRecentChatsView(), 0);
    ASSERT_NE(assistant, nullptr);
    EXPECT_EQ(assistant->getStatusText()->getString(), Utils::getString("chat_assistant_lab"));
    click(assistant);
    pump.frames(2);
    // The dialog is looked for in the whole tree of the running scene, and exactly one must be
    // there.
    auto chats = descendantsOf<ChatMessageDialog>(director()->getRunningScene());
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_EQ(chats[0]->getPeerId(), ChatMessageDialog::kChatAssistantId);
    // The same scene still running shows that the click pushed no other scene over it.
    EXPECT_EQ(director()->getRunningVirtualScene(), scene) << "no profile page for the assistant";
    chats[0]->dismiss();
    pump.frames(2);
}

}  // namespace
}  // namespace friends_test
