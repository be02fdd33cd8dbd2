// The pages that prove the account and change its bindings or security
// question, pushed over a plain page as the security page pushes them, on a
// pumped director against the local Zerva service. The demo player is
// signed in with a bound phone, e-mail address and security question; every
// code the service sends is register_test::kCode.
#pragma once

#include "RegisterTestSupport.h"

#include <cctype>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "core/MyUser.h"
#include "ui/FocusManager.h"
#include "ui/ZervaScene.h"

namespace security_test {

constexpr char kMail[] = "player@zerva.test";
constexpr char kQuestion[] = "你的小学叫什么名字？";
constexpr char kAnswer[] = "向阳 小学";
constexpr char kNewPhone[] = "13900000002";
constexpr char kNewMail[] = "new@zerva.test";

// An answer of (m, a) that the service holds back until the test lets it
// go (or the holder ends); later requests of the pair get the same reply.
class HeldAnswer {
public:
    HeldAnswer(localservice::LocalService& service, const std::string& module, const std::string& action,
               webapitest::WebApiReply reply)
        : state_(std::make_shared<State>()) {
        state_->reply = std::move(reply);
        service.webApi().handle(module, action, [state = state_](const webapitest::WebApiRequest&) {
            std::unique_lock<std::mutex> lock(state->mutex);
            ++state->arrived;
            state->released.wait(lock, [&] { return state->open; });
            return state->reply;
        });
    }
    ~HeldAnswer() { release(); }
    void release() {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->open = true;
        state_->released.notify_all();
    }
    int arrived() {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->arrived;
    }

private:
    struct State {
        webapitest::WebApiReply reply;
        std::mutex mutex;
        std::condition_variable released;
        bool open = false;
        int arrived = 0;
    };
    std::shared_ptr<State> state_;
};

class SecurityTest : public register_test::RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        if (HasFatalFailure()) return;
        storeDemoSignIn();
        MyUser::setAccountId(signin_test::kDemoPlayer);
        MyUser::setBindPhone(signin_test::kDemoPhone);
        MyUser::setBindEmail(kMail);
        MyUser::setSafeQuestion(kQuestion);
        service.withState([](Json::Value& state) {
            for (Json::Value& account : state["accounts"]["accounts"]) {
                if (account["user"]["id"].asInt64() != signin_test::kDemoPlayer) continue;
                account["user"]["bind_email"] = kMail;
                account["user"]["safe_question"] = kQuestion;
                account["safe_answer"] = kAnswer;
            }
            return 0;
        });
        cocos2d::Director* director = cocos2d::Director::getInstance();
        root = ZervaScene::create();
        ASSERT_NE(root, nullptr);
        director->runWithScene(root);
        pump.step(0);
        FocusManager::getInstance()->start();
    }
    void TearDown() override {
        // No code and no answer reaches the log.
        for (const std::string& line : log->lines()) {
            EXPECT_FALSE(holdsCode(line)) << "a code in the log: " << line;
            EXPECT_EQ(line.find("向阳"), std::string::npos) << "an answer in the log: " << line;
        }
        RegisterTest::TearDown();
    }

    // The code as a word of its own: the digits inside a longer run of
    // letters and digits (a node's address such as 0x61a000024680) are not it.
    static bool holdsCode(const std::string& line) {
        const std::string code = register_test::kCode;
        const auto isWordByte = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
        for (size_t at = line.find(code); at != std::string::npos; at = line.find(code, at + 1)) {
            const bool before = at > 0 && isWordByte(line[at - 1]);
            const bool after = at + code.size() < line.size() && isWordByte(line[at + code.size()]);
            if (!before && !after) return true;
        }
        return false;
    }

    template <class Page>
    Page* push(Page* page) {
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        cocos2d::Director::getInstance()->pushScene(page);
        pump.step(0);
        pump.step(0);
        return page;
    }
    template <class Page>
    Page* running() const {
        return dynamic_cast<Page*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
    }
    bool onRoot() const {
        return cocos2d::Director::getInstance()->getRunningVirtualScene() == static_cast<cocos2d::ZervaVirtualScene*>(root);
    }
    // Back to the plain page below.
    void leave() {
        cocos2d::Director::getInstance()->popToRootScene();
        pump.step(0);
        pump.step(0);
    }
    // Frames until the service has seen `n` requests of (m, a) and their
    // answers had a few frames to arrive.
    void waitFor(const std::string& module, const std::string& action, size_t n) {
        ASSERT_TRUE(pumpUntil([&] { return count(module, action) >= n; })) << module << "/" << action;
    }
    void click(cocos2d::Node* widget) { tapOn(widget); }

    ZervaScene* root = nullptr;
};

}  // namespace security_test
