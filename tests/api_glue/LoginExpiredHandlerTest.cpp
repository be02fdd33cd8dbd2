// An answer with ret -1024: its message in a dialog over the page that only
// its button closes, which leads to a new welcome scene; nothing over the
// welcome scene itself.
#include "signin/LoginExpiredHandler.h"
#include "api/records/calls_social.h"
#include "api/social/RequestWithWaiting.h"

#include <string>
#include <vector>

#include "GlueTestSupport.h"
#include "base/CCInputInjector.h"
#include "signin/WelcomScene.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"

namespace {

using namespace glue_test;
using Response = ptc::GetUserInfo::response;
using KeyCode = cocos2d::EventKeyboard::KeyCode;

const bool kScratchReady = !webapi_test::scratchRoot().empty();

constexpr char kModule[] = "User";
constexpr char kAction[] = "get_users_info";
const std::string kExpired = "登录已失效，请重新登录";

class LoginExpired : public GlueFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(kScratchReady);
        GlueFixture::SetUp();
        if (HasFatalFailure()) return;
        installLoginExpiredHandler();
    }

    // Sends the call answered with -1024 and checks that the caller still
    // got code 0 and the answer.
    void expiredAnswer(const std::string& msg) {
        auto request = webapi_test::signedIn<ptc::GetUserInfo::request>(kModule, kAction);
        auto outcome = answerWith<Response>(request, webapitest::WebApiTestServer::loginExpired(msg));
        EXPECT_EQ(outcome.code, 0);
        ASSERT_TRUE(outcome.response.has_value());
        EXPECT_EQ(outcome.response->ret(), -1024);
        pump.frames(1);
    }

    static cocos2d::ZervaVirtualScene* shownPage() {
        return cocos2d::Director::getInstance()->getRunningVirtualScene();
    }
};

TEST_F(LoginExpired, MessageOverThePageLeadsToTheWelcomeScene) {
    expiredAnswer(kExpired);
    std::vector<DialogMessage*> dialogs = childrenOf<DialogMessage>(page);
    ASSERT_EQ(dialogs.size(), 1u);
    DialogMessage* dialog = dialogs[0];
    EXPECT_EQ(messageOf(dialog), kExpired);
    EXPECT_EQ(buttonTitles(dialog), std::vector<std::string>{"确定"});

    // Neither the back key nor a touch beside it closes it, and the page stays.
    stroke(KeyCode::KEY_ESCAPE);
    cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(10, 10));
    pump.frames(1);
    stroke(KeyCode::KEY_LEFT_ARROW);  // after a touch the first key only brings the highlight back
    EXPECT_EQ(childrenOf<DialogMessage>(page).size(), 1u);
    EXPECT_EQ(shownPage(), page);

    page->retain();  // looked at after it left
    pressFocused(dialog->getButton(0));
    pump.frames(1);
    EXPECT_NE(dynamic_cast<WelcomScene*>(shownPage()), nullptr);
    EXPECT_EQ(cocos2d::Director::getInstance()->getSceneStackSize(), 1);
    EXPECT_EQ(page->getParent(), nullptr);
    EXPECT_TRUE(childrenOf<DialogMessage>(page).empty());
    page->release();
    page = nullptr;
}

TEST_F(LoginExpired, OverTheWelcomeSceneNothingOpensAndTheSceneStays) {
    WelcomScene* welcome = WelcomScene::create();
    cocos2d::Director::getInstance()->replaceScene(welcome);
    pump.frames(1);
    ASSERT_EQ(shownPage(), welcome);
    page = nullptr;

    expiredAnswer(kExpired);
    pump.frames(2);
    EXPECT_TRUE(childrenOf<DialogMessage>(welcome).empty());
    EXPECT_TRUE(childrenOf<DialogMessage>(window()).empty());
    EXPECT_EQ(shownPage(), welcome);
    EXPECT_EQ(cocos2d::Director::getInstance()->getSceneStackSize(), 1);
}

TEST_F(LoginExpired, TwoAnswersStackTwoDialogsAndOnePressLeavesWithBoth) {
    expiredAnswer("first");
    expiredAnswer("second");
    std::vector<DialogMessage*> dialogs = childrenOf<DialogMessage>(page);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(messageOf(dialogs[0]), "first");
    EXPECT_EQ(messageOf(dialogs[1]), "second");

    pressFocused(dialogs[1]->getButton(0));
    pump.frames(2);
    cocos2d::ZervaVirtualScene* welcome = shownPage();
    ASSERT_NE(dynamic_cast<WelcomScene*>(welcome), nullptr);
    EXPECT_EQ(cocos2d::Director::getInstance()->getSceneStackSize(), 1);
    // The first dialog went with the page: nothing stands over the welcome scene.
    EXPECT_TRUE(childrenOf<DialogMessage>(window()).empty());
    EXPECT_TRUE(childrenOf<DialogMessage>(welcome).empty());
    page = nullptr;
}

TEST_F(LoginExpired, BehindAWaitingDialogOnlyTheLoginDialogShows) {
    api.answerOnce(kModule, kAction, webapitest::WebApiTestServer::loginExpired(kExpired));
    std::vector<int> codes;
    requestWithWaiting(webapi_test::signedIn<ptc::GetUserInfo::request>(kModule, kAction),
                       [&codes](int code, const std::string&, Response*) { codes.push_back(code); },
                       kRequestErrorRetry, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !codes.empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_TRUE(childrenOf<DialogMessage>(window()).empty());
    std::vector<DialogMessage*> dialogs = childrenOf<DialogMessage>(page);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(messageOf(dialogs[0]), kExpired);
}

TEST_F(LoginExpired, WithoutAPageNothingHappens) {
    cocos2d::Director::getInstance()->removeScene(page);
    pump.frames(1);
    page = nullptr;
    ASSERT_EQ(shownPage(), nullptr);
    showLoginExpired(kExpired);
    EXPECT_TRUE(childrenOf<DialogMessage>(window()).empty());
}

}  // namespace
