// The registration page on a pumped director against the local Zerva
// service: pushed over the sign-in page as the login panel pushes it, with
// the verification-code wait on the director's clock. Every code the
// service sends is kCode.
#pragma once

#include "SignInTestSupport.h"

#include <functional>
#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "account/RegisterScene.h"
#include "account/VerifyCodeThrottle.h"
#include "base/CCDirector.h"
#include "core/UserProfile.h"
#include "signin/HomePages.h"
#include "signin/WelcomScene.h"
#include "ui/DialogWaiting.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"

namespace register_test {

constexpr char kCode[] = "2468";
constexpr char kDevice[] = "device-of-a-new-user";
// The account the service makes first, and its first login token.
constexpr int kNewAccount = 30001;
constexpr char kNewToken[] = "tok-30001-1";

class RegisterTest : public signin_test::SignInTest {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        if (HasFatalFailure()) return;
        // The account pages reach the welcome scene, the home page and the
        // sign-in of a new account through the sign-in pages' hooks.
        registerHomePages();
        VerifyCodeThrottle::reset();
        VerifyCodeThrottle::setClock([this] { return pump.now(); });
        UserProfile::getInstance()->setDeviceId(kDevice);
    }
    void TearDown() override {
        VerifyCodeThrottle::setClock(nullptr);
        VerifyCodeThrottle::reset();
        SignInTest::TearDown();
    }

    // The registration page in the mode, pushed over the sign-in page;
    // `beforePage` runs once the sign-in page is up.
    RegisterScene* open(int mode, const std::function<void()>& beforePage = {}) {
        run(WelcomScene::create(true));
        if (beforePage) beforePage();
        RegisterScene* page = RegisterScene::create(mode);
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        cocos2d::Director::getInstance()->pushScene(page);
        pump.step(0);
        pump.step(0);
        return page;
    }

    RegisterScene* page() const {
        return dynamic_cast<RegisterScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
    }
    bool onSignInPage() const {
        return dynamic_cast<WelcomScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()) != nullptr;
    }
    int stage() const { return page() ? page()->getSteps()->getTag() : -100; }
    int shownIndex() const { return page() ? page()->getSteps()->getEnabledLayer() : -1; }
    template <class Step>
    Step* shown() const {
        if (!page()) return nullptr;
        cocos2d::LayerMultiplex* steps = page()->getSteps();
        return dynamic_cast<Step*>(steps->getLayer(steps->getEnabledLayer()));
    }

    // A click on the button, then frames until its request (if any) has
    // been answered and handled.
    void press(cocos2d::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        tapOn(button);
        settle();
    }
    // Frames until no waiting dialog is left (the answers have been handled).
    void settle() {
        ASSERT_TRUE(pumpUntil([&] { return !waiting(); })) << "a request still waits";
        pump.step(0);
    }
    // A waiting dialog over the screen, or over a step that is not shown
    // (its request was answered and the step left before the dialog's worker
    // let it go; back on that step it would still cover it).
    bool waiting() const {
        if (findDialog<DialogWaiting>()) return true;
        if (!page()) return false;
        std::function<bool(cocos2d::Node*)> holds = [&](cocos2d::Node* node) {
            for (cocos2d::Node* child : node->getChildren()) {
                if (dynamic_cast<DialogWaiting*>(child) || holds(child)) return true;
            }
            return false;
        };
        cocos2d::LayerMultiplex* steps = page()->getSteps();
        for (int i = 0; i < steps->getLayerCount(); ++i) {
            if (holds(steps->getLayer(i))) return true;
        }
        return false;
    }

    std::vector<std::string> toastsSince(size_t first) const {
        const std::vector<std::string> all = toasts();
        return first < all.size() ? std::vector<std::string>(all.begin() + static_cast<long>(first), all.end())
                                  : std::vector<std::string>();
    }
    std::string lastToast() const {
        const std::vector<std::string> all = toasts();
        return all.empty() ? std::string() : all.back();
    }
    // The raw query of the last request of (m, a), still percent-encoded,
    // without the keys the web API layer adds to every request.
    std::string lastQuery(const std::string& module, const std::string& action) const {
        const auto found = requestsOf(module, action);
        if (found.empty()) return std::string();
        const std::string& query = found.back().query;
        return query.substr(0, query.find("&hwdeviceid="));
    }
    size_t count(const std::string& module, const std::string& action) const {
        return requestsOf(module, action).size();
    }
};

}  // namespace register_test
