// The change-binding page as the user meets it: the code to the bound phone
// or e-mail address with its resend countdown, the proof by the security
// question, the new account's checks, the bind step, and the way back.
#include "SecurityTestSupport.h"

#include "account/ChangeBindingBindEmailLayout.h"
#include "account/ChangeBindingBindPhoneLayout.h"
#include "account/ChangeBindingCheckEmailLayout.h"
#include "account/ChangeBindingCheckPhoneLayout.h"
#include "account/ChangeBindingCheckQuestionLayout.h"
#include "account/ChangeBindingInputEmailLayout.h"
#include "account/ChangeBindingInputPhoneLayout.h"
#include "account/ChangeBindingScene.h"
#include "account/ChangeQuestionCheckEmailLayout.h"
#include "account/ChangeQuestionCheckPhoneLayout.h"
#include "account/ChangeQuestionScene.h"
#include "account/CountryCodeSelector.h"
#include "account/SafetyAppealDialog.h"
#include "base/CCInputInjector.h"
#include "account/SecurityParts.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

using namespace security_test;
using webapitest::WebApiReply;

std::string text(const std::string& key) { return Utils::getString(key); }

class ChangeBindingTest : public SecurityTest {
protected:
    ChangeBindingScene* openBinding(int method, int kind) {
        ChangeBindingScene* page = ChangeBindingScene::create();
        if (page) page->setCheckInfo(method, kind);
        return push(page);
    }
    // The proof step's fields, whichever it is.
    struct Proof {
        TextInput* code = nullptr;  // or the answer
        TextInput* account = nullptr;
        cocos2d::ui::Button* next = nullptr;
    };
    Proof proofOf(ChangeBindingScene* page) {
        Proof proof;
        if (auto* step = dynamic_cast<ChangeBindingCheckLayout*>(page->shownStep())) {
            proof = {step->getCodeInput(), step->getAccountInput(), step->getNextButton()};
        } else if (auto* question = dynamic_cast<ChangeBindingCheckQuestionLayout*>(page->shownStep())) {
            proof = {question->getAnswerInput(), question->getAccountInput(), question->getNextButton()};
        } else if (auto* input = dynamic_cast<ChangeBindingInputLayout*>(page->shownStep())) {
            proof = {nullptr, input->getAccountInput(), input->getNextButton()};
        }
        return proof;
    }
    ChangeBindingBindLayout* bindStep(ChangeBindingScene* page) {
        return dynamic_cast<ChangeBindingBindLayout*>(page->shownStep());
    }
    // A check step's code has arrived (its countdown runs).
    void codeArrived(const VerifyCodeResend& resend, cocos2d::ui::Text* tip) {
        ASSERT_TRUE(pumpUntil([&] { return tip->isVisible() && resend.getResendSeconds() > 0; }));
    }
};

// ---------------------------------------------------------------- the countdown

struct FamilyCase {
    const char* name;
    bool questionPage;
    int method;  // 1 phone, 2 e-mail
    int start;
};

class CodeFamily : public ChangeBindingTest, public ::testing::WithParamInterface<FamilyCase> {
protected:
    // The page of the row, its check step's widgets and its countdown.
    struct Shown {
        cocos2d::ui::Text* tip = nullptr;
        cocos2d::ui::Button* resend = nullptr;
        const VerifyCodeResend* code = nullptr;
    };
    Shown open() {
        const FamilyCase& c = GetParam();
        Shown shown;
        if (c.questionPage) {
            ChangeQuestionScene* page = ChangeQuestionScene::create();
            if (!page) return shown;
            page->setCheckType(c.method);
            push(page);
            auto* step = dynamic_cast<ChangeQuestionCheckLayout*>(page->shownStep());
            if (step) shown = {step->getSentTip(), step->getResendButton(), &step->resend()};
        } else {
            ChangeBindingScene* page = openBinding(c.method, 1);
            auto* step = page ? dynamic_cast<ChangeBindingCheckLayout*>(page->shownStep()) : nullptr;
            if (step) shown = {step->getSentTip(), step->getResendButton(), &step->resend()};
        }
        return shown;
    }
    std::string counting(int seconds) const { return text("common_resend") + "(" + std::to_string(seconds) + "s)"; }
};

TEST_P(CodeFamily, CountsDownFromTheAcceptedCodeAndResumesOnReentryWithoutSendingAgain) {
    const FamilyCase& c = GetParam();
    const std::string bound = c.method == 1 ? signin_test::kDemoPhone : kMail;
    Shown step = open();
    ASSERT_NE(step.code, nullptr);
    EXPECT_FALSE(step.resend->isEnabled()) << "disabled until the answer";
    waitFor("User", "get_verify_code", 1);
    codeArrived(*step.code, step.tip);
    const auto sent = requestsOf("User", "get_verify_code");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("type"), "5");
    EXPECT_EQ(sent[0].param("username"), bound);
    EXPECT_EQ(step.resend->getTitleText(), counting(c.start));
    EXPECT_FALSE(step.resend->isEnabled());

    advance(1.05);
    EXPECT_EQ(step.resend->getTitleText(), counting(c.start - 1));
    advance(c.start - 2);
    EXPECT_EQ(step.resend->getTitleText(), counting(1));
    EXPECT_FALSE(step.resend->isEnabled());
    advance(1);
    EXPECT_EQ(step.resend->getTitleText(), text("common_resend"));
    EXPECT_TRUE(step.resend->isEnabled());

    // A new code: leaving within its countdown and coming back sends nothing
    // and counts on from where the code's wait stands.
    click(step.resend);
    waitFor("User", "get_verify_code", 2);
    codeArrived(*step.code, step.tip);
    EXPECT_EQ(step.resend->getTitleText(), counting(c.start));
    advance(10.05);
    leave();
    step = open();
    ASSERT_NE(step.code, nullptr);
    pump.step(0);
    EXPECT_EQ(count("User", "get_verify_code"), 2u) << "within the countdown nothing is sent";
    EXPECT_TRUE(step.tip->isVisible());
    EXPECT_EQ(step.resend->getTitleText(), counting(c.start - 10));
    advance(c.start - 10);
    EXPECT_TRUE(step.resend->isEnabled());

    // After it, the entry sends one.
    leave();
    step = open();
    waitFor("User", "get_verify_code", 3);
    codeArrived(*step.code, step.tip);
    EXPECT_EQ(count("User", "get_verify_code"), 3u);
    EXPECT_EQ(step.resend->getTitleText(), counting(c.start));
}

TEST_P(CodeFamily, ARefusedCodeShowsTheMessageAndLeavesTheButtonReadyWithoutTheTip) {
    service.webApi().answerOnce("User", "get_verify_code", WebApiReply::failure(-120, "发送过于频繁"));
    Shown step = open();
    ASSERT_NE(step.code, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return step.resend->isEnabled(); }));
    EXPECT_EQ(lastToast(), "发送过于频繁");
    EXPECT_FALSE(step.tip->isVisible());
    EXPECT_EQ(step.resend->getTitleText(), text("common_resend"));

    // A failed transfer: the toast says so with the code, the button is ready.
    service.webApi().answerOnce("User", "get_verify_code", WebApiReply::dropped());
    click(step.resend);
    ASSERT_TRUE(pumpUntil([&] { return step.resend->isEnabled(); }));
    EXPECT_NE(lastToast().find("网络连接失败"), std::string::npos) << lastToast();
    EXPECT_FALSE(step.tip->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Rows, CodeFamily,
                         ::testing::Values(FamilyCase{"BindingByPhone", false, 1, 180},
                                           FamilyCase{"BindingByEmail", false, 2, 180},
                                           FamilyCase{"QuestionByPhone", true, 1, 120},
                                           FamilyCase{"QuestionByEmail", true, 2, 120}),
                         [](const ::testing::TestParamInfo<FamilyCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- the roads

struct RoadCase {
    const char* name;
    int method;
    int kind;
};

class Road : public ChangeBindingTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(Road, ProvesTheAccountAndBindsTheNewOneOnItsBindStep) {
    const RoadCase& c = GetParam();
    ChangeBindingScene* page = openBinding(c.method, c.kind);
    ASSERT_NE(page, nullptr);
    if (c.method == 1 || c.method == 2) {
        auto* check = dynamic_cast<ChangeBindingCheckLayout*>(page->shownStep());
        ASSERT_NE(check, nullptr);
        codeArrived(check->resend(), check->getSentTip());
    }
    Proof proof = proofOf(page);
    ASSERT_NE(proof.next, nullptr);
    if (proof.code) typeInto(proof.code, c.method == 5 ? kAnswer : register_test::kCode);
    const std::string account = c.kind == 1 ? kNewPhone : kNewMail;
    typeInto(proof.account, account);

    // Back before a code went to the new account leaves at once; not here:
    // the case goes on, so only the bind step's question is tried.
    click(proof.next);
    ASSERT_TRUE(pumpUntil([&] { return bindStep(page) != nullptr; })) << lastToast();
    ChangeBindingBindLayout* bind = bindStep(page);
    EXPECT_EQ(c.kind == 1, dynamic_cast<ChangeBindingBindPhoneLayout*>(bind) != nullptr);
    EXPECT_EQ(bind->getSentTip()->getString(),
              text(c.kind == 1 ? "changebinding_changebindingbindphonelayout_senttip"
                               : "changebinding_changebindingbindemaillayout_senttip") +
                  account);
    if (c.method == 0) {
        EXPECT_EQ(requestsOf("User", "get_verify_code").back().param("type"), "4");
    } else {
        const auto check = requestsOf("User", "get_verify_code_ex");
        ASSERT_EQ(check.size(), 1u);
        EXPECT_EQ(check[0].param("type"), "4");
        EXPECT_EQ(check[0].param("username"), account);
    }

    padKey(ZervaScene::kKeyB);
    DialogMessage* ask = onlyMessage();
    ASSERT_NE(ask, nullptr) << "back on the bind step asks";
    EXPECT_EQ(webapi_test::messageOf(ask), text("changebinding_checkcodecommontip"));
    tapOn(ask->getButton(1));  // cancel
    ASSERT_TRUE(pumpUntil([&] { return messages().empty(); }));
    EXPECT_EQ(running<ChangeBindingScene>(), page);

    const std::string tokenBefore = UserProfile::getInstance()->getAccountLoginToken();
    typeInto(bind->getCodeInput(), "24 68");
    click(bind->getBindButton());
    ASSERT_TRUE(pumpUntil([&] { return onRoot(); })) << lastToast();
    const auto bound = requestsOf("User", "Bind");
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_EQ(bound[0].param("verify_code"), register_test::kCode) << "sent without its space";
    EXPECT_EQ(bound[0].param("username"), account);
    EXPECT_FALSE(bound[0].has("type"));
    EXPECT_EQ(c.kind == 1 ? MyUser::getBindPhone() : MyUser::getBindEmail(), account);
    EXPECT_NE(UserProfile::getInstance()->getAccountLoginToken(), tokenBefore) << "the answer's token is kept";
    EXPECT_EQ(lastToast(), text(c.kind == 1 ? "changebinding_changebindingbindphonelayout_bindok"
                                            : "changebinding_changebindingbindemaillayout_bindok"));
}

INSTANTIATE_TEST_SUITE_P(MethodsAndKinds, Road,
                         ::testing::Values(RoadCase{"NothingToProvePhone", 0, 1}, RoadCase{"NothingToProveEmail", 0, 2},
                                           RoadCase{"BoundPhonePhone", 1, 1}, RoadCase{"BoundPhoneEmail", 1, 2},
                                           RoadCase{"BoundEmailPhone", 2, 1}, RoadCase{"BoundEmailEmail", 2, 2},
                                           RoadCase{"QuestionPhone", 5, 1}, RoadCase{"QuestionEmail", 5, 2}),
                         [](const ::testing::TestParamInfo<RoadCase>& info) { return info.param.name; });

// 修改绑定 by the bound phone or e-mail: the counting 重新发送 stands beside
// the code field, as high as it, and covers none of it.
TEST_F(ChangeBindingTest, TheResendButtonStandsBesideTheCodeFieldNotOverIt) {
    for (const int method : {1, 2}) {
        SCOPED_TRACE(method);
        ChangeBindingScene* page = openBinding(method, 1);
        ASSERT_NE(page, nullptr);
        auto* step = dynamic_cast<ChangeBindingCheckLayout*>(page->shownStep());
        ASSERT_NE(step, nullptr);
        codeArrived(step->resend(), step->getSentTip());
        const WorldFrame field = NodeUtils::getWorldFrame(step->getCodeInput());
        const WorldFrame resend = NodeUtils::getWorldFrame(step->getResendButton());
        EXPECT_GE(resend.left, field.right + 10) << "the button over the field's end";
        EXPECT_NEAR(resend.bottom, field.bottom, 1) << "not level with the field";
        EXPECT_NEAR(resend.top, field.top, 1) << "not level with the field";
        EXPECT_LT(resend.top, NodeUtils::getWorldFrame(step->getSentTip()).bottom) << "over the sent tip";
        leave();
    }
}

TEST_F(ChangeBindingTest, BackOnAProofStepLeavesAtOnceAndTheQuestionKindRetitlesThePage) {
    ChangeBindingScene* page = openBinding(ChangeBindingScene::kCheckNone, ChangeBindingScene::kBindPhone);
    ASSERT_NE(dynamic_cast<ChangeBindingInputPhoneLayout*>(page->shownStep()), nullptr);
    EXPECT_EQ(page->getTitleText()->getString(), text("changebinding_title"));
    padKey(ZervaScene::kKeyB);
    EXPECT_TRUE(pumpUntil([&] { return onRoot(); }));
    EXPECT_TRUE(messages().empty());

    page = openBinding(ChangeBindingScene::kCheckEmail, 5);
    EXPECT_EQ(page->getTitleText()->getString(), text("changebinding_title_qustion"));
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_TRUE(pumpUntil([&] { return onRoot(); }));
}

// ---------------------------------------------------------------- input rules

struct RuleCase {
    const char* name;
    int method;
    int kind;
    const char* proof;    // the code or the answer
    const char* account;  // as typed
    const char* toastKey; // the refusal, or null: sent
    const char* sent;     // the account the request carried
};

class InputRule : public ChangeBindingTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(InputRule, RefusesWithItsToastOrSendsTheAccountWithoutSpaces) {
    const RuleCase& c = GetParam();
    ChangeBindingScene* page = openBinding(c.method, c.kind);
    ASSERT_NE(page, nullptr);
    if (c.method == 1 || c.method == 2) waitFor("User", "get_verify_code", 1);
    const char* action = c.method == 0 ? "get_verify_code" : "get_verify_code_ex";
    const size_t before = count("User", action);
    Proof proof = proofOf(page);
    if (proof.code) typeInto(proof.code, c.proof);
    typeInto(proof.account, c.account);
    const size_t toastsBefore = toasts().size();
    click(proof.next);
    if (c.toastKey) {
        pump.frames(3);
        EXPECT_EQ(toastsSince(toastsBefore), std::vector<std::string>{text(c.toastKey)});
        EXPECT_EQ(count("User", action), before);
        return;
    }
    waitFor("User", action, before + 1);
    EXPECT_EQ(requestsOf("User", action).back().param("username"), c.sent);
    ASSERT_TRUE(pumpUntil([&] { return bindStep(page) != nullptr; })) << lastToast();
    EXPECT_EQ(bindStep(page)->getAccount(), c.sent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputRule,
    ::testing::Values(
        RuleCase{"EmptyCodeBeforeEmptyAccount", 2, 2, "", "", "changebinding_changebindingcheckemaillayout_inputcheckcode", ""},
        RuleCase{"EmailStepEmptyAddress", 2, 2, "2468", "", "changebinding_ChangeBindingCheckEmailLayout_inputemail", ""},
        RuleCase{"PhoneStepEmptyAddress", 1, 2, "2468", "", "changebinding_changebindingcheckphonelayout_inputemail", ""},
        RuleCase{"EmailStepKeepsSpacesForTheDigitTest", 2, 1, "2468", "139 0000 0002",
                 "changebinding_changebindinginputphonelayout_inputcorrectphone", ""},
        RuleCase{"PhoneStepTakesSpacesOff", 1, 1, "2468", "139 0000 0002", nullptr, "13900000002"},
        RuleCase{"PlusSignIsNoDigit", 1, 1, "2468", "+8613900000002",
                 "changebinding_changebindinginputphonelayout_inputcorrectphone", ""},
        RuleCase{"AtSignAnywhere", 2, 2, "2468", "a @b", nullptr, "a@b"},
        RuleCase{"NoAtSign", 1, 2, "2468", "new.zerva.test",
                 "changebinding_changebindinginputemaillayout_inputcorrectemail", ""},
        RuleCase{"EmptyAnswerFirst", 5, 1, "", "", "changebinding_changebindingcheckquestionlayout_inputanswer", ""},
        RuleCase{"QuestionStepKeepsSpaces", 5, 1, "向阳 小学", "139 0000",
                 "changebinding_changebindinginputphonelayout_inputcorrectphone", ""},
        RuleCase{"QuestionStepEmptyMail", 5, 2, "向阳 小学", "", "changebinding_changebindingcheckquestionlayout_inputemail", ""},
        RuleCase{"NewPhoneOnlySpaces", 0, 1, "", "   ", "changebinding_changebindinginputphonelayout_inputphone", ""},
        RuleCase{"NewPhoneWithHyphen", 0, 1, "", "139-0000-0002",
                 "changebinding_changebindinginputphonelayout_inputcorrectphone", ""},
        RuleCase{"NewPhoneSpacesOff", 0, 1, "", "139 0000 0002", nullptr, "13900000002"},
        RuleCase{"NewMailSpacesOff", 0, 2, "", "new @ zerva.test", nullptr, "new@zerva.test"},
        RuleCase{"NewMailWithoutAt", 0, 2, "", "zerva.test",
                 "changebinding_changebindinginputemaillayout_inputcorrectemail", ""}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

TEST_F(ChangeBindingTest, TwoQuickClicksOnNextSendOneCheckAndARefusalKeepsTheTexts) {
    ChangeBindingScene* page = openBinding(ChangeBindingScene::kCheckPhone, ChangeBindingScene::kBindEmail);
    waitFor("User", "get_verify_code", 1);
    Proof proof = proofOf(page);
    typeInto(proof.code, "1111");
    typeInto(proof.account, kNewMail);
    {
        HeldAnswer held(service, "User", "get_verify_code_ex", WebApiReply::failure(-108, "验证码错误"));
        click(proof.next);
        ASSERT_TRUE(pumpUntil([&] { return held.arrived() == 1; }));
        EXPECT_FALSE(proof.next->isEnabled()) << "the button waits for the answer";
        click(proof.next);
        held.release();
        ASSERT_TRUE(pumpUntil([&] { return proof.next->isEnabled(); }));
        EXPECT_EQ(held.arrived(), 1);
    }
    EXPECT_EQ(lastToast(), "验证码错误");
    EXPECT_EQ(proof.account->getString(), kNewMail);
    EXPECT_NE(dynamic_cast<ChangeBindingCheckLayout*>(page->shownStep()), nullptr) << "the step stays";
}

TEST_F(ChangeBindingTest, TheNewAccountStepSendsOneCodePerAccountAMinuteAndMovesOn) {
    ChangeBindingScene* page = openBinding(ChangeBindingScene::kCheckNone, ChangeBindingScene::kBindPhone);
    Proof proof = proofOf(page);
    typeInto(proof.account, kNewPhone);
    click(proof.next);
    ASSERT_TRUE(pumpUntil([&] { return bindStep(page) != nullptr; }));
    EXPECT_EQ(count("User", "get_verify_code"), 1u);
    leave();

    page = openBinding(ChangeBindingScene::kCheckNone, ChangeBindingScene::kBindPhone);
    proof = proofOf(page);
    typeInto(proof.account, kNewPhone);
    click(proof.next);
    ASSERT_TRUE(pumpUntil([&] { return bindStep(page) != nullptr; }));
    EXPECT_EQ(count("User", "get_verify_code"), 1u) << "the code of a moment ago still holds";
    leave();

    advance(60.1);
    page = openBinding(ChangeBindingScene::kCheckNone, ChangeBindingScene::kBindPhone);
    proof = proofOf(page);
    typeInto(proof.account, kNewPhone);
    click(proof.next);
    ASSERT_TRUE(pumpUntil([&] { return bindStep(page) != nullptr; }));
    EXPECT_EQ(count("User", "get_verify_code"), 2u);
}

TEST_F(ChangeBindingTest, WithTheCountrySelectorTheDiallingCodeIsSentAndHandedOnBeforeTheNumber) {
    setChannel("saltero");
    service.webApi().answerOnce(
        "User", "get_country_code",
        WebApiReply::ok(R"("country_code":{"is_email":1,"country_code":[)"
                        R"({"id":1,"country_name":"中国大陆","country_code":"86","status":2,"country_pic":""},)"
                        R"({"id":3,"country_name":"新加坡","country_code":"65","status":1,"country_pic":""}]})"));
    ChangeBindingScene* page = openBinding(ChangeBindingScene::kCheckNone, ChangeBindingScene::kBindPhone);
    auto* input = dynamic_cast<ChangeBindingInputLayout*>(page->shownStep());
    ASSERT_NE(input, nullptr);
    ASSERT_NE(input->getCountryCodes(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return input->getCountryCodes()->getList() != nullptr; }));
    settle();
    EXPECT_EQ(input->getCountryCodes()->countryCode(), "86");
    EXPECT_EQ(input->getAccountInput()->getPlaceHolder(),
              text("changebinding_changebindingcheckphonelayout_phoneplaceholder"))
        << "the choice leaves the step's placeholder";
    typeInto(input->getAccountInput(), "123 45");
    click(input->getNextButton());
    ASSERT_TRUE(pumpUntil([&] { return bindStep(page) != nullptr; })) << lastToast();
    EXPECT_EQ(requestsOf("User", "get_verify_code").back().param("username"), "86-12345");
    EXPECT_EQ(bindStep(page)->getAccount(), "86-12345");
    typeInto(bindStep(page)->getCodeInput(), register_test::kCode);
    click(bindStep(page)->getBindButton());
    ASSERT_TRUE(pumpUntil([&] { return onRoot(); })) << lastToast();
    EXPECT_EQ(MyUser::getBindPhone(), "86-12345") << "bound with its prefix";
}

// ---------------------------------------------------------------- the bind step

TEST_F(ChangeBindingTest, ABindingAnsweredAfterThePageWasLeftIsKeptAndPopsNothing) {
    ChangeBindingScene* page = openBinding(ChangeBindingScene::kCheckNone, ChangeBindingScene::kBindPhone);
    Proof proof = proofOf(page);
    typeInto(proof.account, kNewPhone);
    click(proof.next);
    ASSERT_TRUE(pumpUntil([&] { return bindStep(page) != nullptr; }));
    ChangeBindingBindLayout* bind = bindStep(page);
    typeInto(bind->getCodeInput(), register_test::kCode);
    HeldAnswer held(service, "User", "Bind",
                    WebApiReply::ok(R"("user_info":{"device_info":{"device_uuid":"device-after","login_token":"demo-token-2"}})"));
    click(bind->getBindButton());
    ASSERT_TRUE(pumpUntil([&] { return held.arrived() == 1; }));
    padKey(ZervaScene::kKeyB);
    DialogMessage* ask = onlyMessage();
    ASSERT_NE(ask, nullptr);
    tapOn(ask->getButton(0));  // sure
    ASSERT_TRUE(pumpUntil([&] { return onRoot(); }));
    // Something else opened over the plain page meanwhile stays.
    ZervaScene* other = push(ZervaScene::create());
    held.release();
    ASSERT_TRUE(pumpUntil([] { return MyUser::getBindPhone() == kNewPhone; }));
    pump.frames(3);
    EXPECT_EQ(running<ZervaScene>(), other) << "nothing popped";
    EXPECT_EQ(UserProfile::getInstance()->getAccountLoginToken(), "demo-token-2");
    EXPECT_EQ(UserProfile::getInstance()->getDeviceId(), "device-after");
}

TEST_F(ChangeBindingTest, ABindingWithoutDeviceInfoKeepsTheStoredLoginAndARefusalKeepsThePage) {
    ChangeBindingScene* page = openBinding(ChangeBindingScene::kCheckNone, ChangeBindingScene::kBindEmail);
    Proof proof = proofOf(page);
    typeInto(proof.account, kNewMail);
    click(proof.next);
    ASSERT_TRUE(pumpUntil([&] { return bindStep(page) != nullptr; }));
    ChangeBindingBindLayout* bind = bindStep(page);

    click(bind->getBindButton());
    EXPECT_EQ(lastToast(), text("changebinding_changebindingbindemaillayout_inputcheckcode"));
    typeInto(bind->getCodeInput(), "1357");
    click(bind->getBindButton());
    ASSERT_TRUE(pumpUntil([&] { return lastToast() == "验证码错误"; }));
    EXPECT_EQ(bind->getCodeInput()->getString(), "1357");
    EXPECT_EQ(running<ChangeBindingScene>(), page);
    EXPECT_EQ(MyUser::getBindEmail(), kMail);

    service.webApi().answerOnce("User", "Bind", WebApiReply::ok());
    typeInto(bind->getCodeInput(), register_test::kCode);
    click(bind->getBindButton());
    ASSERT_TRUE(pumpUntil([&] { return onRoot(); }));
    EXPECT_EQ(MyUser::getBindEmail(), kNewMail);
    EXPECT_EQ(UserProfile::getInstance()->getAccountLoginToken(), signin_test::kDemoToken);
}

// ---------------------------------------------------------------- the appeal notice

TEST_F(ChangeBindingTest, TheAppealNoticeClosesBySureBEscapeOrAnOutsideTouchAndLeavesTheStep) {
    ChangeBindingScene* page = openBinding(ChangeBindingScene::kCheckPhone, ChangeBindingScene::kBindPhone);
    auto* check = dynamic_cast<ChangeBindingCheckLayout*>(page->shownStep());
    ASSERT_NE(check, nullptr);
    codeArrived(check->resend(), check->getSentTip());
    typeInto(check->getCodeInput(), "24");
    cocos2d::ui::Button* appeal = nullptr;
    for (auto* button : webapi_test::childrenOf<cocos2d::ui::Button>(check)) {
        if (button->getTitleText() == text("changebinding_appeal")) appeal = button;
    }
    ASSERT_NE(appeal, nullptr);
    const std::function<void(SafetyAppealDialog*)> closers[] = {
        [&](SafetyAppealDialog* dialog) { tapOn(dialog->getButton(0)); },
        [&](SafetyAppealDialog*) { padKey(ZervaScene::kKeyB); },
        [&](SafetyAppealDialog*) { stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE); },
        [&](SafetyAppealDialog*) {
            cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(40, 40));
            pump.step(0);
            pump.step(0);
        }};
    for (const auto& close : closers) {
        const int secondsBefore = check->resend().getResendSeconds();
        click(appeal);
        auto* dialog = findDialog<SafetyAppealDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(webapi_test::messageOf(dialog), text("safety_safetyappealdialog_content"));
        EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getButton(0));
        advance(1.05);
        close(dialog);
        ASSERT_TRUE(pumpUntil([&] { return findDialog<SafetyAppealDialog>() == nullptr; }));
        EXPECT_EQ(running<ChangeBindingScene>(), page);
        EXPECT_EQ(check->getCodeInput()->getString(), "24");
        EXPECT_EQ(check->resend().getResendSeconds(), secondsBefore - 1) << "the countdown went on";
    }
}

TEST_F(ChangeBindingTest, AFailedTransferShowsTheBodyCutAtACharacterOrTheNetworkErrorWithItsCode) {
    const std::string han = "网";  // three bytes
    std::string longHan;
    for (int i = 0; i < 80; ++i) longHan += han;  // 240 bytes
    struct Case {
        int code;
        std::string body;
        std::string shown;
    } cases[] = {
        {28, "", "网络连接失败，请检查网络后重试(28)"},
        {502, "<html>502</html>", "<html>502</html>"},
        {-1, std::string(300, 'x'), std::string(200, 'x')},
        {-1, longHan, longHan.substr(0, 198)},  // 66 whole characters, not 200 bytes of 67
    };
    for (const Case& c : cases) {
        EXPECT_EQ(security_parts::transportFailureText(c.code, c.body), c.shown) << c.body.size();
    }
}

}  // namespace
