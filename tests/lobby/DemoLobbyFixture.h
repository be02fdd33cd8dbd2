// The demo player as `scripts/run --local` signs him in, reduced to what a
// game needs: the local service's web API and lobby, the lobby glue
// connected to it, and a gamepad seated (the starts of rooms and arenas ask
// nothing of the operator mode). A case's game is left the one way every
// page leaves it.
#pragma once

#include <optional>

#include "DemoServiceFixture.h"
#include "LobbyTestSupport.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/ZervaEventData.h"
#include "game/GameScene.h"
#include "gamepad/JoystickManager.h"
#include "ingame/InGamePages.h"
#include "speedtest/RegionManager.h"
#include "ui/DialogWaiting.h"

namespace lobby_test {

class DemoLobbyFixture : public localservice::DemoServiceFixture<LobbyFixture> {
protected:
    static constexpr int kDemoPlayer = 10001;
    static constexpr char kDemoNickname[] = "演示玩家";

    void SetUp() override {
        DemoServiceFixture::SetUp();
        if (HasFatalFailure()) return;
        // The game scene's menus.
        registerInGamePages();
        MyUser::setAccountId(kDemoPlayer);
        MyUser::setNickname(kDemoNickname);
        Global::setGlsHost("127.0.0.1");
        Global::setGlsPort(service.lobbyPort());
        ASSERT_EQ(startOnWorker(), 0);
        ASSERT_TRUE(pumpUntil([this] { return gls->isConnected(); }));
    }
    // Seats the pad; the cases call it once their own set-up is done.
    void seatPad() {
        JoystickManager::getInstance()->startListening();
        cocos2d::Controller::triggerConnectEvent(kPad, kPadId, kPad);
        pump.frames(1);
    }

    void TearDown() override {
        if (gameScene()) {
            cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
                "GAMESCENE_EVENTCUSCOMNAME", ZervaEventData::create("GAMESCENE_STANDARD_EXITSCENE", 0));
        }
        EXPECT_TRUE(pumpUntil([] { return Global::getGameState() == 0 && DialogWaiting::workingCount() == 0; }))
            << "the game still ran as the case ended";
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(3);
        cocos2d::Controller::triggerDisconnectEvent(kPad, kPadId, kPad);
        cocos2d::Controller::removeAllControllers();
        JoystickManager::destroyInstance();
        RegionManager::getInstance()->setRegions({});
        DemoServiceFixture::TearDown();
    }

    static GameScene* gameScene() {
        return dynamic_cast<GameScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
    }

    // A call of the signed-in demo player to the service, as the pages send
    // it; its answer once it came (none when it never did).
    template <class Response, class Request>
    std::optional<Response> ask(Request request, const char* module, const char* action) {
        request.set_m(module);
        request.set_a(action);
        request.set_deviceid("demo-device-1");
        request.set_logintoken("demo-token-1");
        webapi_test::Outcome<Response> outcome;
        request.send(outcome.callback(), HTTP_REQUEST_TIMEOUT);
        if (!pumpUntil([&] { return outcome.called; }) || !outcome.response) return std::nullopt;
        return *outcome.response;
    }

private:
    static constexpr char kPad[] = "room demo pad";
    static constexpr int kPadId = 31;
};

}  // namespace lobby_test
