// What the set-password step sends and what an accepted registration,
// reset or binding leaves behind: the password rule, the exact addresses of
// the three kinds, the stored sign-in, the lobby's new session, and the
// optional steps up to the home page. No log line of it holds a secret.
#include "RegisterTestSupport.h"

#include <algorithm>

#include "account/FindPwdLayer.h"
#include "account/QuestionListItemLayout.h"
#include "account/RegisterBindLayer.h"
#include "account/RegisterBindOtherLayer.h"
#include "core/NodeUtils.h"
#include "account/RegisterSetPwdLayer.h"
#include "account/RegisterSetQuestionLayer.h"
#include "account/RegisterUserInviteCodeDialog.h"
#include "base/CCInputInjector.h"
#include "core/Global.h"
#include "core/MD5.h"
#include "core/MyUser.h"
#include "signin/HomePageScene.h"
#include "core/SignInState.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/PopListDialog.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace {

using namespace register_test;
using webapitest::WebApiReply;

constexpr char kNewMail[] = "new@zerva.test";
constexpr char kPassword[] = "new-pass-18";
// The form that is sent. The test types it with a space inside, which has to be dropped.
constexpr char kInvite[] = "ZERVA2026";

// Walks the page step by step as a user would and compares what reached the service. A layer
// belongs to one step, so a test fetches the next one with shown() once the page has moved on.
class RegisterAccountTest : public RegisterTest {
protected:
    // The set-password step of a registration (or a guest upgrade) for the account.
    RegisterSetPwdLayer* reachPassword(int mode, const std::string& account) {
        open(mode);
        auto* bind = shown<RegisterBindLayer>();
        // EXPECT_ and a return, since ASSERT_ does not compile in a function with a result. The
        // callers assert the pointer instead.
        EXPECT_NE(bind, nullptr);
        if (!bind) return nullptr;
        typeInto(bind->getAccountInput(), account);
        press(bind->getCodeButton());
        return shown<RegisterSetPwdLayer>();
    }
    void fill(RegisterSetPwdLayer* step, const std::string& code, const std::string& password) {
        typeInto(step->getCodeInput(), code);
        typeInto(step->getPasswordInput(), password);
    }
    void dismissMessages() {
        for (DialogMessage* dialog : messages()) dialog->dismiss();
        pump.step(0);
    }
    // Every line of the log so far that holds the text.
    std::vector<std::string> linesWith(const std::string& text) const {
        // Compares bytes, case included, so the encoded or hashed form of a secret has to be
        // searched for on its own.
        std::vector<std::string> found;
        for (const std::string& line : log->lines()) {
            if (line.find(text) != std::string::npos) found.push_back(line);
        }
        return found;
    }
};

TEST_F(RegisterAccountTest, TheCodeIsCheckedFirstThenThePasswordsBytes) {
    RegisterSetPwdLayer* step = reachPassword(RegisterScene::kModeRegister, "13912345678");
    ASSERT_NE(step, nullptr);
    // Six characters of 3 bytes each in UTF-8 make 18 bytes, so the length passes and the check
    // for ASCII refuses them. Seven make 21 and already fail the length, which shows that bytes
    // are counted and that the length is checked before the kind of character.
    const std::string six = "密码密码密码";     // 18 bytes, not ASCII
    const std::string seven = "密码密码密码密";  // 21 bytes
    struct Case {
        std::string code;
        std::string password;
        const char* toast;  // null: sent, with the password's digest without spaces
    };
    // 12345 with ab breaks both rules and gets the code's toast, so the code is checked first. 13
    // 57 passes once its space is dropped, and ab cde counts as 5 in the same way. 1357 has four
    // digits but is not the code the service accepts, so the two cases that are sent get refused
    // and the step stays for the next one.
    const Case cases[] = {
        {"123", "abcdef", "请输入4位验证码"},
        {"12345", "ab", "请输入4位验证码"},
        {"13 57", "abcde", "密码为6至18位字母、数字或符号"},
        {"1357", "ab cde", "密码为6至18位字母、数字或符号"},
        {"1357", "a!b~c d", nullptr},
        {"1357", "abcdefghijklmnopqr", nullptr},
        {"1357", "abcdefghijklmnopqrs", "密码不能超过18位"},
        {"1357", six, "密码只能包含字母、数字和英文符号"},
        {"1357", seven, "密码不能超过18位"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + " / " + c.password);
        fill(step, c.code, c.password);
        // The cases share one step and its history, so requests and toasts are compared with those
        // from before the press.
        const size_t sentBefore = count("User", "reg");
        const size_t toastsBefore = toasts().size();
        press(step->getSubmitButton());
        if (c.toast) {
            EXPECT_EQ(toastsSince(toastsBefore), std::vector<std::string>{c.toast});
            EXPECT_EQ(count("User", "reg"), sentBefore);
            continue;
        }
        ASSERT_EQ(count("User", "reg"), sentBefore + 1);
        std::string bare = c.password;
        // a!b~c d becomes a!b~cd, six characters, which is why it passes the length. The digest is
        // taken of this form.
        bare.erase(std::remove(bare.begin(), bare.end(), ' '), bare.end());
        EXPECT_EQ(requestsOf("User", "reg").back().param("password"), MD5::hexDigest(bare));
        // The service refuses the wrong code: its text as a toast, then the runner's message.
        EXPECT_EQ(toastsSince(toastsBefore), std::vector<std::string>{"验证码错误"});
        EXPECT_EQ(webapi_test::messageOf(onlyMessage()), "验证码错误(-108)");
        // The next case needs the step uncovered and must find no message but its own.
        dismissMessages();
        EXPECT_EQ(step->getCodeInput()->getString(), c.code) << "the step keeps its texts";
    }
}

TEST_F(RegisterAccountTest, ARegistrationSendsItsKeysOnceEncodedAndSignsTheNewUserIn) {
    // Lets the account step take an e-mail address. The switch is global and outlives the page, so
    // the last line of the test turns it off again.
    Global::setCanRegisterByEmail(true);
    RegisterSetPwdLayer* step = reachPassword(RegisterScene::kModeRegister, kNewMail);
    ASSERT_NE(step, nullptr);
    // As a WeChat sign-in that found no account leaves it for the registration.
    wechatBindUnionId = "wx-union-new";
    // Both values must reach the registration as unionid and unionid_type, and both must be empty
    // once the home page is reached.
    wechatBindUnionIdType = "app";
    // Type 1 asks for a registration's code. logintoken is present but empty, as nobody is signed
    // in yet.
    EXPECT_EQ(lastQuery("User", "get_verify_code"),
              std::string("m=User&a=get_verify_code&deviceid=") + kDevice + "&logintoken=&type=1&username=new%40zerva.test");
    EXPECT_EQ(step->getSentTip()->getString(), std::string("验证码已发送至 ") + kNewMail);

    fill(step, "24 68", kPassword);
    tapOn(step->getInviteButton());
    auto* invite = findDialog<RegisterUserInviteCodeDialog>();
    ASSERT_NE(invite, nullptr);
    // Blanks count as no code at all, so the dialog asks for one and nothing is sent.
    typeInto(invite->getCodeInput(), "   ");
    tapOn(invite->getSubmitButton());
    EXPECT_EQ(lastToast(), "请输入邀请码");
    EXPECT_EQ(count("User", "reg"), 0u);
    typeInto(invite->getCodeInput(), "ZERVA 2026");
    // This button sends the whole registration and not just the invite code, so the step's code
    // and password are filled in before the dialog opens.
    press(invite->getSubmitButton());

    ASSERT_EQ(count("User", "reg"), 1u);
    // Comparing the whole string fixes the order, the encoding and that no key appears twice. The
    // password goes out as its MD5 digest, and the spaces typed into both codes are gone.
    EXPECT_EQ(lastQuery("User", "reg"),
              std::string("m=User&a=reg&deviceid=") + kDevice +
                  "&type=1&unionid=wx-union-new&unionid_type=app&username=new%40zerva.test&verify_code=2468"
                  "&password=" + MD5::hexDigest(kPassword) + "&is_login=0&ver=100&invite_code=" + kInvite);

    // Signed in as the new account, on the lobby too.
    EXPECT_EQ(UserProfile::getInstance()->getAccountLoginToken(), kNewToken);
    EXPECT_EQ(UserProfile::getInstance()->getDeviceId(), kDevice);
    EXPECT_EQ(MyUser::getAccountId(), kNewAccount);
    EXPECT_EQ(MyUser::getBindEmail(), kNewMail);
    EXPECT_EQ(MyUser::getNickname(), "玩家1");
    // Looks through the Hello requests so far, since one from an earlier session may stand before
    // that of the new account.
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto& hello : service.lobby().requests("Hello")) {
            if (hello.accountId == kNewAccount) return true;
        }
        return false;
    })) << "the lobby starts again with the new account";
    EXPECT_TRUE(pumpUntil([&] { return count("Friend", "get_friend_privacy") >= 1; }));

    // The success dialog: the further setup, or the home page.
    DialogMessage* done = onlyMessage();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(webapi_test::messageOf(done), "注册成功！设置密保问题并绑定其他账号，账号更安全。");
    EXPECT_EQ(webapi_test::buttonTitles(done), (std::vector<std::string>{"进入首页", "继续设置"}));
    padKey(1005);
    EXPECT_EQ(messages().size(), 1u) << "no key closes it";
    // Button 1 leads on to the optional steps, button 0 to the home page.
    tapOn(done->getButton(1));
    settle();
    EXPECT_EQ(stage(), RegisterScene::kStageQuestion);

    // The question step: the third of the server's questions, an answer with "&" and spaces.
    auto* question = shown<RegisterSetQuestionLayer>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getQuestionSelector()->getQuestionText(), "你的小学叫什么名字？") << "the first one";
    tapOn(question->getQuestionSelector());
    PopListDialog* list = question->getQuestionList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isShowing());
    ASSERT_EQ(question->getQuestionListView()->getItems().size(), 3u);
    tapOn(question->getQuestionListView()->getItem(2));
    pump.step(0);
    EXPECT_FALSE(list->isShowing());
    EXPECT_EQ(question->getQuestionSelector()->getQuestionText(), "你的第一台电脑是什么牌子？");

    tapOn(question->getNextButton());
    EXPECT_EQ(lastToast(), "请输入密保答案");
    // Sent as it is, the & would end the answer after 猫 and begin another parameter.
    typeInto(question->getAnswerInput(), "猫 & 狗");
    tapOn(question->getNextButton());
    DialogMessage* confirm = onlyMessage();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(webapi_test::messageOf(confirm), "密保问题“你的第一台电脑是什么牌子？”，答案“猫 & 狗”，确定保存吗？");
    tapOn(confirm->getButton(1));
    settle();
    ASSERT_EQ(count("User", "set_account_info"), 1u);
    const std::string saved = lastQuery("User", "set_account_info");
    // 猫 is %E7%8C%AB, a space is %20 and not +, & is %26 and 狗 is %E7%8B%97.
    EXPECT_NE(saved.find("&answer=%E7%8C%AB%20%26%20%E7%8B%97"), std::string::npos) << saved;
    EXPECT_EQ(requestsOf("User", "set_account_info").back().param("safe_question"), "你的第一台电脑是什么牌子？");
    // The token is the one from the registration's answer: the optional steps already run as the
    // new user.
    EXPECT_EQ(requestsOf("User", "set_account_info").back().param("logintoken"), kNewToken);
    EXPECT_EQ(stage(), RegisterScene::kStageBindOther);

    // The other kind: a phone, since an e-mail address is bound.
    auto* other = shown<RegisterBindOtherLayer>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getAccountInput()->getPlaceHolder(), "请输入手机号");
    // 获取验证码 stands level with the code's field, as tall as it.
    const WorldFrame codeField = NodeUtils::getWorldFrame(other->getCodeInput());
    const WorldFrame codeButton = NodeUtils::getWorldFrame(other->getCodeButton());
    EXPECT_FLOAT_EQ(codeButton.bottom, codeField.bottom);
    EXPECT_FLOAT_EQ(codeButton.top, codeField.top);
    EXPECT_GT(codeButton.left, codeField.right) << "beside it";
    // A well-formed address, but of the kind already bound, so the step turns it away without a
    // request. The count of 2 below bears this out: one code for the registration and one for the
    // phone.
    typeInto(other->getAccountInput(), "other@zerva.test");
    tapOn(other->getCodeButton());
    EXPECT_EQ(lastToast(), "账号格式不正确");
    typeInto(other->getAccountInput(), "139 1234 5678");
    press(other->getCodeButton());
    ASSERT_EQ(count("User", "get_verify_code"), 2u);
    EXPECT_EQ(requestsOf("User", "get_verify_code").back().param("type"), "4");
    // The account is locked once its code is on the way, so the number that gets bound is the one
    // the code went to.
    EXPECT_FALSE(other->getAccountInput()->isEnabled());
    EXPECT_FALSE(other->getCodeButton()->isEnabled());
    // One second later the button still refuses a new request and shows 179 seconds to go.
    advance(1.0);
    EXPECT_EQ(other->getCodeButton()->getTitleText(), "重新发送(179秒)");
    typeInto(other->getCodeInput(), "246");
    tapOn(other->getFinishButton());
    EXPECT_EQ(lastToast(), "请输入4位验证码");
    typeInto(other->getCodeInput(), kCode);
    press(other->getFinishButton());
    ASSERT_EQ(count("User", "Bind"), 1u);
    // Type 4 binds to the user of the token. No password goes along, since this account got one
    // when it was registered; a guest's Bind does carry one.
    EXPECT_EQ(lastQuery("User", "Bind"), std::string("m=User&a=Bind&deviceid=") + kDevice + "&logintoken=" +
                                             kNewToken + "&type=4&username=13912345678&verify_code=2468"
                                                         "&is_login=0&ver=100");
    ASSERT_TRUE(pumpUntil([&] { return onHomePage(); }));
    EXPECT_TRUE(wechatBindUnionId.empty()) << "the page took its WeChat identity along";
    EXPECT_TRUE(wechatBindUnionIdType.empty());

    // Nothing typed or handed out reaches the log.
    for (const std::string& secret : {std::string(kPassword), MD5::hexDigest(kPassword), std::string(kInvite),
                                      std::string("=2468"), std::string("\"2468\""), std::string("猫 & 狗"),
                                      std::string("%E7%8C%AB")}) {
        // The code is sought as =2468 or in quotes, since its bare digits could turn up by chance
        // in a time or a digest. Comparing with an empty list makes a failure print the lines
        // concerned.
        EXPECT_EQ(linesWith(secret), std::vector<std::string>{}) << secret;
    }
    // Keeps the loop above honest: a log without any lines would pass it as well.
    EXPECT_FALSE(linesWith("registered: ").empty()) << "the success is logged, masked";
    Global::setCanRegisterByEmail(false);
}

// The steps say "选中输入框后按确定键即可输入账号和密码", and a keys player
// does so: the arrows light the field, Return (as the window hands it over,
// the return's text first) and typing. What he types appears, on the
// account field lit as its step opens, on the password field and on the
// security answer below their steps' first rows; a second Return keeps the
// typing going.
TEST_F(RegisterAccountTest, AFieldLitByTheKeysTakesWhatIsTypedAfterTheReturnTheHintAsksFor) {
    using Key = cocos2d::EventKeyboard::KeyCode;
    cocos2d::InputInjector* input = cocos2d::InputInjector::getInstance();
    // The newline arrives as text before the key does. At the first Return the field is not being
    // edited yet, so the newline must not land in it, and the text is exactly lenovo. At the
    // second one editing is under way, and neither the newline nor the key may end it, so the 8 is
    // appended.
    const auto typeAfterReturn = [&](TextInput* field) {
        // Fatal for this lambda alone: it returns to the test, which goes on.
        ASSERT_EQ(FocusManager::getFocusedWidget(), field) << "the keys did not light the field";
        input->insertText("\n");
        input->keyPressed(Key::KEY_ENTER);
        input->keyReleased(Key::KEY_ENTER);
        input->insertText("lenovo");
        pump.step(0);
        EXPECT_EQ(field->getString(), "lenovo") << "what was typed after Return went nowhere";
        input->insertText("\n");
        input->keyPressed(Key::KEY_ENTER);
        input->keyReleased(Key::KEY_ENTER);
        input->insertText("8");
        pump.step(0);
        EXPECT_EQ(field->getString(), "lenovo8") << "a second Return ended the typing";
        EXPECT_TRUE(field->getTextField()->isAttachedWithIME());
    };

    open(RegisterScene::kModeRegister);
    auto* bind = shown<RegisterBindLayer>();
    ASSERT_NE(bind, nullptr);
    {
        SCOPED_TRACE("the account field");
        typeAfterReturn(bind->getAccountInput());
    }
    // lenovo8 is no phone number, so a valid one replaces it before the code is asked for.
    typeInto(bind->getAccountInput(), "13912345678");
    stroke(Key::KEY_DOWN_ARROW);
    ASSERT_EQ(FocusManager::getFocusedWidget(), bind->getCodeButton());
    stroke(Key::KEY_ENTER);
    settle();

    RegisterSetPwdLayer* step = shown<RegisterSetPwdLayer>();
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(FocusManager::getFocusedWidget(), step->getCodeInput());
    typeInto(step->getCodeInput(), kCode);
    stroke(Key::KEY_DOWN_ARROW);
    {
        SCOPED_TRACE("the password field");
        // Leaves lenovo8 in the field. With 7 ASCII characters it meets the password rule, so the
        // submit below can send it without any further typing.
        typeAfterReturn(step->getPasswordInput());
    }
    tapOn(step->getSubmitButton());
    settle();
    DialogMessage* done = onlyMessage();
    ASSERT_NE(done, nullptr) << "the registration did not go through";
    // 继续设置, lit, by Return: the keys again.
    ASSERT_EQ(FocusManager::getFocusedWidget(), done->getButton(1));
    stroke(Key::KEY_ENTER);
    settle();

    auto* question = shown<RegisterSetQuestionLayer>();
    ASSERT_NE(question, nullptr);
    // The step opens with the question lit, so one press down leads to the answer.
    ASSERT_EQ(FocusManager::getFocusedWidget(), question->getQuestionSelector());
    stroke(Key::KEY_DOWN_ARROW);
    {
        SCOPED_TRACE("the security answer");
        typeAfterReturn(question->getAnswerInput());
    }
}

TEST_F(RegisterAccountTest, AResetSendsTheNewPasswordWithoutTokenAndGoesHome) {
    open(RegisterScene::kModeFindPassword);
    auto* find = shown<FindPwdLayer>();
    ASSERT_NE(find, nullptr);
    // A token left over from an earlier sign-in must not go along: the address expected below has
    // no logintoken at all.
    UserProfile::getInstance()->setAccountLoginToken("stale-token");
    typeInto(find->getAccountInput(), signin_test::kDemoPhone);
    press(find->getCodeButton());
    auto* step = shown<RegisterSetPwdLayer>();
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(step->getInviteButton()->isVisible());
    EXPECT_EQ(step->getSubmitButton()->getTitleText(), "完成");
    fill(step, kCode, kPassword);
    press(step->getSubmitButton());
    // Type 3 with is_login=1, where a registration sends type 1 with is_login=0.
    EXPECT_EQ(lastQuery("User", "set_password"),
              std::string("m=User&a=set_password&deviceid=") + kDevice + "&type=3&username=" +
                  signin_test::kDemoPhone + "&verify_code=2468&password=" + MD5::hexDigest(kPassword) +
                  "&is_login=1&ver=100");
    ASSERT_TRUE(pumpUntil([&] { return onHomePage(); })) << "no dialog after a reset";
    EXPECT_EQ(MyUser::getAccountId(), signin_test::kDemoPlayer);
    // rfind() limited to position 0 asks whether the token starts with tok-10001-; what follows
    // that is left open.
    EXPECT_EQ(UserProfile::getInstance()->getAccountLoginToken().rfind("tok-10001-", 0), 0u);
}

TEST_F(RegisterAccountTest, AGuestUpgradeBindsWithTheTokenAndGoesHomeOrOffersTheSetupByItsMode) {
    // Both modes send the same Bind request and differ in what comes after it.
    for (int mode : {RegisterScene::kModeGuestUpgrade, RegisterScene::kModeGuestFromSafety}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        // The second round asks for a code soon after the first, so the limit on repeated requests
        // is cleared before each.
        VerifyCodeThrottle::reset();
        open(mode);
        storeDemoSignIn();
        auto* bind = shown<RegisterBindLayer>();
        ASSERT_NE(bind, nullptr);
        EXPECT_EQ(bind->getAccountInput()->getPlaceHolder(), "请输入手机号或邮箱") << "e-mail allowed for a guest";
        // A different address for each mode, since the first one is already bound when the second
        // round runs.
        const std::string mail = "guest" + std::to_string(mode) + "@zerva.test";
        typeInto(bind->getAccountInput(), mail);
        press(bind->getCodeButton());
        // Type 4 and not 1, because a guest has an account that the address is added to.
        EXPECT_EQ(requestsOf("User", "get_verify_code").back().param("type"), "4");
        auto* step = shown<RegisterSetPwdLayer>();
        ASSERT_NE(step, nullptr);
        fill(step, kCode, kPassword);
        press(step->getSubmitButton());
        EXPECT_EQ(lastQuery("User", "Bind"), std::string("m=User&a=Bind&deviceid=") + signin_test::kDemoDevice +
                                                 "&logintoken=" + signin_test::kDemoToken +
                                                 "&type=4&username=guest" + std::to_string(mode) +
                                                 "%40zerva.test&verify_code=2468&password=" +
                                                 MD5::hexDigest(kPassword) + "&is_login=0&ver=100");
        if (mode == RegisterScene::kModeGuestUpgrade) {
            EXPECT_TRUE(pumpUntil([&] { return onHomePage(); }));
        } else {
            EXPECT_EQ(webapi_test::messageOf(onlyMessage()), "注册成功！设置密保问题并绑定其他账号，账号更安全。");
            tapOn(onlyMessage()->getButton(0));
            EXPECT_TRUE(pumpUntil([&] { return onHomePage(); }));
        }
        EXPECT_EQ(MyUser::getBindEmail(), mail);
    }
}

TEST_F(RegisterAccountTest, ARefusalThatStillCarriesCredentialsStoresThemAndABanShowsNoMessage) {
    RegisterSetPwdLayer* step = reachPassword(RegisterScene::kModeRegister, "13912345678");
    ASSERT_NE(step, nullptr);
    // A refusal whose body still holds a device id and an empty token. The id is to be stored, the
    // token is not.
    service.webApi().answerOnce(
        "User", "reg",
        WebApiReply::json(R"({"ret":100000005,"msg":"封禁","user_info":{"device_info":{"device_uuid":"dev-x",)"
                          R"("login_token":""}}})"));
    fill(step, kCode, kPassword);
    press(step->getSubmitButton());
    EXPECT_EQ(lastToast(), "封禁");
    EXPECT_TRUE(messages().empty()) << "a ban gets no runner message";
    EXPECT_EQ(UserProfile::getInstance()->getDeviceId(), "dev-x");
    EXPECT_EQ(UserProfile::getInstance()->getAccountLoginToken(), "") << "an empty token is not stored";

    // The fields still hold the code and the password from the first try, so pressing again is
    // enough to send them.
    service.webApi().answerOnce("User", "reg", WebApiReply::dropped());
    const size_t toastsBefore = toasts().size();
    press(step->getSubmitButton());
    // A dropped transfer brings no text from the service to toast, so the message alone tells of
    // it.
    EXPECT_TRUE(toastsSince(toastsBefore).empty());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(webapi_test::messageOf(onlyMessage()).find("网络"), std::string::npos)
        << webapi_test::messageOf(onlyMessage());
    EXPECT_NE(shown<RegisterSetPwdLayer>(), nullptr);
}

TEST_F(RegisterAccountTest, TheOptionalStepsAskBeforeSkippingAndBeforeLeaving) {
    RegisterSetPwdLayer* step = reachPassword(RegisterScene::kModeRegister, "13912345678");
    ASSERT_NE(step, nullptr);
    fill(step, kCode, kPassword);
    press(step->getSubmitButton());
    tapOn(onlyMessage()->getButton(1));
    settle();
    auto* question = shown<RegisterSetQuestionLayer>();
    ASSERT_NE(question, nullptr);
    typeInto(question->getAnswerInput(), "答案");

    tapOn(question->getSkipButton());
    DialogMessage* ask = onlyMessage();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(webapi_test::messageOf(ask), "跳过后可以在账号安全中继续设置，确定跳过吗？");
    EXPECT_EQ(webapi_test::buttonTitles(ask), (std::vector<std::string>{"进入首页", "继续设置"}));
    tapOn(ask->getButton(1));
    pump.step(0);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(question->getAnswerInput()->getString(), "答案") << "stays with the answer typed so far";

    // The account exists now: leaving asks, and a confirmed leave is the home page.
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_EQ(webapi_test::messageOf(onlyMessage()), "确定跳过剩下的设置，进入首页吗？");
    // The buttons mean the opposite of those in the skip dialog: here button 0 stays on the step,
    // as the taps that follow show, while there button 0 is the way to the home page.
    tapOn(onlyMessage()->getButton(0));
    pump.step(0);

    // Going on from here also shows that the two dialogs left the step usable.
    tapOn(question->getNextButton());
    tapOn(onlyMessage()->getButton(1));
    settle();
    auto* other = shown<RegisterBindOtherLayer>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getAccountInput()->getPlaceHolder(), "请输入邮箱地址") << "a phone is bound: an e-mail next";
    tapOn(other->getSkipButton());
    EXPECT_EQ(webapi_test::buttonTitles(onlyMessage()), (std::vector<std::string>{"跳过", "继续设置"}));
    tapOn(onlyMessage()->getButton(0));
    EXPECT_TRUE(pumpUntil([&] { return onHomePage(); }));
    // Skipping sends nothing: the account keeps the phone as its one binding.
    EXPECT_EQ(count("User", "Bind"), 0u);
}

}  // namespace
