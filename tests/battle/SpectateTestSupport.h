// The spectate list on a pumped director against the scripted lobby and the
// test web API: the user signed in and connected, a gamepad plugged in, two
// regions measured fast enough to be asked (2 at 20000 and 4 at 8000
// kbit/s), and the series the web API sends.
#pragma once

#include <string>
#include <vector>

#include "JoinTestSupport.h"
#include "battle/ObverseGameList.h"

class ObverseGameCateItem;
class ObverseListLayer;
class ObverseSeries;

namespace spectate_test {

constexpr char kQueryOp[] = "QueryObservableGameList";
constexpr int kPadA = 1004;
constexpr int kPadB = 1005;
constexpr int kPadY = 1008;
constexpr int kPadUp = 1010;
constexpr int kPadDown = 1011;
constexpr int kPadLeft = 1012;
constexpr int kPadRight = 1013;

// A watchable game: `watchId` running `seconds` of game `gameId` in the region.
ObservableGame makeGame(int watchId, int gameId, int regionId, int seconds = 600);
// The series answer: ret 0 and these series (JSON objects, comma-separated).
std::string seriesAnswer(const std::string& series);
// Two series of the service: game 1001 only, and everything but 1001.
std::string twoSeries();

class SpectateFixture : public lobby_test::JoinFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The lobby holds the game, watchable on the address given.
    void addGame(const ObservableGame& game, int tcpPort = 0);
    // Pushes the spectate list and waits until its layer runs.
    ObverseListLayer* open(std::vector<int> regionIds = {}, int gameId = -1);
    // Pops it (and whatever is over it) and waits for the waiting dialogs.
    void close();
    // Waits for the series column to hold `count` entries.
    bool waitForSeries(size_t count);
    std::vector<ObverseSeries*> series() const;
    std::vector<std::string> seriesTitles() const;
    ObverseSeries* selectedSeries() const;
    size_t queries() const { return server.requests(kQueryOp).size(); }
    // Pumps with the clock standing still until the lobby had `count` queries.
    bool waitForQueries(size_t count);
    // The regions of the queries from the `from`-th on.
    std::vector<int> queriedRegions(size_t from = 0) const;
    // The watch ids the game list shows, row by row; hidden tiles skipped.
    std::vector<int> shownWatchIds() const;
    std::vector<ObverseGameItem*> tiles() const;
    ObverseGameItem* tile(size_t row, int tag) const;
    std::vector<ObverseGameCateItem*> categoryTiles() const;
    // Pumps, the clock standing still, until no cycle is outstanding and no
    // waiting dialog is left.
    bool waitForIdle();
    bool emptyShown() const;
    void keyStroke(cocos2d::EventKeyboard::KeyCode key);

    ObverseListLayer* layer = nullptr;
};

}  // namespace spectate_test
