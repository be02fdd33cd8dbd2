/*
 * Runs the lobby suites against a scripted local server, with the glue's time under the test's
 * control. Setup brings up the profile, a page and the server, then builds the process-wide GLS
 * with a clock and delay function that lead to the fake timeline. Delayed tasks therefore reach
 * the worker only when a test advances that clock. The waiting helpers pump frames until a server,
 * event or toast condition holds, and teardown resets the process-wide state in a fixed order.
 */
#include "LobbyTestSupport.h"

#include "core/CoreSettings.h"
#include "testing/Patience.h"

#include "2d/CCScene.h"
#include "base/CCInputInjector.h"
#include "ui/UIButton.h"

#include <algorithm>
#include <atomic>

#include "base/CCInputInjector.h"
#include "core/ChatStore.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "lobby/GLSEventData.h"
#include "lobby/LobbyServices.h"
#include "net/localserver/PageActionServices.h"
#include "start/StartPages.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"

namespace lobby_test {

double FakeTimeline::now() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return now_;
}

// The key is the due time on the fake clock: at 100, a delay of 1500 ms is stored under 101.5. The
// delay is also logged for good, so delays() still lists it after the task has gone.
void FakeTimeline::postDelayed(GLS::Task task, int delayMs) {
    std::lock_guard<std::mutex> lock(mutex_);
    delays_.push_back(delayMs);
    due_.emplace(now_ + delayMs / 1000.0, std::move(task));
}

// A task due at 101.5 stays put after advance(1) from 100 and goes out after a further
// advance(0.5). Tasks leave in order of due time. They are posted after the lock is released, so
// one that starts at once can call now() or postDelayed() without waiting for this loop.
void FakeTimeline::advance(double seconds) {
    std::vector<GLS::Task> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        now_ += seconds;
        while (!due_.empty() && due_.begin()->first <= now_) {
            ready.push_back(std::move(due_.begin()->second));
            due_.erase(due_.begin());
        }
    }
    for (auto& task : ready) worker_->post(std::move(task));
}

std::vector<int> FakeTimeline::delays() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return delays_;
}

size_t FakeTimeline::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return due_.size();
}

void LobbyFixture::SetUp() {
    setUp(webapi_test::ProfileKeys::SignedIn);
    // A fatal assertion inside a helper returns only from that helper, so setup has to check for
    // it and stop by itself.
    if (HasFatalFailure()) return;
    page = ZervaScene::create();
    runPage(page);
    if (HasFatalFailure()) return;

    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;
    // The test lobby speaks TLS with the test authority.
    CoreSettings::setTlsCaFile(lobbytest::LobbyTestServer::caFile());
    GLS::Environment env;
    env.worker = worker.get();
    env.postDelayed = [this](GLS::Task task, int delayMs) { timeline.postDelayed(std::move(task), delayMs); };
    env.clock = [this] { return timeline.now(); };
    // Called after the defaults are set and before the environment is moved away, so a suite can
    // replace the worker, clock or delay function.
    shapeEnvironment(env);
    gls = GLS::createInstance(std::move(env));
    registerLobbyServices();
    registerStartPages();
    seenListener = gls->addListener([this](GLSEventData* event) {
        seenCodes.push_back(event->code);
        return true;
    });
}

void LobbyFixture::TearDown() {
    unregisterLobbyServices();
    GLS::shutdownInstance();
    // Posted tasks reach the glue through GLS::getInstance(), so the worker goes before the
    // instance is destroyed. The timeline keeps a raw pointer to this worker and must not be
    // advanced from here on.
    worker.reset();
    GLS::destroyInstance();
    WorkThread::destroyInstance();
    server.stop();
    CoreSettings::setTlsCaFile("");
    leavePage();
    ZervaScene::resetProcessState();
    ZervaScene::hooks() = ZervaSceneHooks{};
    PageActionServices::resetAll();
    ChatStore::get().clear();
    MyUser::setAccountId(-1);
    Global::setGameState(0);
    Global::setOvserveState(0);
    tearDown();
}

void LobbyFixture::signIn() {
    MyUser::setAccountId(kAccount);
    MyUser::setNickname(kNickname);
    UserProfile::getInstance()->setAccountLoginToken(webapi_test::kToken);
    Global::setGlsHost("127.0.0.1");
    Global::setGlsPort(server.port());
}

int LobbyFixture::startOnWorker() {
    // -100 means "not run yet". The task shares ownership of the result, so it can still write
    // there if the pump gives up first; the caller then gets -100 and a recorded failure.
    auto result = std::make_shared<std::atomic<int>>(-100);
    worker->post([result] { *result = GLS::getInstance()->start(); });
    EXPECT_TRUE(pumpUntil([&] { return *result != -100; }));
    return *result;
}

void LobbyFixture::connect() {
    signIn();
    ASSERT_EQ(startOnWorker(), 0);
    ASSERT_TRUE(server.waitForSignedIn(1, cocos2d::testing::kPatience));
    ASSERT_TRUE(gls->isConnected());
}

size_t LobbyFixture::eventCount(int code) const {
    return static_cast<size_t>(std::count(seenCodes.begin(), seenCodes.end(), code));
}

void LobbyFixture::drainWorker() {
    // The marker is posted behind the work already queued. Tasks still held by the timeline are
    // not waited for.
    auto done = std::make_shared<std::atomic<bool>>(false);
    worker->post([done] { *done = true; });
    ASSERT_TRUE(pumpUntil([&] { return done->load(); }));
}

bool LobbyFixture::pumpUntilToast(const std::string& text) {
    return pumpUntil([&] {
        const auto shown = toasts();
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    });
}

bool LobbyFixture::pumpUntilEvents(int code, size_t count) {
    return pumpUntil([&] { return eventCount(code) >= count; });
}

std::vector<std::string> LobbyFixture::toasts() const {
    std::vector<std::string> texts;
    for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
        if (auto* toast = dynamic_cast<Toast*>(child)) texts.push_back(textOf(toast));
    }
    return texts;
}

std::vector<DialogMessage*> LobbyFixture::messages() const {
    // A dialog may hang on the running scene or on the virtual scene shown in it, so the direct
    // children of both are searched.
    std::vector<DialogMessage*> found;
    std::vector<cocos2d::Node*> holders{cocos2d::Director::getInstance()->getRunningScene()};
    if (auto* shown = cocos2d::Director::getInstance()->getRunningVirtualScene()) holders.push_back(shown);
    for (cocos2d::Node* holder : holders) {
        for (cocos2d::Node* child : holder->getChildren()) {
            if (auto* dialog = dynamic_cast<DialogMessage*>(child)) found.push_back(dialog);
        }
    }
    return found;
}

void LobbyFixture::clearScreen() {
    for (DialogMessage* dialog : messages()) dialog->removeFromParent();
    // Toasts are collected first because removing a child changes the list being walked.
    std::vector<cocos2d::Node*> shown;
    for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
        if (dynamic_cast<Toast*>(child)) shown.push_back(child);
    }
    for (cocos2d::Node* toast : shown) toast->removeFromParent();
    ToastManager::destroyInstance();
    pump.frames(1);
}

bool LobbyFixture::logged(const std::string& part) const {
    for (const std::string& line : log->lines()) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace lobby_test
