// The game record and the last save behind a waiting dialog, against the
// test web API: what reaches the callback, what is shown, what is sent.
#include "LobbyTestSupport.h"

#include "2d/CCScene.h"
#include "base/CCInputInjector.h"
#include "ui/UIButton.h"

#include "core/Global.h"
#include "lobby/WaitingRequests.h"
#include "net/localserver/PageActionServices.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/ToastManager.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;
using webapitest::WebApiTestServer;

// The text without its code; the tests append the code themselves, as in "(-5)".
const std::string kHttpError = "网络连接失败，请检查网络后重试";

class WaitingRequests : public LobbyFixture {
protected:
    // Searches the direct children of the running scene by type, and counts a waiting dialog
    // whether or not it is visible.
    bool waiting() const {
        for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
            if (dynamic_cast<DialogWaiting*>(child)) return true;
        }
        return false;
    }
    // True at once when no waiting dialog is up, so a test must first know that its request has
    // begun.
    bool pumpUntilSettled() { return pumpUntil([&] { return !waiting(); }); }
};

TEST_F(WaitingRequests, AGameIdOfZeroOrLessSendsNothing) {
    int calls = 0;
    // Covers zero and a negative id. Neither may open the waiting dialog, which would have no
    // answer to close it.
    for (int gameId : {0, -1}) {
        requestGameInfoWithPoint(gameId, nullptr, [&](ptc::get_gameinfo::response*) { ++calls; });
        EXPECT_FALSE(waiting());
    }
    // Gives a delayed request or callback a few frames to show itself before the counts are taken.
    pump.frames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(api.queries().empty());
}

TEST_F(WaitingRequests, TheGameRecordReachesTheCallbackAndARefusalIsShown) {
    struct Case {
        const char* what;
        std::string body;
        int calls;
        std::vector<std::string> toasts;  // the one on screen, then those waiting
    };
    // A refusal still reaches the callback with its game and also leaves two toasts, the plain
    // message and the one with its code. An answer that cannot be parsed never reaches the
    // callback and leaves one toast.
    const Case cases[] = {
        {"accepted", WebApiTestServer::success(R"("game":{"game_id":1001,"game_name":"太空"})"), 1, {}},
        {"refused", R"({"ret":5,"msg":"已下架","game":{"game_id":1001}})", 1, {"已下架", "已下架(5)"}},
        {"not an answer", WebApiTestServer::malformed(), 0, {kHttpError + "(-5)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        api.answerOnce("GameList", "game_info_with_point", c.body);
        std::vector<int> gameIds;
        requestGameInfoWithPoint(1001, nullptr, [&](ptc::get_gameinfo::response* response) {
            EXPECT_TRUE(waiting()) << "the dialog stands until the answer is handled";
            gameIds.push_back(response->game().game_id());
        });
        // One frame later the dialog must be up; this also keeps the settled check below from
        // passing before the request has begun.
        pump.frames(1);
        EXPECT_TRUE(waiting());
        ASSERT_TRUE(pumpUntilSettled());
        // Builds the expected list from the count: 1 gives {1001} and 0 gives an empty list, so
        // both the number of calls and the id are checked.
        EXPECT_EQ(gameIds, std::vector<int>(static_cast<size_t>(c.calls), 1001));
        std::vector<std::string> shown = toasts();
        if (ToastManager* manager = ToastManager::getInstance()) {
            // One toast is on screen at a time and the rest queue. For the refused row that is 1
            // shown plus 1 queued, equal to its 2 expected texts.
            EXPECT_EQ(shown.size() + manager->queuedCount(), c.toasts.size());
        }
        if (!c.toasts.empty()) {
            EXPECT_EQ(shown, std::vector<std::string>{c.toasts.front()});
        }
        clearScreen();
    }
    // One query for each row: neither the refusal nor the unreadable answer is sent again.
    ASSERT_EQ(api.queries().size(), 3u);
    EXPECT_EQ(api.queries()[0], "m=GameList&a=game_info_with_point&gameid=1001&logintoken=tok-1&deviceid=dev-1" +
                                    webapi_test::commonSuffix());
}

TEST_F(WaitingRequests, ThePageServersGameRecordRequestIsTheLobbys) {
    api.answerOnce("GameList", "game_info_with_point",
                   WebApiTestServer::success(R"("game":{"game_id":1002,"game_name":"赛车"})"));
    std::vector<std::string> names;
    // This variant passes the return code beside the game. The two are joined into one string, so
    // "0赛车" checks both.
    PageActionServices::requestGameInfoWithPoint(
        1002, nullptr, [&](int ret, const ptc::gameinfo_entity& game) { names.push_back(std::to_string(ret) + game.game_name()); });
    ASSERT_TRUE(pumpUntil([&] { return !names.empty(); }));
    EXPECT_EQ(names, std::vector<std::string>{"0赛车"});
}

TEST_F(WaitingRequests, TheLastSaveNamesItsSerialOnlyWhenThereIsOne) {
    struct Case {
        int serialId;
        const char* body;
        std::vector<int> saves;  // serial ids the callback got
        std::vector<std::string> toasts;
        std::string key;         // "" when the query has no serial_id
    };
    // Serial ids of -1 and 0 both mean no serial and leave the key out of the query, while 3 adds
    // "&serial_id=3". The last row is a refusal: its message becomes a toast and the callback is
    // not called.
    const Case cases[] = {
        {-1, R"({"ret":0,"msg":"ok","serial":{"id":31,"game_id":"1001"}})", {31}, {}, ""},
        {0, R"({"ret":0,"msg":"ok","serial":{"id":32}})", {32}, {}, ""},
        {3, R"({"ret":0,"msg":"ok","serial":{"id":3}})", {3}, {}, "&serial_id=3"},
        {3, R"({"ret":100000005,"msg":"账号被封"})", {}, {"账号被封"}, "&serial_id=3"},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        api.answerOnce("GameSave", "last_save", c.body);
        std::vector<int> saves;
        requestLastSave(1001, c.serialId, [&](ptc::get_last_save::serial serial) { saves.push_back(serial.id()); });
        ++sent;
        // The query count runs over all rows, so it must reach exactly this row's number before
        // the dialog is waited on.
        ASSERT_TRUE(pumpUntil([&] { return api.queries().size() == sent; }));
        ASSERT_TRUE(pumpUntilSettled());
        pump.frames(1);
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(toasts(), c.toasts);
        // Even the refused row opens no message dialog; that is kept for a request that failed, as
        // in the retry test.
        EXPECT_TRUE(messages().empty());
        const std::string query = api.queries().back();
        EXPECT_EQ(query, "m=GameSave&a=last_save&deviceid=dev-1&logintoken=tok-1&gameid=1001" + c.key + "&ver=" +
                             std::to_string(Global::getVersionCode()) + webapi_test::commonSuffix());
        clearScreen();
    }
}

TEST_F(WaitingRequests, AFailedLastSaveOffersARetryOfTheSameRequest) {
    // The one-time answer is used up by the first request, so the retry gets the standing answer
    // set next.
    api.answerOnce("GameSave", "last_save", WebApiTestServer::malformed());
    api.answer("GameSave", "last_save", R"({"ret":0,"msg":"ok","serial":{"id":8}})");
    std::vector<int> saves;
    requestLastSave(1001, 8, [&](ptc::get_last_save::serial serial) { saves.push_back(serial.id()); });
    ASSERT_TRUE(pumpUntilSettled());
    pump.frames(1);
    auto dialogs = messages();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(messageOf(dialogs[0]), kHttpError + "(-5)");
    // The order matters: the test presses button 0, which must be the retry.
    EXPECT_EQ(buttonTitles(dialogs[0]), (std::vector<std::string>{"重试", "确定"}));
    EXPECT_TRUE(saves.empty());
    pressFocused(dialogs[0]->getButton(0));
    ASSERT_TRUE(pumpUntil([&] { return !saves.empty(); }));
    EXPECT_EQ(saves, std::vector<int>{8});
    ASSERT_EQ(api.queries().size(), 2u);
    // The retry repeats the whole query, including the serial id 8.
    EXPECT_EQ(api.queries()[0], api.queries()[1]);
}

}  // namespace
