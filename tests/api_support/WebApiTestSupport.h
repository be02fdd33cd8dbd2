// Shared by the web API suites: a scratch home for the preferences, the test
// web API with a pumped UI thread, the request keys the callers fill, a
// callback's outcome and a capture of the log.
#pragma once

#include <gtest/gtest.h>
#include <glog/logging.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "2d/CCNode.h"
#include "api/CallPipeline.h"
#include "base/CCEventKeyboard.h"
#include "core/UserProfile.h"
#include "net/HttpWorker.h"
#include "net/NetEnvironment.h"
#include "ui/UIButton.h"
#include "platform/CCFileUtils.h"
#include "testing/FramePump.h"
#include "webapi/WebApiTestServer.h"

class BigDialog;
class DialogMessage;
class Toast;
namespace cocos2d {
class ZervaVirtualScene;
}

namespace webapi_test {

// A temporary folder holding XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR
// and "writable/", made once per test binary; the environment points at it
// from the first call on, so call it before anything opens the preferences.
const std::string& scratchRoot();

constexpr char kDevice[] = "dev-1";
constexpr char kToken[] = "tok-1";

// The keys that the HTTP client appends to every web API address.
std::string commonSuffix();

// The query of a built address: what follows "/api.php?".
std::string queryOf(const std::string& url);

// m, a and deviceid, as the calls without a login fill them.
template <class Request>
Request anonymous(const char* module, const char* action) {
    Request request;
    request.set_m(module);
    request.set_a(action);
    request.set_deviceid(kDevice);
    return request;
}

// m, a, deviceid and logintoken, as the signed-in callers fill them.
template <class Request>
Request signedIn(const char* module, const char* action) {
    Request request = anonymous<Request>(module, action);
    request.set_logintoken(kToken);
    return request;
}

// One callback's outcome.
template <class Response>
struct Outcome {
    bool called = false;
    int code = 1000;
    std::string body;
    std::optional<Response> response;  // a copy: the handler's own goes with the callback
    std::thread::id thread;

    std::function<void(int, const std::string&, Response*)> callback() {
        return [this](int c, const std::string& b, Response* r) {
            called = true;
            code = c;
            body = b;
            if (r) response = *r;
            thread = std::this_thread::get_id();
        };
    }
};

// Every glog line while it lives.
class LogCapture : public google::LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    void send(google::LogSeverity, const char*, const char*, int, const struct ::tm*, const char* message,
              size_t length) override;
    std::vector<std::string> lines() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Whether the preferences hold the signed-in device and token, or the calls
// fill every key themselves.
enum class ProfileKeys { Blank, SignedIn };

// The test web API on 127.0.0.1 as the base address, a frame pump for the UI
// thread and the expired-login messages; a mix-in for fixtures of any kind.
class WebApiSession {
public:
    void setUp(ProfileKeys keys);
    void tearDown();

    // Runs frames until `done` holds or the deadline passes.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = cocos2d::testing::kPatience);
    // Runs frames until every request sent so far has had its answer (see
    // the free function below).
    bool pumpUntilAnswered();

    // Runs the page on the director with the sprite sheet, the Chinese
    // string table and focus navigation, as the program has them; and takes
    // the toolkit's services down again.
    void runPage(cocos2d::ZervaVirtualScene* page);
    void leavePage();

    // A key pressed and released, a frame each.
    void stroke(cocos2d::EventKeyboard::KeyCode key);
    // Enter on the widget, which must hold the focus: how keyboard and
    // gamepad users press a dialog's button.
    void pressFocused(cocos2d::Node* widget);

    std::string base() const { return api.baseUrl() + "/api.php?"; }

    // Sends the request and waits for its callback.
    template <class Response, class Request>
    Outcome<Response> run(const Request& request) {
        Outcome<Response> outcome;
        request.send(outcome.callback(), HTTP_REQUEST_TIMEOUT);
        EXPECT_TRUE(pumpUntil([&] { return outcome.called; }));
        return outcome;
    }

    // Answers (module, action) with body once, sends the request and waits.
    template <class Response, class Request>
    Outcome<Response> answerWith(const Request& request, const std::string& body) {
        api.answerOnce(request.m(), request.a(), body);
        return run<Response>(request);
    }

    cocos2d::testing::FramePump pump;
    webapitest::WebApiTestServer api;
    std::vector<std::string> expired;
};

// A touch on the widget's centre, as a user's finger, a frame each.
void touchCentre(cocos2d::testing::FramePump& pump, cocos2d::Node* widget);

// A subsystem's hooks (gameHooks(), arenaHooks()...) emptied for the scope,
// as if their owner had never been registered; what was registered comes
// back at the end.
template <class Hooks>
class EmptiedHooks {
public:
    explicit EmptiedHooks(Hooks& hooks) : hooks(hooks), registered(hooks) { hooks = Hooks{}; }
    ~EmptiedHooks() { hooks = registered; }
    EmptiedHooks(const EmptiedHooks&) = delete;
    EmptiedHooks& operator=(const EmptiedHooks&) = delete;

private:
    Hooks& hooks;
    Hooks registered;
};

// Runs frames (of no time, with `stillClock`) until every request sent so
// far has had its answer or its end and the answer's callback has run: the
// HTTP worker holds and queues nothing and the UI thread has run what was
// posted to it. What a late answer changes shows after it however long the
// answer took, so a check that it changes nothing (or that nothing was
// sent) waits for this rather than for a span of time.
enum class PumpClock { Running, Still };
bool pumpUntilAnswered(cocos2d::testing::FramePump& pump, PumpClock clock = PumpClock::Running);

// Takes the toasts off the running scene and empties their queue, so the
// next one shows at once, whatever the clock does.
void clearShownToasts();

// A session whose cases look at the screen as a user meets it: what
// stands on the running scene, the toasts and message boxes, and a touch.
class PageSession : public WebApiSession {
public:
    // Every node under the running scene, parents before their children;
    // those of a kind, and the first of them (or null).
    std::vector<cocos2d::Node*> everything() const;
    template <class D>
    std::vector<D*> shownOf() const {
        std::vector<D*> found;
        for (cocos2d::Node* node : everything()) {
            if (auto* typed = dynamic_cast<D*>(node)) found.push_back(typed);
        }
        return found;
    }
    template <class D>
    D* shown() const {
        for (D* typed : shownOf<D>()) return typed;
        return nullptr;
    }
    cocos2d::ZervaVirtualScene* runningPage() const;
    // The texts of the toasts on the running scene, and the message boxes.
    std::vector<std::string> toasts() const;
    std::vector<DialogMessage*> messages() const;
    // Takes the toasts off the running scene and empties their queue.
    void clearToasts();
    // A touch on the widget's centre, as a user's finger, a frame each.
    void click(cocos2d::Node* widget);
};

class WebApiFixture : public ::testing::Test, protected WebApiSession {
protected:
    void SetUp() override { setUp(ProfileKeys::Blank); }
    void TearDown() override { tearDown(); }
};

// The session with the signed-in device and token in the preferences.
class SignedInWebApiFixture : public ::testing::Test, protected WebApiSession {
protected:
    void SetUp() override { setUp(ProfileKeys::SignedIn); }
    void TearDown() override { tearDown(); }
};

// The children of a node of one type (not deeper).
template <class T>
std::vector<T*> childrenOf(cocos2d::Node* parent) {
    std::vector<T*> found;
    if (!parent) return found;
    for (cocos2d::Node* child : parent->getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    }
    return found;
}

// The nodes of one type anywhere under a node, parents before their
// children (a node off the stage too, unlike PageSession::shownOf).
template <class T>
std::vector<T*> descendantsOf(cocos2d::Node* node) {
    std::vector<T*> found;
    if (!node) return found;
    for (cocos2d::Node* child : node->getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
        for (T* deeper : descendantsOf<T>(child)) found.push_back(deeper);
    }
    return found;
}

// The bytes of an opaque PNG of one colour.
std::string solidPng(int width, int height, unsigned char r, unsigned char g, unsigned char b);

// What a message dialog and a toast show.
std::string messageOf(DialogMessage* dialog);
std::vector<std::string> buttonTitles(DialogMessage* dialog);
std::vector<std::string> buttonTitles(BigDialog* dialog);
// The same of any dialog with a row of buttons (getButtonCount, getButton).
template <class Box>
std::vector<std::string> buttonTitlesOf(Box* dialog) {
    std::vector<std::string> titles;
    for (size_t i = 0; i < dialog->getButtonCount(); ++i) {
        titles.push_back(dialog->getButton(static_cast<int>(i))->getTitleText());
    }
    return titles;
}
std::string textOf(Toast* toast);

// The base of the addresses that are only built, never sent.
constexpr char kOfflineBase[] = "http://api.test/api.php?";

// The query of the request's address, which must start with kOfflineBase.
template <class Request>
std::string offlineQuery(const Request& request) {
    const std::string url = request.url();
    EXPECT_EQ(0u, url.rfind(kOfflineBase, 0)) << url;
    return queryOf(url);
}

// One row of an address table: the call, the query its request built and the
// query it must give.
struct OfflineUrlCase {
    const char* call;
    std::string query;  // what the request built, after "/api.php?"
    std::string expected;
};

// Addresses only, built against kOfflineBase; nothing is sent.
class OfflineUrlFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace webapi_test
