// The room list drawn in a real window (under Xvfb with Mesa's software
// OpenGL), compared at chosen pixels: a locked room with free seats in a
// fast region first, a full room of an unmeasured region beside it, each
// with its seat, lock, full and server marks. The picture is kept beside
// the test for a look.
#include <gtest/gtest.h>

#include "RoomListTestSupport.h"
#include "WindowTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "battle/RoomItem.h"
#include "battle/RoomLayer.h"
#include "battle/RoomListItem.h"

namespace {

using namespace battle_test;
using webapi_test::nearColour;

class RoomListWindow : public webapi_test::InWindow<WithCaches<RoomListFixture>> {
protected:
    RoomListWindow() : InWindow("rooms") {}
};

}  // namespace

TEST_F(RoomListWindow, RoomsShowTheirSeatsLockFullAndServerMarks) {
    Tarnix::GlsRoomRecord locked = makeRoom(1, 4, {0, 2});
    locked.hasPassword = true;
    server.addRoom(locked, "ABXY");
    server.addRoom(makeRoom(2, 2, {0, 1}, 99), "");
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(waitForRows(1));
    ASSERT_TRUE(waitForNoWaiting());
    RoomItem* first = item(0, RoomListItem::kTagLeft);
    RoomItem* full = item(0, RoomListItem::kTagRight);
    ASSERT_EQ(first->getRoom().roomId, 1);
    ASSERT_EQ(full->getRoom().roomId, 2);
    captureTo(std::string(ZERVA_SHOT_DIR) + "/room_list.png", 3);

    const cocos2d::Vec2 seat0 = middleOf(first, RoomItem::kTagFirstSeat);
    const cocos2d::Vec2 seat1 = middleOf(first, RoomItem::kTagFirstSeat + 1);
    EXPECT_TRUE(nearColour(at(seat0.x, seat0.y), {0x31, 0xED, 0x4D})) << "a taken seat is green";
    EXPECT_FALSE(nearColour(at(seat1.x, seat1.y), {0x31, 0xED, 0x4D}, 60)) << "a free seat is an empty ring";
    // The lock mark: its orange plate beside the dark padlock drawn on it.
    cocos2d::Node* lockMark = first->getChildByTag(RoomItem::kTagLock);
    ASSERT_NE(lockMark, nullptr);
    const cocos2d::Size lockSize = lockMark->getContentSize();
    const cocos2d::Vec2 plate = lockMark->convertToWorldSpace({lockSize.width * 0.1f, lockSize.height / 2});
    EXPECT_TRUE(nearColour(at(plate.x, plate.y), {0xE0, 0xA0, 0x30})) << "the lock of a locked room";
    const cocos2d::Vec2 lock = middleOf(first, RoomItem::kTagLock);
    EXPECT_TRUE(nearColour(at(lock.x, lock.y), {0x1A, 0x1D, 0x24}, 60)) << "the padlock on it";
    const cocos2d::Vec2 fast = groundOf(first, RoomItem::kTagQuality);
    EXPECT_TRUE(nearColour(at(fast.x, fast.y), {0x27, 0xBC, 0x3D})) << "a region at 20000 kbps is the best mark";
    const cocos2d::Vec2 fullMark = groundOf(full, RoomItem::kTagFull);
    EXPECT_TRUE(nearColour(at(fullMark.x, fullMark.y), {0xB3, 0x26, 0x1E})) << "the full room's mark";
    const cocos2d::Vec2 unmeasured = groundOf(full, RoomItem::kTagQuality);
    EXPECT_TRUE(nearColour(at(unmeasured.x, unmeasured.y), {0x5A, 0x60, 0x70})) << "an unknown region's grey mark";
    EXPECT_FALSE(full->getChildByTag(RoomItem::kTagLock)->isVisible());
}
