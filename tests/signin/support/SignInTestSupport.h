// The welcome scene on a pumped director against the local Zerva service
// (web API, lobby; the demo accounts of tests/data/demo/accounts.json), with
// the program's pictures, texts and focus navigation, a capture of the log
// and the lookups the sign-in checks need. The director's clock stands still
// while the tests wait for the service (pumpUntil), so the opening animation
// moves only when a test advances it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LocalService.h"
#include "api_support/WebApiTestSupport.h"
#include "2d/CCNode.h"
#include "base/CCEventKeyboard.h"
#include "testing/FramePump.h"

class DialogMessage;
class LoginLayer;
class WelcomLayer;
class WelcomScene;
namespace cocos2d {
class Node;
class ZervaVirtualScene;
namespace ui {
class Button;
class Widget;
}  // namespace ui
}  // namespace cocos2d

namespace signin_test {

// The demo data's values (test values only).
constexpr char kDemoDevice[] = "demo-device-1";
constexpr char kDemoToken[] = "demo-token-1";
constexpr char kDemoPhone[] = "13800000001";
constexpr char kDemoPassword[] = "zerva-demo-1";
constexpr int kDemoPlayer = 10001;
constexpr char kFriendMail[] = "friend@zerva.test";
constexpr char kFriendPassword[] = "zerva-demo-2";
constexpr int kFriend = 10002;
constexpr int kFirstGuest = 90001;
constexpr char kVersionName[] = "1.0.0";
constexpr int kVersionCode = 100;

// The opening animation: 61 frames at 60 a second.
constexpr double kAnimationSeconds = 61.0 / 60.0;

// The window's scene (the real running scene under the pages).
cocos2d::Node* windowScene();

class SignInTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The build's channel (version file facts); "zerva" is the home channel.
    static void setChannel(const std::string& channel);
    // The version under which the home page was last reached: empty is a
    // first start, kVersionName a known one.
    static void setPreviousVersion(const std::string& name);
    // The demo player's device and token, as a second start finds them.
    static void storeDemoSignIn();

    // Runs the scene as the director's first one.
    void run(WelcomScene* scene);

    // Frames without moving the clock (the animation waits) until `done`
    // holds; the service's answers arrive meanwhile.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = cocos2d::testing::kPatience);
    // Moves the director's clock by `seconds`, frame by frame.
    void advance(double seconds) { pump.advance(seconds); }

    WelcomScene* scene() const;
    WelcomLayer* shownLayer() const;
    LoginLayer* loginPanel() const;
    int shownIndex() const;
    bool onHomePage() const;

    // Message dialogs over the scene, the window or one of the layers.
    std::vector<DialogMessage*> messages() const;
    DialogMessage* onlyMessage() const;
    std::vector<std::string> toasts() const;
    // Takes the toast on screen away and drops those queued behind it, so
    // the next one shows at once on the standing clock (toasts() keeps every
    // text shown so far).
    void showNextToastAtOnce();
    template <class T>
    T* findDialog() const;

    void stroke(cocos2d::EventKeyboard::KeyCode key);
    // A gamepad key down and up on a pad of the test; or each half alone.
    void padKey(int key);
    void padDown(int key);
    void padUp(int key);
    // A click (touch) in the middle of the widget.
    void tapOn(cocos2d::Node* widget);
    void typeInto(cocos2d::ui::Widget* input, const std::string& text);

    // The service's requests of (m, a), in order.
    std::vector<webapitest::WebApiRequest> requestsOf(const std::string& module, const std::string& action) const;
    bool waitForRequests(const std::string& module, const std::string& action, size_t count);
    // True when a log line so far contains the text.
    bool logged(const std::string& text) const;

    cocos2d::testing::FramePump pump;
    localservice::LocalService service;
    std::unique_ptr<webapi_test::LogCapture> log = std::make_unique<webapi_test::LogCapture>();
};

template <class T>
T* SignInTest::findDialog() const {
    std::function<T*(cocos2d::Node*)> search = [&](cocos2d::Node* node) -> T* {
        if (!node) return nullptr;
        for (cocos2d::Node* child : node->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
            if (T* deeper = search(child)) return deeper;
        }
        return nullptr;
    };
    return search(windowScene());
}

}  // namespace signin_test
