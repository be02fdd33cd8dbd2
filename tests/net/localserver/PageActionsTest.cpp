/*
 * Sends GET requests to a running local page server, checks which work it posts for each action
 * number, and then what that work does when run. The tests before PageWorkRuns leave the work
 * unrun: the fixture records it in the frames pumped after a request, and a test reads the
 * recorded call text and JSON. One of them walks the action table with generated queries, while a
 * list of fixed targets pins down defaults, clamping and refusals. The PageWorkRuns tests set
 * runWork, so the same requests push scenes on the director or reach hooks set through
 * PageActionServices.
 */
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <climits>
#include <utility>
#include <vector>

#include "ServerFixture.h"
#include "api/records/gameinfo.h"
#include "launch/AppDelegate.h"
#include "core/WorkThread.h"
#include "detail/GameDetailScene.h"
#include "lobby/GLS.h"
#include "net/HttpWorker.h"
#include "net/localserver/PageActions.h"
#include "recharge/RechargeScene.h"
#include "saves/SaveScene.h"
#include "tasks/TasksScene.h"

namespace {

// Each value has to satisfy the check for its kind, or a query with all its keys would post
// nothing. The address is https because a url with plain http is turned down, as the cases of
// actions 34 and 35 show.
std::string sampleValue(PageActions::KeyKind kind) {
    switch (kind) {
    case PageActions::KeyKind::Int: return "7";
    case PageActions::KeyKind::Text: return "abc";
    case PageActions::KeyKind::HttpsUrl: return "https://example.com/a";
    }
    // A kind without a case above ends up here and gives the key an empty value.
    return {};
}

// Builds the target from the row's own keys, so a row added to the table is covered without a
// change here. With action 1 and a single Int key game_id it gives "/cb?action_page=1&game_id=7",
// and "/cb?action_page=1" when leftOut is "game_id". Values go in without percent-encoding, so a
// sample must not contain characters such as '&', '+' or '%'.
std::string queryFor(const PageActions::Row& row, const char* leftOut) {
    std::string target = "/cb?action_page=" + std::to_string(row.action);
    for (const PageActions::KeySpec& key : row.keys) {
        // The null check comes first because a std::string cannot be compared with a null pointer.
        // Wrapping the key in a std::string makes this a comparison of text, not of pointers.
        if (leftOut && std::string(key.key) == leftOut) continue;
        target += std::string("&") + key.key + "=" + sampleValue(key.kind);
    }
    return target;
}

// The parser's success flag is dropped, so text that is not JSON shows up only as members that
// fail to match in the caller.
Json::Value parseJson(const std::string& text) {
    Json::Value root;
    Json::Reader().parse(text, root);
    return root;
}

} // namespace

// Every row of the table, given all its keys, posts exactly its own work;
// without any one of its required keys it posts nothing.
TEST_F(LocalServerTest, EveryActionOfTheTablePostsItsWorkAndNeedsItsRequiredKeys) {
    for (const PageActions::Row& row : PageActions::table()) {
        SCOPED_TRACE("action " + std::to_string(row.action));
        // The fixture only appends to recorded, so without this the count below would include the
        // rows before.
        recorded.clear();
        EXPECT_EQ(request(queryFor(row, nullptr)).status, 200);
        // A row without an effect is still answered with 200, but must post nothing.
        if (!row.effect) {
            EXPECT_TRUE(recorded.empty());
            continue;
        }
        // An assertion that stops the test, since recorded[0] is read right after it.
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0].work.action, row.action);
        // The runner stores the id of the thread it is called on. It equals the test's own thread
        // only if the work waited for the frames pumped by request() and did not run on a thread
        // of the server.
        EXPECT_EQ(recorded[0].thread, std::this_thread::get_id());
        EXPECT_TRUE(static_cast<bool>(recorded[0].work.run));

        for (const PageActions::KeySpec& key : row.keys) {
            // Leaving out an optional key may still post work: action 5 without v_id opens
            // BuyVipScene::create().
            if (key.need != PageActions::Need::Required) continue;
            SCOPED_TRACE(std::string("without ") + key.key);
            recorded.clear();
            const std::string target = queryFor(row, key.key);
            const HttpAnswer answer = request(target);
            EXPECT_EQ(answer.body, target); // answered like a successful one
            EXPECT_TRUE(recorded.empty());
        }
    }
}

struct ActionCase {
    const char* target;
    const char* call; // null: nothing is posted
    // Only the members named here are compared, so a case may check part of the text, as the
    // second one of action 44 does with room_type alone. An empty list leaves the text unchecked.
    std::vector<std::pair<const char*, Json::Value>> json;
};

// Each ActionCase runs as a test of its own with a new server and an empty recorded list, so the
// test body needs no clear().
class PageActionCases : public LocalServerTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(PageActionCases, PostTheNamedCallWithItsParameters) {
    const ActionCase& c = GetParam();
    request(c.target);
    if (!c.call) {
        EXPECT_TRUE(recorded.empty());
        return;
    }
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].work.call, c.call);
    if (c.json.empty()) return;
    const Json::Value json = parseJson(recorded[0].work.json);
    // Reading a member that is absent from a const Json::Value gives null, and null is not equal
    // to "". An expected empty text therefore also proves that the member was written.
    for (const auto& member : c.json) {
        EXPECT_EQ(json[member.first], member.second) << member.first << " in " << recorded[0].work.json;
    }
}

// Makes a real JSON array for the comparison, in which order counts: list({3, 5, 8}) equals
// [3,5,8] but not [5,3,8].
Json::Value list(std::vector<int> values) {
    Json::Value array(Json::arrayValue);
    for (int value : values) array.append(value);
    return array;
}

INSTANTIATE_TEST_SUITE_P(
    LocalServer, PageActionCases,
    ::testing::Values(
        ActionCase{"/cb?action_page=1&game_id=12", "GameDetailScene::create(12)", {}},
        ActionCase{"/cb?ACTION_PAGE=1&Game_Id=7", "GameDetailScene::create(7)", {}},
        ActionCase{"/cb?action_page=1&game_id=99999999999", "GameDetailScene::create(2147483647)", {}},
        ActionCase{"/cb?action_page=1", nullptr, {}},
        ActionCase{"/cb?action_page=5", "BuyVipScene::create()", {}},
        ActionCase{"/cb?action_page=5&v_id=3", "BuyVipScene::create(3)", {}},
        ActionCase{"/cb?action_page=8&paytype_id=3", "RechargeScene::create()", {}},
        ActionCase{"/cb?action_page=8&paytype_id=3&moneycode=m1", "RechargeScene::create(3, m1)", {}},
        ActionCase{"/cb?action_page=9&chargepoint_id=5&paytype_id=3",
                   "requestChargepointRmb(5) RechargeScene::create(5, 3, rmb, 2, name)", {}},
        ActionCase{"/cb?action_page=36&chargepoint_id=5&paytype_id=3&gold_method=4",
                   "requestChargepointRmb(5) RechargeScene::create(5, 3, rmb, 4, name)", {}},
        ActionCase{"/cb?action_page=12abc", "HelperScene::create()", {}},
        ActionCase{"/cb?action_page=19", "GameListScene::create()", {}},
        ActionCase{"/cb?action_page=19&category=4", "GameListScene::create(4)", {}},
        ActionCase{"/cb?action_page=22&tasktype_id=", "TasksScene::create()", {}},
        ActionCase{"/cb?action_page=22&tasktype_id=3", "TasksScene::create() setTaskTypeId(3)", {}},
        ActionCase{"/cb?action_page=23", "VipPrerogativeScene::create(0)", {}},
        ActionCase{"/cb?action_page=28&keyword=a+b&startlevel=1&endlevel=9",
                   "SearchScene::create() searchByActionParams",
                   {{"keyword", "a b"}, {"startlevel", 1}, {"endlevel", 9}}},
        ActionCase{"/cb?action_page=29&region_id=3,%205%208&game_id=4", "GoAnyWhere(29)",
                   {{"region_id", list({3, 5, 8})}, {"game_id", 4}}},
        ActionCase{"/cb?action_page=29&game_id=4", nullptr, {}},
        ActionCase{"/cb?action_page=33", "GLS::requestRunningGame()", {}},
        ActionCase{"/cb?action_page=34&url=https://a.example/x", "System::openUrl(https://a.example/x)", {}},
        ActionCase{"/cb?action_page=34&url=http://a.example/x", nullptr, {}},
        ActionCase{"/cb?action_page=34&url=file:///etc/passwd", nullptr, {}},
        ActionCase{"/cb?action_page=34&url=javascript:alert(1)", nullptr, {}},
        ActionCase{"/cb?action_page=34&url=https://", nullptr, {}},
        ActionCase{"/cb?action_page=35&url=https://a.example/setup.exe&desc=new",
                   "DownLoadApkScene::create(https://a.example/setup.exe, new)", {}},
        ActionCase{"/cb?action_page=35&url=http://a.example/setup.exe&desc=new", nullptr, {}},
        ActionCase{"/cb?action_page=37", "quitVRModeBeforeJump MyShortVideoScene::create()", {}},
        ActionCase{"/cb?action_page=38", "quitVRModeBeforeJump GameVideoListScene::create()", {}},
        ActionCase{"/cb?action_page=38&video_sub=hot", "quitVRModeBeforeJump GameVideoListScene::create(hot)", {}},
        ActionCase{"/cb?action_page=40", "SoftControllerManagementScene::create()", {}},
        ActionCase{"/cb?action_page=41&share_type=1", "GoAnyWhere(41)",
                   {{"share_type", 1}, {"share_pic", ""}, {"share_url", ""}, {"share_title", ""},
                    {"share_content", ""}, {"type", ""}, {"id", ""}}},
        ActionCase{"/cb?action_page=44&game_id=4&fight_game_id=9", "GoAnyWhere(44)",
                   {{"game_id", 4}, {"fight_game_id", 9}, {"room_type", -1}}},
        ActionCase{"/cb?action_page=44&game_id=4&fight_game_id=9&room_type=2", "GoAnyWhere(44)", {{"room_type", 2}}},
        ActionCase{"/cb?action_page=49&game_id=3", "GoAnyWhere(49)", {{"game_id", 3}, {"chargepoint_id", -1}}},
        ActionCase{"/cb?action_page=51&code=X1", "GoAnyWhere(51)", {{"code", "X1"}}},
        ActionCase{"/cb?action_page=55", nullptr, {}},
        ActionCase{"/cb?action_page=56&type=2&video_id=abc", "GoAnyWhere(56)",
                   {{"video_type", "2"}, {"video_id", "abc"}, {"type", ""}}},
        ActionCase{"/cb?action_page=57", "GoAnyWhere(57)", {{"Vtype", 1}}},
        ActionCase{"/cb?action_page=58", "GoAnyWhere(58)", {{"id", "-1"}}},
        ActionCase{"/cb?action_page=58&id=12", "GoAnyWhere(58)", {{"id", "12"}}},
        ActionCase{"/cb?action_page=60&advert_pa_id=1&advert_pa_type=2&pa_type_switch=3", "GoAnyWhere(60)",
                   {{"advert_pa_id", 1}, {"advert_pa_type", 2}, {"pa_type_switch", 3}}},
        ActionCase{"/cb?action_page=62&url=x", "System::platformStubString(x)", {}},
        ActionCase{"/cb?action_page=0", "GoAnyWhere(0)", {}},
        ActionCase{"/cb?action_page=-3", "GoAnyWhere(-3)", {}},
        ActionCase{"/cb?action_page=abc", "GoAnyWhere(0)", {}},
        ActionCase{"/cb?action_page=42", "GoAnyWhere(42)", {}},
        ActionCase{"/cb?action_page=59", "GoAnyWhere(59)", {}},
        ActionCase{"/cb?action_page=63", "GoAnyWhere(63)", {}},
        ActionCase{"/cb?action_page=4", nullptr, {}},
        ActionCase{"/cb?action_page=10", nullptr, {}},
        ActionCase{"/cb?action_page=24", nullptr, {}}));

// These numbers still post one work each, and its JSON is the empty text, not an empty object. A
// router therefore has to cope with text that does not parse.
TEST_F(LocalServerTest, RouterActionsOfNumbersWithoutARowCarryAnEmptyText) {
    for (int action : {0, 42, 46, 54, 59, 63, 64, 65, -3}) {
        recorded.clear();
        request("/cb?action_page=" + std::to_string(action));
        ASSERT_EQ(recorded.size(), 1u) << action;
        EXPECT_EQ(recorded[0].work.json, "") << action;
    }
}

// The recorded work, run for real: pages are pushed onto the director and
// the hooks of other subsystems are called with the request's values.
class PageWorkRuns : public LocalServerTest {
protected:
    // The base goes first: it resets the hooks and creates the pump whose frames are run at the
    // end.
    void SetUp() override {
        LocalServerTest::SetUp();
        // The runner reads this flag through the fixture each time it is called, so setting it
        // after the server has started is early enough.
        runWork = true;
        // The pages come from the registry, filled as at launch.
        AppDelegate::registerSubsystems();
        auto* director = cocos2d::Director::getInstance();
        // A first scene gives the director something to push pages onto, and the frames after it
        // let that scene become the running one before any request.
        director->runWithScene(cocos2d::ZervaVirtualScene::create());
        pump->frames(2);
    }
    void TearDown() override {
        // The pages started the lobby glue, the workers and their requests:
        // they end in the launch's order, so no task of the worker outlives
        // the glue (at the process's end the glue would go first).
        GLS::shutdownInstance();
        WorkThread::destroyInstance();
        GLS::destroyInstance();
        HttpWorker::destroyInstance();
        // The base comes last, so the server and the pump still exist while the workers are
        // brought to an end.
        LocalServerTest::TearDown();
    }

    // Returns null when the running scene is of another type, which makes it a check of the page's
    // type as well. The pointer is only borrowed from the director.
    template <class Page>
    Page* shownPage() {
        return dynamic_cast<Page*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
    }
};

TEST_F(PageWorkRuns, PagesArePushed) {
    request("/cb?action_page=1&game_id=12");
    EXPECT_NE(shownPage<GameDetailScene>(), nullptr);
    request("/cb?action_page=22&tasktype_id=3");
    // Stops the test on null, because the next check calls a method on the page. The earlier
    // detail page stays below this one in the stack.
    ASSERT_NE(shownPage<TasksScene>(), nullptr);
    EXPECT_EQ(shownPage<TasksScene>()->getTaskTypeId(), 3);
}

// The pages of the table come from the registry the subsystems filled: each
// row that names a page pushes one.
TEST_F(PageWorkRuns, EveryPageOfTheTableIsRegistered) {
    for (const PageActions::Row& row : PageActions::table()) {
        if (!row.effect) continue;
        recorded.clear();
        // Taken anew for each row, since pages pushed for earlier rows are not popped and the
        // stack keeps growing.
        const auto depth = cocos2d::Director::getInstance()->getSceneStackSize();
        request(queryFor(row, nullptr));
        ASSERT_EQ(recorded.size(), 1u) << row.action;
        const std::string& call = recorded[0].work.call;
        // What the router opens for an action is the router's own business.
        if (call.rfind("GoAnyWhere", 0) == 0) continue;
        // rfind with position 0 can match only at the start, so it tests a prefix.
        // "quitVRModeBeforeJump MyShortVideoScene::create()" contains "Scene::create" and has to
        // add one scene. A call starting with "requestChargepointRmb" contains it too, but its
        // page waits for the price, so the depth must stay the same.
        const bool opensAPage = call.find("Scene::create") != std::string::npos &&
                                call.rfind("request", 0) != 0;  // not after a request of the service
        SCOPED_TRACE(call);
        EXPECT_EQ(cocos2d::Director::getInstance()->getSceneStackSize(), depth + (opensAPage ? 1 : 0));
    }
}

TEST_F(PageWorkRuns, RouterGetsTheActionAndItsText) {
    std::vector<std::pair<int, std::string>> routed;
    // The hook refers to a local of this test and stays set until resetAll() in TearDown, so no
    // action may be routed once the body has ended. The same holds for the hooks in the tests
    // below.
    PageActionServices::setRouter([&](int action, const std::string& json) { routed.emplace_back(action, json); });
    request("/cb?action_page=49&game_id=3");
    request("/cb?action_page=63");
    ASSERT_EQ(routed.size(), 2u);
    EXPECT_EQ(routed[0].first, 49);
    // The request names no chargepoint_id, so the router must find the default -1 in the text.
    EXPECT_EQ(parseJson(routed[0].second)["chargepoint_id"], -1);
    EXPECT_EQ(routed[1], std::make_pair(63, std::string()));
}

TEST_F(PageWorkRuns, SavesOpenOnlyForAGameRecordWithRetZero) {
    // The hook reads this by reference, so changing it between the two requests changes the
    // service's answer without setting the hook again.
    int answerRet = 1;
    std::vector<int> asked;
    PageActionServices::setGameInfoRequest(
        [&](int gameId, cocos2d::Node* parent, PageActionServices::GameInfoCallback done) {
            asked.push_back(gameId);
            EXPECT_EQ(parent, cocos2d::Director::getInstance()->getRunningVirtualScene());
            ptc::gameinfo_entity game;
            game.set_game_id(gameId);
            // Answers at once, inside the request, so the page is already there when request()
            // returns.
            done(answerRet, game);
        });
    const auto depth = cocos2d::Director::getInstance()->getSceneStackSize();
    request("/cb?action_page=3&game_id=5");
    // A ret of 1 must open nothing, even though a filled game record came with it.
    EXPECT_EQ(cocos2d::Director::getInstance()->getSceneStackSize(), depth);
    answerRet = 0;
    request("/cb?action_page=3&game_id=5");
    EXPECT_NE(shownPage<SaveScene>(), nullptr);
    // Both requests reached the service: the first, failed answer is not kept for the second.
    EXPECT_EQ(asked, (std::vector<int>{5, 5}));
}

TEST_F(PageWorkRuns, RechargeOpensWithThePriceOfTheChargePoint) {
    // Stands in for the price service by answering at once with a price and a name; the recharge
    // page opens from that answer.
    PageActionServices::setPriceRequest([](int chargepointId, PageActionServices::PriceCallback done) {
        EXPECT_EQ(chargepointId, 5);
        done(600, "coins");
    });
    request("/cb?action_page=9&chargepoint_id=5&paytype_id=3");
    EXPECT_NE(shownPage<RechargeScene>(), nullptr);
}

TEST_F(PageWorkRuns, VideoPagesWaitForTheVRModeCheck) {
    PageActionServices::Continuation held;
    // Keeps the continuation instead of calling it, which holds the check open after request() has
    // returned.
    PageActionServices::setVRModeCheck([&](PageActionServices::Continuation next) { held = std::move(next); });
    const auto depth = cocos2d::Director::getInstance()->getSceneStackSize();
    request("/cb?action_page=37");
    EXPECT_EQ(cocos2d::Director::getInstance()->getSceneStackSize(), depth);
    // Calling an empty continuation would throw, so the test stops here if the hook was never
    // reached.
    ASSERT_TRUE(static_cast<bool>(held));
    held();
    // held() runs outside request(), which normally pumps the frames, so they are pumped by hand
    // here.
    pump->frames(2);
    EXPECT_EQ(cocos2d::Director::getInstance()->getSceneStackSize(), depth + 1);
}

TEST_F(PageWorkRuns, LinksAndRunningGamesGoToTheirServices) {
    std::vector<std::string> opened;
    int runningGameRequests = 0;
    PageActionServices::setUrlOpener([&](const std::string& url) { opened.push_back(url); });
    PageActionServices::setRunningGameRequest([&] { ++runningGameRequests; });
    // The '?' and '=' of the link are encoded as %3F and %3D, which keeps them inside the url
    // value. The opener must receive the decoded address.
    request("/cb?action_page=34&url=https%3A%2F%2Fa.example%2Fx%3Fq%3D1");
    request("/cb?action_page=34&url=http%3A%2F%2Fa.example%2F");
    request("/cb?action_page=33");
    // A list of exactly one address also proves that the http link never reached the opener.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://a.example/x?q=1"}));
    EXPECT_EQ(runningGameRequests, 1);
}
