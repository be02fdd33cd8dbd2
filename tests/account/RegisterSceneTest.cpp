// The registration page as a user meets it: the entry modes and the back
// key of each stage, the bind-account step against the service's answers,
// and the find-password road with its ban notice.
#include "RegisterTestSupport.h"

#include "account/BanAppealDialog.h"
#include "account/BanTipDialog.h"
#include "account/CountryCodeSelector.h"
#include "account/FindPwdLayer.h"
#include "account/RegionInfoListItem.h"
#include "account/RegisterBindLayer.h"
#include "account/RegisterConfigButton.h"
#include "account/RegisterSetPwdLayer.h"
#include "core/Global.h"
#include "core/NodeUtils.h"
#include "signin/HomePageScene.h"
#include "core/SignInState.h"
#include "ui/DialogMessage.h"
#include "ui/PopListDialog.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace {

using namespace register_test;
using webapitest::WebApiReply;

// An eleven-digit number the service has no account for, so the bind step gets its code sent;
// kDemoPhone is the registered counterpart and gets a question instead.
constexpr char kNewPhone[] = "13912345678";

// The helpers act on whichever step is shown. An ASSERT inside one of them ends that helper and
// not the test, so the tests still check the shown step, stage or requests themselves.
class RegisterSceneTest : public RegisterTest {
protected:
    // The bind step with a typed account and its get-code button pressed.
    void askForCode(const std::string& account) {
        // shown() casts the enabled layer, so this is null once the page has moved on to the code
        // step. A test that asks twice has to be back on the bind step first.
        auto* bind = shown<RegisterBindLayer>();
        ASSERT_NE(bind, nullptr);
        typeInto(bind->getAccountInput(), account);
        // press() also settles: when it returns, the request has been answered and the next step
        // or dialog is already up.
        press(bind->getCodeButton());
    }
    void askToReset(const std::string& account) {
        auto* find = shown<FindPwdLayer>();
        ASSERT_NE(find, nullptr);
        // The new text replaces what an earlier call typed, so one test can ask for several
        // accounts in a row.
        typeInto(find->getAccountInput(), account);
        press(find->getCodeButton());
    }
    // The code step of the mode, its code sent (the tip names where).
    RegisterSetPwdLayer* openCodeStep(int mode) {
        // The result of open() is not checked here: without a page shown() gives null, and that
        // ends in the nullptr below.
        open(mode);
        if (mode == RegisterScene::kModeRegister) {
            askForCode(kNewPhone);
        } else {
            // A reset needs an account the service knows, while a registration needs one it does
            // not; swapping the two would not reach the code step.
            askToReset(signin_test::kDemoPhone);
        }
        RegisterSetPwdLayer* step = shown<RegisterSetPwdLayer>();
        // The null test comes first because the lambda dereferences step. A wrong step and a tip
        // that stays empty both give nullptr, so callers need a single check.
        if (!step || !pumpUntil([&] { return !step->getSentTip()->getString().empty(); })) return nullptr;
        return step;
    }
    void back() {
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
        // A frame of zero length handles the key without moving the clock, so countdown values
        // stay exact across a back.
        pump.step(0);
    }
    // The one message's text after a back, or empty when none came.
    std::string question() const {
        const auto shownMessages = messages();
        // Two or more messages also give an empty string, so comparing with the expected text
        // checks as well that exactly one dialog is up.
        return shownMessages.size() == 1 ? webapi_test::messageOf(shownMessages[0]) : std::string();
    }
    void answer(int button) {
        DialogMessage* dialog = onlyMessage();
        ASSERT_NE(dialog, nullptr);
        // Button 0 cancels and button 1 confirms in the page's questions. The Director swaps
        // scenes while running a frame, so the frames after the tap let a pop or replacement
        // happen before the caller looks.
        tapOn(dialog->getButton(button));
        pump.step(0);
        pump.step(0);
    }
};

TEST_F(RegisterSceneTest, EachModeOpensOnItsStepAndItsBackKeyLeavesOrAsksFirst) {
    struct Case {
        int mode;
        int index;  // the step shown first
        // The stage is the tag on the step container and is separate from the layer index: three
        // of the modes show layer 0, with stages 0, 4 and 6.
        int stage;
        const char* question;  // empty: back leaves at once
    };
    const Case cases[] = {
        {RegisterScene::kModeRegister, 0, 0, ""},
        {RegisterScene::kModeFindPassword, 1, 0, ""},
        {RegisterScene::kModeGuestUpgrade, 0, 4, "确定跳过剩下的设置，进入首页吗？"},
        {RegisterScene::kModeGuestFromSafety, 0, 6, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        // Each open() runs a new sign-in scene and pushes the page on it, so no row depends on
        // where the previous one ended.
        ASSERT_NE(open(c.mode), nullptr);
        EXPECT_EQ(shownIndex(), c.index);
        EXPECT_EQ(stage(), c.stage);
        back();
        // Tests the first character, so an empty question selects the rows that leave without a
        // dialog.
        if (*c.question == 0) {
            EXPECT_TRUE(onSignInPage()) << "leaves at once";
            continue;
        }
        EXPECT_EQ(question(), c.question);
        answer(0);  // cancel
        EXPECT_NE(page(), nullptr) << "cancel stays";
        // Cancel has closed the first message, so a second back must raise a new one; answer()
        // fails unless exactly one is showing.
        back();
        answer(1);
        EXPECT_TRUE(onHomePage()) << "a guest upgrade leaves for the home page";
    }
    // Counted over all four modes: neither opening a page nor leaving it asks the service for a
    // code.
    EXPECT_EQ(count("User", "get_verify_code"), 0u);
}

TEST_F(RegisterSceneTest, BackOnTheSetPasswordStepAsksAndConfirmingPopsThePage) {
    open(RegisterScene::kModeRegister);
    askForCode(kNewPhone);
    ASSERT_NE(shown<RegisterSetPwdLayer>(), nullptr);
    EXPECT_EQ(stage(), RegisterScene::kStagePassword);
    // The type parameter tells the service what the code is for: "1" from a registration here, "3"
    // from a password reset in the test of the reset step.
    EXPECT_EQ(requestsOf("User", "get_verify_code").back().param("type"), "1");
    back();
    EXPECT_EQ(question(), "账号还没有注册完成，确定离开吗？");
    // Confirming here leaves the whole page, unlike the reset step, whose confirmed back returns
    // to the step before it.
    answer(1);
    EXPECT_TRUE(onSignInPage());
}

TEST_F(RegisterSceneTest, TheCodeStepsSentTipStandsClearOfTheCountingResendButton) {
    for (const int mode : {RegisterScene::kModeRegister, RegisterScene::kModeFindPassword}) {
        RegisterSetPwdLayer* step = openCodeStep(mode);
        ASSERT_NE(step, nullptr) << mode;
        // Each mode asks with its own account, so the text looked for has to follow the mode.
        EXPECT_NE(step->getSentTip()->getString().find(mode == RegisterScene::kModeRegister ? kNewPhone
                                                                                           : signin_test::kDemoPhone),
                  std::string::npos)
            << mode << ": the tip names the account";
        // World frames are compared because two nodes' own positions are relative to their parents
        // and need not share an origin.
        const WorldFrame tip = NodeUtils::getWorldFrame(step->getSentTip());
        const WorldFrame resend = NodeUtils::getWorldFrame(step->getResendButton());
        // The y axis points up, so a tip bottom greater than the button's top puts the whole tip
        // above the button.
        EXPECT_GT(tip.bottom, resend.top) << mode << ": the account is not under the button";
    }
}

// The counting 重新发送 stands beside the code field, as high as it, and
// covers none of it.
TEST_F(RegisterSceneTest, TheCodeStepsResendButtonStandsBesideTheCodeField) {
    for (const int mode : {RegisterScene::kModeRegister, RegisterScene::kModeFindPassword}) {
        SCOPED_TRACE(mode);
        RegisterSetPwdLayer* step = openCodeStep(mode);
        ASSERT_NE(step, nullptr);
        const WorldFrame field = NodeUtils::getWorldFrame(step->getCodeInput());
        const WorldFrame resend = NodeUtils::getWorldFrame(step->getResendButton());
        // A gap of at least 10 is wanted: with the field ending at x = 500, the button may start
        // at 510 but not at 505.
        EXPECT_GE(resend.left, field.right + 10) << "the button over the field's end";
        // Bottom and top are checked separately, each within 1, so a button of another height
        // fails even when its centre is level with the field.
        EXPECT_NEAR(resend.bottom, field.bottom, 1) << "not level with the field";
        EXPECT_NEAR(resend.top, field.top, 1) << "not level with the field";
    }
}

TEST_F(RegisterSceneTest, TheResetStepAsksBeforeGoingBackToTheFindStepWhoseBackThenLeaves) {
    open(RegisterScene::kModeFindPassword);
    askToReset(signin_test::kDemoPhone);
    EXPECT_EQ(stage(), RegisterScene::kStageResetPassword);
    // The find-password mode starts on layer 1 and its code step is layer 2; the stage changes
    // along with the layer.
    EXPECT_EQ(shownIndex(), 2);
    EXPECT_EQ(requestsOf("User", "get_verify_code").back().param("type"), "3");
    back();
    EXPECT_EQ(question(), "新密码还没有设置，确定返回吗？");
    answer(1);
    // Both values have to return together: layer 1 with the reset stage still set would make the
    // next back ask again instead of leaving.
    EXPECT_EQ(stage(), 0);
    EXPECT_EQ(shownIndex(), 1);
    // The container keeps its step layers, so the find step comes back with the account still
    // typed in.
    EXPECT_EQ(shown<FindPwdLayer>()->getAccountInput()->getString(), signin_test::kDemoPhone) << "as it was left";
    back();
    EXPECT_TRUE(onSignInPage());
}

TEST_F(RegisterSceneTest, AnAccountThatExistsIsNamedTwiceAndLeadsBackToTheSignInWithIt) {
    open(RegisterScene::kModeRegister);
    // Taken after the page is open, so toasts from opening it are not counted against the request.
    const size_t before = toasts().size();
    askForCode(signin_test::kDemoPhone);
    EXPECT_EQ(question(), std::string("该手机号 ") + signin_test::kDemoPhone + " 已注册，是否使用 " +
                              signin_test::kDemoPhone + " 登录？");
    // The refusal is shown as a question alone; a toast beside it would tell the player the same
    // thing twice.
    EXPECT_TRUE(toastsSince(before).empty()) << "the runner adds nothing";
    // Cancel leaves the bind step shown, which is what lets the second askForCode find its input.
    answer(0);
    EXPECT_NE(page(), nullptr);
    askForCode(signin_test::kDemoPhone);
    answer(1);
    // Checked besides the scene change, since the page could return to the sign-in and still lose
    // the account it should hand over.
    EXPECT_EQ(registeredAccount, signin_test::kDemoPhone);
    EXPECT_TRUE(onSignInPage());
}

TEST_F(RegisterSceneTest, TheAccountIsCheckedBeforeAnythingIsSent) {
    struct Case {
        const char* typed;
        bool emailAllowed;
        const char* toast;  // null: sent as `sent`
        const char* sent;
    };
    // Spaces are dropped before the check, so three of them count as empty and "139 1234 5678"
    // goes out as eleven digits. "1391234567" has ten digits; "12912345678" has eleven but a
    // refused prefix. The same e-mail address is refused or sent depending on the flag alone.
    const Case cases[] = {
        {"", false, "请输入账号", nullptr},
        {"   ", false, "请输入账号", nullptr},
        {"139 1234 5678", false, nullptr, "13912345678"},
        {"1391234567", false, "账号格式不正确", nullptr},
        {"12912345678", false, "账号格式不正确", nullptr},
        {"new@zerva.test", false, "请使用手机号注册", nullptr},
        {"new@zerva.test", true, nullptr, "new@zerva.test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set before the page is opened, so the row holds whether the flag is read when the page
        // is built or when the button is pressed.
        Global::setCanRegisterByEmail(c.emailAllowed);
        open(RegisterScene::kModeRegister);
        // Requests and toasts pile up over the rows, so each row measures from its own starting
        // counts.
        const size_t sentBefore = count("User", "get_verify_code");
        const size_t toastsBefore = toasts().size();
        askForCode(c.typed);
        if (c.toast) {
            // Comparing the whole list also proves that no second toast followed the expected one.
            EXPECT_EQ(toastsSince(toastsBefore), std::vector<std::string>{c.toast});
            EXPECT_EQ(count("User", "get_verify_code"), sentBefore);
        } else {
            // An ASSERT, because back() on an empty request list in the next check would be
            // undefined.
            ASSERT_EQ(count("User", "get_verify_code"), sentBefore + 1);
            EXPECT_EQ(requestsOf("User", "get_verify_code").back().param("username"), c.sent);
            EXPECT_NE(shown<RegisterSetPwdLayer>(), nullptr);
        }
    }
    // The flag is global and the last row turned it on; left so, it would carry over into later
    // tests.
    Global::setCanRegisterByEmail(false);
}

TEST_F(RegisterSceneTest, WithTheSelectorTheChosenCountryDecidesTheRuleAndThePrefix) {
    // The callback runs after the sign-in page is up and before the registration page is created,
    // so the channel and the queued answer are ready when the page asks for its countries.
    open(RegisterScene::kModeRegister, [&] {
        setChannel("saltero");
        service.webApi().answerOnce(
            "User", "get_country_code",
            WebApiReply::ok(R"("country_code":{"is_email":0,"country_code":[)"
                            R"({"id":1,"country_name":"中国大陆","country_code":"86","status":2,"country_pic":""},)"
                            R"({"id":2,"country_name":"中国香港","country_code":"852","status":2,"country_pic":""},)"
                            R"({"id":3,"country_name":"新加坡","country_code":"65","status":1,"country_pic":""}]})"));
    });
    // open() runs just two frames, which need not be enough for the country list to arrive;
    // settling waits until its answer has been handled.
    settle();
    auto* bind = shown<RegisterBindLayer>();
    ASSERT_NE(bind, nullptr);
    ASSERT_NE(bind->getSelector(), nullptr);
    // Both 86 and 852 come with status 2, and the later row is chosen; 65 has status 1 and is not
    // a default.
    EXPECT_EQ(bind->getSelector()->countryCode(), "852") << "the last default wins";
    EXPECT_EQ(bind->getCountryCodeButton()->getLabelText(), "852");
    EXPECT_EQ(bind->getAccountInput()->getPlaceHolder(), "请输入手机号");

    const size_t toastsBefore = toasts().size();
    askForCode("new@zerva.test");
    askForCode("9123a4567");
    // The first text is an e-mail address and the second has a letter among its digits; both get
    // the format message, not the hint to register by phone.
    EXPECT_EQ(toastsSince(toastsBefore), (std::vector<std::string>{"账号格式不正确", "账号格式不正确"}))
        << "digits only under a country";
    EXPECT_EQ(count("User", "get_verify_code"), 0u);

    askForCode("9123 4567");
    // The space is dropped and the country put in front: "9123 4567" under 852 becomes
    // 852-91234567. Eight digits pass here, though the mainland rule turns down ten.
    EXPECT_EQ(requestsOf("User", "get_verify_code").back().param("username"), "852-91234567");
    // The raw address carries the hyphen as it is.
    EXPECT_NE(lastQuery("User", "get_verify_code").find("username=852-91234567"), std::string::npos);
    ASSERT_NE(shown<RegisterSetPwdLayer>(), nullptr);

    // Back on the first step, as it was left: another country from the list.
    page()->getSteps()->setTag(RegisterScene::kStageAccount);
    // The stage tag and the layer are set by hand, which skips the question a back key would
    // raise; both must change, as the page keeps them separately.
    page()->getSteps()->switchTo(0);
    pump.step(0);
    // The list: no e-mail row without is_email, one row per country.
    bind->getSelector()->showCountryCodeList();
    pump.step(0);
    PopListDialog* list = bind->getSelector()->getList();
    ASSERT_NE(list, nullptr);
    cocos2d::ui::ListView* rows = nullptr;
    for (cocos2d::Node* child : list->getList()->getChildren()) {
        // The list view has no accessor here, so it is found by type among the panel's children.
        if (auto* view = dynamic_cast<cocos2d::ui::ListView*>(child)) rows = view;
    }
    ASSERT_NE(rows, nullptr);
    // Three countries give three items, with no dividing line, so index 2 below is the third
    // country, 65.
    ASSERT_EQ(rows->getItems().size(), 3u);
    tapOn(rows->getItem(2));
    pump.step(0);
    EXPECT_EQ(bind->getSelector()->countryCode(), "65");
    EXPECT_FALSE(list->isShowing());
    askForCode("81234567");
    // The new choice applies to the next request at once, without reopening the page.
    EXPECT_EQ(requestsOf("User", "get_verify_code").back().param("username"), "65-81234567");
}

TEST_F(RegisterSceneTest, AnEmailEntryOfferedByTheServerIsTheDefaultAndHeadsTheList) {
    open(RegisterScene::kModeRegister, [&] {
        setChannel("saltero");
        service.webApi().answerOnce(
            "User", "get_country_code",
            WebApiReply::ok(R"("country_code":{"is_email":1,"country_code":[)"
                            R"({"id":1,"country_name":"中国大陆","country_code":"86","status":2,"country_pic":""}]})"));
    });
    settle();
    auto* bind = shown<RegisterBindLayer>();
    ASSERT_NE(bind->getSelector(), nullptr);
    // The country has status 2 and would be the default by itself; with is_email set to 1 the
    // e-mail entry goes before it.
    EXPECT_EQ(bind->getSelector()->countryCode(), "") << "the e-mail entry, not the country";
    EXPECT_EQ(bind->getCountryCodeButton()->getLabelText(), "邮箱");
    EXPECT_EQ(bind->getAccountInput()->getPlaceHolder(), "请输入邮箱地址");
    // Read without opening the list first: its rows are already there once the country answer has
    // been handled.
    PopListDialog* list = bind->getSelector()->getList();
    ASSERT_NE(list, nullptr);
    for (cocos2d::Node* child : list->getList()->getChildren()) {
        auto* rows = dynamic_cast<cocos2d::ui::ListView*>(child);
        if (!rows) continue;
        // The dividing line is an item too, so a single country makes three items and its own row
        // sits at index 2.
        ASSERT_EQ(rows->getItems().size(), 3u) << "the e-mail row, the line, the country";
        auto* first = dynamic_cast<RegionInfoListItem*>(rows->getItem(0));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getNameText(), "邮箱");
        EXPECT_EQ(first->getCodeText(), "");
    }
    askForCode("new@zerva.test");
    // Under the e-mail entry the address goes out bare, with no country prefix or hyphen.
    EXPECT_EQ(requestsOf("User", "get_verify_code").back().param("username"), "new@zerva.test");
}

TEST_F(RegisterSceneTest, ASecondCodeForTheSameAccountWaitsAndAnotherAccountGetsAFreshCountdown) {
    open(RegisterScene::kModeFindPassword);
    askToReset(signin_test::kDemoPhone);
    auto* reset = shown<RegisterSetPwdLayer>();
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->getResendButton()->getTitleText(), "重新发送(180秒)");
    // Five seconds pass for the button and for the throttle alike, as the fixture sets the
    // throttle's clock to the pump's: 180 - 5 = 175.
    advance(5);
    EXPECT_EQ(reset->getResendButton()->getTitleText(), "重新发送(175秒)");
    back();
    answer(1);

    // The same account within the wait: nothing is sent, the same step shows the seconds left.
    askToReset(signin_test::kDemoPhone);
    // The count is still the one from the first request, yet the code step opens again, since the
    // code already sent can still be typed there.
    EXPECT_EQ(count("User", "get_verify_code"), 1u);
    EXPECT_EQ(shown<RegisterSetPwdLayer>(), reset);
    EXPECT_EQ(stage(), RegisterScene::kStageResetPassword);
    // The frames since the last check had zero length, so the wait goes on from 175 and does not
    // restart at 180.
    EXPECT_EQ(reset->getResendButton()->getTitleText(), "重新发送(175秒)");
    EXPECT_FALSE(reset->getResendButton()->isEnabled());
    back();
    answer(1);

    askToReset(signin_test::kFriendMail);
    // The wait belongs to an account, so another one is sent its code at once although the first
    // still has 175 seconds to go.
    EXPECT_EQ(count("User", "get_verify_code"), 2u);
    EXPECT_EQ(shown<RegisterSetPwdLayer>(), reset) << "one step, handed the new account";
    // The step is reused, so its account, countdown and tip must all be replaced; a stale account
    // would send the resend or the new password to the wrong one.
    EXPECT_EQ(reset->getAccount(), signin_test::kFriendMail);
    EXPECT_EQ(reset->getResendButton()->getTitleText(), "重新发送(180秒)");
    EXPECT_EQ(reset->getSentTip()->getString(), std::string("验证码已发送至 ") + signin_test::kFriendMail);
}

TEST_F(RegisterSceneTest, TheResendButtonCountsDownThenSendsOnceAndCountsAgain) {
    open(RegisterScene::kModeRegister);
    askForCode(kNewPhone);
    auto* step = shown<RegisterSetPwdLayer>();
    ASSERT_NE(step, nullptr);
    cocos2d::ui::Button* resend = step->getResendButton();
    EXPECT_EQ(resend->getTitleText(), "重新发送(180秒)");
    EXPECT_FALSE(resend->isEnabled());
    advance(1.0);
    EXPECT_EQ(resend->getTitleText(), "重新发送(179秒)");
    // One second has gone already, so 178 more leave 180 - 179 = 1, the last moment at which the
    // button must still refuse a tap.
    advance(178.0);
    EXPECT_EQ(resend->getTitleText(), "重新发送(1秒)");
    tapOn(resend);
    EXPECT_EQ(count("User", "get_verify_code"), 1u) << "disabled while counting";
    advance(1.0);
    // At zero the seconds vanish from the title and the button is enabled in the same step.
    EXPECT_EQ(resend->getTitleText(), "重新发送");
    ASSERT_TRUE(resend->isEnabled());

    press(resend);
    ASSERT_EQ(count("User", "get_verify_code"), 2u);
    EXPECT_EQ(requestsOf("User", "get_verify_code").back().param("username"), kNewPhone);
    EXPECT_EQ(resend->getTitleText(), "重新发送(180秒)");
    EXPECT_FALSE(resend->isEnabled()) << "counting again, so a second press sends nothing";
    advance(1.0);
    EXPECT_EQ(resend->getTitleText(), "重新发送(179秒)");

    // A refused resend is told and leaves the button ready.
    advance(179.0);
    // Queued after the wait has run out, so the press below is the request that uses up this
    // single answer.
    service.webApi().answerOnce("User", "get_verify_code", WebApiReply::failure(-3, "发送太频繁"));
    press(resend);
    EXPECT_EQ(lastToast(), "发送太频繁");
    // A refused send starts no new countdown, so the player can try again straight away.
    EXPECT_TRUE(resend->isEnabled());
}

TEST_F(RegisterSceneTest, ABannedAccountGetsTheNoticeAndAppealsWithItsId) {
    open(RegisterScene::kModeFindPassword);
    askToReset("13800000009");
    auto* notice = findDialog<BanTipDialog>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getShownText(), "    你的账号因违反\"用户协议\"已被封禁。\n    如有疑问，请提交申诉。")
        << "each paragraph on its own line";
    EXPECT_EQ(webapi_test::buttonTitles(notice), (std::vector<std::string>{"确定", "申诉"}));
    EXPECT_TRUE(messages().empty()) << "no failure message for a ban";
    // The ban is answered before any code is sent on, so the page stays on the find step.
    EXPECT_EQ(stage(), 0);

    // Button 1 is the appeal, as the titles above list it second.
    tapOn(notice->getButton(1));
    pump.step(0);
    auto* appeal = findDialog<BanAppealDialog>();
    ASSERT_NE(appeal, nullptr);
    // The id comes from the service's answer, since what the player typed was a phone number.
    EXPECT_EQ(appeal->getAccountId(), "10009");
    EXPECT_EQ(appeal->getType(), BanAppealDialog::kAccountBan);
    EXPECT_EQ(findDialog<BanTipDialog>(), nullptr);

    // Nine UTF-16 units are too few; five characters beyond the BMP are ten.
    typeInto(appeal->getReasonInput(), "我没有违规请复查。");
    // The text has nine units, one short of the limit, but 27 bytes in UTF-8; a check on bytes
    // would let it pass.
    tapOn(appeal->getButton(1));
    EXPECT_EQ(lastToast(), "申诉理由至少10个字");
    EXPECT_EQ(count("Banned", "appeal"), 0u);
    EXPECT_EQ(findDialog<BanAppealDialog>(), appeal) << "the form stays";

    // Each of these characters is a surrogate pair, so five of them make 5 * 2 = 10 units and just
    // meet the minimum.
    const std::string reason = "\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604";
    typeInto(appeal->getReasonInput(), reason);
    // The ampersand, equals sign and space all have a meaning in a query. Sent unescaped, this
    // would split into tel=a and a separate key b.
    typeInto(appeal->getContactInput(), "a&b=c d");
    // Created before the tap so that the request's log line is captured.
    webapi_test::LogCapture log;
    tapOn(appeal->getButton(1));
    pump.step(0);
    // The form closes on the tap and does not wait for the answer, which is why the request is
    // awaited after this check.
    EXPECT_EQ(findDialog<BanAppealDialog>(), nullptr) << "closed at once";
    ASSERT_TRUE(waitForRequests("Banned", "appeal", 1));
    const auto sent = requestsOf("Banned", "appeal").back();
    EXPECT_EQ(sent.param("type"), "3");
    EXPECT_EQ(sent.param("accountid"), "10009");
    EXPECT_EQ(sent.param("reason"), reason);
    EXPECT_EQ(sent.param("tel"), "a&b=c d") << "one key, the same text";
    // The contact and the reason are the player's own words: the request
    // line of the log hides both.
    bool logged = false;
    for (const std::string& line : log.lines()) {
        // Other lines may be logged meanwhile; the action name picks out the request line.
        if (line.find("a=appeal") == std::string::npos) continue;
        logged = true;
        // Looks for the percent-encoded forms, as the text would appear in a query: %26 is the
        // ampersand, and the four bytes on the next line are the first character of the reason.
        EXPECT_EQ(line.find("a%26b"), std::string::npos) << line;
        EXPECT_EQ(line.find("%F0%9F%98%80"), std::string::npos) << line;
        EXPECT_NE(line.find("tel=***"), std::string::npos) << line;
        EXPECT_NE(line.find("reason=***"), std::string::npos) << line;
    }
    // Without this, a log with no matching line would pass, as the loop would have checked
    // nothing.
    EXPECT_TRUE(logged) << "the request is logged";
    // The leading ampersand matters: a plain "deviceid=" would also match inside the hwdeviceid
    // key that the web API layer adds to every request.
    EXPECT_EQ(sent.query.find("&deviceid="), std::string::npos);
    EXPECT_EQ(sent.query.find("logintoken="), std::string::npos);
    // The toast depends on the service's answer, so frames are run until it shows.
    ASSERT_TRUE(pumpUntil([&] { return lastToast() == "申诉已提交，请耐心等待处理"; }));
}

TEST_F(RegisterSceneTest, TheFindStepTakesAnEmailOrAPhoneAndExplainsTheAppeal) {
    open(RegisterScene::kModeFindPassword);
    const size_t before = toasts().size();
    askToReset("");
    askToReset("letters");
    // An empty account and a malformed one get different messages, in the order they were tried,
    // and neither reaches the service.
    EXPECT_EQ(toastsSince(before), (std::vector<std::string>{"请输入要找回密码的账号", "账号格式不正确"}));
    EXPECT_EQ(count("User", "get_verify_code"), 0u);
    service.webApi().answerOnce("User", "get_verify_code", WebApiReply::failure(-105, "账号不存在"));
    // The address is well formed, so it passes the local check and the queued refusal is what
    // comes back.
    askToReset("nobody@zerva.test");
    EXPECT_EQ(lastToast(), "账号不存在");
    EXPECT_EQ(stage(), 0);

    // The refusal left the find step shown, so its appeal button can be reached from here.
    tapOn(shown<FindPwdLayer>()->getAppealButton());
    EXPECT_EQ(question(), "手机号或邮箱已无法使用？请联系客服申诉，找回账号。");
    padKey(1005);
    EXPECT_TRUE(messages().empty()) << "B closes it";
}

}  // namespace
