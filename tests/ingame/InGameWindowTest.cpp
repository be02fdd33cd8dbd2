// The in-game menu over a room game in a real window (Xvfb, Mesa's software
// OpenGL): the panel slid in from the left with the game's header, the room
// entry focused and its sub-list of seats open beside it.
#include "GameSceneTestSupport.h"

#include "api_support/ScreenPixels.h"
#include "core/Global.h"
#include "ingame/GMenu.h"
#include "ingame/GameMenu.h"
#include "ingame/GameMenuRoomManage.h"
#include "ingame/GameMenuRoomManageItem.h"
#include "ingame/GlobalMenu.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"

#include "renderer/CCImage.h"

#include <gtest/gtest.h>

using namespace game_test;

namespace {

class InGameWindow : public webapi_test::InWindow<GameSceneFixture> {
protected:
    InGameWindow() : InWindow("in-game menu") {}
};

// The world centre of a node.
cocos2d::Vec2 centreOf(cocos2d::Node* node) {
    const cocos2d::Size size = node->getContentSize();
    return node->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2));
}

TEST_F(InGameWindow, TheMenuSlidesInWithItsHeaderAndTheRoomListOpen) {
    GameScene* scene = open(record(3, false, R"("max_player":4)"));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    ASSERT_TRUE(playersSettled());
    sceneCommand("GAMESCENE_STANDARD_GLOBAL_MENU");
    GameMenu* menu = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        auto* overlay = childOf<GlobalMenu>(scene);
        menu = overlay ? childOf<GameMenu>(overlay) : nullptr;
        return menu && menu->getContent()->getNumberOfRunningActions() == 0;
    }));
    GMenu* list = menu->getList();
    cocos2d::ui::Widget* room = nullptr;
    for (auto* item : list->getItems()) {
        if (dynamic_cast<GameMenuRoomManage*>(item)) room = item;
    }
    ASSERT_NE(room, nullptr);
    FocusManager::setFocus(room);
    pump.frames(2);
    auto* seats = dynamic_cast<GMenu*>(static_cast<GMenuItem*>(room)->getSubMenu());
    ASSERT_NE(seats, nullptr);
    ASSERT_EQ(seats->getItems().size(), 7u);
    captureTo("in-game-menu.png", 2);

    // The panel is flush with the left edge: its start icon at (90, 952).
    EXPECT_TRUE(webapi_test::nearColour(at(90 + 22, 952 + 22), {35, 170, 55}, 20)) << "the start icon";
    // The focused room entry's green bar, right of its label.
    const cocos2d::Vec2 bar = room->convertToWorldSpace(cocos2d::Vec2(400, 35));
    EXPECT_TRUE(webapi_test::nearColour(at(bar.x, bar.y), {35, 170, 55}, 20)) << "the focused room entry";
    // The seat pictures of the open room list beside it: a free seat's
    // number picture on each of the four seat rows.
    const webapi_test::Pixel seatColours[] = {{58, 110, 165}, {165, 81, 58}, {122, 58, 165}, {165, 154, 58}};
    for (int seat = 1; seat <= 4; ++seat) {
        SCOPED_TRACE(seat);
        auto* row = dynamic_cast<GameMenuRoomManageItem*>(seats->getItems().at(static_cast<size_t>(seat + 2)));
        ASSERT_NE(row, nullptr);
        cocos2d::ui::ImageView* picture = nullptr;
        for (auto* child : row->getChildren()) {
            auto* image = dynamic_cast<cocos2d::ui::ImageView*>(child);
            if (image && image->getFileName().rfind("game_room_", 0) == 0) picture = image;
        }
        ASSERT_NE(picture, nullptr);
        const cocos2d::Vec2 place = centreOf(picture);
        EXPECT_GT(place.x, 711) << "right of the panel's rows";
        const bool mine = picture->getFileName() == "game_room_my.png";
        const webapi_test::Pixel want = mine ? webapi_test::Pixel{35, 170, 55} : seatColours[seat - 1];
        EXPECT_TRUE(webapi_test::nearColour(at(place.x, place.y + 20), want, 20));
    }
    sceneCommand("GAMESCENE_STANDARD_EXITSCENE");
    EXPECT_TRUE(pumpUntil([&] { return !sceneOnStack(); }));
    EXPECT_TRUE(pumpUntil([] { return Global::getGameState() == 0; })) << "the game stopped";
    shown = nullptr;
    pump.frames(3);
}

} // namespace
