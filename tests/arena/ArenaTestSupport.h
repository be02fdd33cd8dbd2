// The arena pages on a pumped director as a signed-in user meets them: the
// lobby glue connected to the scripted lobby (which logs the hall presence
// and pushes its events), and the test web API answering the arena calls
// from a small server state the cases set: the arena list, the arena
// information, the ranking by page and the battle videos.
#pragma once

#include <json/value.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "LobbyTestSupport.h"

class ArenaHall;

namespace arena_test {

constexpr int kGameId = 12;
constexpr int kFightGameId = 3;
// As a ret of the served answers: the connection closes without a byte.
constexpr int kDropped = -99999;

// An arena of the list.
Json::Value arenaRecord(int gameId, const std::string& name, int status, int roomType, int reddot = 0);
// A fighter of a battle video.
Json::Value fighter(int accountId, int score, int vip, int svip, const std::string& title = "",
                    const std::string& titleGif = "");

class ArenaFixture : public lobby_test::LobbyFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the server answers from now on. A ret other than 0 answers
    // {"ret":ret,"msg":"busy"}; kDropped closes the connection without a byte.
    void serveArenas(const std::vector<Json::Value>& arenas, int ret = 0);
    // The arena information: the action's type, param and picture, the
    // figures of "myrecord", its game record's name and the ninja fields.
    void serveArenaInfo(const Json::Value& fightGameRecord, int ret = 0);
    static Json::Value arenaInfo(int actionType, const std::string& param, const std::string& gameName);
    // `total` players, 20 to a page; pages at or past `failFrom` fail with
    // a dropped connection.
    void serveRanking(int total, int failFrom = 1000);
    void serveVideos(int count, int ret = 0);

    // Pushes the page and waits until no waiting dialog is left.
    void open(cocos2d::ZervaVirtualScene* scene);
    bool settled();
    std::vector<webapitest::WebApiRequest> callsOf(const std::string& action) const;
    // Waits until the calls of (m, a) number `count`.
    bool waitForCalls(const std::string& action, size_t count);
    // The lobby's hall requests ("EnterArenaHall"/"QuitArenaHall") as
    // (game id, room type) pairs.
    std::vector<std::pair<int, int>> hallRequests(const std::string& op) const;
    // Pumps until the lobby has `count` such requests.
    bool waitForHall(const std::string& op, size_t count);
    // Pushes lobby event 6 of that type and waits for the glue to see it.
    void pushServerEvent(int type);
    // The routed actions (PageActionServices' router).
    std::vector<std::pair<int, std::string>> routed;

    mutable std::mutex serverMutex;
    Json::Value arenaList;
    int arenaListRet = 0;
    Json::Value arenaInfoRecord;
    int arenaInfoRet = 0;
    int rankTotal = 0;
    int rankFailFrom = 1000;
    int rankDelayMs = 0;
    int videoCount = 0;
    int videoRet = 0;
};

}  // namespace arena_test
