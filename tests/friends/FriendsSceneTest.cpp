// The friends scene: the tab it opens at, switching by a resting focus and
// by a click, the back key, the recent chat partners, and the lobby's
// relation notice reloading the lists it concerns.
#include <algorithm>
#include <string>
#include <vector>

#include "FriendsTestSupport.h"
#include "LobbyTestServer.h"
#include "api_support/TestLobby.h"
#include "chat/ChatFindFriendLayout.h"
#include "chat/ChatFriendGridView.h"
#include "chat/ChatMessageDialog.h"
#include "chat/FriendChatItem.h"
#include "chat/MyFriendChatScene.h"
#include "core/CoreSettings.h"
#include "lobby/GLS.h"
#include "lobby/LobbyServices.h"
#include "lobby/LobbyState.h"
#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"

namespace friends_test {
namespace {

using KeyCode = cocos2d::EventKeyboard::KeyCode;

class FriendsScene : public FriendsFixture {};

TEST_F(FriendsScene, OpensAtTheTabItWasGiven) {
    struct Case {
        int given;
        int shown;
    };
    // -1 and 9 name no tab and fall back to tab 0; the other numbers are kept as given.
    const Case cases[] = {{-1, 0}, {0, 0}, {4, 4}, {9, 0}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        MyFriendChatScene* scene = openScene(c.given);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getSelectedTab(), c.shown);
        ASSERT_NE(scene->getCurrentContent(), nullptr);
        EXPECT_TRUE(scene->getCurrentContent()->isVisible());
        // Tab 0's list is there in any case, shown only when it is chosen.
        EXPECT_EQ(scene->getRecentChatsView()->isVisible(), c.shown == 0);
        // The find-friend view is made only for its own tab, so for the other cases the pointer
        // has to be null and not merely hidden.
        EXPECT_EQ(scene->getFindFriendView() != nullptr, c.shown == MyFriendChatScene::kAddFriendTab);
        // Requests started by this opening are finished before the scene is popped, so they cannot
        // run on into the next case.
        ASSERT_TRUE(settled());
        director()->popScene();
        pump.frames(2);
    }
    // The add-friend page opened on its recommendations.
    EXPECT_EQ(callsOf("Friend", "get_recommend_friends").size(), 1u);
}

TEST_F(FriendsScene, AFocusMovingDownTheTabsSwitchesOnceWhereItRests) {
    MyFriendChatScene* scene = openScene(0);
    ASSERT_NE(scene, nullptr);
    // From tab 1 two strokes down reach tab 3, passing tab 2 on the way.
    FocusManager::setFocus(scene->tabButton(1));
    stroke(KeyCode::KEY_DOWN_ARROW);
    stroke(KeyCode::KEY_DOWN_ARROW);
    ASSERT_EQ(FocusManager::getFocusedWidget(), scene->tabButton(3));
    EXPECT_EQ(scene->getSelectedTab(), 0) << "switching waits for the focus to rest";
    // Nothing more is pressed here; the passing frames alone have to bring the switch about.
    ASSERT_TRUE(pumpUntil([&] { return scene->getSelectedTab() == 3; }));
    // The tabs it passed were never opened.
    EXPECT_EQ(scene->gridOfTab(1), nullptr);
    // A tab's grid is made when the tab is first opened, so null proves that the passing focus
    // loaded nothing.
    EXPECT_EQ(scene->gridOfTab(2), nullptr);
    EXPECT_TRUE(scene->gridOfTab(3)->isVisible());
    EXPECT_FALSE(scene->getRecentChatsView()->isVisible());
    EXPECT_EQ(scene->tabButton(3)->getTitleColor(), cocos2d::Color3B(35, 175, 55));
    EXPECT_EQ(scene->tabButton(0)->getTitleColor(), cocos2d::Color3B(153, 153, 153));
}

TEST_F(FriendsScene, BackFromAListMovesToItsTabThenLeaves) {
    serveList(ChatFriendGridView::kFriends, users(40001, 3, "好友"));
    MyFriendChatScene* scene = openScene(1);
    ASSERT_NE(scene, nullptr);
    // The rows exist only once the answer has been handled, so this wait has to come before rowAt.
    ASSERT_TRUE(waitForListRequests(ChatFriendGridView::kFriends, 1));
    FriendChatItem* row = rowAt(scene->gridOfTab(1), 0);
    ASSERT_NE(row, nullptr);
    FocusManager::setFocus(row);
    // The first back key takes the focus from the row to its tab and keeps the scene; the second,
    // pressed on the tab, pops back to root.
    stroke(KeyCode::KEY_ESCAPE);
    EXPECT_EQ(director()->getRunningVirtualScene(), scene);
    EXPECT_EQ(FocusManager::getFocusedWidget(), scene->tabButton(1));
    stroke(KeyCode::KEY_ESCAPE);
    EXPECT_EQ(director()->getRunningVirtualScene(), root);
}

TEST_F(FriendsScene, RecentChatsShowTheFirstTwentyPartnersButNotTheUser) {
    std::vector<ptc::userinfo> partners = users(70001, 25, "聊友");
    // The user is put third, inside the first twenty, so that leaving him out is really tested.
    partners.insert(partners.begin() + 2, user(kUser, "我自己"));
    ChatMessageDialog::chatPartners = partners;
    MyFriendChatScene* scene = openScene(0);
    ASSERT_NE(scene, nullptr);
    const std::vector<ptc::userinfo>& shown = scene->getRecentChatsView()->getFriends();
    ASSERT_EQ(shown.size(), 20u);
    // Unbroken ids from 70001 to 70020 show that the user was skipped without using up one of the
    // twenty places and that the order was kept.
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].id(), 70001 + static_cast<int>(i));
    // The partners shown are asked about, the user too; those below them
    // are not.
    ASSERT_TRUE(pumpUntil([&] { return !callsOf("User", "get_users_info").empty(); }));
    const std::string ids = callsOf("User", "get_users_info")[0].param("account_ids");
    EXPECT_NE(ids.find(std::to_string(kUser)), std::string::npos) << ids;
    // 70020 is the last partner shown and 70021 the first one left out, so the pair pins down the
    // limit.
    EXPECT_NE(ids.find("70020"), std::string::npos) << ids;
    EXPECT_EQ(ids.find("70021"), std::string::npos) << ids;
}

// Signing in to the lobby is left to each test, so gls stays null until then and tells TearDown
// whether there is a lobby to take down.
class FriendsSceneWithLobby : public FriendsFixture {
protected:
    // The order matters: the services are unregistered while GLS still exists, GLS is shut down
    // before its worker goes, and the instance is destroyed only after that. The server stops once
    // its client is gone, and the base fixture comes last because settled still needs its pump.
    void TearDown() override {
        if (gls) {
            EXPECT_TRUE(settled());
            unregisterLobbyServices();
            GLS::shutdownInstance();
            lobbyWorker.reset();
            GLS::destroyInstance();
            gls = nullptr;
            lobby.stop();
            CoreSettings::setTlsCaFile("");
        }
        FriendsFixture::TearDown();
    }

    lobbytest::LobbyTestServer lobby;
    std::unique_ptr<WorkThread> lobbyWorker;
    // Not owned here: the object belongs to GLS itself and is gone after destroyInstance, which is
    // why TearDown sets this back to null.
    GLS* gls = nullptr;
};

TEST_F(FriendsSceneWithLobby, ARelationNoticeReloadsTheListsItConcerns) {
    serveList(ChatFriendGridView::kFriends, {user(80001, "好友一")});
    serveList(ChatFriendGridView::kFollows, {user(80002, "关注一")});
    serveList(ChatFriendGridView::kFans, {user(80003, "粉丝一")});
    std::string error;
    ASSERT_TRUE(lobby.start(&error)) << error;
    gls = webapi_test::signInToTestLobby(lobby, lobbyWorker, GLS::Environment(),
                                         [this](const std::function<bool()>& done) { return pumpUntil(done); });
    // A fatal failure inside the helper ends only the helper, so the test has to stop here by
    // itself.
    ASSERT_FALSE(HasFailure());

    MyFriendChatScene* scene = openScene(1);
    ASSERT_NE(scene, nullptr);
    // Tabs 2 and 3 are opened once so that their lists are loaded and have something to reload.
    // The tab number is also the list type asked for.
    for (int tab : {2, 3}) {
        scene->tabButton(tab)->getClickEventListener()(scene->tabButton(tab));
        ASSERT_TRUE(waitForListRequests(tab, 1));
    }
    ASSERT_TRUE(waitForListRequests(ChatFriendGridView::kFriends, 1));

    // The fan follows back: he is one of the fans and becomes a friend.
    Tarnix::GlsPush push;
    push.type = 11;
    // User 80003 is in the fans list served above, and relation 4 makes him a friend. So types 1
    // and 3 each go from one request to two, while type 2 stays at one.
    push.content = R"({"friend_account_id":80003,"new_relation":4})";
    ASSERT_TRUE(lobby.pushRecord(kUser, Tarnix::GlsEvent_Push, push));
    ASSERT_TRUE(waitForListRequests(ChatFriendGridView::kFriends, 2));
    ASSERT_TRUE(waitForListRequests(ChatFriendGridView::kFans, 2));
    // A needless reload of the follows would be sent a little later, so some frames pass before
    // the count is taken.
    pump.frames(5);
    EXPECT_EQ(listRequests(ChatFriendGridView::kFollows).size(), 1u) << "the follows do not concern him";
    // An id of 0 or less means that no change is waiting to be announced.
    EXPECT_LE(pendingRelationChange.friend_account_id(), 0) << "applied, so not announced again";
}

// A relation notice that comes while the first page is on its way reloads
// the list; the answer of the replaced request is dropped, so every friend
// shows once.
TEST_F(FriendsSceneWithLobby, ANoticeDuringThePageRequestLeavesEachFriendOnce) {
    serveList(ChatFriendGridView::kFriends, {user(80001, "好友一"), user(80002, "好友二")});
    std::string error;
    ASSERT_TRUE(lobby.start(&error)) << error;
    gls = webapi_test::signInToTestLobby(lobby, lobbyWorker, GLS::Environment(),
                                         [this](const std::function<bool()>& done) { return pumpUntil(done); });
    ASSERT_FALSE(HasFailure());
    // The first answer takes its time; the reload's comes at once.
    api.answerOnce("Friend", "my_friend",
                   webapitest::WebApiReply::ok(std::string("\"content\":[") + user(80001, "好友一").toJsonString() +
                                               "," + user(80002, "好友二").toJsonString() + "]")
                       .delayed(1500));
    MyFriendChatScene* scene = openScene(1);
    ASSERT_NE(scene, nullptr);
    // This waits for the request alone. waitForListRequests would also wait for the answer, and
    // the notice has to arrive while that answer is still held back for 1500 ms.
    ASSERT_TRUE(pumpUntil([&] { return listRequests(ChatFriendGridView::kFriends).size() == 1; }));

    Tarnix::GlsPush push;
    push.type = 11;
    push.content = R"({"friend_account_id":80002,"new_relation":4})";
    ASSERT_TRUE(lobby.pushRecord(kUser, Tarnix::GlsEvent_Push, push));
    ASSERT_TRUE(waitForListRequests(ChatFriendGridView::kFriends, 2));
    // Both answers must have been handled before the grid is read, or the late one could still add
    // its rows after the check.
    ASSERT_TRUE(settled()) << "both answers are in";
    pump.frames(5);
    ChatFriendGridView* grid = scene->gridOfTab(ChatFriendGridView::kFriends);
    ASSERT_NE(grid, nullptr);
    std::vector<int> ids;
    for (const ptc::userinfo& shown : grid->getFriends()) ids.push_back(shown.id());
    // The order does not matter here, but doubles do: sorting keeps them, so a list filled twice
    // would read 80001, 80001, 80002, 80002 and fail.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{80001, 80002}));
}

}  // namespace
}  // namespace friends_test
