// The room list on a pumped director against the scripted lobby: the user
// signed in and connected, a gamepad plugged in, two measured regions, and
// rooms the lobby holds.
#pragma once

#include <string>
#include <vector>

#include "JoinTestSupport.h"
#include "base/CCDirector.h"

class RoomItem;
class RoomLayer;
class RoomListItem;

namespace battle_test {

constexpr int kPadA = 1004;
constexpr int kPadY = 1008;
constexpr char kRoomListOp[] = "RequestRoomList";

// A room of `seats` with players on the seats given.
Tarnix::GlsRoomRecord makeRoom(int roomId, int seats, std::vector<int> takenSeats, int regionId = lobby_test::kRegion,
                               int gameId = lobby_test::kGame);

class RoomListFixture : public lobby_test::JoinFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pushes the room list and waits until its layer runs.
    RoomLayer* open(std::vector<int> regionIds = {}, int gameId = -1);
    // Pops the room list (and whatever is over it) and waits for the
    // waiting dialogs to end.
    void close();
    size_t listRequests() const { return server.requests(kRoomListOp).size(); }
    // Pumps with the clock standing still until the lobby has had `count`
    // room-list requests.
    bool waitForListRequests(size_t count);
    // Pumps, the clock standing still, until the list shows `count` rows.
    bool waitForRows(size_t count);
    std::vector<RoomListItem*> rows() const;
    // The room ids shown, row by row, left then right; hidden items skipped.
    std::vector<int> shownRoomIds() const;
    RoomItem* item(size_t row, int tag) const;
    // Pumps until no waiting dialog is left anywhere on the stage (the
    // list's own sits on its layer) and no waiting task runs.
    bool waitForNoWaiting();

    RoomLayer* layer = nullptr;
};

}  // namespace battle_test
