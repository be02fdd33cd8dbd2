// The speed-test dialogs on a pumped director: a scripted measurement in
// place of the WebSocket test (per region and mode, with gates that hold a
// region until the test lets it go or the user stops), the events the
// dialogs send, the lobby glue without a lobby, and finders of what shows.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "LobbyTestServer.h"
#include "SpeedTestSupport.h"
#include "core/WorkThread.h"
#include "speedtest/SpeedTest.h"
#include "speedtest/SpeedTestEvents.h"
#include "ui/Dialog.h"

class SpeedLayer;
class SpeedRegionItem;
class SpeedScene;
namespace cocos2d {
class EventListenerCustom;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace cocos2d

namespace speedtest_test {

// What the dialogs measure, by region id: the ping-only result and the
// result of a bandwidth test. Thread-safe; the dialogs' workers call it.
class ScriptedMeasurement {
public:
    using Result = SpeedTest::SpeedTestResult;

    void ping(int regionId, Result result);
    void bandwidth(int regionId, Result result);
    // Tests of the region (of that mode kind) wait until released or until
    // the test is stopped; a stopped ping gives -1/-1, a stopped bandwidth
    // test its ping and -1.
    void holdPing(int regionId);
    void holdBandwidth(int regionId);
    // Holds the region's bandwidth tests also after an earlier release.
    void holdBandwidthAgain(int regionId);
    void holdEveryPing();
    void release();

    // Installs it as SpeedTest's measurement.
    void install();

    std::vector<int> pinged() const;       // region ids, in the order their pings started
    std::vector<int> bandwidths() const;   // the same for the bandwidth tests
    size_t running() const;                // tests under way now
    bool waitForRunning(size_t count, std::chrono::milliseconds timeout) const;

private:
    Result run(SpeedTest& test, const ptc::Region& region, int mode);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<int, Result> pings_;
    std::map<int, Result> bandwidths_;
    std::set<int> heldPings_;
    std::set<int> heldBandwidths_;
    bool holdEveryPing_ = false;
    bool released_ = false;
    std::vector<int> pinged_;
    std::vector<int> measured_;
    size_t running_ = 0;
};

// The lobby test server with the lobby glue signed in to it as kAccount, in
// place of the fixture's glue without a lobby; for the queue numbers.
class LobbySession {
public:
    static constexpr int kAccount = 7;

    // pumpUntil runs the UI thread until its condition holds; false when the
    // glue did not sign in.
    bool open(const std::function<bool(const std::function<bool()>&)>& pumpUntil);
    void close();
    size_t statusRequests() const;

    lobbytest::LobbyTestServer server;

private:
    std::unique_ptr<WorkThread> worker = std::make_unique<WorkThread>();
};

class SpeedDialogFixture : public SpeedTestFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The dialogs over the window, by type.
    template <class T>
    std::vector<T*> shown() const {
        return childrenOf<T>(window());
    }
    // The plain dialogs whose content is a panel of that type.
    template <class Panel>
    std::vector<Dialog*> dialogsWith() const;
    // The texts of a node and everything below it, depth first.
    static std::vector<std::string> textsBelow(cocos2d::Node* root);
    static bool showsText(cocos2d::Node* root, const std::string& text);
    // What each unit picture ("speed_mbps.png", "speed_ms.png") below root
    // shows, in tree order: "<frame>: <the words its description paints> /
    // <the words labels write over it>", so a unit shown twice reads
    // "speed_ms.png: ms / ms".
    static std::vector<std::string> unitWords(cocos2d::Node* root);
    // The button with that title below root.
    static cocos2d::ui::Button* buttonTitled(cocos2d::Node* root, const std::string& title);
    // A tap on the button's centre.
    void tap(cocos2d::Node* button);
    void pressEnter() { stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER); }
    // Pumps until the waiting dialog of a test has closed.
    bool pumpUntilTestEnds() { return pumpUntilNoWaiting(); }
    // Pushes the region page and waits until it has loaded; its layer, or
    // null. The page itself goes to `pushed` when given.
    SpeedLayer* pushRegionPage(SpeedScene** pushed = nullptr);
    // The region rows of the page, in list order.
    static std::vector<SpeedRegionItem*> regionRows(SpeedLayer* layer);

    ScriptedMeasurement script;
    std::vector<RegionSpeedEventData> speedEvents;
    int listUpdates = 0;
    std::unique_ptr<WorkThread> worker = std::make_unique<WorkThread>();

private:
    cocos2d::EventListenerCustom* speedListener = nullptr;
    cocos2d::EventListenerCustom* updateListener = nullptr;
};

template <class Panel>
std::vector<Dialog*> SpeedDialogFixture::dialogsWith() const {
    std::vector<Dialog*> found;
    for (Dialog* dialog : shown<Dialog>()) {
        if (dynamic_cast<Panel*>(dialog->getContent())) found.push_back(dialog);
    }
    return found;
}

}  // namespace speedtest_test
