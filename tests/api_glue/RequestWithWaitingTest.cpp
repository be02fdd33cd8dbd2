// Requests behind a waiting dialog: the dialog stands until the caller's
// callback and the failure display have run, failures show by mode, and the
// retry sends the same request again over the same parent.
#include "api/social/RequestWithWaiting.h"
#include "api/records/calls_social.h"

#include <string>
#include <thread>
#include <vector>

#include "GlueTestSupport.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "webapi/WebApiTestServer.h"

namespace {

using namespace glue_test;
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
    // One query per case but the refused one, each the same request.
    const std::vector<std::string> queries = api.queries();
    ASSERT_EQ(queries.size(), std::size(cases) - 1);
    EXPECT_EQ(queries[0], "m=User&a=get_users_info&deviceid=dev-1&logintoken=tok-1&account_ids=7,8" +
                              webapi_test::commonSuffix());
}

TEST_F(WaitingRequest, RetrySendsTheSameRequestAgainOverTheSameParent) {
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

TEST_F(WaitingRequest, ParentLeftWhileWaitingStillGetsTheAnswerSafely) {
    // The page is replaced while its request runs; the waiting dialog and
    // the failure message keep it alive until they are done with it.
    api.answerOnce(kModule, kAction, answer(5, "忙"));
    send(kRequestErrorRetry, page, page);
    pump.frames(1);
    cocos2d::Director::getInstance()->replaceScene(cocos2d::ZervaVirtualScene::create());
    page = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return !codes.empty(); }));
    pump.frames(3);
    EXPECT_EQ(rets, std::vector<int>{5});
    EXPECT_TRUE(childrenOf<DialogMessage>(window()).empty());
}

}  // namespace
