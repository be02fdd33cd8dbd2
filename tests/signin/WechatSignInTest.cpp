// The WeChat sign-in of the login panel: the QR code of the configured page
// (read back with zbar), the browser button, the result as the WeChat page
// hands it to the client's own local HTTP server over real requests, the
// unbound identity bound by the next account sign-in, and the WeChat app's
// code.
#include "SignInTestSupport.h"

#include <regex>

#include "QrReader.h"
#include "api_support/PageLoadFailures.h"
#include "account/RegisterScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CoreSettings.h"
#include "core/MD5.h"
#include "core/MyUser.h"
#include "core/SignInState.h"
#include "core/UserProfile.h"
#include "http/TestFetch.h"
#include "net/localserver/HttpServerUtils.h"
#include "net/localserver/WechatLoginState.h"
#include "platform/System.h"
#include "signin/LoginLayer.h"
#include "signin/WechatQrDialog.h"
#include "signin/WelcomScene.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"

namespace {

using namespace signin_test;
using webapitest::WebApiReply;

// The page address already carries a query, so the dialog can append its own values with "&"; the
// layout test below spells that joining out. It has to be https, because the setter refuses an
// http address.
constexpr char kLoginPage[] = "https://open.weixin.test/connect/qrconnect?appid=wx-test";
constexpr char kBoundUnionId[] = "wx-union-demo";
// SetUp gives this id to no account, so a scan that brings it leads to the question whether to
// bind. The other id is written into the demo account and leads to a sign-in.
constexpr char kNewUnionId[] = "wx-union-nobody";

// Each test gets a fixture object of its own, and with it a running local server, an empty list of
// spawned commands and a demo account bound to kBoundUnionId. The answers therefore travel the
// real way from the WeChat page's request through the local server to the panel.
class WechatSignInTest : public SignInTest {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the set-up would go on with a service that may not be running.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CoreSettings::setWechatLoginUrl(kLoginPage));
        // The server must be listening before a dialog opens, since its port becomes part of the
        // address in the QR code.
        ASSERT_TRUE(localServer.startThread());
        // Commands are recorded and reported as started, so no browser opens during the tests. The
        // function holds this, which is why TearDown has to take it out again.
        System::setSpawner([this](const std::vector<std::string>& argv) {
            spawned.push_back(argv);
            return true;
        });
        // The demo player's WeChat, as the service knows it.
        service.withState([](Json::Value& state) {
            state["accounts"]["accounts"][0]["user"]["wechat_unionid"] = kBoundUnionId;
            return 0;
        });
    }

    void TearDown() override {
        // The spawner refers to this fixture and must go before the fixture does. The local server
        // is stopped before the base class takes down what its answers act on.
        System::setSpawner(nullptr);
        localServer.shutdown();
        SignInTest::TearDown();
    }

    // Starts straight on the login panel, so none of the start-up steps of the welcome scene come
    // in between.
    LoginLayer* openPanel() {
        run(WelcomScene::create(WelcomScene::kToLoginPanel));
        return loginPanel();
    }

    // Returns null when there is no panel or no WeChat button. EXPECT records a failure without
    // stopping, so the null check is still needed before the tap, and callers assert on the
    // result.
    WechatQrDialog* openQrDialog() {
        LoginLayer* panel = loginPanel();
        EXPECT_NE(panel, nullptr);
        if (!panel || !panel->getWechatButton()) return nullptr;
        tapOn(panel->getWechatButton());
        return panel->getWechatDialog();
    }

    // Takes the value out of either query position: "?appid=wx-test&state=0af3&port=5000" gives
    // "0af3". An address without a state gives an empty string, as does one whose state does not
    // begin with a lower-case hex digit.
    static std::string stateOf(const std::string& address) {
        std::smatch found;
        return std::regex_search(address, found, std::regex("[?&]state=([0-9a-f]+)")) ? found[1].str() : "";
    }

    // What the WeChat page sends the client when the user has confirmed,
    // named by its Origin as a browser names it.
    testserver::Fetched wechatAnswers(const std::string& unionId, const std::string& state, int result) {
        // The address is the one a page in the user's browser would call on the loopback
        // interface. In these tests a code of 0 with the right state leads to a sign-in, while 1
        // and 7 lead to the binding question.
        const std::string url = "http://127.0.0.1:" + std::to_string(localServer.port()) + "/wechat?unionid=" + unionId +
                                "&openid=openid-1&state=" + state + "&code=" + std::to_string(result);
        testserver::FetchOptions options;
        options.headers.push_back("Origin: https://open.weixin.test"); // kLoginPage's
        testserver::Fetched got = testserver::fetch(url, options);
        // The reply is in at this point. One turn of the loop, with no time passing, gives the
        // client's side of the answer a chance to run before the caller looks.
        pump.step(0);
        return got;
    }

    size_t qrSignIns() const { return requestsOf("WechatInfo", "wechat_qrcode_login").size(); }

    // The waiting dialog goes away after a success and after a refusal alike, so callers must
    // check the outcome themselves. The inputs are those of the panel on screen, which must exist.
    // A failed ASSERT in here leaves this helper but not the calling test.
    void signInWithPassword(const std::string& password) {
        loginPanel()->getAccountInput()->setString(kDemoPhone);
        loginPanel()->getPasswordInput()->setString(password);
        tapOn(loginPanel()->getSignInButton());
        ASSERT_TRUE(pumpUntil([&] { return findDialog<DialogWaiting>() == nullptr; }));
        pump.step(0);
    }

    // Recognises the question by its text, as other messages may be open too. It returns the first
    // match, or null when no message mentions WeChat.
    DialogMessage* unboundDialog() const {
        for (DialogMessage* dialog : messages()) {
            if (webapi_test::messageOf(dialog).find("微信") != std::string::npos) return dialog;
        }
        return nullptr;
    }

    HttpServerUtils localServer;
    std::vector<std::vector<std::string>> spawned;
};

TEST_F(WechatSignInTest, BothLayoutsShowTheQrCodeOfTheSignInPageWithItsStateAndPort) {
    // The channel is set before the panel is created, so each round builds the panel in that
    // channel's layout and opens a new QR dialog from it.
    for (const char* channel : {"zerva", "zervaps4"}) {
        SCOPED_TRACE(channel);
        setChannel(channel);
        openPanel();
        WechatQrDialog* dialog = openQrDialog();
        ASSERT_NE(dialog, nullptr);
        const std::string address = dialog->getAddress();
        const std::string state = stateOf(address);
        EXPECT_EQ(state.size(), 32u);
        // Comparing the whole address fixes the order of the two added values and shows that
        // nothing else was added.
        EXPECT_EQ(address, std::string(kLoginPage) + "&state=" + state + "&port=" + std::to_string(localServer.port()));
        EXPECT_TRUE(WechatLoginState::getInstance().isPending());

        const QrCodeImage::Picture& picture = dialog->getPicture();
        ASSERT_FALSE(picture.empty());
        // The picture is decoded as a phone would do it. Equality with a list of one text means
        // that exactly one code was found and that it holds the complete address.
        EXPECT_EQ(qrtest::read(picture.rgba, picture.width, picture.height), std::vector<std::string>{address});
        // A QR code of version v has 17 + 4v modules a side, and a longer address needs a higher
        // version. The expected width is therefore computed from the picture's own version and not
        // written down as a number.
        EXPECT_EQ(picture.width, QrCodeImage::pictureSide(picture.version, WechatQrDialog::qrOptions()));
        EXPECT_EQ(WechatQrDialog::qrOptions().modulePixels, 8);
        EXPECT_EQ(WechatQrDialog::qrOptions().marginModules, 4);

        tapOn(dialog->getBrowserButton());
        ASSERT_FALSE(spawned.empty());
        // The list still holds the first round's command in the second round, so the last entry is
        // the one that counts. The address is an argument of its own, with no shell to trip over
        // its "&".
        EXPECT_EQ(spawned.back(), (std::vector<std::string>{"xdg-open", address})) << "the same page in the browser";

        // Closed, it ends the attempt.
        dialog->dismiss();
        // The loop turns once between the dismissal and the checks, so an attempt that ends a
        // moment after dismiss() returns also passes.
        pump.step(0);
        EXPECT_FALSE(WechatLoginState::getInstance().isPending());
        EXPECT_EQ(loginPanel()->getWechatDialog(), nullptr);
    }
}

TEST_F(WechatSignInTest, WithoutAnHttpsAddressThereIsNoWechatButton) {
    EXPECT_FALSE(CoreSettings::setWechatLoginUrl("http://open.weixin.test/connect"));
    EXPECT_EQ(CoreSettings::getWechatLoginUrl(), kLoginPage) << "a refused address changes nothing";
    // An empty address is accepted, unlike the http one, and takes the button away. It is set
    // before the panel opens, so the panel is built without the button.
    ASSERT_TRUE(CoreSettings::setWechatLoginUrl(""));
    openPanel();
    EXPECT_EQ(loginPanel()->getWechatButton(), nullptr);
}

TEST_F(WechatSignInTest, TheResultWithTheShownStateSignsInOnce) {
    openPanel();
    WechatQrDialog* dialog = openQrDialog();
    ASSERT_NE(dialog, nullptr);
    const std::string state = stateOf(dialog->getAddress());

    const testserver::Fetched got = wechatAnswers(kBoundUnionId, state, 0);
    // The status means something only once the transfer itself has succeeded, so curl's result is
    // asserted first.
    ASSERT_EQ(got.code, CURLE_OK);
    EXPECT_EQ(got.status, 200);
    ASSERT_TRUE(pumpUntil([&] { return onHomePage(); }));
    const auto sent = requestsOf("WechatInfo", "wechat_qrcode_login");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("unionid"), kBoundUnionId);
    EXPECT_EQ(sent[0].param("unionid_type"), "website");
    // The state does not stop at the local check: it goes on to the service together with the
    // identity. The missing login token below shows that the WeChat identity alone signs the user
    // in.
    EXPECT_EQ(sent[0].param("state_code"), state);
    EXPECT_FALSE(sent[0].has("logintoken"));
    EXPECT_EQ(MyUser::getAccountId(), kDemoPlayer);

    // The same answer again does nothing: the attempt is over.
    wechatAnswers(kBoundUnionId, state, 0);
    // That nothing is sent cannot be waited for directly. The loop therefore turns until the
    // requests under way are answered, and a second sign-in would show in the count by then.
    ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump, webapi_test::PumpClock::Still));
    EXPECT_EQ(qrSignIns(), 1u);
}

TEST_F(WechatSignInTest, AnotherStateOrAnAnswerAfterTheDialogClosedDoesNothing) {
    openPanel();
    WechatQrDialog* dialog = openQrDialog();
    ASSERT_NE(dialog, nullptr);
    const std::string state = stateOf(dialog->getAddress());
    std::string other = state;
    // The digit is replaced by a different one that is still hex: "3f..." becomes "af...", "a0..."
    // becomes "b0...". Length and form stay right, so the value alone is what gets refused.
    other[0] = other[0] == 'a' ? 'b' : 'a';
    EXPECT_NE(wechatAnswers(kBoundUnionId, other, 0).body.find("Error"), std::string::npos);
    EXPECT_TRUE(WechatLoginState::getInstance().isPending()) << "a wrong state does not end the attempt";

    // Now the right state is sent, but after the dialog has closed. The wrong one had to come
    // first, while the attempt was still open, to show that it leaves the attempt alone.
    dialog->dismiss();
    pump.step(0);
    wechatAnswers(kBoundUnionId, state, 0);
    ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump, webapi_test::PumpClock::Still));
    EXPECT_EQ(qrSignIns(), 0u);
    EXPECT_FALSE(onHomePage());
    EXPECT_TRUE(messages().empty());
}

TEST_F(WechatSignInTest, AnUnboundWechatIsBoundByTheNextSuccessfulAccountSignInOnly) {
    openPanel();
    WechatQrDialog* dialog = openQrDialog();
    ASSERT_NE(dialog, nullptr);
    // The non-zero result with an unknown identity sends no WeChat sign-in to the service, as the
    // count further down shows. The answer itself is enough to open the question.
    wechatAnswers(kNewUnionId, stateOf(dialog->getAddress()), 1);
    ASSERT_TRUE(pumpUntil([&] { return unboundDialog() != nullptr; }));
    EXPECT_EQ(loginPanel()->getWechatDialog(), nullptr) << "the QR code goes once the answer is in";
    DialogMessage* unbound = unboundDialog();
    EXPECT_EQ(webapi_test::buttonTitles(unbound), (std::vector<std::string>{"登录并绑定", "注册并绑定"}));
    EXPECT_EQ(loginPanel()->getPendingUnionId(), kNewUnionId);
    EXPECT_TRUE(wechatBindUnionId.empty()) << "nothing copied before a button";
    // Button 0 is the sign-in with binding, as the titles above confirm. The tap moves the
    // identity from the panel to the process-wide pair that the next account sign-in reads.
    tapOn(unbound->getButton(0));
    EXPECT_EQ(wechatBindUnionId, kNewUnionId);
    EXPECT_EQ(wechatBindUnionIdType, "website");
    EXPECT_EQ(qrSignIns(), 0u);

    // A failed sign-in keeps it for the next one.
    signInWithPassword("guess");
    ASSERT_EQ(requestsOf("User", "login").size(), 1u);
    EXPECT_EQ(requestsOf("User", "login")[0].param("unionid"), kNewUnionId);
    EXPECT_EQ(wechatBindUnionId, kNewUnionId);
    // The refusal's message is closed first, so that it does not lie over the panel when the next
    // sign-in taps its button.
    for (DialogMessage* told : messages()) told->dismiss();
    pump.step(0);

    signInWithPassword(kDemoPassword);
    ASSERT_TRUE(pumpUntil([&] { return onHomePage(); }));
    const auto logins = requestsOf("User", "login");
    ASSERT_EQ(logins.size(), 2u);
    // The raw query is searched because param() cannot show order: the two identity values must
    // stand side by side and directly before the user name.
    EXPECT_NE(logins[1].query.find("&unionid=" + std::string(kNewUnionId) + "&unionid_type=website&username="),
              std::string::npos)
        << logins[1].query;
    EXPECT_TRUE(wechatBindUnionId.empty()) << "bound now: the next account signed in here keeps its own";
    EXPECT_TRUE(wechatBindUnionIdType.empty());
    // Reads the service's own record. SetUp had put kBoundUnionId there, so finding the new id
    // proves that the sign-in replaced it.
    const std::string bound = service.withState(
        [](Json::Value& state) { return state["accounts"]["accounts"][0]["user"]["wechat_unionid"].asString(); });
    EXPECT_EQ(bound, kNewUnionId);
}

TEST_F(WechatSignInTest, RegisterAndBindOpensTheRegistrationWithTheIdentity) {
    openPanel();
    WechatQrDialog* dialog = openQrDialog();
    ASSERT_NE(dialog, nullptr);
    // Result 7 opens the same question as result 1 in the test before.
    wechatAnswers(kNewUnionId, stateOf(dialog->getAddress()), 7);
    ASSERT_TRUE(pumpUntil([&] { return unboundDialog() != nullptr; }));
    tapOn(unboundDialog()->getButton(1));
    pump.step(0);
    ASSERT_NE(dynamic_cast<RegisterScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()), nullptr);
    EXPECT_EQ(wechatBindUnionId, kNewUnionId);
    // The registration scene takes the identity with it when it goes.
    cocos2d::Director::getInstance()->popScene();
    // In cocos2d a pop takes effect with the next frame and not inside popScene(). The second turn
    // leaves room for what the departing scene still has to do.
    pump.step(0);
    pump.step(0);
    EXPECT_TRUE(wechatBindUnionId.empty());
}

TEST_F(WechatSignInTest, TheWechatAppsCodeSignsInOrAsksToBind) {
    openPanel();
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    // The prepared reply serves one request, so it must be in place before the event goes out.
    // Here the service's answer brings the union id, whereas in the QR case the page does.
    service.webApi().answerOnce(
        "WechatInfo", "wechat_app_login",
        WebApiReply::json(R"({"ret":-120,"msg":"未绑定","unionid":"wx-app-union","account_id":""})"));
    std::string code = "wx-auth-code";
    // The event carries a pointer to a std::string, not a copy, so the string must outlive the
    // dispatch.
    dispatcher->dispatchCustomEvent(LoginLayer::kWechatAppEvent, &code);
    ASSERT_TRUE(pumpUntil([&] { return unboundDialog() != nullptr; }));
    const auto sent = requestsOf("WechatInfo", "wechat_app_login");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("code"), code);
    tapOn(unboundDialog()->getButton(0));
    EXPECT_EQ(wechatBindUnionId, "wx-app-union");
    // The type tells the two ways apart: "app" for the app's code, "website" for the QR code.
    EXPECT_EQ(wechatBindUnionIdType, "app");

    service.webApi().answerOnce("WechatInfo", "wechat_app_login", WebApiReply::failure(8, "授权已过期"));
    dispatcher->dispatchCustomEvent(LoginLayer::kWechatAppEvent, &code);
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty() && toasts().back() == "授权已过期"; }));
    EXPECT_TRUE(messages().empty()) << "a toast, no message";
}

// The player scanned and confirmed (or the WeChat app handed its code over),
// and the sign-in request that follows fails on the way: he is told, and the
// panel stands for another try.
TEST_F(WechatSignInTest, ASignInAfterTheScanThatFailsOnTheWayIsSaid) {
    openPanel();
    webapi_test::RefusedPort refused;
    const std::string failed = "网络连接失败，请检查网络后重试";
    // The number in brackets is curl's error: 52 when the server closes the connection without a
    // reply, 7 when no connection can be made.
    const struct {
        const char* name;
        bool app;  // the app's code, else the QR code's scan
        bool refuses;
        std::string told;
    } cases[] = {
        {"scan, reset", false, false, failed + "(52)"},
        {"scan, refused", false, true, failed + "(7)"},
        {"app code, reset", true, false, failed + "(52)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        showNextToastAtOnce();
        // Toasts and requests add up over the rounds, and two rounds expect the same text. Growth
        // past these counts is what proves that the toast and the request belong to this round.
        const size_t shownBefore = toasts().size();
        WechatQrDialog* dialog = c.app ? nullptr : openQrDialog();
        ASSERT_TRUE(c.app || dialog != nullptr);
        const std::string state = dialog ? stateOf(dialog->getAddress()) : "";
        const char* action = c.app ? "wechat_app_login" : "wechat_qrcode_login";
        const size_t sentBefore = requestsOf("WechatInfo", action).size();
        // The web address is turned to the refusing port after the dialog has opened. The scan's
        // answer still arrives, because it goes to the local server, and the sign-in after it is
        // what fails.
        if (c.refuses) {
            UserProfile::getInstance()->setOptionWebURL("http://127.0.0.1:" + std::to_string(refused.port()));
        } else {
            service.webApi().answerOnce("WechatInfo", action, WebApiReply::dropped());
        }
        std::string code = "wx-auth-code";
        if (c.app) {
            cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(LoginLayer::kWechatAppEvent,
                                                                                       &code);
        } else {
            wechatAnswers(kBoundUnionId, state, 0);
        }
        ASSERT_TRUE(pumpUntil([&] { return toasts().size() > shownBefore; })) << "the failure is said";
        EXPECT_EQ(toasts().back(), c.told);
        UserProfile::getInstance()->setOptionWebURL(service.webUrl());
        ASSERT_TRUE(pumpUntil([&] { return findDialog<DialogWaiting>() == nullptr; }));
        EXPECT_FALSE(onHomePage());
        EXPECT_TRUE(messages().empty());
        // A dropped request did reach the service and is counted there; a refused connection did
        // not, so that round adds 0.
        EXPECT_EQ(requestsOf("WechatInfo", action).size(), sentBefore + (c.refuses ? 0 : 1));
        // A QR dialog that is still open would lie over the button that the next round taps.
        if (WechatQrDialog* open = loginPanel()->getWechatDialog()) {
            if (open->isShowing()) open->dismiss();
        }
    }
}

TEST_F(WechatSignInTest, ARefusedQrSignInIsToastedAndAnEventWithoutDataIgnored) {
    openPanel();
    // The panel must cope with an event that has no data: no waiting dialog means that no sign-in
    // was begun.
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(LoginLayer::kWechatQrEvent, nullptr);
    pump.step(0);
    EXPECT_EQ(findDialog<DialogWaiting>(), nullptr);

    service.webApi().answerOnce("WechatInfo", "wechat_qrcode_login", WebApiReply::failure(9, "二维码已过期"));
    WechatQrDialog* dialog = openQrDialog();
    ASSERT_NE(dialog, nullptr);
    wechatAnswers(kBoundUnionId, stateOf(dialog->getAddress()), 0);
    // A refusal shows the service's own words without a number, unlike the network failures with
    // their curl code.
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty() && toasts().back() == "二维码已过期"; }));
    EXPECT_FALSE(onHomePage());
    EXPECT_TRUE(messages().empty());
}

TEST_F(WechatSignInTest, NoPasswordDigestTokenOrUnionIdReachesTheLog) {
    openPanel();
    WechatQrDialog* dialog = openQrDialog();
    ASSERT_NE(dialog, nullptr);
    const std::string state = stateOf(dialog->getAddress());
    wechatAnswers(kNewUnionId, state, 1);
    ASSERT_TRUE(pumpUntil([&] { return unboundDialog() != nullptr; }));
    tapOn(unboundDialog()->getButton(0));
    signInWithPassword(kDemoPassword);
    ASSERT_TRUE(pumpUntil([&] { return onHomePage(); }));
    // The log is read only after the lobby has been signed in to as well, so that the lines
    // written up to then are part of the search.
    ASSERT_TRUE(pumpUntil([&] { return service.lobby().signedInCount() >= 1; }));
    const std::string token = UserProfile::getInstance()->getAccountLoginToken();
    ASSERT_FALSE(token.empty());
    // The digest counts as a secret like the password itself. The token is the one this sign-in
    // has just stored, so it cannot be known before the home page is up.
    const std::string secrets[] = {kDemoPassword, MD5::hexDigest(kDemoPassword), token, kNewUnionId};
    for (const std::string& line : log->lines()) {
        for (const std::string& secret : secrets) {
            EXPECT_EQ(line.find(secret), std::string::npos) << "a secret in: " << line;
        }
    }
    // An empty log would pass the search above without proving anything; one known line shows that
    // there was something to search.
    EXPECT_TRUE(logged("HTTPGET:")) << "the log was captured";
}

}  // namespace
