/*
 * Builds room records for the scripted lobby and drives the room list scene for the tests. The
 * fixture's `layer` ties the helpers together: open() sets it, the row readers go through it and
 * find nothing while it is null, and close() clears it. The waits pump the director until a
 * condition holds and report whether it did, so callers assert on them before reading rows.
 */
#include "RoomListTestSupport.h"

#include "battle/RoomItem.h"
#include "battle/RoomLayer.h"
#include "battle/RoomListItem.h"
#include "battle/RoomScene.h"
#include "ui/DialogWaiting.h"
#include "ui/UIListView.h"

namespace battle_test {

// Seats count from 0 and are not checked against `seats`: makeRoom(1, 2, {0, 1}) is a full room
// with accounts 500 and 501.
Tarnix::GlsRoomRecord makeRoom(int roomId, int seats, std::vector<int> takenSeats, int regionId, int gameId) {
    Tarnix::GlsRoomRecord room;
    room.roomId = roomId;
    room.roomName = "房间" + std::to_string(roomId);
    room.regionId = regionId;
    room.regionName = "region " + std::to_string(regionId);
    room.game.gameId = gameId;
    room.game.name = "太空";
    room.game.maxPlayer = seats;
    room.playSeconds = 600;
    room.roomStatus = 1;
    for (int seat : takenSeats) {
        Tarnix::GlsPlayerEntry player;
        player.position = seat;
        player.accountId = 500 + seat;
        player.nickname = "玩家" + std::to_string(seat);
        room.players.push_back(player);
    }
    return room;
}

void RoomListFixture::SetUp() {
    JoinFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so it has to be checked
    // for here.
    if (HasFatalFailure()) return;
    connectPad();
}

void RoomListFixture::TearDown() {
    close();
    JoinFixture::TearDown();
}

RoomLayer* RoomListFixture::open(std::vector<int> regionIds, int gameId) {
    RoomScene* scene = RoomScene::create(std::move(regionIds), gameId);
    if (!scene) return nullptr;
    cocos2d::Director::getInstance()->pushScene(scene);
    // Forgets an earlier layer, so that a wait that fails returns null and not a stale pointer.
    layer = nullptr;
    pumpUntil([&] {
        for (cocos2d::Node* child : scene->getChildren()) {
            if (auto* found = dynamic_cast<RoomLayer*>(child); found && found->isRunning()) layer = found;
        }
        return layer != nullptr;
    });
    return layer;
}

void RoomListFixture::close() {
    // TearDown calls this again after a test that closed the list itself.
    if (!layer) return;
    layer = nullptr;
    cocos2d::Director::getInstance()->popToRootScene();
    EXPECT_TRUE(pumpUntil([] { return DialogWaiting::workingCount() == 0; })) << "a waiting dialog's task ran on";
    clearDialogs();
}

// `count` is the total since the lobby's log began, not the number of new requests.
bool RoomListFixture::waitForListRequests(size_t count) {
    return pump.settleUntil([&] { return listRequests() >= count; });
}

bool RoomListFixture::waitForRows(size_t count) {
    // Without the check for `layer`, a wait for 0 rows would succeed with no list open.
    return pump.settleUntil([&] { return layer && rows().size() == count; });
}

std::vector<RoomListItem*> RoomListFixture::rows() const {
    std::vector<RoomListItem*> found;
    if (!layer) return found;
    for (cocos2d::ui::Widget* row : layer->getListView()->getItems()) found.push_back(static_cast<RoomListItem*>(row));
    return found;
}

std::vector<int> RoomListFixture::shownRoomIds() const {
    std::vector<int> ids;
    for (RoomListItem* row : rows()) {
        for (int tag : {RoomListItem::kTagLeft, RoomListItem::kTagRight}) {
            RoomItem* room = row->getRoomItem(tag);
            if (room->isVisible()) ids.push_back(room->getRoom().roomId);
        }
    }
    return ids;
}

bool RoomListFixture::waitForNoWaiting() {
    return pumpUntil([] {
        return DialogWaiting::workingCount() == 0 &&
               webapi_test::descendantsOf<DialogWaiting>(cocos2d::Director::getInstance()->getRunningScene()).empty();
    });
}

RoomItem* RoomListFixture::item(size_t row, int tag) const {
    const std::vector<RoomListItem*> all = rows();
    return row < all.size() ? all[row]->getRoomItem(tag) : nullptr;
}

}  // namespace battle_test
