// A room of the room list as the user sees it: its name, play time, seats,
// marks and picture, the quality mark of its region's measured speed, and a
// row reused for another room.
#include <algorithm>
#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "battle/RoomItem.h"
#include "battle/RoomLayer.h"
#include "battle/RoomListItem.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedTestEvents.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using namespace battle_test;

// A speed of -1 gets the same quality mark in these tests as a region that is missing from the
// list.
ptc::Region region(int id, int kbps) {
    ptc::Region r;
    r.set_id(id);
    r.mutable_last_speed_test().set_kbps(kbps);
    return r;
}

Tarnix::GlsPlayerEntry player(int seat, const std::string& nickname) {
    Tarnix::GlsPlayerEntry entry;
    entry.position = seat;
    entry.nickname = nickname;
    return entry;
}

// A room in region 7 that has run for 600 seconds, without a room name, password or status of its
// own. Cases change just the fields they are about, so a new default here reaches every test that
// calls it.
GlsRoomRecord room(int seats, std::vector<Tarnix::GlsPlayerEntry> players) {
    GlsRoomRecord r;
    r.roomId = 31;
    r.regionId = 7;
    r.regionName = "华东一区";
    r.game.gameId = 12;
    r.game.name = "拳皇97";
    r.game.maxPlayer = seats;
    r.game.picture = "http://127.0.0.1:1/pics/game.png";
    r.game.picture2 = "http://127.0.0.1:1/pics/live.png";
    r.players = std::move(players);
    r.playSeconds = 600;
    return r;
}

// The tag has to belong to a text child, since the cast checks neither that the child exists nor
// its type.
std::string textOf(RoomItem* item, int tag) {
    return static_cast<cocos2d::ui::Text*>(item->getChildByTag(tag))->getString();
}

// Seats carry consecutive tags, and the walk ends at the first tag without an image view. A seat
// left over from a larger room would therefore lengthen the list. Any picture but the taken one
// counts as free.
std::vector<std::string> seatsOf(RoomItem* item) {
    std::vector<std::string> seats;
    for (int tag = RoomItem::kTagFirstSeat; auto* seat = dynamic_cast<cocos2d::ui::ImageView*>(item->getChildByTag(tag));
         ++tag) {
        seats.push_back(seat->getFileName() == "room_preson.png" ? "taken" : "free");
    }
    return seats;
}

class RoomItems : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        if (HasFatalFailure()) return;
        // Region 7 has a measured speed and region 8 has -1; region 9, which some cases use, is
        // not in the list at all.
        RegionManager::getInstance()->setRegions({region(7, 5120), region(8, -1)});
        row = RoomListItem::create();
        ASSERT_NE(row, nullptr);
        root->addChild(row);
        item = row->getRoomItem(RoomListItem::kTagLeft);
        ASSERT_NE(item, nullptr);
    }
    void TearDown() override {
        // The region manager is shared, so speeds stored by one test would otherwise still be
        // there in the next.
        RegionManager::destroyInstance();
        BattleFixture::TearDown();
    }
    std::string quality() const {
        return static_cast<cocos2d::ui::ImageView*>(item->getChildByTag(RoomItem::kTagQuality))->getFileName();
    }

    RoomListItem* row = nullptr;
    RoomItem* item = nullptr;
};

// A room name of its own wins. Without one, players with an empty nickname are passed over: in the
// second case seat 0 is skipped and seat 1 names the room. Without players the text stays empty
// instead of showing the bare suffix.
TEST_F(RoomItems, TheNameFallsBackToTheFirstNamedPlayer) {
    struct Case {
        const char* roomName;
        std::vector<Tarnix::GlsPlayerEntry> players;
        const char* shown;
    };
    const Case cases[] = {
        {"周末开黑", {player(0, "阿强")}, "周末开黑"},
        {"", {player(0, ""), player(1, "阿强")}, "阿强的房间"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        GlsRoomRecord r = room(4, c.players);
        r.roomName = c.roomName;
        item->setRoom(&r);
        EXPECT_EQ(textOf(item, RoomItem::kTagRoomName), c.shown);
    }
}

TEST_F(RoomItems, PlayTimeReadsInMinutesThenHours) {
    // Leftover seconds are dropped: 7325 is two hours and 125 seconds, which reads as 2 minutes.
    // The hour part starts at exactly 3600, and the minutes are then shown even when they are 0.
    const std::pair<int, const char*> cases[] = {
        {59, "0分钟"}, {3599, "59分钟"}, {3600, "1小时0分钟"}, {7325, "2小时2分钟"},
    };
    for (const auto& [seconds, shown] : cases) {
        SCOPED_TRACE(seconds);
        GlsRoomRecord r = room(2, {});
        r.playSeconds = seconds;
        item->setRoom(&r);
        EXPECT_EQ(textOf(item, RoomItem::kTagPlayTime), shown);
    }
}

TEST_F(RoomItems, SeatsAndMarksFollowTheRoomShown) {
    GlsRoomRecord four = room(4, {player(0, "阿强"), player(2, "小美")});
    item->setRoom(&four);
    // Seats follow the players' positions, not their number: positions 0 and 2 leave 1 and 3 free.
    EXPECT_EQ(seatsOf(item), (std::vector<std::string>{"taken", "free", "taken", "free"}));
    EXPECT_FALSE(item->getChildByTag(RoomItem::kTagFull)->isVisible());
    EXPECT_FALSE(item->getChildByTag(RoomItem::kTagLock)->isVisible());

    // The players come in the order 1, 0 and both seats count as taken. Two players on two seats
    // make the room full.
    GlsRoomRecord two = room(2, {player(1, "阿强"), player(0, "小美")});
    two.hasPassword = true;
    item->setRoom(&two);
    EXPECT_EQ(seatsOf(item), (std::vector<std::string>{"taken", "taken"})) << "no seat of the last room stays";
    EXPECT_TRUE(item->getChildByTag(RoomItem::kTagFull)->isVisible());
    EXPECT_TRUE(item->getChildByTag(RoomItem::kTagLock)->isVisible());

    item->setRoom(nullptr);
    EXPECT_FALSE(item->isVisible());
    EXPECT_EQ(item->getRoom().game.maxPlayer, 2) << "a hidden item keeps its last room";
}

TEST_F(RoomItems, TheLivePictureShowsOnlyAfterTwoMinutes) {
    // The two values sit on either side of the limit: 119 still asks for the game picture, 120
    // already for the live one.
    for (int seconds : {119, 120}) {
        SCOPED_TRACE(seconds);
        GlsRoomRecord r = room(2, {});
        r.playSeconds = seconds;
        item->setRoom(&r);
        auto* picture = static_cast<AnyImageView*>(item->getChildByTag(RoomItem::kTagPicture));
        // The address may stand in either field, so the two are joined and searched together.
        const std::string asked = picture->getRequestUrl() + picture->getPendingUrl();
        EXPECT_NE(asked.find(seconds < 120 ? "game.png" : "live.png"), std::string::npos) << asked;
    }
}

TEST_F(RoomItems, TheQualityMarkFollowsTheRegionsMeasuredSpeed) {
    struct Case {
        int regionId;
        const char* frame;
    };
    const Case cases[] = {{7, "server_quality_1.jpg"}, {8, "server_quality_no.png"}, {9, "server_quality_no.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regionId);
        GlsRoomRecord r = room(2, {});
        r.regionId = c.regionId;
        item->setRoom(&r);
        EXPECT_EQ(quality(), c.frame);
    }
    // A finished test of the room's region recolours the mark at once;
    // another region's result changes nothing.
    const cocos2d::Vec2 at = item->getChildByTag(RoomItem::kTagQuality)->getPosition();
    // The item still shows the last case's room, in region 9, so neither result below may change
    // its mark. Each speed is stored before it is dispatched, so a listener that reads the manager
    // finds the new value.
    RegionManager::getInstance()->storeLastSpeedTest(7, 20, 12000);
    dispatchRegionSpeed(7, 20, 12000);
    EXPECT_EQ(quality(), "server_quality_no.png");
    RegionManager::getInstance()->storeLastSpeedTest(8, 20, 900);
    dispatchRegionSpeed(8, 20, 900);
    EXPECT_EQ(quality(), "server_quality_no.png");
    // Shown again in region 7, the item takes up the stored 12000 and gets mark 0. The dispatch of
    // 2000 that follows changes it to mark 2 without another setRoom.
    GlsRoomRecord r = room(2, {});
    item->setRoom(&r);
    EXPECT_EQ(quality(), "server_quality_0.jpg");
    RegionManager::getInstance()->storeLastSpeedTest(7, 20, 2000);
    dispatchRegionSpeed(7, 20, 2000);
    EXPECT_EQ(quality(), "server_quality_2.jpg");
    // Changing the picture must not move the mark up or down.
    EXPECT_EQ(item->getChildByTag(RoomItem::kTagQuality)->getPosition().y, at.y);
}

TEST_F(RoomItems, RoomsWithFreeSeatsOnFastRegionsComeFirst) {
    RegionManager::getInstance()->setRegions({region(7, 5120), region(8, 12000)});
    // The players are default entries, as only their number matters here: fewer players than seats
    // means a free seat.
    const auto make = [](int id, int regionId, int seats, int players, int status, int gameId) {
        GlsRoomRecord r = room(seats, std::vector<Tarnix::GlsPlayerEntry>(static_cast<size_t>(players)));
        r.roomId = id;
        r.regionId = regionId;
        r.roomStatus = status;
        r.game.gameId = gameId;
        return r;
    };
    std::vector<GlsRoomRecord> rooms = {
        make(1, 9, 2, 1, 0, 5),   // free, region missing from the list
        make(2, 8, 2, 2, 0, 5),   // full, on the fastest region
        make(3, 7, 2, 1, 2, 9),   // free, 5120, status 2
        make(4, 7, 2, 1, 0, 3),   // free, 5120
        make(5, 7, 4, 1, 0, 8),   // free, 5120, larger game
        make(6, 8, 2, 0, 0, 1),   // free, 12000
    };
    // std::sort needs a strict order: comesBefore must never hold both ways for two rooms, nor for
    // a room and itself. It also keeps no order among equals, so the expected list relies on the
    // comparison telling these six apart.
    std::sort(rooms.begin(), rooms.end(), RoomLayer::comesBefore);
    std::vector<int> order;
    for (const GlsRoomRecord& r : rooms) order.push_back(r.roomId);
    // Room 6 leads with a free seat at 12000. Rooms 5, 4 and 3 share 5120: the four-seat room goes
    // first, and the one with status 2 last. Room 1 has a free seat but no known speed, and room 2
    // comes last because it is full, in spite of its fast region.
    EXPECT_EQ(order, (std::vector<int>{6, 5, 4, 3, 1, 2}));
}

}  // namespace
