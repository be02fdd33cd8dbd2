// The in-game menu over a room game in a real window (Xvfb, Mesa's software
// OpenGL): the panel slid in from the left with the game's header, the room
// entry focused and its sub-list of seats open beside it.
#include "GameSceneTestSupport.h"

#include "api_support/ScreenPixels.h"
#include "core/Global.h"
#include "core/UserProfile.h"
#include "2d/CCLabel.h"
#include "core/NodeUtils.h"
#include "game/GameMoveGameDialog.h"
#include "ingame/GMenu.h"
#include "ingame/GameAudioSettingDialog.h"
#include "platform/System.h"
#include "ui/ProgressBar.h"
#include "ingame/GameMenu.h"
#include "ingame/GameMenuRoomManage.h"
#include "ingame/GameMenuRoomManageItem.h"
#include "ingame/GlobalMenu.h"
#include "ingame/GameSettingDialog.h"
#include "ingame/GameRoomManageDialog.h"
#include "ingame/GameUserHeaderImage.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ingame/GameHackMagicDialog.h"
#include "ingame/GameHackMagicRows.h"
#include "ingame/GameKey.h"
#include "ingame/GameKeyboard.h"
#include "ui/UIButton.h"
#include "api_support/WebApiTestSupport.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"

#include "renderer/CCImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace game_test;

namespace {

class InGameWindow : public webapi_test::InWindow<GameSceneFixture> {
protected:
    InGameWindow() : InWindow("in-game menu") {}

    // Makes the dialog over a single player's game once it streams (a
    // dialog stands on the scene running when it is made), and captures the
    // window when its entry is over; null when any of it fails.
    template <class Make>
    auto shownOverAGame(Make make, const char* picture) -> decltype(make()) {
        if (!open(record(2)) || !playing()) return nullptr;
        auto* dialog = make();
        if (!dialog) return nullptr;
        dialog->show();
        if (!pumpUntil([&] { return dialog->isRunning() && dialog->getContent()->getNumberOfRunningActions() == 0; })) {
            return nullptr;
        }
        pump.frames(3);
        captureTo(picture, 2);
        return dialog;
    }

    // Leaves the game as its exit command does and waits until it stopped.
    void leaveGame() {
        sceneCommand("GAMESCENE_STANDARD_EXITSCENE");
        EXPECT_TRUE(pumpUntil([&] { return !sceneOnStack(); }));
        EXPECT_TRUE(pumpUntil([] { return Global::getGameState() == 0; })) << "the game stopped";
        shown = nullptr;
        pump.frames(3);
    }
};

// Whether any pixel of the design box (left, bottom, width, height) is near
// the colour: a line of text drawn there.
bool anyNear(const webapi_test::TestWindow& window, float left, float bottom, float width, float height,
             webapi_test::Pixel colour, int tolerance = 40) {
    for (float y = bottom; y < bottom + height; y += 2) {
        for (float x = left; x < left + width; x += 2) {
            if (webapi_test::nearColour(window.at(x, y), colour, tolerance)) return true;
        }
    }
    return false;
}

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

    // The panel is flush with the left edge: its start icon at (90, 952),
    // with its line in white beside it.
    EXPECT_TRUE(webapi_test::nearColour(at(90 + 22, 952 + 22), {35, 170, 55}, 20)) << "the start icon";
    EXPECT_TRUE(anyNear(window, 150, 952, 120, 40, {255, 255, 255})) << "the start icon's line has its words";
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
    leaveGame();
}

// Before the menu was ever opened, the tip in the top left corner of the
// game says in words which keys open it.
TEST_F(InGameWindow, TheMenuTipOverTheGameSaysWhichKeysOpenTheMenu) {
    UserProfile::getInstance()->setCustom_Is_Not_Show_GameMenu_Dialog(true);
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    cocos2d::Node* tip = scene->getChildByName(GameScene::kMenuTipName);
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->isVisible());
    captureTo("in-game-menu-tip.png", 2);
    const cocos2d::Size plate = tip->getContentSize();
    const cocos2d::Vec2 corner = tip->convertToWorldSpace(cocos2d::Vec2::ZERO);
    EXPECT_TRUE(webapi_test::nearColour(at(corner.x + 12, corner.y + plate.height / 2), {30, 33, 41}, 30))
        << "the dark plate";
    EXPECT_TRUE(anyNear(window, corner.x + 20, corner.y + plate.height / 2, plate.width - 40, plate.height / 2 - 8,
                        {255, 255, 255}, 30))
        << "its first line of words";
    EXPECT_TRUE(anyNear(window, corner.x + 20, corner.y + 8, plate.width - 40, plate.height / 2 - 8,
                        {255, 255, 255}, 30))
        << "its second line";
    leaveGame();
}

// The sound dialog over the game opens with its first bar focused: the
// game bar is drawn pressed (its fill tinted green), the voice bar below it
// plain.
TEST_F(InGameWindow, TheSoundDialogOpensWithItsGameBarFocused) {
    System::setGameVolume(60);
    System::setVoiceVolume(60);
    GameAudioSettingDialog* dialog = shownOverAGame([] { return GameAudioSettingDialog::create(); }, "in-game-sound.png");
    ASSERT_NE(dialog, nullptr);
    auto* game = dynamic_cast<ProgressBar*>(dialog->getContentLayout()->getChildByName("gameVolumeBar"));
    auto* voice = dynamic_cast<ProgressBar*>(dialog->getContentLayout()->getChildByName("voiceVolumeBar"));
    ASSERT_TRUE(game && voice);
    const cocos2d::Vec2 gameFill = game->convertToWorldSpace(cocos2d::Vec2(game->getContentSize().width * 0.3f, 20));
    const cocos2d::Vec2 voiceFill = voice->convertToWorldSpace(cocos2d::Vec2(voice->getContentSize().width * 0.3f, 20));
    // The pressed fill is tinted green, unlike the plain fill below it.
    const webapi_test::Pixel pressed = at(gameFill.x, gameFill.y);
    const webapi_test::Pixel plain = at(voiceFill.x, voiceFill.y);
    EXPECT_TRUE(pressed[1] > pressed[0] + 60 && pressed[1] > pressed[2] + 60) << "the focused bar's green fill";
    int apart = 0;
    for (int k = 0; k < 3; ++k) apart += std::abs(pressed[k] - plain[k]);
    EXPECT_GT(apart, 90) << "the focused bar looks as the plain one does";
    dialog->dismiss();
    leaveGame();
}

// The move-game dialog's words break after their first clause, the second
// line holding 游戏进度不会丢失 whole, and its buttons' plates hold their
// words: each plate's edge stands clear of its title.
TEST_F(InGameWindow, TheMoveGameDialogsWordsAndPlatesStandWhole) {
    GameMoveGameDialog* dialog = shownOverAGame([] { return GameMoveGameDialog::create(nullptr); }, "in-game-move-game.png");
    ASSERT_NE(dialog, nullptr);
    cocos2d::Node* content = dialog->getContent();
    // The tip's box: 700 x 90 centred at (550, 270) in the content; its
    // second line's words begin well left of its middle.
    const cocos2d::Vec2 box = content->convertToWorldSpace(cocos2d::Vec2(550 - 350, 270 - 45));
    EXPECT_TRUE(anyNear(window, box.x + 240, box.y + 4, 70, 40, {255, 255, 255}, 60))
        << "the second line starts with its clause";
    for (int tag : {GameMoveGameDialog::kCancelTag, GameMoveGameDialog::kMoveTag}) {
        SCOPED_TRACE(tag);
        auto* button = dynamic_cast<cocos2d::ui::Button*>(content->getChildByTag(tag));
        ASSERT_NE(button, nullptr);
        const WorldFrame plate = NodeUtils::getWorldFrame(button);
        const WorldFrame title = NodeUtils::getWorldFrame(button->getTitleRenderer());
        EXPECT_GT(title.left - plate.left, 30) << button->getTitleText();
        // The plate's light edge stands where its frame says, left of the
        // title, not the panel's dark ground.
        int edge = 0;
        for (float x = plate.left - 1; x <= plate.left + 4; x += 0.5f) {
            const webapi_test::Pixel p = at(x, (plate.bottom + plate.top) / 2);
            edge = std::max(edge, p[0] + p[1] + p[2]);
        }
        EXPECT_GT(edge, 190) << "the plate's left edge";
    }
    dialog->dismiss();
    leaveGame();
}

TEST_F(InGameWindow, TheSettingsDialogStandsOverTheGameWithTheStoredChoicesTicked) {
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    GameSettingDialog* dialog = GameSettingDialog::create();
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    ASSERT_TRUE(pumpUntil([&] { return dialog->isRunning(); }));
    pump.frames(3);
    captureTo("in-game-settings.png", 2);

    // The 1150 x 785 panel centred on the 1920 x 1080 screen, its title band
    // along the top.
    EXPECT_TRUE(webapi_test::nearColour(at(960 - 560, 540 - 300), {38, 42, 51}, 20)) << "the panel";
    EXPECT_TRUE(webapi_test::nearColour(at(960 - 500, 540 + 392 - 10), {30, 33, 41}, 20)) << "the title band";
    // 576p is the stored size: its row's tick is green left of the title,
    // the automatic button beside it keeps the plain button colour.
    cocos2d::ui::Button* chosen = nullptr;
    cocos2d::ui::Button* automatic = nullptr;
    for (auto* button : webapi_test::descendantsOf<cocos2d::ui::Button>(dialog)) {
        if (button->getName() == GameSettingDialog::buttonName(0, 2)) chosen = button;
        if (button->getName() == GameSettingDialog::buttonName(0, 0)) automatic = button;
    }
    ASSERT_NE(chosen, nullptr);
    ASSERT_NE(automatic, nullptr);
    cocos2d::ui::Widget* tick = nullptr;
    for (auto* child : chosen->getParent()->getChildren()) {
        auto* image = dynamic_cast<cocos2d::ui::ImageView*>(child);
        if (image && image->isVisible()) tick = image;
    }
    ASSERT_NE(tick, nullptr);
    const cocos2d::Vec2 tickAt = centreOf(tick);
    EXPECT_TRUE(webapi_test::nearColour(at(tickAt.x, tickAt.y), {35, 170, 55}, 20)) << "the tick";
    const cocos2d::Vec2 plain = automatic->convertToWorldSpace(cocos2d::Vec2(20, 12));
    EXPECT_TRUE(webapi_test::nearColour(at(plain.x, plain.y), {43, 47, 58}, 20)) << "an unchosen button";
    // The size row's top button carries the VIP mark while 576p is chosen:
    // the mark's orange with its white letters on it, not a plain block.
    cocos2d::ui::Button* top = nullptr;
    for (auto* button : webapi_test::descendantsOf<cocos2d::ui::Button>(dialog)) {
        if (button->getName() == GameSettingDialog::buttonName(0, 3)) top = button;
    }
    ASSERT_NE(top, nullptr);
    cocos2d::ui::ImageView* mark = nullptr;
    for (auto* child : top->getChildren()) {
        if (auto* image = dynamic_cast<cocos2d::ui::ImageView*>(child)) mark = image;
    }
    ASSERT_NE(mark, nullptr);
    ASSERT_TRUE(mark->isVisible());
    const cocos2d::Vec2 corner = mark->convertToWorldSpace(cocos2d::Vec2::ZERO);
    const cocos2d::Size side = mark->getContentSize();
    int orange = 0;
    int white = 0;
    for (float y = corner.y + 4; y < corner.y + side.height - 4; y += 1.5f) {
        for (float x = corner.x + 4; x < corner.x + side.width - 4; x += 1.5f) {
            const webapi_test::Pixel p = at(x, y);
            orange += webapi_test::nearColour(p, {230, 126, 34}, 30) ? 1 : 0;
            white += p[0] > 200 && p[1] > 200 && p[2] > 200;
        }
    }
    EXPECT_GT(orange, 60) << "the VIP mark's ground";
    EXPECT_GT(white, 10) << "the VIP mark's letters";
    dialog->dismiss();
    leaveGame();
}

TEST_F(InGameWindow, TheOnScreenKeyboardSpansTheBottomAndMovesToTheTop) {
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    sceneWith("GAME_SCENE_STANDARD_KEYBOARD", true);
    GameKeyboard* keyboard = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        keyboard = dynamic_cast<GameKeyboard*>(scene->getChildByTag(1005));
        return keyboard && keyboard->isRunning();
    }));
    FocusManager::setFocus(keyboard->keyAt(1, 0));
    captureTo("in-game-keyboard-bottom.png", 3);

    // The 550-row panel along the bottom; "q" (a key whose label changes)
    // at (180, 370), ":Esc" (one label) at (1720, 370), "a" focused below "q".
    const webapi_test::Pixel panel{22, 24, 30}, modeKey{58, 64, 76}, constKey{43, 47, 58}, focused{30, 142, 62};
    EXPECT_TRUE(webapi_test::nearColour(at(40, 300), panel, 20)) << "the panel";
    EXPECT_TRUE(webapi_test::nearColour(at(180 - 32, 370), modeKey, 20)) << "q";
    EXPECT_TRUE(webapi_test::nearColour(at(1720, 370 - 36), constKey, 20)) << "Esc";
    EXPECT_TRUE(webapi_test::nearColour(at(180 - 32, 260), focused, 20)) << "a, focused";

    keyboard->switchPosition();
    captureTo("in-game-keyboard-top.png", 3);
    // Hanging from the top edge: "q" now at y = 1080 - 550 + 370.
    EXPECT_TRUE(webapi_test::nearColour(at(40, 1080 - 250), panel, 20)) << "the panel at the top";
    EXPECT_TRUE(webapi_test::nearColour(at(180 - 32, 900), modeKey, 20)) << "q at the top";
    EXPECT_FALSE(webapi_test::nearColour(at(180 - 32, 370), modeKey, 20)) << "nothing left at the bottom";

    keyboard->dismiss();
    leaveGame();
}

TEST_F(InGameWindow, TheCheatMenuShowsItsGroupsWithTheFirstSelectedAndItsItems) {
    GameScene* scene = open(record(2, false, R"("cheat_info":{"switch":1,"last_cheat_item_id":-1,"cheat_check":0,"menu":[
        {"name":"生命","game_cate_id":3,"items":[{"name":"无敌","id":501,"cp_info":{"gold":50}},
                                               {"name":"满血","id":502,"cp_info":{"gold":80,"origin_gold":120}}]},
        {"name":"武器","game_cate_id":4,"items":[{"name":"神剑","id":601,"cp_info":{"gold":30}}]}]})"));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    GameHackMagicDialog* dialog = GameHackMagicDialog::create(&scene->getParam());
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    ASSERT_TRUE(pumpUntil([&] { return dialog->isRunning(); }));
    Json::Value notify(Json::objectValue);
    notify["code"] = 23;
    notify["ints"] = Json::Value(Json::arrayValue);
    for (int v : {0, 0, 0}) notify["ints"].append(v);
    Json::Value list(Json::arrayValue);
    list.append(3);
    list.append(1);
    notify["lists"] = Json::Value(Json::arrayValue);
    notify["lists"].append(list);
    gameServer->pushNotification(notify);
    ASSERT_TRUE(pumpUntil([&] { return dialog->getGroupList()->getItems().size() == 2; }));
    captureTo("in-game-cheat-menu.png", 3);

    // The 1150 x 785 panel centred on the screen, the title band on top.
    EXPECT_TRUE(webapi_test::nearColour(at(960 - 560, 540 - 300), {38, 42, 51}, 20)) << "the panel";
    EXPECT_TRUE(webapi_test::nearColour(at(960 - 500, 540 + 392 - 10), {30, 33, 41}, 20)) << "the title band";
    // The first group selected (green), the second plain on the panel; the
    // first item's row in its normal colour.
    cocos2d::Node* first = dialog->getGroupList()->getItems().at(0);
    cocos2d::Node* second = dialog->getGroupList()->getItems().at(1);
    const cocos2d::Vec2 firstAt = first->convertToWorldSpace(cocos2d::Vec2(400, 37));
    const cocos2d::Vec2 secondAt = second->convertToWorldSpace(cocos2d::Vec2(400, 37));
    EXPECT_FALSE(webapi_test::nearColour(at(firstAt.x, firstAt.y), {38, 42, 51}, 20)) << "the selected group";
    EXPECT_TRUE(webapi_test::nearColour(at(secondAt.x, secondAt.y), {38, 42, 51}, 20)) << "an unselected group";
    cocos2d::Node* item = dialog->getItemList()->getItems().at(1);
    const cocos2d::Vec2 itemAt = item->convertToWorldSpace(cocos2d::Vec2(300, 10));
    EXPECT_TRUE(webapi_test::nearColour(at(itemAt.x, itemAt.y), {43, 47, 58}, 20)) << "an item row";

    dialog->dismiss();
    leaveGame();
}

TEST_F(InGameWindow, TheRoomDialogShowsFourHeadsAndThePasswordLetters) {
    GameScene* scene = open(record(3, false, R"("max_player":4)"));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    ASSERT_TRUE(playersSettled());
    scene->getParam().updateRoomPlayers({{0, lobby_test::kNickname, lobby_test::kAccount, 0, 5, 2, 1, 0, 0},
                                         {1, "Bob", 31, 1, 7, 0, 1, 0, 0},
                                         {2, "Cid", 32, 0, 3, 0, 1, 0, 0}});
    auto* manage = GameRoomManageDialog::create(&scene->getParam(), true, nullptr);
    ASSERT_NE(manage, nullptr);
    manage->show();
    ASSERT_TRUE(pumpUntil([&] { return manage->isRunning(); }));
    Tarnix::GlsRoomInfo info;
    info.result = 0;
    info.roomId = kRoomId;
    info.password = "ABXY";
    info.room.roomId = kRoomId;
    info.room.hasPassword = true;
    info.room.playSeconds = 3725;
    info.room.regionName = "East";
    ASSERT_TRUE(push(Tarnix::GlsEvent_RoomInfo, info));
    pump.frames(3);
    captureTo("in-game-room-manage.png", 2);

    EXPECT_TRUE(webapi_test::nearColour(at(960 - 520, 540 - 300), {38, 42, 51}, 20)) << "the panel";
    // The heads: the SVIP master's red frame, a VIP's gold one, a plain
    // grey one and the free seat's green invitation rim.
    const auto heads = webapi_test::descendantsOf<GameUserHeaderImage>(manage);
    ASSERT_EQ(heads.size(), 4u);
    const webapi_test::Pixel rims[] = {{231, 76, 60}, {241, 196, 15}, {188, 188, 188}, {49, 237, 77}};
    for (size_t i = 0; i < heads.size(); ++i) {
        SCOPED_TRACE(i);
        const cocos2d::Vec2 rim = heads[i]->convertToWorldSpace(cocos2d::Vec2(37.5f, 2.5f));
        EXPECT_TRUE(webapi_test::nearColour(at(rim.x, rim.y), rims[i], 40)) << "the frame at the bottom of the head";
    }
    // The letters in their slots, then an empty slot.
    std::vector<cocos2d::ui::ImageView*> slots;
    for (auto* image : webapi_test::descendantsOf<cocos2d::ui::ImageView>(manage)) {
        const std::string& frame = image->getFileName();
        if (frame.rfind("game_room_", 0) == 0 || frame == "room_null_passwd.png") slots.push_back(image);
    }
    ASSERT_EQ(slots.size(), GameRoomManageDialog::kPasswordSlots);
    // Each letter's disc in its colour, sampled below the letter written on it.
    const webapi_test::Pixel letters[] = {{49, 237, 77}, {231, 76, 60}, {52, 152, 219}, {241, 196, 15}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const cocos2d::Size size = slots[i]->getContentSize();
        const cocos2d::Vec2 disc = slots[i]->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height * 0.15f));
        EXPECT_TRUE(webapi_test::nearColour(at(disc.x, disc.y), letters[i], 20));
    }
    const cocos2d::Vec2 empty = centreOf(slots[4]);
    EXPECT_FALSE(webapi_test::nearColour(at(empty.x, empty.y), letters[0], 20)) << "the fifth slot is empty";
    manage->dismiss();
    leaveGame();
}

} // namespace
