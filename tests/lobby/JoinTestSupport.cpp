/*
 * Sets up games and regions for starts through the queue and plays the user's part in them. The
 * scripted lobby and the region list are given the same two regions, and the helpers then pump
 * frames until a join, a message box or the end of a game is seen. The waiting helpers report
 * running out of patience by false or null, so the calling test has to check the result. TearDown
 * waits for a running game to end before it takes away the listeners, the gamepad, the user's
 * marks and finally the lobby.
 */
#include "JoinTestSupport.h"

#include "2d/CCScene.h"
#include "base/CCController.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "game/GameScene.h"
#include "gamepad/JoystickManager.h"
#include "lobby/LobbyState.h"
#include "speedtest/RegionManager.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"

namespace lobby_test {

void JoinFixture::SetUp() {
    GameStartFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the failure has to
    // be asked for here.
    if (HasFatalFailure()) return;
    for (int id : {kRegion, kOtherRegion}) {
        Tarnix::GlsRegionStatus status;
        status.regionId = id;
        status.name = "region " + std::to_string(id);
        server.addRegion(status);
    }
    server.addGame(kGame, "太空", "space");
    server.addGame(1002, "赛车", "racer");
    // The speeds lie far apart so that a game's minimum can part the regions: 700 is below both,
    // while 10000 is met by the first and missed by the second.
    RegionManager::getInstance()->setRegions({region(kRegion, 20000), region(kOtherRegion, 8000)});
    UserProfile::getInstance()->setOptionDisplaySize(3);
}

void JoinFixture::TearDown() {
    // A start that reached the game scene has a connection thread that tells
    // the lobby how it ended before it marks the game over: the lobby glue
    // must outlive that report.
    EXPECT_TRUE(pumpUntil([] { return Global::getGameState() == 0 && Global::getOvserveState() == 0; }))
        << "a game still ran as the case ended";
    EXPECT_EQ(stacked<GameScene>(), 0) << "a case left its game scene, and the scene's connection thread, behind";
    // These listeners belong to no node and call back into the fixture, so they would outlive it
    // if they were not removed.
    for (auto* listener : eventListeners) cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    eventListeners.clear();
    if (padConnected) {
        // The disconnect is sent while the joystick manager still exists to hear it.
        cocos2d::Controller::triggerDisconnectEvent(kPad, kPadId, kPad);
        cocos2d::Controller::removeAllControllers();
        JoystickManager::destroyInstance();
    }
    RegionManager::getInstance()->setRegions({});
    MyUser::setGold(0);
    MyUser::setVip(false);
    MyUser::setSvip(false);
    arenaGameRecord = ptc::game_entity();
    GameStartFixture::TearDown();
}

GLS::StartGameParam JoinFixture::tileStart(int gameId, int serverId) {
    GLS::StartGameParam start;
    start.serverId = serverId;
    start.gameId = gameId;
    start.gameMode = Tarnix::Game_Mode(4);
    start.gamePayment = Tarnix::Game_Payment(1);
    return start;
}

std::string JoinFixture::gameRecord(int minKbps, bool ownRegions) {
    // The inner object stays open until the return, so the region list can be put in after the
    // number. With 700 and own regions the text goes on as 700,"region_list":[...] and then both
    // braces close.
    std::string game = R"({"ret":0,"msg":"ok","game":{"game_id":1001,"game_name":"太空","min_speed_test_kbps":)" +
                       std::to_string(minKbps);
    if (ownRegions) game += R"(,"region_list":[{"id":9,"name":"专属"}])";
    return game + "}}";
}

ptc::Region JoinFixture::region(int id, int kbps, int avgKbps) {
    ptc::Region r;
    r.set_id(id);
    r.set_name("region " + std::to_string(id));
    r.mutable_last_speed_test().set_kbps(kbps);
    // A negative average leaves the field unset; 0 is stored as a measured average.
    if (avgKbps >= 0) r.mutable_avg_speed_test().set_avg_kbps(avgKbps);
    return r;
}

bool JoinFixture::waitForJoins(size_t count, lobbytest::RequestLogEntry* last) {
    const bool arrived = pumpUntil([&] { return joins() >= count; });
    // Takes the join numbered count, not the newest: with a count of 2 it is the entry at index 1,
    // even if a third has arrived meanwhile.
    if (arrived && last) *last = server.requests("JoinQueue")[count - 1];
    return arrived;
}

DialogMessage* JoinFixture::waitForMessage(const std::string& text) {
    DialogMessage* found = nullptr;
    pumpUntil([&] {
        for (DialogMessage* box : messages()) {
            // There is no break, so the last of several boxes with the same text is returned.
            if (messageOf(box) == text) found = box;
        }
        return found != nullptr;
    });
    return found;
}

bool JoinFixture::waitForNoWaiting() {
    return pumpUntil([&] { return waitingDialog() == nullptr; });
}

bool JoinFixture::leaveGame(GameScene* scene) {
    // The share is taken while the scene exists, because the scene may be destroyed by its removal
    // and is not touched afterwards. The token then tells when it is gone.
    const LivenessToken::Share alive = scene->getParam().liveness();
    cocos2d::Director::getInstance()->removeScene(scene);
    return pumpUntil([&] { return !*alive && Global::getGameState() == 0 && Global::getOvserveState() == 0; });
}

void JoinFixture::settled(Dialog* box) {
    // Accepts null, and stops after 30 frames even if the box has not settled.
    for (int frame = 0; box && box->isSettling() && frame < 30; ++frame) pump.frames(1);
}

void JoinFixture::press(DialogMessage* box, const std::string& title) {
    ASSERT_NE(box, nullptr);
    settled(box);
    for (size_t i = 0; i < box->getButtonCount(); ++i) {
        if (box->getButton(static_cast<int>(i))->getTitleText() != title) continue;
        FocusManager::setFocus(box->getButton(static_cast<int>(i)));
        pressFocused(box->getButton(static_cast<int>(i)));
        pump.frames(2);
        return;
    }
    // Reached only when no title matched. The failure is not fatal, so the calling test goes on.
    ADD_FAILURE() << "no button " << title << " on " << messageOf(box);
}

void JoinFixture::clearDialogs() {
    pump.frames(30);
    // The dialogs come as a list of their own, so dismissing one does not disturb a walk over the
    // scene's children.
    for (Dialog* dialog : shownAnywhere<Dialog>()) dialog->dismiss();
    pump.frames(2);
    clearScreen();
}

void JoinFixture::connectPad() {
    // Listening starts first, so that the manager hears of the pad's connection.
    JoystickManager::getInstance()->startListening();
    cocos2d::Controller::triggerConnectEvent(kPad, kPadId, kPad);
    padConnected = true;
    pump.frames(1);
}

void JoinFixture::padStroke(int key) {
    // The frame between press and release lets the page see the key held down before it comes up.
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, true, kPad);
    pump.frames(1);
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, false, kPad);
    pump.frames(2);
}

void JoinFixture::listenFor(const std::string& name) {
    auto* listener = cocos2d::EventListenerCustom::create(name, [this, name](cocos2d::EventCustom*) {
        heard.push_back(name);
    });
    // In cocos2d-x 0 is reserved for listeners tied to the scene graph, and a positive priority
    // runs after those.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    eventListeners.push_back(listener);
}

std::vector<std::string> JoinFixture::customEvents(const std::string& name) const {
    std::vector<std::string> matching;
    for (const std::string& event : heard) {
        if (event == name) matching.push_back(event);
    }
    return matching;
}

}  // namespace lobby_test
