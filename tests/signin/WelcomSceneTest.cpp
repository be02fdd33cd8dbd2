// The welcome scene from the start: the opening animation beside the
// start-up requests, the parked steps that wait one second past its last
// frame, the channel picture, the welcome pages with their keys and buttons,
// the decision that signs in by itself or shows the login panel, the retry
// dialogs, the back key, and the panel a sign-out opens on.
#include "SignInTestSupport.h"

#include "account/MyDeviceItem.h"
#include "account/MyDeviceLayer.h"
#include "account/MyDeviceScene.h"
#include "account/RegisterScene.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/ScopeGuard.h"
#include "core/SignInState.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "http/TestCertificates.h"
#include "net/HttpSettings.h"
#include "signin/InitialLayer.h"
#include "signin/LoginLayer.h"
#include "signin/LoginTypeLayer.h"
#include "signin/WelcomMultiplex.h"
#include "signin/WelcomScene.h"
#include "speedtest/RegionManager.h"
#include "tarnix/AvcList.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/UIImageView.h"
#include "ui/UIButton.h"
#include "ui/UIPageView.h"
#include "ui/ZervaButton.h"
#include "ui/ZervaScene.h"

namespace {

using namespace signin_test;
using webapitest::WebApiReply;
using KeyCode = cocos2d::EventKeyboard::KeyCode;

// A device the service knows as a guest's: an account, nothing bound.
const std::string kGuestDeviceInfo = R"("user_info":{"id":90001,"nickname":"游客0001","bind_phone":"","bind_email":"",)"
                                     R"("device_info":{"id":5,"byname":"我的电脑","device_uuid":"hw"},"chat":1,"share":1})";

// The tests drive two things separately: pumpUntil lets the requests finish while the animation's
// clock stands still, and advance moves the clock. This lets a test decide whether the start-up
// ends before or after the animation.
class WelcomSceneTest : public SignInTest {
protected:
    // This and pages() return null when another layer is on screen, so a null check also tells
    // which layer is shown.
    InitialLayer* opening() const { return dynamic_cast<InitialLayer*>(shownLayer()); }
    LoginTypeLayer* pages() const { return dynamic_cast<LoginTypeLayer*>(shownLayer()); }

    // An answer with an empty picture address makes the start-up skip the picture step. It serves
    // one request, so a loop that starts the scene again has to call this again.
    void withoutChannelPicture() {
        service.webApi().answerOnce("Client", "pid_logo", WebApiReply::ok(R"("pid_logo":{"logo_url":""})"));
    }

    // Starts the scene and waits until the start-up has parked its step.
    void startAndWaitForStep(int step) {
        run(WelcomScene::create());
        ASSERT_NE(opening(), nullptr);
        // The condition looks the opening layer up on each turn and needs it to be still there.
        // That holds because the clock does not reach the end of the animation while the requests
        // are answered.
        ASSERT_TRUE(pumpUntil([&] { return opening()->getPendingStep() == step; }))
            << "parked: " << opening()->getPendingStep();
        // Shows that the step was reached during the animation, which is what the time checks
        // after this helper build on.
        EXPECT_FALSE(splashFinished);
    }

    // Advances to `seconds` past the animation's last frame in two steps:
    // just before it (nothing changed yet) and just after.
    template <class Check>
    void expectAtOneSecondPastTheLastFrame(Check changed) {
        // The change is due 1.0 second after the last frame. The two looks, at 0.85 and at 0.85 +
        // 0.3 = 1.15 seconds, enclose that moment. The clock must not have been moved since the
        // scene started, or the first look comes too late.
        advance(kAnimationSeconds + 0.85);
        EXPECT_TRUE(splashFinished);
        EXPECT_FALSE(changed()) << "before one second past the last frame";
        advance(0.3);
        EXPECT_TRUE(changed()) << "one second past the last frame";
    }

    // The last welcome page, where the two buttons count.
    void toLastPage() {
        ASSERT_NE(pages(), nullptr);
        cocos2d::ui::PageView* view = pages()->getPageView();
        // The index counts from 0, so the last of two pages is 1. The cast makes the subtraction a
        // signed one.
        view->setCurrentPageIndex(static_cast<ssize_t>(view->getItems().size()) - 1);
        pump.step(0);
    }
};

TEST_F(WelcomSceneTest, FirstStartShowsTheChannelPictureThenTwoWelcomePagesWithBothButtons) {
    // No empty picture answer is prepared here, so the service's usual one leads to the picture
    // step.
    startAndWaitForStep(WelcomLayer::kStepShowPicture);
    const auto deviceInfo = requestsOf("User", "get_device_info");
    ASSERT_EQ(deviceInfo.size(), 1u);
    // The device id is made during the run and is taken from the request itself. The rest is
    // compared literally, including the order of the values.
    EXPECT_EQ(deviceInfo[0].query, "m=User&a=get_device_info&deviceid=" + deviceInfo[0].param("deviceid") +
                                       "&pid=zerva&ver=100&model=Windows&product=Windows&type=Windows&gls=1" +
                                       webapi_test::commonSuffix());
    const auto picture = requestsOf("Client", "pid_logo");
    ASSERT_EQ(picture.size(), 1u);
    EXPECT_EQ(picture[0].param("product"), "0");
    EXPECT_EQ(picture[0].param("client_type"), "0");

    // The picture view exists from the start but stays hidden until the step runs.
    expectAtOneSecondPastTheLastFrame([&] { return opening()->getPictureView()->isVisible(); });
    EXPECT_EQ(opening()->getPictureView()->getLocalZOrder(), INT_MAX);
    // Two seconds after the picture has loaded, the pages.
    ASSERT_TRUE(pumpUntil([&] { return opening()->isScheduled(WelcomLayer::kPictureDecisionKey); }));
    // 1.9 and 2.1 seconds lie on either side of the two seconds the picture stands. Waiting for
    // the scheduled decision first matters, because the two seconds begin with the loaded picture
    // and not with its request.
    advance(1.9);
    EXPECT_EQ(shownIndex(), WelcomLayer::kOpeningIndex);
    advance(0.2);
    ASSERT_EQ(shownIndex(), WelcomLayer::kWelcomePagesIndex);

    cocos2d::ui::PageView* view = pages()->getPageView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getItems().size(), 2u) << "the home channel's two pages";
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    EXPECT_TRUE(pages()->getVisitorButton()->isVisible());
    EXPECT_EQ(pages()->getStartButton()->getPosition(), cocos2d::Vec2(1450, 280));
    EXPECT_EQ(pages()->getVisitorButton()->getPosition(), cocos2d::Vec2(947, 280));
    // The buttons belong to the last page and move with it, although the start button has the
    // focus while the first page is shown.
    EXPECT_EQ(pages()->getStartButton()->getParent(), view->getItems().back()) << "the buttons sit on the last page";
    EXPECT_EQ(FocusManager::getFocusedWidget(), pages()->getStartButton());
}

TEST_F(WelcomSceneTest, TheDeviceInformationFillsTheUserAndTheProcessWideValues) {
    // With the current version recorded as the previous one, this is not a first start and the
    // welcome pages are left out. Tests that want the pages leave this line out.
    setPreviousVersion(kVersionName);
    withoutChannelPicture();
    service.webApi().answerOnce(
        "User", "get_device_info",
        WebApiReply::ok(R"("user_info":{"id":10001,"nickname":"演示玩家","bind_phone":"13800000001","bind_email":"",)"
                        R"("bind_wechat":"","coin":5000,"is_vip_expire":0,"is_svip_expire":1,"is_set_password":1,)"
                        R"("model":"Windows","device_info":{"id":77,"byname":"客厅电脑","last_login_time":1700000000},)"
                        R"("gls":{"host":"127.0.0.1","port":)" +
                        std::to_string(service.lobbyPort()) +
                        R"(},"share":0,"chat":0,"h264_whitelist":["NVIDIA","Intel"],"h265_whitelist":["NVIDIA"],)"
                        R"("can_register_by_email":0,"advert_type":0,"game_buy_ratio":"1.5"})"));
    // Emptied beforehand, so that the host found at the end can only have come from the answer.
    Global::setGlsHost("");
    startAndWaitForStep(WelcomLayer::kStepLoginPanel);  // bound phone, no token: the panel
    EXPECT_EQ(opening()->getDeviceInfoRet(), 0);
    EXPECT_EQ(MyUser::getAccountId(), kDemoPlayer);
    EXPECT_EQ(MyUser::getBindPhone(), kDemoPhone);
    EXPECT_EQ(MyUser::getCoin(), 5000);
    // The two flags in the answer say "expired", so they are read the other way round: 0 makes the
    // user a VIP, 1 means that the other membership has run out.
    EXPECT_TRUE(MyUser::isVip());
    EXPECT_FALSE(MyUser::isSvip());
    EXPECT_EQ(MyUser::getDeviceAlias(), "客厅电脑");
    EXPECT_EQ(MyUser::getDeviceModel(), "Windows");
    EXPECT_EQ(MyUser::getLastLoginTime(), 1700000000);
    EXPECT_EQ(Global::getGlsHost(), "127.0.0.1");
    EXPECT_EQ(Global::getGlsPort(), service.lobbyPort());
    // These are inverted as well: the answer's 0 for chat and for share means disabled.
    EXPECT_TRUE(Utils::isChatDisabled());
    EXPECT_TRUE(Utils::isShareDisabled());
    EXPECT_EQ(Global::getGameBuyRatio(), "1.5");
    EXPECT_EQ(Global::getH264Whitelist(), (std::vector<std::string>{"NVIDIA", "Intel"}));
    EXPECT_EQ(Global::getH265Whitelist(), std::vector<std::string>{"NVIDIA"});
    // The order is checked along with the names, and the list must match the H.264 one, not the
    // shorter H.265 one.
    EXPECT_EQ(Tarnix::_AvcList.names(), (std::vector<std::string>{"NVIDIA", "Intel"})) << "the streaming library's copy";
    EXPECT_FALSE(Global::getCanRegisterByEmail());
    EXPECT_EQ(Global::getCurrentDeviceId(), 77);
    // Both switches are process-wide and were turned off by this answer, so they are set back for
    // the tests that follow.
    Utils::setChatDisabled(false);
    Utils::setShareDisabled(false);
}

TEST_F(WelcomSceneTest, WelcomePagesComeAtOnceWhenTheStartUpEndsAfterTheAnimation) {
    withoutChannelPicture();
    // The gate holds the reply back until the test opens it, which keeps the start-up unfinished
    // for as long as the clock is moved.
    service.webApi().answerOnce("User", "get_device_info", WebApiReply::ok(kGuestDeviceInfo).heldAt("device info"));
    run(WelcomScene::create());
    // The clock runs past the animation before the answer is in.
    advance(kAnimationSeconds + 1.5);
    EXPECT_TRUE(splashFinished);
    // The one-second mark has passed, but with no step parked there is nothing to run, so the
    // opening stays.
    EXPECT_EQ(shownIndex(), WelcomLayer::kOpeningIndex);
    service.webApi().openGate("device info");
    // The clock stands still from here: the pages follow the answer at once.
    ASSERT_TRUE(pumpUntil([&] { return shownIndex() == WelcomLayer::kWelcomePagesIndex; }));
}

TEST_F(WelcomSceneTest, GuestButtonOnTheLastPageSignsInAndLeavesUserTokenLobbyAndRegions) {
    withoutChannelPicture();
    startAndWaitForStep(WelcomLayer::kStepWelcomePages);
    // Goes past the one-second mark at which the parked step runs, so the pages are on screen
    // afterwards.
    advance(kAnimationSeconds + 1.1);
    ASSERT_EQ(shownIndex(), WelcomLayer::kWelcomePagesIndex);

    // Not on the first page: the buttons lie out of sight there.
    pages()->getVisitorButton()->getClickEventListener()(pages()->getVisitorButton());
    // The listener is called directly, since a button out of sight cannot be tapped. The page
    // check must therefore be in the handler itself.
    pump.step(0);
    EXPECT_TRUE(requestsOf("User", "login").empty());

    toLastPage();
    tapOn(pages()->getVisitorButton());
    EXPECT_NE(findDialog<DialogWaiting>(), nullptr) << "the guest button signs in behind the waiting dialog";
    ASSERT_TRUE(pumpUntil([&] { return onHomePage(); }));

    const auto login = requestsOf("User", "login");
    ASSERT_EQ(login.size(), 1u);
    // A guest is known to the service by the device alone: no token, name or password may go
    // along.
    EXPECT_FALSE(login[0].has("logintoken"));
    EXPECT_FALSE(login[0].has("username"));
    EXPECT_FALSE(login[0].has("password"));
    EXPECT_EQ(login[0].query.find("m=User&a=login&deviceid="), 0u) << login[0].query;
    EXPECT_NE(login[0].query.find("&pid=zerva&version=100&type=Windows&ver=100&"), std::string::npos)
        << login[0].query;

    EXPECT_EQ(MyUser::getAccountId(), kFirstGuest);
    EXPECT_EQ(UserProfile::getInstance()->getAccountLoginToken(), "tok-90001-1");
    // The device id sent with the sign-in must also be the stored one, or the next start would
    // look like another device.
    EXPECT_EQ(UserProfile::getInstance()->getDeviceId(), login[0].param("deviceid"));
    // The lobby start reads the user on the UI thread: keep it turning.
    ASSERT_TRUE(pumpUntil([&] { return service.lobby().signedInCount() >= 1; })) << "the lobby hears the hello";
    EXPECT_EQ(service.lobby().requests("Hello")[0].args["accountId"].asInt(), kFirstGuest);
    ASSERT_TRUE(pumpUntil([] { return !RegionManager::getInstance()->regions().empty(); })) << "the regions came";
    const auto regions = requestsOf("Client", "region_list");
    // The region list is asked for once and already with the new token, so it follows the sign-in
    // and does not run beside it.
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].param("logintoken"), "tok-90001-1");
    EXPECT_TRUE(waitForRequests("Friend", "get_friend_privacy", 1));
    // Several reports may be sent, in no order this test relies on. It looks through those that
    // have arrived and turns the loop until the wanted one is among them.
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto& report : requestsOf("record", "action_record")) {
            if (report.param("action_id") == "85") return true;
        }
        return false;
    })) << "the sign-in is reported";
}

TEST_F(WelcomSceneTest, AStoredTokenSignsInByItselfOneSecondAfterTheAnimation) {
    storeDemoSignIn();
    setPreviousVersion(kVersionName);
    withoutChannelPicture();
    // The home page is parked like the other steps: the sign-in has already been answered, but the
    // opening stays until the animation is over.
    startAndWaitForStep(WelcomLayer::kStepHomePage);
    const auto login = requestsOf("User", "login");
    ASSERT_EQ(login.size(), 1u);
    // The stored device id is used again and no new one is made, as the literal comparison shows.
    // The token stands directly before the version.
    EXPECT_EQ(login[0].query, std::string("m=User&a=login&deviceid=") + kDemoDevice +
                                  "&pid=zerva&version=100&type=Windows&logintoken=" + kDemoToken + "&ver=100" +
                                  webapi_test::commonSuffix());
    EXPECT_EQ(MyUser::getAccountId(), kDemoPlayer) << "the user is set at once";

    expectAtOneSecondPastTheLastFrame([&] { return onHomePage(); });
    // The service hands out a new token at each sign-in; keeping the old one would leave the next
    // start with a token that has been replaced.
    EXPECT_NE(UserProfile::getInstance()->getAccountLoginToken(), kDemoToken) << "the answer's new token is kept";
}

// The device this client started on is marked in the account's device list
// by the number the service gave it at the start-up: the service's device
// information, its sign-in and its list of the account's devices agree.
TEST_F(WelcomSceneTest, TheDevicesPageMarksTheDeviceTheClientStartedOn) {
    storeDemoSignIn();
    setPreviousVersion(kVersionName);
    withoutChannelPicture();
    startAndWaitForStep(WelcomLayer::kStepHomePage);
    // Lets the parked home page step run, so that the devices page is later pushed over a
    // signed-in client.
    advance(kAnimationSeconds + 1.2);
    ASSERT_TRUE(pumpUntil([&] { return onHomePage(); }));

    MyDeviceScene* page = MyDeviceScene::create();
    ASSERT_NE(page, nullptr);
    cocos2d::Director::getInstance()->pushScene(page);
    // The rows alone are not enough: the waiting dialogs must be gone too, so that the marks are
    // read from a finished page.
    ASSERT_TRUE(pumpUntil([&] {
        return !page->getLayer()->getItems().empty() && DialogWaiting::workingCount() == 0;
    })) << "the account's devices";
    // Collecting the ids of the marked rows catches a missing mark, a wrong one and a second one
    // in a single comparison.
    std::vector<int> marked;
    for (MyDeviceItem* row : page->getLayer()->getItems()) {
        if (row->getOwnMark()->isVisible()) marked.push_back(row->getDevice().id());
    }
    EXPECT_EQ(marked, std::vector<int>{1}) << "the demo device, the first the demo player used";
}

TEST_F(WelcomSceneTest, AGuestDeviceSignsInWithoutAButtonAtTheEndOfTheAnimationOrAtOnceAfterIt) {
    for (const bool answerAfterTheAnimation : {false, true}) {
        SCOPED_TRACE(answerAfterTheAnimation ? "answer after the animation" : "answer during the animation");
        setPreviousVersion(kVersionName);
        withoutChannelPicture();
        // The late answer is held until the clock has run past the animation.
        service.webApi().closeGate("device info");
        // The reply waits at a gate in both rounds. The gate was closed just before, because the
        // first round leaves it open and the second would otherwise get its answer too early.
        service.webApi().answerOnce("User", "get_device_info", WebApiReply::ok(kGuestDeviceInfo).heldAt("device info"));
        if (!answerAfterTheAnimation) service.webApi().openGate("device info");
        if (!answerAfterTheAnimation) {
            startAndWaitForStep(WelcomLayer::kStepHomePage);
            // The requests of both rounds add up, so the latest one is looked at. A guest's
            // sign-in carries no token.
            EXPECT_TRUE(requestsOf("User", "login").back().query.find("logintoken") == std::string::npos);
            expectAtOneSecondPastTheLastFrame([&] { return onHomePage(); });
        } else {
            run(WelcomScene::create());
            // The animation and its one second are over before the answer is let through, so the
            // sign-in that follows has nothing left to wait for.
            advance(kAnimationSeconds + 1.5);
            EXPECT_FALSE(onHomePage());
            service.webApi().openGate("device info");
            ASSERT_TRUE(pumpUntil([&] { return onHomePage(); }));
        }
        // The sign-in stored a token. Left in place, it would make the second round an automatic
        // sign-in by token instead of a guest's.
        UserProfile::getInstance()->setAccountLoginToken("");
    }
}

TEST_F(WelcomSceneTest, ADeviceWithoutAnAccountOpensTheLoginPanel) {
    // The two answers look different but must end alike: a user record without an id is treated as
    // if the service had answered -106.
    const struct {
        const char* name;
        WebApiReply answer;
    } cases[] = {
        {"a user record without an id", WebApiReply::ok(R"("user_info":{"nickname":"","chat":1})")},
        {"ret -106", WebApiReply::failure(-106, "no account")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setPreviousVersion(kVersionName);
        withoutChannelPicture();
        service.webApi().answerOnce("User", "get_device_info", c.answer);
        startAndWaitForStep(WelcomLayer::kStepNoAccount);
        EXPECT_EQ(opening()->getDeviceInfoRet(), -106);
        expectAtOneSecondPastTheLastFrame([&] { return loginPanel() != nullptr; });
        EXPECT_EQ(shownIndex(), WelcomLayer::kLoginPanelIndex);
        // Without an account there is nothing to sign in to, so the start-up must not try, neither
        // by device nor by token.
        EXPECT_TRUE(requestsOf("User", "login").empty());
    }
}

TEST_F(WelcomSceneTest, FailedStartUpRequestsOfferRetryAndExit) {
    // The first two cases fail at the device information. The third gets past it and fails at the
    // sign-in, which needs a stored token to happen by itself.
    const struct {
        const char* name;
        const char* module;
        const char* action;
        WebApiReply answer;
        bool tokenStored;
        std::string message;
    } cases[] = {
        {"device information lost", "User", "get_device_info", WebApiReply::dropped(), false,
         "网络连接失败，请检查网络后重试(52)"},
        {"device information refused", "User", "get_device_info", WebApiReply::failure(5, "维护中"), false,
         "服务暂时不可用(5)：维护中"},
        {"automatic sign-in lost", "User", "login", WebApiReply::dropped(), true, "网络连接失败，请检查网络后重试(52)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tokenStored) storeDemoSignIn();
        setPreviousVersion(kVersionName);
        withoutChannelPicture();
        // One request fails and the next one gets the service's usual answer, so a retry can
        // succeed.
        service.webApi().answerOnce(c.module, c.action, c.answer);
        startAndWaitForStep(WelcomLayer::kStepErrorShown);
        DialogMessage* dialog = onlyMessage();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(webapi_test::messageOf(dialog), c.message);
        EXPECT_EQ(webapi_test::buttonTitles(dialog), (std::vector<std::string>{"重试", "退出"}));
        EXPECT_EQ(dialog->getParent(), opening()) << "over the layer";
        // Neither Escape nor a touch beside it closes it.
        stroke(KeyCode::KEY_ESCAPE);
        EXPECT_EQ(messages().size(), 1u);
        // Nothing runs at the end of the animation while it is open.
        advance(kAnimationSeconds + 1.2);
        // The error took the place of a step, so passing the one-second mark must not move the
        // scene on behind the dialog.
        EXPECT_EQ(shownIndex(), WelcomLayer::kOpeningIndex);

        // The count is taken before the retry, so one more request than this shows that the retry
        // asked again. The focus is on the retry button, which is what makes Enter press it.
        const size_t sent = requestsOf(c.module, c.action).size();
        ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getButton(0));
        stroke(KeyCode::KEY_ENTER);
        EXPECT_TRUE(messages().empty());
        ASSERT_TRUE(waitForRequests(c.module, c.action, sent + 1)) << "retry asks again";
        // After the retry the start-up takes its normal course: the stored token leads to the home
        // page, while the service does not know the device of the other cases.
        if (c.tokenStored) {
            ASSERT_TRUE(pumpUntil([&] { return onHomePage(); }));
        } else {
            ASSERT_TRUE(pumpUntil([&] { return loginPanel() != nullptr; })) << "the unknown device's panel";
        }
        // Token and device id are cleared so that the next round starts as a device nobody knows,
        // unless it stores a sign-in itself.
        UserProfile::getInstance()->setAccountLoginToken("");
        UserProfile::getInstance()->setDeviceId("");
    }
}

// A service whose certificate the client does not trust is no network to
// check: the start-up's retry dialog names the certificate.
TEST_F(WelcomSceneTest, AServiceWhoseCertificateIsNotTrustedIsToldSoAtTheStart) {
    // A second service over TLS stands in for the usual one. Its certificate comes from an
    // authority other than the one the client is told to trust.
    webapitest::WebApiTestServer stranger(webapitest::WebApiTestServer::Transport::Tls);
    ASSERT_TRUE(stranger.start());
    // The client trusts an authority, only not the one that signed this server.
    HttpSettings::setCaFile(testserver::sharedTestTls().caFile);
    UserProfile::getInstance()->setOptionWebURL(stranger.baseUrl());
    // Both settings outlive the test, so they are put back on each way out, including a failed
    // ASSERT. The guard is declared after the server and therefore runs before the server is
    // destroyed.
    const ScopeGuard trustAgain([&] {
        HttpSettings::setCaFile("");
        UserProfile::getInstance()->setOptionWebURL(service.webUrl());
    });
    setPreviousVersion(kVersionName);
    startAndWaitForStep(WelcomLayer::kStepErrorShown);
    DialogMessage* dialog = onlyMessage();
    ASSERT_NE(dialog, nullptr);
    // 60 is curl's code for a certificate that could not be verified. It has a text of its own,
    // apart from the advice to check the network.
    EXPECT_EQ(webapi_test::messageOf(dialog), "服务器的证书不受信任，无法建立安全连接(60)");
    EXPECT_EQ(webapi_test::buttonTitles(dialog), (std::vector<std::string>{"重试", "退出"}));
    // The handshake breaks off before any request is sent, so the server must not have seen a
    // query.
    EXPECT_TRUE(stranger.queries().empty()) << "nothing reaches a server that could not prove its name";
}

TEST_F(WelcomSceneTest, TheRetryDialogsExitEndsTheClient) {
    setPreviousVersion(kVersionName);
    service.webApi().answerOnce("User", "get_device_info", WebApiReply::dropped());
    startAndWaitForStep(WelcomLayer::kStepErrorShown);
    DialogMessage* dialog = onlyMessage();
    ASSERT_NE(dialog, nullptr);
    // Button 1 is the exit; button 0, which has the focus, would try again.
    tapOn(dialog->getButton(1));
    pump.step(0);
    EXPECT_TRUE(cocos2d::Director::getInstance()->isEnded());
}

TEST_F(WelcomSceneTest, AnAutomaticSignInTheServiceRefusesShowsTheLoginPanel) {
    for (const bool duringTheAnimation : {true, false}) {
        SCOPED_TRACE(duringTheAnimation ? "during the animation" : "after it");
        storeDemoSignIn();
        // Replaces the token alone. The stored device stays the demo player's, so the device
        // information still succeeds and the sign-in is what gets refused.
        UserProfile::getInstance()->setAccountLoginToken("a-token-the-service-forgot");
        setPreviousVersion(kVersionName);
        withoutChannelPicture();
        if (duringTheAnimation) {
            startAndWaitForStep(WelcomLayer::kStepLoginPanel);
            expectAtOneSecondPastTheLastFrame([&] { return loginPanel() != nullptr; });
        } else {
            // The answer must name a bound phone. Without anything bound the device would count as
            // a guest's and be signed in instead of being shown the panel.
            service.webApi().answerOnce(
                "User", "get_device_info",
                WebApiReply::ok(R"("user_info":{"id":10001,"bind_phone":"13800000001","chat":1})")
                    .heldAt("device info"));
            run(WelcomScene::create());
            advance(kAnimationSeconds + 1.5);
            service.webApi().openGate("device info");
            ASSERT_TRUE(pumpUntil([&] { return loginPanel() != nullptr; }));
        }
        EXPECT_EQ(shownIndex(), WelcomLayer::kLoginPanelIndex);
        // The panel shows the account of the device's bound phone.
        EXPECT_EQ(loginPanel()->getAccountInput()->getString(), std::to_string(kDemoPlayer));
    }
}

TEST_F(WelcomSceneTest, ASecondLoginPanelTakesThePlaceOfTheFirst) {
    withoutChannelPicture();
    startAndWaitForStep(WelcomLayer::kStepWelcomePages);
    advance(kAnimationSeconds + 1.1);
    ASSERT_NE(pages(), nullptr);
    LoginTypeLayer* welcome = pages();
    welcome->showLoginPanel();
    LoginLayer* first = loginPanel();
    ASSERT_NE(first, nullptr);
    // Goes back to the pages so that the panel is opened a second time from the same layer.
    scene()->getMultiplex()->switchTo(WelcomLayer::kWelcomePagesIndex);
    welcome->showLoginPanel();
    // Three layers stand for the opening, the pages and one panel. A panel that was added instead
    // of exchanged would make it four.
    EXPECT_EQ(scene()->getMultiplex()->getLayerCount(), 3);
    ASSERT_NE(loginPanel(), nullptr);
    EXPECT_NE(loginPanel(), first) << "index 2 shows the new panel";
    // And once more while the panel is the one on screen.
    LoginLayer* second = loginPanel();
    // The panel is about to replace itself. The extra reference keeps the old one readable after
    // its removal, and also keeps its address from being given to the new one, which would spoil
    // the comparison.
    second->retain();  // looked at after it has gone
    second->showLoginPanel();
    pump.step(0);
    EXPECT_EQ(scene()->getMultiplex()->getLayerCount(), 3);
    EXPECT_NE(loginPanel(), second);
    // No parent means that the old panel has left the layers and is not merely hidden. The release
    // after it gives back the reference taken above.
    EXPECT_EQ(second->getParent(), nullptr);
    second->release();
}

TEST_F(WelcomSceneTest, LeftAndRightTurnThePagesAndLeftOnTheLastPageMovesTheFocusFirst) {
    withoutChannelPicture();
    startAndWaitForStep(WelcomLayer::kStepWelcomePages);
    advance(kAnimationSeconds + 1.1);
    cocos2d::ui::PageView* view = pages()->getPageView();
    ASSERT_NE(view, nullptr);

    stroke(KeyCode::KEY_RIGHT_ARROW);
    // A second is allowed for the page to finish turning before the index is read.
    advance(1);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    stroke(KeyCode::KEY_RIGHT_ARROW);
    advance(1);
    EXPECT_EQ(view->getCurrentPageIndex(), 1) << "right on the last page stays";

    // The start button has the focus: left moves it to the guest button.
    ASSERT_EQ(FocusManager::getFocusedWidget(), pages()->getStartButton());
    stroke(KeyCode::KEY_LEFT_ARROW);
    advance(1);
    EXPECT_EQ(FocusManager::getFocusedWidget(), pages()->getVisitorButton());
    EXPECT_EQ(view->getCurrentPageIndex(), 1) << "the focus moved: no page turn";
    // The guest button is the leftmost one, so this time the focus has nowhere to go and the key
    // falls through to the page.
    stroke(KeyCode::KEY_LEFT_ARROW);
    advance(1);
    EXPECT_EQ(view->getCurrentPageIndex(), 0) << "the focus stayed: the page turns back";

    padKey(cocos2d::Controller::BUTTON_DPAD_RIGHT);
    advance(1);
    EXPECT_EQ(view->getCurrentPageIndex(), 1) << "the D-pad turns the pages too";
}

TEST_F(WelcomSceneTest, ThePagesAndButtonsFollowTheChannel) {
    // The channel decides the number of pages, the places and size of the buttons and the colour
    // of their titles. Going from 2 pages to 3 and then to 1 also shows that nothing is carried
    // over from the round before.
    const struct {
        const char* channel;
        size_t pages;
        cocos2d::Vec2 start;
        cocos2d::Vec2 visitor;
        float fontSize;
        cocos2d::Color3B title;
    } cases[] = {
        {"zerva", 2, {1450, 280}, {947, 280}, 52, cocos2d::Color3B::WHITE},
        {"saltero", 3, {1012, 66}, {660, 66}, 36, cocos2d::Color3B::WHITE},
        {"zervaen", 1, {1012, 66}, {660, 66}, 36, cocos2d::Color3B(92, 203, 97)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        setChannel(c.channel);
        withoutChannelPicture();
        startAndWaitForStep(WelcomLayer::kStepWelcomePages);
        advance(kAnimationSeconds + 1.1);
        ASSERT_NE(pages(), nullptr);
        EXPECT_EQ(pages()->getPageView()->getItems().size(), c.pages);
        // The first pair is written with its type so that the list has one; the second follows it.
        // Both buttons share size, colour and anchor and differ in their place.
        for (const auto& [button, place] : {std::pair<ZervaButton*, cocos2d::Vec2>{pages()->getStartButton(), c.start},
                                            {pages()->getVisitorButton(), c.visitor}}) {
            EXPECT_EQ(button->getPosition(), place);
            // With the anchor at zero the positions above are the lower left corners, not the
            // centres.
            EXPECT_EQ(button->getAnchorPoint(), cocos2d::Vec2::ZERO);
            EXPECT_EQ(button->getTitleFontSize(), c.fontSize);
            EXPECT_EQ(button->getNormalTitleColor(), c.title);
        }
    }
}

TEST_F(WelcomSceneTest, WithAStoredTokenTheStartButtonStandsAloneAndSignsInByToken) {
    storeDemoSignIn();
    withoutChannelPicture();
    startAndWaitForStep(WelcomLayer::kStepWelcomePages);
    advance(kAnimationSeconds + 1.1);
    ASSERT_NE(pages(), nullptr);
    // This is a first start too, so the pages come despite the token. The guest button is hidden,
    // and the start button moves left from 1450 to 1208 because it no longer has a neighbour.
    EXPECT_FALSE(pages()->getVisitorButton()->isVisible());
    EXPECT_EQ(pages()->getStartButton()->getPosition(), cocos2d::Vec2(1208, 280));
    toLastPage();
    tapOn(pages()->getStartButton());
    ASSERT_TRUE(pumpUntil([&] { return onHomePage(); }));
    // The demo token is still the one sent, so showing the pages did not use it up with a sign-in
    // of its own.
    EXPECT_EQ(requestsOf("User", "login").back().param("logintoken"), kDemoToken);
}

TEST_F(WelcomSceneTest, WithoutATokenTheStartButtonOpensTheLoginPanel) {
    withoutChannelPicture();
    startAndWaitForStep(WelcomLayer::kStepWelcomePages);
    advance(kAnimationSeconds + 1.1);
    toLastPage();
    tapOn(pages()->getStartButton());
    ASSERT_NE(loginPanel(), nullptr);
    EXPECT_EQ(shownIndex(), WelcomLayer::kLoginPanelIndex);
    // Opened from the start button, the panel is for an ordinary sign-in and not for turning a
    // guest into a full account.
    EXPECT_FALSE(loginPanel()->isVisitorUpgrade());
}

TEST_F(WelcomSceneTest, TheBackKeyAsksToLeaveOnEveryLayer) {
    withoutChannelPicture();
    run(WelcomScene::create());
    // Asks and closes twice, once by key and once by gamepad, and leaves the layer as it was, so
    // it can be used on one layer after another. A failed ASSERT inside it leaves the lambda and
    // not the test.
    const auto askAndAnswer = [&](const char* where) {
        SCOPED_TRACE(where);
        stroke(KeyCode::KEY_ESCAPE);
        DialogMessage* question = onlyMessage();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(webapi_test::messageOf(question), "确定要退出Zerva云游戏吗？");
        EXPECT_EQ(webapi_test::buttonTitles(question), (std::vector<std::string>{"取消", "确定"}));
        // The focus starts on cancel, so an unintended confirm key does not end the client.
        EXPECT_EQ(FocusManager::getFocusedWidget(), question->getButton(0));
        stroke(KeyCode::KEY_ESCAPE);
        EXPECT_TRUE(messages().empty()) << "Escape closes the question";
        padKey(cocos2d::Controller::BUTTON_B);
        ASSERT_EQ(messages().size(), 1u) << "gamepad B asks too";
        padKey(cocos2d::Controller::BUTTON_B);
        EXPECT_TRUE(messages().empty()) << "and closes it";
    };
    askAndAnswer("during the animation");
    // The questions did not move the start-up on or stop it: the step is still parked afterwards
    // and runs at its usual time.
    ASSERT_TRUE(pumpUntil([&] { return opening()->getPendingStep() == WelcomLayer::kStepWelcomePages; }));
    advance(kAnimationSeconds + 1.1);
    ASSERT_NE(pages(), nullptr);
    askAndAnswer("on the welcome pages");
    pages()->showLoginPanel();
    askAndAnswer("on the login panel");

    stroke(KeyCode::KEY_ESCAPE);
    DialogMessage* question = onlyMessage();
    ASSERT_NE(question, nullptr);
    // Button 1 confirms. The loop then turns once before the director is asked whether it has
    // ended.
    tapOn(question->getButton(1));
    pump.step(0);
    EXPECT_TRUE(cocos2d::Director::getInstance()->isEnded()) << "common_sure ends the client";
}

TEST_F(WelcomSceneTest, AMandatoryUpdateStopsTheStartUp) {
    int checks = 0;
    bool forced = true;
    // The hooks stand for the update check: not finished yet, started when asked, and with a newer
    // version to report. Whether the update is forced can be changed while the test runs.
    ZervaScene::hooks().updateChecked = [] { return false; };
    ZervaScene::hooks().startUpdateCheck = [&] { ++checks; };
    ZervaScene::hooks().hasNewerVersion = [] { return true; };
    ZervaScene::hooks().updateForced = [&] { return forced; };
    run(WelcomScene::create());
    EXPECT_EQ(checks, 1) << "the scene's entry starts the check";
    pump.step(0);
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    // The start-up waits for this event. With a forced update it must stay where it is even though
    // the check has finished.
    dispatcher->dispatchCustomEvent(InitialLayer::kUpdateCheckFinished);
    ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump, webapi_test::PumpClock::Still));
    EXPECT_TRUE(requestsOf("User", "get_device_info").empty()) << "the update owns the screen";

    // The lambda reads this variable by reference, so the same scene now finds an optional update.
    // The event is sent again because the decision is taken when it arrives.
    forced = false;
    dispatcher->dispatchCustomEvent(InitialLayer::kUpdateCheckFinished);
    EXPECT_TRUE(waitForRequests("User", "get_device_info", 1)) << "an optional update lets the start go on";
}

TEST_F(WelcomSceneTest, AnOpeningAfterTheCheckEndedEarlierInTheRunGoesOnWithoutWaitingForIt) {
    // The check's word came before this opening and will not come again.
    int checks = 0;
    ZervaScene::hooks().updateChecked = [] { return true; };
    ZervaScene::hooks().startUpdateCheck = [&] { ++checks; };
    ZervaScene::hooks().hasNewerVersion = [] { return false; };
    run(WelcomScene::create());
    // No event is sent in this test. An opening that waited for one would hang here, so the
    // request shows that the finished check was asked about directly.
    EXPECT_TRUE(pumpUntil([&] { return !requestsOf("User", "get_device_info").empty(); })) << "the start goes on";
    EXPECT_EQ(checks, 0) << "a finished check is not started again";
}

TEST_F(WelcomSceneTest, ASignOutOpensOnTheLoginPanelWithTheUserReset) {
    MyUser::setAccountId(kDemoPlayer);
    MyUser::setBindPhone(kDemoPhone);
    // User and WeChat values of an earlier person are put in place first, so that finding them
    // empty afterwards shows a real reset.
    wechatBindUnionId = "someone-elses-wechat";
    wechatBindUnionIdType = "website";
    run(WelcomScene::create(WelcomScene::kToLoginPanel));
    EXPECT_EQ(MyUser::getAccountId(), -1);
    EXPECT_TRUE(MyUser::getBindPhone().empty());
    EXPECT_TRUE(homeReloadPending);
    EXPECT_TRUE(wechatBindUnionId.empty()) << "no WeChat of the last person is bound to the next account";
    ASSERT_NE(loginPanel(), nullptr);
    // On this way in the panel is the sole layer and so has index 0, not the index it has behind
    // the opening and the pages. Code that looks for the panel by its usual index would miss it
    // here.
    EXPECT_EQ(shownIndex(), 0);
    EXPECT_EQ(scene()->getMultiplex()->getLayerCount(), 1);
    EXPECT_TRUE(loginPanel()->getAccountInput()->getString().empty());
    ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump, webapi_test::PumpClock::Still));
    EXPECT_TRUE(requestsOf("User", "get_device_info").empty()) << "no start-up requests";
}

TEST_F(WelcomSceneTest, RegisterAndRecoveryOpenTheirRegistrationModes) {
    // Recovery opens mode 3 whether or not a guest is being upgraded. The upgrade makes a
    // difference for registration alone, which is mode 0 without it and mode 6 with it.
    const struct {
        bool visitorUpgrade;
        bool recover;
        int mode;
    } cases[] = {{false, false, 0}, {true, false, 6}, {false, true, 3}, {true, true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "upgrade " << c.visitorUpgrade << ", recover " << c.recover);
        // Each round starts a new welcome scene, since the tap pushes a registration scene over
        // the old one.
        run(WelcomScene::create(WelcomScene::kToLoginPanel, c.visitorUpgrade));
        ASSERT_NE(loginPanel(), nullptr);
        EXPECT_EQ(loginPanel()->isVisitorUpgrade(), c.visitorUpgrade);
        tapOn(c.recover ? loginPanel()->getRecoverButton() : loginPanel()->getRegisterButton());
        pump.step(0);
        auto* registration = dynamic_cast<RegisterScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        ASSERT_NE(registration, nullptr);
        EXPECT_EQ(registration->getMode(), c.mode);
        // Two scenes on the stack mean that the welcome scene is still there to return to. The
        // same count in later rounds shows that the earlier ones left nothing behind.
        EXPECT_EQ(cocos2d::Director::getInstance()->getSceneStackSize(), 2) << "pushed over the welcome scene";
    }
}

}  // namespace
