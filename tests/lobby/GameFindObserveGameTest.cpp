// The watchable-game search against the lobby test server: which games are
// candidates, the cyclic order of consecutive searches, the refusals and the
// answers when nothing (more) can be watched.
#include "LobbyTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "core/Utils.h"
#include "lobby/GameFindObserveGame.h"
#include "tarnix/lobby/GlsProtocol.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;
using Tarnix::GlsObservableGameList;
using Tarnix::GlsObserveGameResult;

struct Outcome {
    bool called = false;
    int calls = 0;
    GameFindObserveGame::GameFindResult result = GameFindObserveGame::FindOk;
    std::string message;
    GlsObservableGameList::ObservableGame game;
    GlsObserveGameResult::ObserveGsInfo where;
};

class FindObserveGame : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        if (HasFatalFailure()) return;
        connect();
        finder = std::make_unique<GameFindObserveGame>();
    }
    void TearDown() override {
        finder.reset();
        LobbyFixture::TearDown();
    }

    // A watchable game in the region, running for `seconds`, watched at a
    // port of its own so the answer tells which one was granted.
    void addGame(int watchId, int regionId, int seconds) {
        GlsObservableGameList::ObservableGame game;
        game.id = watchId;
        game.game.gameId = 2000 + watchId;
        game.regionId = regionId;
        game.playSeconds = seconds;
        GlsObserveGameResult::ObserveGsInfo where;
        where.id = watchId;
        where.gsAddress = "127.0.0.1";
        where.tcpPort = 9000 + watchId;
        server.addObservableGame(game, where);
    }

    GameFindObserveGame::Callback recorder(const std::shared_ptr<Outcome>& into) {
        return [into](GameFindObserveGame::GameFindResult result, const std::string& message,
                      GlsObservableGameList::ObservableGame game, GlsObserveGameResult::ObserveGsInfo where) {
            into->called = true;
            ++into->calls;
            into->result = result;
            into->message = message;
            into->game = std::move(game);
            into->where = std::move(where);
        };
    }

    // One whole search; the outcome once reported.
    std::shared_ptr<Outcome> search(std::vector<int> regions, int gameId = -1) {
        auto outcome = std::make_shared<Outcome>();
        finder->find(std::move(regions), gameId, recorder(outcome));
        EXPECT_TRUE(pumpUntil([&] { return outcome->called; }));
        return outcome;
    }

    std::unique_ptr<GameFindObserveGame> finder;
};

TEST_F(FindObserveGame, OnlyGamesRunningLongerThanFiveMinutesAreCandidates) {
    addGame(1, 3, 300);
    addGame(2, 3, 301);
    addGame(3, 4, 900);  // another region: not asked for
    auto found = search({3});
    EXPECT_EQ(found->result, GameFindObserveGame::FindOk);
    EXPECT_EQ(found->message, "");
    EXPECT_EQ(found->game.id, 2);
    EXPECT_EQ(found->where.tcpPort, 9002);
    EXPECT_EQ(found->where.gsAddress, "127.0.0.1");
    lobbytest::RequestLogEntry request;
    ASSERT_TRUE(server.waitForRequests(Tarnix::gls::op::RequestObserveGame, 1, 2s, &request));
    EXPECT_EQ(request.args["gameId"].asInt(), 2002);
    EXPECT_TRUE(logged("GameFindObserveGame Update With 1 Games."));

    // The only candidate is the one watched: nothing more to offer.
    auto again = search({3});
    EXPECT_EQ(again->result, GameFindObserveGame::FindNoMoreGames);
    EXPECT_EQ(again->message, Utils::getString("game_queue_has_no_more_games"));
}

TEST_F(FindObserveGame, ConsecutiveSearchesWalkTheCandidatesInTurnAcrossRegions) {
    addGame(11, 3, 400);
    addGame(12, 4, 400);
    addGame(13, 5, 400);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        auto found = search({3, 4, 5});
        ASSERT_EQ(found->result, GameFindObserveGame::FindOk) << found->message;
        seen.push_back(found->game.id);
    }
    EXPECT_EQ(seen, (std::vector<int>{11, 12, 13, 11}));
    // One list query per region and search; one pick once all three answered.
    EXPECT_EQ(server.requests(Tarnix::gls::op::QueryObservableGameList).size(), 12u);
    EXPECT_EQ(server.requests(Tarnix::gls::op::RequestObserveGame).size(), 4u);
}

TEST_F(FindObserveGame, NoCandidateNoRegionOrASearchUnderWayAreReported) {
    addGame(21, 3, 100);
    auto none = search({3});
    EXPECT_EQ(none->result, GameFindObserveGame::FindNoGames);
    EXPECT_EQ(none->message, Utils::getString("game_queue_has_no_games"));

    auto empty = search({});
    EXPECT_EQ(empty->result, GameFindObserveGame::FindFailure);
    EXPECT_EQ(empty->message, Utils::getString("gls_request_failure"));

    // A second call while the first runs answers only itself.
    addGame(22, 3, 600);
    auto first = std::make_shared<Outcome>();
    auto second = std::make_shared<Outcome>();
    finder->find({3}, -1, recorder(first));
    ASSERT_TRUE(finder->isSearching());
    finder->find({4}, -1, recorder(second));
    EXPECT_TRUE(second->called);
    EXPECT_EQ(second->result, GameFindObserveGame::FindQuerying);
    EXPECT_EQ(second->message, Utils::getString("game_queue_is_querying"));
    ASSERT_TRUE(pumpUntil([&] { return first->called; }));
    EXPECT_EQ(first->result, GameFindObserveGame::FindOk);
    EXPECT_EQ(first->game.id, 22);
    EXPECT_EQ(second->calls, 1);
}

TEST_F(FindObserveGame, ARefusedGameMovesOnAndEveryCandidateRefusedEndsTheSearch) {
    addGame(31, 3, 400);
    addGame(32, 3, 400);
    server.refuseObserve(31, 5, "对局已结束");
    auto found = search({3});
    EXPECT_EQ(found->result, GameFindObserveGame::FindOk);
    EXPECT_EQ(found->game.id, 32);

    // Going on from the watched game, the next is refused and the one after
    // is the watched game again: the lobby's message ends the search.
    server.refuseObserve(32, 6, "观战人数已满");
    const size_t before = server.requests(Tarnix::gls::op::RequestObserveGame).size();
    auto again = search({3});
    EXPECT_EQ(again->result, GameFindObserveGame::FindFailure);
    EXPECT_EQ(again->message, "对局已结束");
    EXPECT_EQ(server.requests(Tarnix::gls::op::RequestObserveGame).size() - before, 1u);

    // With nothing found before, every candidate is asked once, not round
    // and round: then the last refusal's message comes back, once.
    finder = std::make_unique<GameFindObserveGame>();
    const size_t fresh = server.requests(Tarnix::gls::op::RequestObserveGame).size();
    auto refused = search({3});
    EXPECT_EQ(refused->result, GameFindObserveGame::FindFailure);
    EXPECT_EQ(refused->message, "观战人数已满");
    pump.frames(5);
    EXPECT_EQ(refused->calls, 1);
    EXPECT_EQ(server.requests(Tarnix::gls::op::RequestObserveGame).size() - fresh, 2u);
    EXPECT_FALSE(finder->isSearching());
}

TEST_F(FindObserveGame, ALostLobbyEndsTheSearchSoTheNextOneIsTaken) {
    addGame(41, 3, 400);
    server.ignoreRequests(Tarnix::gls::op::RequestObserveGame);
    auto lost = std::make_shared<Outcome>();
    finder->find({3}, -1, recorder(lost));
    ASSERT_TRUE(pumpUntil([&] { return !server.requests(Tarnix::gls::op::RequestObserveGame).empty(); }));
    ASSERT_TRUE(finder->isSearching());
    ASSERT_TRUE(server.drop(kAccount));
    ASSERT_TRUE(pumpUntil([&] { return lost->called; }));
    EXPECT_EQ(lost->result, GameFindObserveGame::FindFailure);
    EXPECT_EQ(lost->message, Utils::getString("gls_request_failure"));
    EXPECT_FALSE(finder->isSearching());
    // Not connected now: the next search is refused at once, not "querying".
    auto next = std::make_shared<Outcome>();
    finder->find({3}, -1, recorder(next));
    EXPECT_TRUE(next->called);
    EXPECT_EQ(next->result, GameFindObserveGame::FindFailure);
}

}  // namespace
