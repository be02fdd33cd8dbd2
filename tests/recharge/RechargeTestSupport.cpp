/*
 * Brings up a local service, signs the demo player in against it, runs a root scene and builds the
 * lobby glue, then takes all of it down again after the case. The other fixture methods rely on
 * the service, root and glue that SetUp fills. Pages go onto the director's stack through
 * pushPage, pad input goes in through padStroke, and the waits pump frames until a condition
 * holds. Requests are recorded in two places: queriesOfService reads what the service's web API
 * received, queriesOf what the scripted one received, and useScriptedApi switches the client from
 * the first to the second.
 */
#include "RechargeTestSupport.h"

#include <atomic>

#include "2d/CCScene.h"
#include "testing/Patience.h"
#include "2d/ZervaVirtualScene.h"
#include "ImTestServer.h"
#include "QrReader.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "core/ChatStore.h"
#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/ZervaEventData.h"
#include "lobby/GLSEventData.h"
#include "http/TestFetch.h"
#include "net/HttpWorker.h"
#include "net/NetImageCache.h"
#include "net/localserver/PageActionServices.h"
#include "platform/CCGLView.h"
#include "platform/System.h"
#include "recharge/OrderStatusCheck.h"
#include "renderer/CCImage.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/ZervaScene.h"

namespace recharge_test {

namespace {

constexpr const char* kPad = "recharge pad";
constexpr int kPadId = 23;

}  // namespace

void RechargeFixture::SetUp() {
    setUp(webapi_test::ProfileKeys::SignedIn);
    // A fatal assertion leaves just the function it stands in, so a failed setUp has to be noticed
    // here before the case builds on it. The same holds after runPage.
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(service.start(&error)) << error;
    UserProfile* profile = UserProfile::getInstance();
    profile->setOptionWebURL(service.webUrl());
    profile->setDeviceId(kDemoDevice);
    profile->setAccountLoginToken(kDemoToken);
    MyUser::setAccountId(kDemoPlayer);
    MyUser::setNickname(kDemoNickname);
    MyUser::setGold(kDemoGold);
    MyUser::setCoin(5000);
    MyUser::setBean(1200);
    MyUser::setBindPhone("13800000001");
    // SHOW_ALL keeps the design area at exactly 1920 by 1080 whatever the window's shape, so
    // positions in the cases do not depend on the machine.
    cocos2d::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(1920, 1080,
                                                                               cocos2d::ResolutionPolicy::SHOW_ALL);
    root = ZervaScene::create();
    runPage(root);
    if (HasFatalFailure()) return;
    cocos2d::EventDispatcher* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    // Listening starts after the account is filled in and the root runs, so what was announced
    // until then is not counted. The lambda holds the fixture's address, which is why TearDown
    // removes both listeners.
    userListener = dispatcher->addCustomEventListener(MyUser::EventCuscomName,
                                                      [this](cocos2d::EventCustom*) { ++userAnnouncements; });
    gameListener = dispatcher->addCustomEventListener("GAMESCENE_EVENTCUSCOMNAME", [this](cocos2d::EventCustom* event) {
        auto* data = static_cast<ZervaEventData*>(event->getUserData());
        // An event without data still gets an entry, so the list keeps the number and order of the
        // events.
        gameSceneKeys.push_back(data ? data->key : "<no data>");
    });
    // The glue gets a bare pointer; the fixture stays the owner of the worker.
    GLS::Environment env;
    env.worker = worker.get();
    // The reconnect loop waits for the case's own word: nothing retries.
    env.postDelayed = [](GLS::Task, int) {};
    // Time stands still at 1000.0 for the glue: an interval measured with this clock is zero.
    env.clock = [] { return 1000.0; };
    gls = GLS::createInstance(std::move(env));
}

void RechargeFixture::TearDown() {
    if (padConnected) cocos2d::Controller::triggerDisconnectEvent(kPad, kPadId, kPad);
    // The pages leave while the worker, the glue and the service still exist, as they may use them
    // on the way out.
    cocos2d::Director::getInstance()->popToRootScene();
    pump.frames(2);
    cocos2d::EventDispatcher* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    if (userListener) dispatcher->removeEventListener(userListener);
    if (gameListener) dispatcher->removeEventListener(gameListener);
    // Shutdown, worker, destruction, in this order: the task posted by connectLobby holds a bare
    // pointer to the glue, so the object has to stay until the worker is gone.
    GLS::shutdownInstance();
    worker.reset();
    GLS::destroyInstance();
    WorkThread::destroyInstance();
    leavePage();
    NetImageCache::destroy();
    service.stop();
    // EXPECT rather than ASSERT: a fatal failure would return here and skip the resets below, and
    // the next case in the process would inherit this one's state.
    if (!expectProblems) {
        std::string text;
        for (const auto& problem : service.problems()) text += "  " + problem + "\n";
        EXPECT_TRUE(service.problems().empty()) << "answers that do not fit the client:\n" << text;
    }
    ZervaScene::resetProcessState();
    PageActionServices::resetAll();
    OrderStatusCheck::forgetSuccesses();
    System::clearPaymentCalls();
    ChatStore::get().clear();
    MyUser::reset();
    Global::setGameState(0);
    // A default version info also takes back the channel name a case set with useChannel.
    Global::applyVersionInfo(Global::VersionInfo{});
    tearDown();
}

void RechargeFixture::useScriptedApi() { UserProfile::getInstance()->setOptionWebURL(api.baseUrl()); }

void RechargeFixture::connectLobby() {
    Global::setGlsHost("127.0.0.1");
    Global::setGlsPort(service.lobbyPort());
    // The service's lobby speaks TLS with the test authority.
    CoreSettings::setTlsCaFile(ImTestServer::caFile());
    // -100 means that start has not returned yet. The task shares ownership of the value, so it
    // can still write there if the wait times out and this method has already returned.
    auto result = std::make_shared<std::atomic<int>>(-100);
    GLS* glue = gls;
    worker->post([result, glue] { *result = glue->start(); });
    ASSERT_TRUE(pumpUntil([&] { return *result != -100; }));
    ASSERT_EQ(*result, 0);
    ASSERT_TRUE(service.lobby().waitForSignedIn(1, cocos2d::testing::kPatience));
    // Added after the sign-in, so lobbyPushes does not count events passed on before it.
    gls->addListener([this](GLSEventData* event) {
        if (event->code == 6) ++lobbyPushes;
        return true;
    });
}

void RechargeFixture::pushPage(cocos2d::ZervaVirtualScene* page) {
    cocos2d::Director::getInstance()->pushScene(page);
    // Frames first, so that the page can put up its waiting dialog; otherwise the wait could be
    // over before the loading began.
    pump.frames(2);
    EXPECT_TRUE(pumpUntilNoWaiting());
}

void RechargeFixture::useKeys() {
    FocusManager::setInputMode(1);
    FocusInputState::skipNextMove = false;
}

void RechargeFixture::padStroke(int key) {
    // Plugged in once per case; TearDown reads the flag to know whether there is a pad to unplug.
    if (!padConnected) cocos2d::Controller::triggerConnectEvent(kPad, kPadId, kPad);
    padConnected = true;
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, true, kPad);
    // Press and release get a frame each, so the page handles them as two separate steps.
    pump.frames(1);
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, false, kPad);
    pump.frames(1);
}

bool RechargeFixture::pumpUntilNoWaiting() {
    return pumpUntil([this] {
        // The nodes are collected afresh at each try, since the frames in between add and remove
        // some.
        for (cocos2d::Node* node : everything()) {
            if (dynamic_cast<DialogWaiting*>(node)) return false;
        }
        return true;
    });
}

bool RechargeFixture::settleUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return pump.settleUntil(done, timeout);
}

bool RechargeFixture::payOrder(const std::string& orderNo) {
    // The number goes into the address unescaped, so it must consist of characters that can stand
    // in a query.
    const testserver::Fetched paid = testserver::fetch(service.mediaUrl() + "/orders/pay?order=" + orderNo);
    return paid.code == CURLE_OK && paid.status == 200;
}

size_t RechargeFixture::statusChecks() { return queriesOfService("get_order_status").size(); }

std::vector<std::string> RechargeFixture::queriesOfService(const std::string& action) {
    std::vector<std::string> found;
    for (const auto& request : service.webApi().requests()) {
        if (request.action() == action) found.push_back(request.query);
    }
    return found;
}

bool RechargeFixture::waitForChecks(size_t count) {
    // The count runs over the whole case: to wait for one more check, pass statusChecks() + 1.
    // More checks than asked for end the wait too.
    return pumpUntil([&] { return statusChecks() >= count; });
}

std::vector<std::string> RechargeFixture::queriesOf(const std::string& action) const {
    std::vector<std::string> found;
    for (const auto& request : api.requests()) {
        if (request.action() == action) found.push_back(request.query);
    }
    return found;
}

void useChannel(const std::string& name) {
    // Starts from a default info, so the other version fields go back to their defaults as well.
    Global::VersionInfo version;
    version.channelName = name;
    Global::applyVersionInfo(version);
}

std::vector<std::string> qrTextsOf(const std::vector<unsigned char>& png) {
    cocos2d::Image image;
    // Empty or undecodable bytes give an empty list, the same result as a picture in which no code
    // is found.
    if (png.empty() || !image.initWithImageData(png.data(), static_cast<ssize_t>(png.size()))) return {};
    return qrtest::read(image.getData(), image.getWidth(), image.getHeight());
}

std::vector<std::string> qrTextsOf(const std::string& png) {
    return qrTextsOf(std::vector<unsigned char>(png.begin(), png.end()));
}

}  // namespace recharge_test
