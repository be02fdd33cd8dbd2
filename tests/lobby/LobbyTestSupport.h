// A signed-in user on a pumped director with the lobby glue, the scripted
// lobby server and the test web API; a fake clock for the reconnect's pauses.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "LobbyTestServer.h"
#include "api_support/WebApiTestSupport.h"
#include "core/WorkThread.h"
#include "lobby/GLS.h"

class DialogMessage;
class Toast;
namespace cocos2d {
class Node;
class ZervaVirtualScene;
}  // namespace cocos2d

namespace lobby_test {

constexpr int kAccount = 7;
constexpr char kNickname[] = "Ann";

// Delayed work of the glue held until the test moves the clock; due tasks go
// to the worker then, as WorkThread::postDelayed would have sent them.
class FakeTimeline {
public:
    explicit FakeTimeline(WorkThread* worker) : worker_(worker) {}

    double now() const;
    void postDelayed(GLS::Task task, int delayMs);
    void advance(double seconds);
    std::vector<int> delays() const;
    size_t pending() const;

private:
    WorkThread* worker_;
    mutable std::mutex mutex_;
    double now_ = 100;
    std::multimap<double, GLS::Task> due_;
    std::vector<int> delays_;
};

// The base of the lobby suites. `gls` is the process-wide instance, made
// with the fake timeline and a worker of the fixture's own.
class LobbyFixture : public ::testing::Test, protected webapi_test::WebApiSession {
protected:
    void SetUp() override;
    void TearDown() override;
    // What a suite adds to the glue's environment before the glue is made.
    virtual void shapeEnvironment(GLS::Environment&) {}

    // Signs the user in as far as the lobby needs: account, name, token and
    // the lobby's address.
    void signIn();
    // Runs GLS::start on the worker while the UI thread keeps running.
    int startOnWorker();
    // Starts and waits until the server has the session.
    void connect();
    // Past the gap that follows the construction of the glue.
    void passTheFirstGap() { timeline.advance(GLS::kAttemptGapSeconds + 0.5); }

    // Waits, running frames, until the worker has run what the glue gave
    // it before this call.
    void drainWorker();
    // Pumps until the glue has seen `count` events of `code` in all.
    bool pumpUntilEvents(int code, size_t count = 1);
    template <class T>
    bool push(int code, const T& record) {
        const size_t before = eventCount(code);
        return server.pushRecord(kAccount, code, record) && pumpUntilEvents(code, before + 1);
    }
    size_t eventCount(int code) const;

    // What is on screen.
    std::vector<std::string> toasts() const;
    // Pumps until a toast shows `text`.
    bool pumpUntilToast(const std::string& text);
    std::vector<DialogMessage*> messages() const;
    void clearScreen();
    bool logged(const std::string& part) const;

    std::unique_ptr<webapi_test::LogCapture> log = std::make_unique<webapi_test::LogCapture>();
    lobbytest::LobbyTestServer server;
    std::unique_ptr<WorkThread> worker = std::make_unique<WorkThread>();
    FakeTimeline timeline{worker.get()};
    GLS* gls = nullptr;
    cocos2d::ZervaVirtualScene* page = nullptr;
    std::vector<int> seenCodes;  // every event, by an addListener callback
    int seenListener = -1;
};

using webapi_test::buttonTitles;
using webapi_test::messageOf;
using webapi_test::textOf;

// A page of a class the test names (the glue tells some pages by class name).
template <class Page>
Page* createPage() {
    auto* page = new (std::nothrow) Page();
    if (page && page->init()) {
        page->autorelease();
        return page;
    }
    delete page;
    return nullptr;
}

}  // namespace lobby_test
