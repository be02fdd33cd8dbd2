// Requests behind a waiting dialog: the dialog stands until the caller's
// callback and the failure display have run, failures show by mode, the
// retry sends the same request again over the parent while it is shown, and
// pages and owners that go meanwhile are neither called nor kept.
#include "api/social/RequestWithWaiting.h"
#include "api/records/calls_social.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GlueTestSupport.h"
#include "base/CCController.h"
#include "base/CCInputInjector.h"
#include "core/ScopeGuard.h"
#include "core/UserProfile.h"
#include "http/TestCertificates.h"
#include "net/HttpSettings.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "webapi/WebApiTestServer.h"

namespace {

using namespace glue_test;

// A page that notes when it is freed.
class TrackedPage : public cocos2d::ZervaVirtualScene {
public:
    static TrackedPage* create(std::shared_ptr<bool> alive) {
        auto* page = new TrackedPage(std::move(alive));
        page->init();
        page->autorelease();
        return page;
    }
    ~TrackedPage() override { *alive_ = false; }

private:
    explicit TrackedPage(std::shared_ptr<bool> alive) : alive_(std::move(alive)) { *alive_ = true; }
    std::shared_ptr<bool> alive_;
};
using Response = ptc::GetUserInfo::response;

const bool kScratchReady = !webapi_test::scratchRoot().empty();

constexpr char kModule[] = "User";
constexpr char kAction[] = "get_users_info";
const std::string kSure = "确定";
const std::string kRetry = "重试";

class WaitingRequest : public GlueFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(kScratchReady);
        GlueFixture::SetUp();
    }

    static ptc::GetUserInfo::request userInfo() {
        auto request = webapi_test::signedIn<ptc::GetUserInfo::request>(kModule, kAction);
        request.set_account_ids("7,8");
        return request;
    }

    // Sends through requestWithWaiting and notes, for every callback, its
    // code, ret, thread and whether the waiting dialog still stood over
    // `over` while it ran.
    void send(int mode, cocos2d::Node* parent, cocos2d::Node* over) {
        requestWithWaiting(
            userInfo(),
            [this, over](int code, const std::string&, Response* response) {
                codes.push_back(code);
                rets.push_back(response ? response->ret() : 1000);
                onUiThread.push_back(std::this_thread::get_id() == uiThread);
                waitingDuringCallback.push_back(!childrenOf<DialogWaiting>(over).empty());
            },
            mode, parent);
    }

    // Dismisses what a case left and forgets its toasts.
    void clearScreen() {
        for (cocos2d::Node* holder : {static_cast<cocos2d::Node*>(window()), static_cast<cocos2d::Node*>(page)}) {
            for (DialogMessage* message : childrenOf<DialogMessage>(holder)) message->dismiss();
            for (Toast* toast : childrenOf<Toast>(holder)) toast->removeFromParent();
        }
        ToastManager::destroyInstance();
        pump.frames(1);
        codes.clear();
        rets.clear();
        onUiThread.clear();
        waitingDuringCallback.clear();
    }

    const std::thread::id uiThread = std::this_thread::get_id();
    std::vector<int> codes;
    std::vector<int> rets;
    std::vector<bool> onUiThread;
    std::vector<bool> waitingDuringCallback;
};

TEST_F(WaitingRequest, FailuresShowByModeAfterTheCallbackAndBeforeTheDialogCloses) {
    enum class Reply { Answer, Malformed, Refused };
    enum class Shown { Nothing, Toast, Message };
    struct Case {
        const char* name;
        int mode;
        Reply reply;
        int ret;
        const char* msg;
        bool onPage;  // the page as parent, else none (the window)
        int code;     // what the callback gets
        Shown shown;
        std::string text;
        std::vector<std::string> buttons;
    };
    const std::string httpError = "网络连接失败，请检查网络后重试";
    const Case cases[] = {
        {"success, any mode", 3, Reply::Answer, 0, "ok", true, 0, Shown::Nothing, "", {}},
        {"refusal, silent", 0, Reply::Answer, 5, "忙", true, 0, Shown::Nothing, "", {}},
        {"refusal, toast", 1, Reply::Answer, 5, "忙", false, 0, Shown::Toast, "忙(5)", {}},
        {"refusal, message", 2, Reply::Answer, -3, "忙", true, 0, Shown::Message, "忙(-3)", {kSure}},
        {"refusal, message over the window", 2, Reply::Answer, 5, "忙", false, 0, Shown::Message, "忙(5)", {kSure}},
        {"refusal, retry", 3, Reply::Answer, 5, "忙", true, 0, Shown::Message, "忙(5)", {kRetry, kSure}},
        {"server text is never a pattern", 1, Reply::Answer, 5, "%s%n%d", true, 0, Shown::Toast, "%s%n%d(5)", {}},
        {"expired login, retry mode", 3, Reply::Answer, -1024, "过期", true, 0, Shown::Nothing, "", {}},
        {"banned account, message mode", 2, Reply::Answer, 100000005, "封号", true, 0, Shown::Nothing, "", {}},
        {"unknown mode", 7, Reply::Answer, 5, "忙", true, 0, Shown::Nothing, "", {}},
        {"undecodable body, toast", 1, Reply::Malformed, 0, "", true, -5, Shown::Toast, httpError + "(-5)", {}},
        {"refused connection, message", 2, Reply::Refused, 0, "", true, 7, Shown::Message, httpError + "(7)", {kSure}},
        // A press's request: its callback shows a refusal, the transfer's
        // failure is said here.
        {"refusal, a press's request", kRequestErrorToastFailedTransfer, Reply::Answer, 5, "忙", true, 0,
         Shown::Nothing, "", {}},
        {"undecodable body, a press's request", kRequestErrorToastFailedTransfer, Reply::Malformed, 0, "", true, -5,
         Shown::Toast, httpError + "(-5)", {}},
        {"refused connection, a press's request", kRequestErrorToastFailedTransfer, Reply::Refused, 0, "", false, 7,
         Shown::Toast, httpError + "(7)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        webapitest::WebApiTestServer gone;
        if (c.reply == Reply::Refused) {
            // A port that was just given back: nothing listens there now.
            ASSERT_TRUE(gone.start());
            const std::string url = gone.baseUrl();
            gone.stop();
            UserProfile::getInstance()->setOptionWebURL(url);
        } else {
            api.answerOnce(kModule, kAction,
                           c.reply == Reply::Malformed ? webapitest::WebApiTestServer::malformed() : answer(c.ret, c.msg));
        }
        cocos2d::Node* over = c.onPage ? static_cast<cocos2d::Node*>(page) : window();
        send(c.mode, c.onPage ? page : nullptr, over);
        pump.frames(1);
        EXPECT_EQ(childrenOf<DialogWaiting>(over).size(), 1u);

        ASSERT_TRUE(pumpUntil([&] { return !codes.empty(); }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        ASSERT_EQ(codes.size(), 1u);
        EXPECT_EQ(codes[0], c.code);
        if (c.code == 0) {
            EXPECT_EQ(rets[0], c.ret);
        }
        EXPECT_TRUE(onUiThread[0]);
        EXPECT_TRUE(waitingDuringCallback[0]);

        std::vector<Toast*> toasts = childrenOf<Toast>(window());
        std::vector<DialogMessage*> messages = childrenOf<DialogMessage>(over);
        const size_t otherMessages =
            childrenOf<DialogMessage>(c.onPage ? static_cast<cocos2d::Node*>(window()) : page).size();
        EXPECT_EQ(otherMessages, 0u);
        switch (c.shown) {
        case Shown::Nothing:
            EXPECT_TRUE(toasts.empty());
            EXPECT_TRUE(messages.empty());
            break;
        case Shown::Toast:
            EXPECT_TRUE(messages.empty());
            ASSERT_EQ(toasts.size(), 1u);
            EXPECT_EQ(textOf(toasts[0]), c.text);
            break;
        case Shown::Message:
            EXPECT_TRUE(toasts.empty());
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messageOf(messages[0]), c.text);
            EXPECT_EQ(buttonTitles(messages[0]), c.buttons);
            EXPECT_EQ(FocusManager::getFocusedWidget(), messages[0]->getButton(0));
            break;
        }
        UserProfile::getInstance()->setOptionWebURL(api.baseUrl());
        clearScreen();
    }
    // One query per case but the refused ones, each the same request.
    const std::vector<std::string> queries = api.queries();
    const auto refused = std::count_if(std::begin(cases), std::end(cases),
                                       [](const Case& c) { return c.reply == Reply::Refused; });
    ASSERT_EQ(queries.size(), std::size(cases) - static_cast<size_t>(refused));
    EXPECT_EQ(queries[0], "m=User&a=get_users_info&deviceid=dev-1&logintoken=tok-1&account_ids=7,8" +
                              webapi_test::commonSuffix());
}

// A server whose certificate the client does not trust is no network to
// check: every way a failure shows names the certificate, with curl's code.
TEST_F(WaitingRequest, AServerWhoseCertificateIsNotTrustedIsToldSoInEveryMode) {
    webapitest::WebApiTestServer stranger(webapitest::WebApiTestServer::Transport::Tls);
    ASSERT_TRUE(stranger.start());
    stranger.answer(kModule, kAction, answer(0, "ok"));
    // The client trusts an authority, only not the one that signed this server.
    HttpSettings::setCaFile(testserver::sharedTestTls().caFile);
    UserProfile::getInstance()->setOptionWebURL(stranger.baseUrl());
    const ScopeGuard trustAgain([&] {
        HttpSettings::setCaFile("");
        UserProfile::getInstance()->setOptionWebURL(api.baseUrl());
    });
    const std::string told = "服务器的证书不受信任，无法建立安全连接(60)";
    const struct {
        const char* name;
        int mode;
        bool toast;
        std::vector<std::string> buttons;
    } cases[] = {
        {"toast", kRequestErrorToast, true, {}},
        {"message", kRequestErrorMessage, false, {kSure}},
        {"retry", kRequestErrorRetry, false, {kRetry, kSure}},
        {"a page's first load", kRequestErrorRetryFailedTransfer, false, {kRetry, kSure}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        send(c.mode, page, page);
        ASSERT_TRUE(pumpUntil([&] { return !codes.empty(); }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        EXPECT_EQ(codes[0], 60);
        const std::vector<Toast*> toasts = childrenOf<Toast>(window());
        const std::vector<DialogMessage*> shown = childrenOf<DialogMessage>(page);
        if (c.toast) {
            EXPECT_TRUE(shown.empty());
            ASSERT_EQ(toasts.size(), 1u);
            EXPECT_EQ(textOf(toasts[0]), told);
        } else {
            EXPECT_TRUE(toasts.empty());
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(messageOf(shown[0]), told);
            EXPECT_EQ(buttonTitles(shown[0]), c.buttons);
        }
        clearScreen();
    }
    EXPECT_TRUE(stranger.queries().empty()) << "nothing reaches a server that could not prove its name";
}

TEST_F(WaitingRequest, RetrySendsTheSameRequestAgainOverTheParentWhileItIsShown) {
    api.answerOnce(kModule, kAction, answer(5, "忙"));
    api.answer(kModule, kAction, answer(0, "ok"));
    send(kRequestErrorRetry, page, page);
    ASSERT_TRUE(pumpUntil([&] { return codes.size() == 1; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    std::vector<DialogMessage*> messages = childrenOf<DialogMessage>(page);
    ASSERT_EQ(messages.size(), 1u);
    pressFocused(messages[0]->getButton(0));
    EXPECT_TRUE(childrenOf<DialogMessage>(page).empty());
    EXPECT_EQ(childrenOf<DialogWaiting>(page).size(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return codes.size() == 2; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(rets, (std::vector<int>{5, 0}));
    EXPECT_EQ(waitingDuringCallback, (std::vector<bool>{true, true}));
    EXPECT_TRUE(childrenOf<DialogMessage>(page).empty());  // the second answer succeeded
    const std::vector<std::string> queries = api.queries();
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[0], queries[1]);
}

// Purchases go out behind a waiting dialog: the one the first press of a
// buy button puts up takes the second press of the same frame, by touch,
// keyboard or gamepad, so nothing is paid for twice.
TEST_F(WaitingRequest, ASecondPressInTheSameFrameMeetsTheFirstPressesWaitingDialog) {
    auto* buy = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                            cocos2d::ui::Widget::TextureResType::PLIST);
    buy->setPosition(cocos2d::Vec2(960, 540));
    page->addChild(buy);
    int presses = 0;
    buy->addClickEventListener([&](cocos2d::Ref*) {
        ++presses;
        requestWithWaiting(userInfo(), nullptr, kRequestErrorSilent, page, page);
    });
    pump.frames(1);
    api.answer(kModule, kAction, answer(0, "ok"));
    cocos2d::Controller::triggerConnectEvent("buy pad", 4, "buy-pad");
    auto* input = cocos2d::InputInjector::getInstance();
    struct Case {
        const char* name;
        std::function<void()> press;
    };
    // Touch last: after a touch the first key only brings the highlight back.
    const Case cases[] = {
        {"keyboard",
         [&] {
             input->keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
             input->keyReleased(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
         }},
        {"gamepad",
         [] {
             cocos2d::Controller::triggerButtonEvent("buy pad", 4, cocos2d::Controller::BUTTON_A, true, "buy-pad");
             cocos2d::Controller::triggerButtonEvent("buy pad", 4, cocos2d::Controller::BUTTON_A, false, "buy-pad");
         }},
        {"touch", [&] { input->tap(buy->getPosition()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FocusManager::setFocus(buy);
        pump.frames(1);
        presses = 0;
        const size_t asked = api.queries().size();
        c.press();
        c.press();
        pump.frames(1);
        ASSERT_TRUE(pumpUntil([&] { return api.queries().size() > asked; }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
        EXPECT_EQ(presses, 1);
        EXPECT_EQ(api.queries().size(), asked + 1);
    }
    cocos2d::Controller::triggerDisconnectEvent("buy pad", 4, "buy-pad");
    // The next case starts on the gamepad, as the program does.
    FocusManager::setInputMode(1);
    FocusInputState::skipNextMove = false;
}

TEST_F(WaitingRequest, SureClosesTheMessageWithoutSendingAgain) {
    for (int mode : {kRequestErrorMessage, kRequestErrorRetry}) {
        SCOPED_TRACE(mode);
        api.answerOnce(kModule, kAction, answer(9, "no"));
        send(mode, page, page);
        ASSERT_TRUE(pumpUntil([&] { return !codes.empty(); }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        std::vector<DialogMessage*> messages = childrenOf<DialogMessage>(page);
        ASSERT_EQ(messages.size(), 1u);
        if (mode == kRequestErrorRetry) {
            stroke(cocos2d::EventKeyboard::KeyCode::KEY_RIGHT_ARROW);
        }
        pressFocused(messages[0]->getButton(static_cast<int>(messages[0]->getButtonCount()) - 1));
        pump.frames(2);
        EXPECT_TRUE(childrenOf<DialogMessage>(page).empty());
        EXPECT_TRUE(childrenOf<DialogWaiting>(page).empty());
        EXPECT_EQ(codes.size(), 1u);
        clearScreen();
    }
    EXPECT_EQ(api.queries().size(), 2u);
}

// The page that stood under the first waiting dialog is replaced while its
// request runs: the answer still comes, the message shows over the window,
// whose retry sends again there, and the page is freed (nothing of the
// request holds it once the answer was handled).
TEST_F(WaitingRequest, ParentLeftWhileWaitingShowsTheMessageAndRetriesOverTheWindow) {
    auto alive = std::make_shared<bool>(false);
    auto* gone = TrackedPage::create(alive);
    cocos2d::Director::getInstance()->pushScene(gone);
    pump.frames(1);
    api.answerOnce(kModule, kAction, answer(5, "忙"));
    api.answer(kModule, kAction, answer(0, "ok"));
    // The callback keeps nothing of the page: the retry's answer comes after
    // it has gone.
    requestWithWaiting(
        userInfo(),
        [this](int code, const std::string&, Response* response) {
            codes.push_back(code);
            rets.push_back(response ? response->ret() : 1000);
        },
        kRequestErrorRetry, gone);
    pump.frames(1);
    EXPECT_EQ(childrenOf<DialogWaiting>(gone).size(), 1u);
    cocos2d::Director::getInstance()->replaceScene(cocos2d::ZervaVirtualScene::create());
    pump.frames(1);
    ASSERT_TRUE(pumpUntil([&] { return !codes.empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(rets, std::vector<int>{5});

    std::vector<DialogMessage*> messages = childrenOf<DialogMessage>(window());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(buttonTitles(messages[0]), (std::vector<std::string>{kRetry, kSure}));
    ASSERT_TRUE(pumpUntil([&] { return !*alive; })) << "the replaced page is freed while the retry waits";

    pressFocused(messages[0]->getButton(0));
    EXPECT_EQ(childrenOf<DialogWaiting>(window()).size(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return codes.size() == 2; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(rets, (std::vector<int>{5, 0}));
    EXPECT_TRUE(childrenOf<DialogMessage>(window()).empty());
}

// Without a parent the request holds the running page until the answer, so
// a callback bound to a page that was replaced meanwhile (a forced sign-out)
// runs on a page that still exists; the page goes right after.
TEST_F(WaitingRequest, APageReplacedMeanwhileLivesUntilTheAnswerAndThenGoes) {
    auto alive = std::make_shared<bool>(false);
    auto* bound = TrackedPage::create(alive);
    cocos2d::Director::getInstance()->pushScene(bound);
    pump.frames(1);
    api.answerOnce(kModule, kAction, answer(0, "ok"));
    std::vector<bool> pageAliveInCallback;
    requestWithWaiting(
        userInfo(),
        [bound, alive, &pageAliveInCallback](int, const std::string&, Response*) {
            pageAliveInCallback.push_back(*alive);
            bound->setName("answered");  // a freed page would fail here under AddressSanitizer
        },
        kRequestErrorToast);
    cocos2d::Director::getInstance()->replaceScene(cocos2d::ZervaVirtualScene::create());
    pump.frames(1);
    ASSERT_TRUE(pumpUntil([&] { return !pageAliveInCallback.empty(); }));
    EXPECT_EQ(pageAliveInCallback, std::vector<bool>{true});
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_TRUE(pumpUntil([&] { return !*alive; })) << "nothing keeps the page after the answer";
}

// An owner is kept until the answer; one that has left the stage by then is
// not called and shows no failure, one that is only covered by another page
// is called.
TEST_F(WaitingRequest, TheCallbackOfAnOwnerThatLeftTheStageIsNotCalled) {
    struct Case {
        const char* name;
        bool replaced;  // else covered by a pushed page
        std::vector<int> calls;
    };
    for (const Case& c : {Case{"replaced", true, {}}, Case{"covered", false, {5}}}) {
        SCOPED_TRACE(c.name);
        auto alive = std::make_shared<bool>(false);
        auto* owner = TrackedPage::create(alive);
        cocos2d::Director::getInstance()->pushScene(owner);
        pump.frames(1);
        api.answerOnce(kModule, kAction, answer(5, "忙"));
        const size_t asked = api.queries().size();
        std::vector<int> calls;
        requestWithWaiting(
            userInfo(),
            [owner, &calls](int, const std::string&, Response* response) {
                owner->setName("answered");
                calls.push_back(response ? response->ret() : -1);
            },
            kRequestErrorMessage, nullptr, owner);
        auto* next = cocos2d::ZervaVirtualScene::create();
        if (c.replaced) {
            cocos2d::Director::getInstance()->replaceScene(next);
        } else {
            cocos2d::Director::getInstance()->pushScene(next);
        }
        pump.frames(1);
        ASSERT_TRUE(pumpUntil([&] { return api.queries().size() == asked + 1; }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(childrenOf<DialogMessage>(window()).size(), c.replaced ? 0u : 1u);
        if (c.replaced) {
            EXPECT_TRUE(pumpUntil([&] { return !*alive; })) << "a replaced owner is freed";
        } else {
            EXPECT_TRUE(*alive);
        }
        for (DialogMessage* message : childrenOf<DialogMessage>(window())) message->dismiss();
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
}

}  // namespace
