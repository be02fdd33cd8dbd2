// What the lobby's pushes do: the account's record, notices, relation
// changes and the other push types, as the lobby test server sends them.
#include "LobbyTestSupport.h"
#include "testing/Patience.h"

#include "2d/CCScene.h"
#include "base/CCInputInjector.h"
#include "ui/UIButton.h"

#include <typeinfo>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/ChatStore.h"
#include "core/MyUser.h"
#include "core/SignInState.h"
#include "lobby/LobbyState.h"
#include "net/localserver/PageActionServices.h"
#include "signin/LoginExpiredHandler.h"
#include "signin/WelcomScene.h"
#include "tarnix/analytics/GoogleAnalytics.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/ZervaScene.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;
using KeyCode = cocos2d::EventKeyboard::KeyCode;

// Stands in for the game scene: notices know it by name.
class GameScene : public ZervaScene {};

// Sends pushes through the lobby test server and reads their effects from the user's data, the
// dialogs and toasts on screen, and the names in dispatched. That list keeps only the four events
// registered in SetUp, in the order they were heard. Comparing it as a whole therefore also shows
// that none of the other three was sent.
class LobbyPushes : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        if (HasFatalFailure()) return;
        // A banned login takes the way out the sign-in installs.
        installLoginExpiredHandler();
        connect();
        for (const char* name : {"UPDATE_USERINFO_ACTION", "HOMEPAGESCENE_UPDATE_INDEX_CONTENT",
                                 "update_friend_online_status", "account_convert_video"}) {
            // The callbacks hold the fixture's pointer, and so the listeners are kept for TearDown
            // to remove.
            listeners.push_back(cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
                name, [this, name](cocos2d::EventCustom*) { dispatched.push_back(name); }));
        }
    }
    void TearDown() override {
        for (auto* listener : listeners) cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        // A changed level sets this global; cleared here, it does not make the next case look as
        // if its own push had set it.
        homeReloadPending = false;
        LobbyFixture::TearDown();
    }

    // Returns once the push has been delivered, so the tests check account and relation changes
    // straight away. Notices are shown a pass of the main loop later and need frames first.
    bool pushed(int type, const std::string& content) {
        return push(Tarnix::GlsEvent_Push, Tarnix::GlsPush{type, content});
    }

    std::vector<cocos2d::EventListenerCustom*> listeners;
    std::vector<std::string> dispatched;
};

TEST_F(LobbyPushes, TheAccountRecordFillsTheUserAndTellsTheHomePageWhenTheLevelChanged) {
    // The same level as in the first record, so that push counts as no change. The second record
    // goes from 3 to 4 and takes the other branch, telling the home page.
    MyUser::setLevel(3);
    ASSERT_TRUE(pushed(1, R"({"id":7,"nickname":"Bea","level":3,"gold":120,"is_vip_expire":0,"vip_level":2,
        "account_title_image":"title.png","account_title_gif_image":"","faith_level":4,
        "device_info":{"last_login_time":1700000000}})"));
    EXPECT_EQ(MyUser::getNickname(), "Bea");
    EXPECT_EQ(MyUser::getGold(), 120);
    EXPECT_TRUE(MyUser::isVip());
    EXPECT_EQ(MyUser::getVipLevel(), 2);
    EXPECT_EQ(MyUser::getAccountTitleImage(), "title.png");
    EXPECT_EQ(MyUser::getFaithLevel(), 4);
    EXPECT_EQ(MyUser::getLastLoginTime(), 1700000000);
    EXPECT_EQ(dispatched, std::vector<std::string>{"UPDATE_USERINFO_ACTION"});
    EXPECT_FALSE(homeReloadPending);

    dispatched.clear();
    // Neither the 4 from the first record nor a zero default, so finding 9 after the next push
    // shows that the absent field was left alone.
    MyUser::setFaithLevel(9);
    // Both title images are given here, and the animated one wins. In the first record it was
    // empty, so the plain image was used.
    ASSERT_TRUE(pushed(1, R"({"level":4,"account_title_image":"title.png","account_title_gif_image":"title.gif"})"));
    EXPECT_EQ(MyUser::getAccountId(), kAccount) << "a record without an id keeps the account";
    EXPECT_EQ(MyUser::getLevel(), 4);
    EXPECT_EQ(MyUser::getAccountTitleImage(), "title.gif");
    EXPECT_EQ(MyUser::getFaithLevel(), 9) << "absent faith values stay";
    EXPECT_EQ(dispatched, std::vector<std::string>{"HOMEPAGESCENE_UPDATE_INDEX_CONTENT"});
    EXPECT_TRUE(homeReloadPending);
    EXPECT_TRUE(homepageRefreshFlag);

    // A record that does not decode changes nothing at all.
    dispatched.clear();
    // Differs from the name the first record brought, so that the check below would notice a name
    // being written again.
    MyUser::setNickname("Cy");
    ASSERT_TRUE(pushed(1, "{not json"));
    EXPECT_EQ(MyUser::getNickname(), "Cy");
    EXPECT_EQ(MyUser::getLevel(), 4);
    EXPECT_TRUE(dispatched.empty());
}

// The token is emptied as soon as the push arrives, while the page stays until the user confirms
// the message. The case therefore checks the token first, then tries the ways around the box, and
// only then presses its button.
TEST_F(LobbyPushes, ABannedLoginEmptiesTheTokenAndLeadsToTheWelcomeScene) {
    // The welcome scene takes this page's place further down; the extra reference keeps the object
    // alive until the test releases it.
    page->retain();
    ASSERT_TRUE(pushed(1, R"({"id":7,"nickname":"Bea","forbidden_login":1})"));
    EXPECT_EQ(UserProfile::getInstance()->getAccountLoginToken(), "");
    auto dialogs = messages();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(messageOf(dialogs[0]), "您的账号已被禁止登录，请联系客服");
    EXPECT_EQ(buttonTitles(dialogs[0]), std::vector<std::string>{"确定"});
    // Neither the back key nor a touch beside it lets the user stay.
    stroke(KeyCode::KEY_ESCAPE);
    // A point in the corner of the screen, outside the message box.
    cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(10, 10));
    pump.frames(1);
    stroke(KeyCode::KEY_LEFT_ARROW);  // after a touch the first key only brings the highlight back
    ASSERT_EQ(messages().size(), 1u);
    pressFocused(dialogs[0]->getButton(0));
    pump.frames(1);
    cocos2d::ZervaVirtualScene* shown = cocos2d::Director::getInstance()->getRunningVirtualScene();
    ASSERT_NE(shown, nullptr);
    // Compares the exact class, which a subclass would not pass. It is fatal because the cast
    // below depends on it.
    ASSERT_EQ(typeid(*shown), typeid(WelcomScene));
    EXPECT_TRUE(static_cast<WelcomScene*>(shown)->isToLoginPanel()) << "signed out, on the login panel";
    page->release();
    // With the reference given back the page may be gone, so the pointer must not reach TearDown.
    page = nullptr;

    // The welcome scene ends the lobby connection: no second notice reaches it.
    EXPECT_TRUE(pumpUntil([&] { return server.closedCount() >= 1; }));
    // Holds in two ways: the push is refused, and then nothing is waited for, or it is taken but
    // the expected events do not come in time.
    EXPECT_FALSE(server.push(7, 1, Json::Value(Json::objectValue)) && pumpUntilEvents(1, 2));
    EXPECT_TRUE(messages().empty());
}

// Each row is one notice, shown outside or inside a game. Type 0, or none, gives a toast; 1 gives
// a dialog even in a game. Types 2 and 3 give a dialog outside, while in a game 2 becomes a toast
// and 3 is dropped. The unknown type 7 and text that does not decode show nothing, and an empty
// button name adds no second button.
TEST_F(LobbyPushes, NoticesShowByDisplayTypeAndWhetherAGameIsOnScreen) {
    enum class Shown { Nothing, Toast, Dialog };
    struct Case {
        const char* content;
        bool inGame;
        Shown shown;
    };
    const Case cases[] = {
        {R"({"toast":"维护通知"})", false, Shown::Toast},
        {R"({"toast":"维护通知","display_type":0})", true, Shown::Toast},
        {R"({"toast":"维护通知","display_type":1})", true, Shown::Dialog},
        {R"({"toast":"维护通知","display_type":2})", false, Shown::Dialog},
        {R"({"toast":"维护通知","display_type":2})", true, Shown::Toast},
        {R"({"toast":"维护通知","display_type":3})", false, Shown::Dialog},
        {R"({"toast":"维护通知","display_type":3})", true, Shown::Nothing},
        {R"({"toast":"维护通知","display_type":7})", false, Shown::Nothing},
        {R"({"toast":"维护通知","display_type":1,"button_name":"","button_function":12})", false, Shown::Dialog},
        {"not a notice", false, Shown::Nothing},
    };
    for (const Case& c : cases) {
        // Names the row in each failure message, since all the rows share the checks below.
        SCOPED_TRACE(std::string(c.content) + (c.inGame ? " in a game" : ""));
        if (c.inGame) {
            // The scene is pushed for this row alone and popped at its end, so that the next row
            // starts from the page again.
            cocos2d::Director::getInstance()->pushScene(createPage<GameScene>());
            pump.frames(2);
        }
        ASSERT_TRUE(pushed(3, c.content));
        pump.frames(2);  // the notice runs on the next pass of the main loop
        const auto dialogs = messages();
        // Both counts are checked for every row, so a notice shown as toast and dialog at once
        // fails too.
        EXPECT_EQ(toasts().size(), c.shown == Shown::Toast ? 1u : 0u);
        // Fatal, because the checks below read the first dialog.
        ASSERT_EQ(dialogs.size(), c.shown == Shown::Dialog ? 1u : 0u);
        if (c.shown == Shown::Toast) {
            EXPECT_EQ(toasts().front(), "维护通知");
        }
        if (c.shown == Shown::Dialog) {
            EXPECT_EQ(messageOf(dialogs[0]), "维护通知");
            EXPECT_EQ(buttonTitles(dialogs[0]), std::vector<std::string>{"确定"});
            EXPECT_EQ(dialogs[0]->getBackKeys(), std::set<int>{ZervaScene::kKeyB});
        }
        // The counts take in whatever is on screen, so a box left over from this row would be
        // counted in the next.
        clearScreen();
        if (c.inGame) {
            cocos2d::Director::getInstance()->popScene();
            pump.frames(2);
        }
    }
}

// The button's action travels as a string inside the notice's JSON. Decoding the notice removes
// one layer of escapes, and the router gets the number 12 and the remaining text unparsed.
TEST_F(LobbyPushes, ANoticeButtonOpensItsPageThroughTheRouter) {
    std::vector<std::pair<int, std::string>> routed;
    PageActionServices::setRouter([&](int action, const std::string& json) { routed.emplace_back(action, json); });
    ASSERT_TRUE(pushed(3, R"({"toast":"新活动","display_type":1,"button_name":"去看看","button_function":12,
        "button_action":"{\"game_id\":1001}"})"));
    pump.frames(2);
    auto dialogs = messages();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(buttonTitles(dialogs[0]), (std::vector<std::string>{"确定", "去看看"}));
    EXPECT_EQ(FocusManager::getFocusedWidget(), static_cast<cocos2d::ui::Widget*>(dialogs[0]->getButton(0)))
        << "\"common_sure\" is focused";
    // The highlight starts on the first button, so it has to move right before the second can be
    // pressed.
    stroke(KeyCode::KEY_RIGHT_ARROW);
    pressFocused(dialogs[0]->getButton(1));
    pump.frames(1);
    ASSERT_EQ(routed.size(), 1u);
    EXPECT_EQ(routed[0].first, 12);
    EXPECT_EQ(routed[0].second, R"({"game_id":1001})");
    EXPECT_TRUE(messages().empty());
}

TEST_F(LobbyPushes, RelationChangesAndTheOtherTypesReachTheirOwners) {
    Tarnix::GoogleAnalytics* analytics = Tarnix::GoogleAnalytics::Instance();
    // Started before any push, because the type 5 push is later read back from the recorded hits;
    // Fini below ends it again.
    analytics->Init("1", "UA-1", "c", "u", "agent", "1920x1080", "zh", "Zerva", "id", "1.0", "linux");
    auto& states = ChatStore::get().onlineStates;
    // Set beforehand to show that the relation push writes its own field and leaves the online
    // mark of the same entry as it was.
    states[21].online = 1;
    ASSERT_TRUE(pushed(11, R"({"friend_account_id":21,"new_relation":2})"));
    EXPECT_EQ(states[21].relation, 2);
    EXPECT_EQ(states[21].online, 1);
    EXPECT_EQ(pendingRelationChange.friend_account_id(), 21);
    EXPECT_EQ(lastRelationChange.new_relation(), 2);
    EXPECT_EQ(dispatched, std::vector<std::string>{"update_friend_online_status"});

    dispatched.clear();
    // One record names account 0 and the other does not decode. Both are dropped before anything
    // is stored, which is why the pending change still names 21.
    for (const char* content : {R"({"friend_account_id":0,"new_relation":1})", "{broken"}) {
        ASSERT_TRUE(pushed(11, content));
    }
    EXPECT_TRUE(dispatched.empty()) << "no friend named: nothing";
    EXPECT_EQ(pendingRelationChange.friend_account_id(), 21);

    // The content is empty and the event is sent all the same: this type acts on its number alone,
    // as do 5 and 12 below.
    ASSERT_TRUE(pushed(9, ""));
    EXPECT_EQ(dispatched, std::vector<std::string>{"account_convert_video"});

    ASSERT_TRUE(pushed(5, ""));
    const auto hits = analytics->hits();
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.back().label, "RechargeSuccess");
    analytics->Fini();

    ASSERT_TRUE(pushed(12, ""));
    // The query goes out over the web API and may arrive after the push has returned, so it is
    // waited for.
    ASSERT_TRUE(api.waitForQueries(1, cocos2d::testing::kPatience));
    // Searching backwards from position 0 can match only at the very start, so this tests a prefix
    // and leaves the parameters after it open.
    EXPECT_EQ(api.queries()[0].rfind("m=Tim&a=query_secy_message&deviceid=dev-1&logintoken=tok-1", 0), 0u)
        << api.queries()[0];

    // Types without a reaction change nothing.
    dispatched.clear();
    // Together with 1, 3, 5, 9, 11 and 12, which do react, these cover the numbers from 1 to 12.
    for (int type : {2, 4, 6, 7, 8, 10}) ASSERT_TRUE(pushed(type, "{}"));
    EXPECT_TRUE(dispatched.empty());
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(messages().empty());
}

}  // namespace
