// The payment pages on a pumped director, signed in as the demo player of
// the local service: its web API makes and checks the orders, its media
// server draws their QR pictures and pays an order when the phone opens the
// address in the code, and its lobby pushes the payment notice to the glue.
// A scripted web API (WebApiSession's) stands in where a case needs answers
// of its own.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LocalService.h"
#include "api_support/WebApiTestSupport.h"
#include "core/WorkThread.h"
#include "lobby/GLS.h"

class DialogMessage;
class DialogWaiting;
class Dialog;
namespace cocos2d {
class EventListenerCustom;
class Node;
class ZervaVirtualScene;
}  // namespace cocos2d

namespace recharge_test {

// Test values of the demo data (tests/data/demo/accounts.json).
constexpr char kDemoDevice[] = "demo-device-1";
constexpr char kDemoToken[] = "demo-token-1";
constexpr int kDemoPlayer = 10001;
constexpr char kDemoNickname[] = "演示玩家";
constexpr int kDemoGold = 300;
// A game's hour of play in the demo catalogue: 6 gold, 0.06 yuan.
constexpr int kHourChargepoint = 10012;

class RechargeFixture : public ::testing::Test, protected webapi_test::PageSession {
protected:
    void SetUp() override;
    void TearDown() override;

    // Requests go to the scripted web API from now on.
    void useScriptedApi();
    // The glue signed in at the service's lobby.
    void connectLobby();

    // Pushes the page and waits until no waiting dialog stands anywhere.
    template <class Page>
    Page* open(Page* page) {
        EXPECT_NE(page, nullptr);
        if (page) pushPage(page);
        return page;
    }
    void pushPage(cocos2d::ZervaVirtualScene* page);
    bool pumpUntilNoWaiting();
    // The keyboard from now on, as for a user who has pressed a key already
    // (the first key after a click only shows where the focus is).
    void useKeys();
    // A gamepad button pressed and released (the pad is plugged in at the
    // first press and out when the case ends).
    void padStroke(int key);
    // Runs frames without moving the clock until `done` holds (timers stand
    // still while the peers answer); false after `timeout` of real time.
    bool settleUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds timeout = cocos2d::testing::kPatience);

    // The phone opens the address in the order's code; true when the service
    // took the payment.
    bool payOrder(const std::string& orderNo);
    // Waits until the service has seen `count` order-state checks in all.
    bool waitForChecks(size_t count);
    size_t statusChecks();
    // The queries of one call the scripted web API, and the service, saw.
    std::vector<std::string> queriesOf(const std::string& action) const;
    std::vector<std::string> queriesOfService(const std::string& action);


    localservice::LocalService service;
    cocos2d::ZervaVirtualScene* root = nullptr;
    std::unique_ptr<WorkThread> worker = std::make_unique<WorkThread>();
    GLS* gls = nullptr;
    // "MyUser_EventCuscomName" announcements, and the keys the game scene
    // would hear on "GAMESCENE_EVENTCUSCOMNAME".
    int userAnnouncements = 0;
    std::vector<std::string> gameSceneKeys;
    // Lobby pushes (event 6) the glue passed on.
    int lobbyPushes = 0;
    bool expectProblems = false;

private:
    bool padConnected = false;
    cocos2d::EventListenerCustom* userListener = nullptr;
    cocos2d::EventListenerCustom* gameListener = nullptr;
};

// The build's distribution channel from now on (until the case ends).
void useChannel(const std::string& name);

// The texts of the QR symbols in a PNG file's bytes.
std::vector<std::string> qrTextsOf(const std::vector<unsigned char>& png);
std::vector<std::string> qrTextsOf(const std::string& png);

}  // namespace recharge_test
