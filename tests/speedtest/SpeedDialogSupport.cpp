/*
 * Lets tests drive the speed-test dialogs with scripted results and read back what they show.
 * ScriptedMeasurement hooks into SpeedTest, so a dialog's worker ends up in run(), which records
 * the call, waits at a gate if the region is held, and returns the scripted result. One mutex
 * guards the script, the gates and the records, since the test thread and the workers share them.
 * SpeedDialogFixture installs the script and collects the dialogs' events, and LobbySession adds a
 * signed-in lobby. On the way down, gates open before anything is waited for, and the lobby glue
 * stops before its worker goes.
 */
#include "SpeedDialogSupport.h"

#include <algorithm>

#include "2d/CCSprite.h"
#include "2d/CCSpriteFrameCache.h"
#include "api_support/PictureWords.h"

#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "lobby/GLS.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedLayer.h"
#include "speedtest/SpeedRegionItem.h"
#include "speedtest/SpeedScene.h"
#include "ui/Dialog.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace speedtest_test {

void ScriptedMeasurement::ping(int regionId, Result result) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A later call for the same region replaces the earlier result. The result is looked up when a
    // test leaves its gate, so it can still be changed while that test is held.
    pings_[regionId] = result;
}

void ScriptedMeasurement::bandwidth(int regionId, Result result) {
    std::lock_guard<std::mutex> lock(mutex_);
    bandwidths_[regionId] = result;
}

// A hold works only on tests that start after it, because run() reads the gates once on entry.
// After release() it holds nothing until holdBandwidthAgain() clears the released flag.
void ScriptedMeasurement::holdPing(int regionId) {
    std::lock_guard<std::mutex> lock(mutex_);
    heldPings_.insert(regionId);
}

void ScriptedMeasurement::holdBandwidth(int regionId) {
    std::lock_guard<std::mutex> lock(mutex_);
    heldBandwidths_.insert(regionId);
}

void ScriptedMeasurement::holdBandwidthAgain(int regionId) {
    std::lock_guard<std::mutex> lock(mutex_);
    heldBandwidths_.insert(regionId);
    // The flag is shared by all gates, so clearing it also puts earlier ping holds back in force.
    released_ = false;
}

void ScriptedMeasurement::holdEveryPing() {
    std::lock_guard<std::mutex> lock(mutex_);
    holdEveryPing_ = true;
}

void ScriptedMeasurement::release() {
    {
        // The inner scope frees the mutex before the notification, so woken workers can take it at
        // once.
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
    }
    changed_.notify_all();
}

void ScriptedMeasurement::install() {
    // The hook captures this object, so the object has to outlive every test that may still call
    // it.
    SpeedTest::setMeasurement(
        [this](SpeedTest& test, const ptc::Region& region, int mode, const std::function<void(float)>& progress) {
            const Result result = run(test, region, mode);
            // Runs after run() has given up the mutex, so the callback may use this object. A
            // bandwidth test stopped at its gate with a scripted ping of 20 still reports full
            // progress, because its ping is not negative; an unscripted region does not.
            if (result.ping >= 0 && mode != SpeedTest::kPingOnly) progress(1.0f);
            return result;
        });
}

// Called on the dialogs' worker threads. The call is recorded and counted before any waiting, so a
// test can see that a measurement has started while it is still held.
ScriptedMeasurement::Result ScriptedMeasurement::run(SpeedTest& test, const ptc::Region& region, int mode) {
    const bool pingOnly = mode == SpeedTest::kPingOnly;
    const int id = region.id();
    std::unique_lock<std::mutex> lock(mutex_);
    (pingOnly ? pinged_ : measured_).push_back(id);
    ++running_;
    changed_.notify_all();
    // Decided once on entry. Later changes to the gates do not affect a test already under way;
    // only a release or a stop ends its wait.
    const bool held = pingOnly ? holdEveryPing_ || heldPings_.count(id) > 0 : heldBandwidths_.count(id) > 0;
    // The stop is a flag of the test, polled as Do polls it between reads.
    while (held && !released_ && !test.isStopped()) {
        // Stopping a test does not signal changed_, so the wait wakes every 5 ms to look at the
        // flag. The mutex is free during the wait, which lets other tests start and the test
        // thread open the gate.
        changed_.wait_for(lock, std::chrono::milliseconds(5));
    }
    --running_;
    changed_.notify_all();
    const auto& table = pingOnly ? pings_ : bandwidths_;
    const auto it = table.find(id);
    // A region without a script gives -2/-2, which differs from the -1 of a stopped test.
    Result result = it != table.end() ? it->second : Result{-2, -2};
    // A stop counts only for held tests and wins over a release. A held bandwidth test scripted as
    // 20/5000 and then stopped gives 20/-1, while an unheld one keeps its scripted result.
    if (test.isStopped() && held) result = pingOnly ? Result{-1, -1} : Result{result.ping, -1};
    return result;
}

std::vector<int> ScriptedMeasurement::pinged() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pinged_;
}

std::vector<int> ScriptedMeasurement::bandwidths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return measured_;
}

size_t ScriptedMeasurement::running() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_;
}

bool ScriptedMeasurement::waitForRunning(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Counts tests inside run() at this moment, not those started so far. An unheld test may come
    // and go unnoticed, so this is dependable only for held ones. Gives false when the time runs
    // out.
    return changed_.wait_for(lock, timeout, [&] { return running_ >= count; });
}

bool LobbySession::open(const std::function<bool(const std::function<bool()>&)>& pumpUntil) {
    std::string error;
    if (!server.start(&error)) {
        ADD_FAILURE() << error;
        return false;
    }
    // The test lobby speaks TLS with the test authority.
    CoreSettings::setTlsCaFile(lobbytest::LobbyTestServer::caFile());
    GLS::Environment environment;
    environment.worker = worker.get();
    // Drops delayed tasks, so nothing the glue schedules for later runs during a test.
    environment.postDelayed = [](GLS::Task, int) {};
    GLS* gls = GLS::createInstance(std::move(environment));
    // The account and the server address are set before start() is posted, so they are in place
    // when the worker runs it.
    MyUser::setAccountId(kAccount);
    MyUser::setNickname("Ann");
    Global::setGlsHost("127.0.0.1");
    Global::setGlsPort(server.port());
    // -100 stands for "not finished yet". The shared pointer keeps the value alive for the posted
    // task even if the pumping below gives up first.
    auto started = std::make_shared<std::atomic<int>>(-100);
    worker->post([gls, started] { *started = gls->start(); });
    if (!pumpUntil([&] { return *started != -100; }) || *started != 0) return false;
    // A result of 0 from start() is not taken as signed in; the server itself has to have seen one
    // sign-in.
    return server.waitForSignedIn(1, std::chrono::seconds(3));
}

void LobbySession::close() {
    // The glue holds a plain pointer to the worker, so it is shut down before the worker is
    // destroyed. The worker is not created again, so a session can be opened only once.
    GLS::shutdownInstance();
    worker.reset();
    server.stop();
    CoreSettings::setTlsCaFile("");
    MyUser::setAccountId(-1);
}

size_t LobbySession::statusRequests() const { return server.requests("RequestAllRegionStatus").size(); }

void SpeedDialogFixture::SetUp() {
    SpeedTestFixture::SetUp();
    if (HasFatalFailure()) return;
    script.install();
    // Keyboard input, as a key press leaves it: the next arrow moves at once.
    FocusManager::setInputMode(1);
    // Static state that outlives a test, so it is set afresh for each one.
    FocusInputState::skipNextMove = false;
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    speedListener = cocos2d::EventListenerCustom::create(kSpeedEventName, [this](cocos2d::EventCustom* event) {
        // Stores a copy, because the event only lends a pointer to its data while it is being
        // dispatched.
        speedEvents.push_back(*static_cast<RegionSpeedEventData*>(event->getUserData()));
    });
    updateListener = cocos2d::EventListenerCustom::create(kSpeedUpdateListEvent, [this](cocos2d::EventCustom* event) {
        EXPECT_EQ(event->getUserData(), nullptr);
        ++listUpdates;
    });
    // Fixed-priority listeners belong to no node, so no scene removes them; TearDown has to, as
    // their callbacks capture the fixture. The priority is 1 because cocos2d reserves 0 for
    // listeners bound to the scene graph.
    dispatcher->addEventListenerWithFixedPriority(speedListener, 1);
    dispatcher->addEventListenerWithFixedPriority(updateListener, 1);
    // The lobby glue without a lobby: requests find no connection and the
    // reconnect never runs.
    GLS::Environment environment;
    environment.worker = worker.get();
    environment.postDelayed = [](GLS::Task, int) {};
    GLS::createInstance(std::move(environment));
}

void SpeedDialogFixture::TearDown() {
    // Comes first, because a test still held at a gate would keep its waiting dialog open and the
    // pumping below would run to its limit.
    script.release();
    // Lets every test under way end before the fixture goes.
    pumpUntilNoWaiting();
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    // Null when SetUp returned early, since TearDown runs in that case too.
    if (speedListener) dispatcher->removeEventListener(speedListener);
    if (updateListener) dispatcher->removeEventListener(updateListener);
    GLS::shutdownInstance();
    // Goes between shutting the glue down and destroying it, so the instance still exists while
    // the worker ends.
    worker.reset();
    GLS::destroyInstance();
    SpeedTestFixture::TearDown();
}

SpeedLayer* SpeedDialogFixture::pushRegionPage(SpeedScene** pushed) {
    SpeedScene* scene = SpeedScene::create();
    EXPECT_NE(scene, nullptr);
    if (!scene) return nullptr;
    // Handed over before loading, so the caller has the scene even if no layer is found.
    if (pushed) *pushed = scene;
    cocos2d::Director::getInstance()->pushScene(scene);
    // The director switches to a pushed scene on its next frame, so one has to pass before the
    // page can be searched.
    pump.frames(1);
    // The page's waiting dialog stands over its layer.
    EXPECT_TRUE(pumpUntil([scene] { return findDown<DialogWaiting>(scene) == nullptr; }));
    return findDown<SpeedLayer>(scene);
}

std::vector<SpeedRegionItem*> SpeedDialogFixture::regionRows(SpeedLayer* layer) {
    std::vector<SpeedRegionItem*> rows;
    if (!layer) return rows;
    for (cocos2d::ui::Widget* item : layer->getList()->getItems()) {
        // Items of other types in the list are skipped, so an index here may differ from the index
        // in the list.
        if (auto* row = dynamic_cast<SpeedRegionItem*>(item)) rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> SpeedDialogFixture::textsBelow(cocos2d::Node* root) {
    std::vector<std::string> texts;
    if (!root) return texts;
    for (cocos2d::Node* child : root->getChildren()) {
        if (auto* text = dynamic_cast<cocos2d::ui::Text*>(child)) texts.push_back(text->getString());
        // A button keeps its title in a protected child that getChildren() leaves out, so the
        // title is asked for separately. An untitled button adds an empty string.
        if (auto* button = dynamic_cast<cocos2d::ui::Button*>(child)) texts.push_back(button->getTitleText());
        for (std::string& below : textsBelow(child)) texts.push_back(std::move(below));
    }
    return texts;
}

std::vector<std::string> SpeedDialogFixture::unitWords(cocos2d::Node* root) {
    std::vector<std::string> units;
    if (!root) return units;
    for (cocos2d::Node* child : root->getChildren()) {
        std::string frame;
        // A unit may be drawn by an image view, matched by file name, or by a plain sprite,
        // matched by the frame it displays.
        for (const char* unit : {"speed_mbps.png", "speed_ms.png"}) {
            auto* image = dynamic_cast<cocos2d::ui::ImageView*>(child);
            auto* sprite = dynamic_cast<cocos2d::Sprite*>(child);
            if ((image && image->getFileName() == unit) ||
                (sprite && sprite->isFrameDisplayed(cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(unit)))) {
                frame = unit;
            }
        }
        if (!frame.empty()) {
            std::string shown = frame + ":";
            for (const std::string& word : webapi_test::describedPicture(frame).words()) shown += " " + word;
            shown += " /";
            for (const std::string& word : webapi_test::wordsWrittenOn(child)) shown += " " + word;
            units.push_back(shown);
        }
        // The child's own entry is added before those below it, which gives the tree order.
        for (std::string& below : unitWords(child)) units.push_back(std::move(below));
    }
    return units;
}

bool SpeedDialogFixture::showsText(cocos2d::Node* root, const std::string& text) {
    const std::vector<std::string> texts = textsBelow(root);
    // Matches a whole text, not a part of one: "排队 7" would not find "排队 7 人".
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

cocos2d::ui::Button* SpeedDialogFixture::buttonTitled(cocos2d::Node* root, const std::string& title) {
    if (!root) return nullptr;
    for (cocos2d::Node* child : root->getChildren()) {
        auto* button = dynamic_cast<cocos2d::ui::Button*>(child);
        // A child is tested before its descendants, so of several buttons with one title the first
        // in tree order is returned.
        if (button && button->getTitleText() == title) return button;
        if (cocos2d::ui::Button* below = buttonTitled(child, title)) return below;
    }
    return nullptr;
}

void SpeedDialogFixture::tap(cocos2d::Node* button) {
    // Ends only this helper when it fails; the calling test goes on.
    ASSERT_NE(button, nullptr);
    const cocos2d::Size size = button->getContentSize();
    // Node space starts at the lower left corner, so half the size is the centre whatever the
    // anchor point: (152.5, 200) for a 305 by 400 card.
    const cocos2d::Vec2 centre = button->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2));
    cocos2d::InputInjector::getInstance()->tap(centre);
    pump.frames(2);
}

}  // namespace speedtest_test
