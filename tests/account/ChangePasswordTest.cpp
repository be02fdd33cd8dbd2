// The password page of a signed-in account: the change step's checks in
// their order and the digests it sends, its answers (the page closes only
// while it is on screen), and the forgotten-password choice that swaps in
// the reset step.
#include "SecurityTestSupport.h"

#include <cstdint>
#include <functional>
#include <string>

#include "account/ChangeBindingScene.h"
#include "account/ChangePasswordChangePasswordLayout.h"
#include "account/ChangePasswordForgetPasswordCheckEmailLayout.h"
#include "account/ChangePasswordForgetPasswordCheckPhoneLayout.h"
#include "account/ChangePasswordForgetPasswordCheckQuestionLayout.h"
#include "account/ChangePasswordForgetPasswordLayout.h"
#include "account/ChangePasswordScene.h"
#include "account/ChangeQuestionScene.h"
#include "account/SafetyChooseCheckInfoDialog.h"
#include "api_support/LayoutChecks.h"
#include "base/CCDirector.h"
#include "platform/CCGLView.h"
#include "core/UiThread.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using namespace security_test;
using webapitest::WebApiReply;

// Expected as old_pass in every row that gets past the checks, including the one typed with a
// space at each end, so it has to be the digest of the password after its spaces are taken out.
constexpr char kDemoDigest[] = "da508287f85d6d857f6fcd578c54d06b";  // "zerva-demo-1"

class ChangePasswordTest : public SecurityTest {
protected:
    // Pushes a new password page and hands back its change step, or null when no page came up, so
    // callers assert on the result before typing into it.
    ChangePasswordChangePasswordLayout* open() {
        ChangePasswordScene* page = push(ChangePasswordScene::create());
        return page ? page->getChangeStep() : nullptr;
    }
    // Fills both fields but taps nothing: each test presses the button itself, so it can first
    // hold an answer back.
    void type(ChangePasswordChangePasswordLayout* step, const std::string& oldPassword, const std::string& newPassword) {
        typeInto(step->getOldPasswordInput(), oldPassword);
        typeInto(step->getNewPasswordInput(), newPassword);
    }
};

// One typed pair and its outcome. Each row sets exactly one of refusal and newDigest: a refused
// row has no digest to compare, a sent row has no toast key.
struct CheckCase {
    const char* name;
    const char* typedOld;
    const char* typedNew;
    const char* refusal;   // key of the toast; null: sent
    const char* newDigest; // of the new password without its spaces
};

// The fixture already derives from a gtest Test class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PasswordChecks : public ChangePasswordTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(PasswordChecks, RefuseInTheStepsOrderOrSendDigestsOfThePasswordsWithoutSpaces) {
    const CheckCase& c = GetParam();
    ChangePasswordChangePasswordLayout* step = open();
    ASSERT_NE(step, nullptr);
    type(step, c.typedOld, c.typedNew);
    tapOn(step->getChangeButton());
    if (c.refusal) {
        ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
        // Compares the whole list, not just the last toast: the step must stop at its first failed
        // check and say one thing.
        EXPECT_EQ(toasts(), std::vector<std::string>{Utils::getString(c.refusal)});
        // Runs one more step after the toast, so that the count is not taken in the very step that
        // raised it.
        pump.step(0);
        EXPECT_EQ(count("User", "set_password"), 0u);
        // Refused rows must end here: their newDigest is null, and the code below builds strings
        // from it.
        return;
    }
    waitFor("User", "set_password", 1);
    // The full query is compared as one string, so a missing, extra or reordered parameter fails
    // as well as a wrong value. The user name is the bound phone because this account has one.
    EXPECT_EQ(lastQuery("User", "set_password"),
              std::string("m=User&a=set_password&deviceid=") + signin_test::kDemoDevice + "&logintoken=" +
                  signin_test::kDemoToken + "&username=" + signin_test::kDemoPhone + "&old_pass=" + kDemoDigest +
                  "&password=" + c.newDigest + "&is_login=0");
    ASSERT_TRUE(pumpUntil([&] { return onRoot(); })) << "a success closes the page";
    EXPECT_EQ(lastToast(), Utils::getString("changepassword_changepasswordchangepasswordlayout_success"));
    // Reads the log after the answer was handled, so lines written for the request and for its
    // reply are both covered. The search is for a substring, so the old password typed with outer
    // spaces would be found too.
    for (const std::string& line : log->lines()) {
        EXPECT_EQ(line.find(c.newDigest), std::string::npos) << "a digest in the log: " << line;
        EXPECT_EQ(line.find("zerva-demo-1"), std::string::npos) << "a password in the log: " << line;
    }
}

// The new password may have 6 to 18 bytes once spaces are gone: "a1 b2 c3 d4" counts as 8, 18
// letters pass and 19 do not. Six spaces as the old password count as 0, so they are too short
// although six characters were typed. The Chinese rows are within the length limits in UTF-8
// (密码zerva is 6 + 5 = 11 bytes, 新密码abc is 9 + 3 = 12), so it is their characters that get them
// refused. The names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Typed, PasswordChecks,
    ::testing::Values(
        CheckCase{"SpacesDoNotCount", "zerva-demo-1", "a1 b2 c3 d4", nullptr, "22c14f311a60486b36f79f3bc962be66"},
        CheckCase{"SixBytes", " zerva-demo-1 ", "abc123", nullptr, "e9a5b934db6905019371cfe0d9a9ede8"},
        CheckCase{"EighteenBytes", "zerva-demo-1", "abcdefghijklmnopqr", nullptr, "fbaf6ecf6acbe54aa33858818d351197"},
        CheckCase{"SymbolsPass", "zerva-demo-1", "p@ss!~", nullptr, "888fdc6fc90980117ef2209304b5ac40"},
        CheckCase{"OldOnlySpaces", "      ", "abc123",
                  "changepassword_changepasswordchangepasswordlayout_oldpasswordlessthan6tip", nullptr},
        CheckCase{"OldChinese", "密码zerva", "abc123", "changepassword_error_oldpasswordtypewrong", nullptr},
        CheckCase{"OldTab", "zerva\t-demo", "abc123", "changepassword_error_oldpasswordtypewrong", nullptr},
        CheckCase{"NewFiveBytes", "zerva-demo-1", "ab12c",
                  "changepassword_changepasswordchangepasswordlayout_newpasswordlessthan6tip", nullptr},
        CheckCase{"NewNineteenBytes", "zerva-demo-1", "abcdefghijklmnopqrs", "password_too_long_tips", nullptr},
        CheckCase{"NewChinese", "zerva-demo-1", "新密码abc",
                  "changepassword_changepasswordchangepasswordlayout_error_newpasswordtypewrong", nullptr},
        CheckCase{"NewLineFeed", "zerva-demo-1", "abc\n123",
                  "changepassword_changepasswordchangepasswordlayout_error_newpasswordtypewrong", nullptr}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

TEST_F(ChangePasswordTest, OpensOnTheOldPasswordAndAnAccountWithoutBindingsSendsItsId) {
    // Both bindings are emptied before the page opens, so it finds neither a phone nor an email
    // whenever it reads them, and the user name has to fall back to the player id.
    MyUser::setBindPhone("");
    MyUser::setBindEmail("");
    ChangePasswordChangePasswordLayout* step = open();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(FocusManager::getFocusedWidget(), step->getOldPasswordInput());
    type(step, "zerva-demo-1", "newpass1");
    tapOn(step->getChangeButton());
    waitFor("User", "set_password", 1);
    EXPECT_EQ(requestsOf("User", "set_password")[0].param("username"), std::to_string(signin_test::kDemoPlayer));
    ASSERT_TRUE(pumpUntil([&] { return onRoot(); }));
    // The answer's sign-in replaces the stored token.
    EXPECT_NE(UserProfile::getInstance()->getAccountLoginToken(), signin_test::kDemoToken);
    // The inequality above would also hold for a token that was wiped, so the new one must be
    // non-empty too.
    EXPECT_FALSE(UserProfile::getInstance()->getAccountLoginToken().empty());
}

// The pages that change the password, a binding or the question stand on
// their picture across the whole screen, as every other page does: the
// window (1280 x 720 here, as the program opens it) shows the 1920 x 1080
// design screen whole, and the picture must fill that, not the window's
// pixel count.
TEST_F(ChangePasswordTest, ThePagesPictureCoversTheDesignScreenInAWindowSmallerThanIt) {
    // Holds factories, not finished pages: each page is created just before its push, after the
    // previous one has left.
    const struct {
        const char* name;
        // Returning the base class lets lambdas that create three different page classes share one
        // array.
        std::function<ZervaScene*()> make;
    } pages[] = {
        {"修改密码", [] { return ChangePasswordScene::create(); }},
        {"the binding change",
         [] {
             ChangeBindingScene* page = ChangeBindingScene::create();
             // The binding page is told how to check and what to bind before it is pushed. If
             // creation failed, the null is passed on instead of being dereferenced.
             if (page) page->setCheckInfo(ChangeBindingScene::kCheckPhone, ChangeBindingScene::kBindPhone);
             return page;
         }},
        {"the question change", [] { return ChangeQuestionScene::create(); }},
    };
    const cocos2d::Size window = cocos2d::Director::getInstance()->getOpenGLView()->getFrameSize();
    // Guards the premise of the test. In a window 1920 wide or more, a picture wrongly sized by
    // the window's pixels would cover the screen as well; at 1280 it would fall 640 short.
    ASSERT_LT(window.width, 1920) << "a window smaller than the design screen";
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        ZervaScene* shown = push(page.make());
        ASSERT_NE(shown, nullptr);
        const cocos2d::ui::ImageView* picture = nullptr;
        // Looks through the page's direct children only, and knows the background by its image
        // file; children of other kinds fail the cast and are skipped.
        for (cocos2d::Node* child : shown->getChildren()) {
            auto* image = dynamic_cast<cocos2d::ui::ImageView*>(child);
            if (image && image->getFileName() == "image/aboutus_bg.webp") picture = image;
        }
        ASSERT_NE(picture, nullptr);
        const cocos2d::Rect covered = webapi_test::screenRect(picture);
        // Half a unit of slack on each edge absorbs float rounding from scaling; the picture may
        // reach beyond the screen, but may not stop short of it.
        EXPECT_LE(covered.getMinX(), 0.5f);
        EXPECT_LE(covered.getMinY(), 0.5f);
        EXPECT_GE(covered.getMaxX(), 1919.5f) << "the picture ends at x " << covered.getMaxX();
        EXPECT_GE(covered.getMaxY(), 1079.5f) << "the picture ends at y " << covered.getMaxY();
        leave();
    }
}

TEST_F(ChangePasswordTest, AWrongOldPasswordToastsTheServersTextAndTheButtonWorksAgain) {
    ChangePasswordChangePasswordLayout* step = open();
    ASSERT_NE(step, nullptr);
    type(step, "not-the-password", "newpass1");
    {
        // The answer is held back while this object lives and goes out at the closing brace.
        // Without the hold, the reply could enable the button again before the check below sees it
        // disabled.
        HeldAnswer held(service, "User", "set_password", WebApiReply::failure(-106, "原密码错误"));
        tapOn(step->getChangeButton());
        waitFor("User", "set_password", 1);
        EXPECT_FALSE(step->getChangeButton()->isEnabled()) << "one change at a time";
    }
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_EQ(lastToast(), "原密码错误");
    EXPECT_TRUE(step->getChangeButton()->isEnabled());
    EXPECT_NE(running<ChangePasswordScene>(), nullptr);
    // A refused change must leave the sign-in as it was, in contrast to a success, which replaces
    // the token.
    EXPECT_EQ(UserProfile::getInstance()->getAccountLoginToken(), signin_test::kDemoToken);
}

TEST_F(ChangePasswordTest, ASuccessAfterThePageWasLeftPopsNothing) {
    ChangePasswordChangePasswordLayout* step = open();
    ASSERT_NE(step, nullptr);
    type(step, "zerva-demo-1", "newpass1");
    // Set up before the tap, so the request is still unanswered when the page is left.
    HeldAnswer held(service, "User", "set_password", WebApiReply::ok());
    tapOn(step->getChangeButton());
    waitFor("User", "set_password", 1);
    // From here on the test leaves step alone, since B takes away the page it belongs to.
    padKey(ZervaScene::kKeyB);
    ASSERT_TRUE(pumpUntil([&] { return onRoot(); }));
    held.release();
    // The toast still appears with the page gone, and marks the moment when the late answer has
    // been handled.
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    // The Director carries out a pop on a later frame, so two steps are run to let a mistaken one
    // take effect before the checks.
    pump.step(0);
    pump.step(0);
    EXPECT_TRUE(onRoot()) << "the page below stays";
    // Only the root may be left. One pop too many would empty the stack, and the Director ends the
    // program when that happens.
    EXPECT_EQ(cocos2d::Director::getInstance()->getSceneStack().size(), 1);
}

TEST_F(ChangePasswordTest, TheForgottenPasswordChoiceSwapsInTheResetStepOnce) {
    ChangePasswordChangePasswordLayout* step = open();
    ASSERT_NE(step, nullptr);
    ChangePasswordScene* page = running<ChangePasswordScene>();
    // The pill under 确认修改 says what it opens.
    EXPECT_EQ(step->getForgetButton()->getTitleText(), "忘记密码");
    tapOn(step->getForgetButton());
    ASSERT_TRUE(pumpUntil([&] { return findDialog<SafetyChooseCheckInfoDialog>() != nullptr; }));
    tapOn(findDialog<SafetyChooseCheckInfoDialog>()->getEmailTile());
    // The parent is the sign of which step is shown: the swap is done when the reset step hangs
    // under the page and the change step, still readable through the earlier pointer, has none.
    ASSERT_TRUE(pumpUntil([&] { return page->getForgetStep()->getParent() == page; }));
    EXPECT_EQ(step->getParent(), nullptr);
    // 2 is the email way, matching the tile that was tapped.
    EXPECT_EQ(page->getForgetStep()->getCheckType(), 2);
    // The change step no longer listens: a later choice changes nothing.
    ui_thread::dispatch(SafetyChooseCheckInfoDialog::kChooseEvent, reinterpret_cast<void*>(intptr_t(5)));
    pump.step(0);
    EXPECT_EQ(page->getForgetStep()->getCheckType(), 2);
    padKey(ZervaScene::kKeyB);
    ASSERT_TRUE(pumpUntil([&] { return onRoot(); })) << "B leaves the page";
}

// ---------------------------------------------------------------- the resets

// The page switched to the reset of the chosen way, as the choice dialog does it.
class ForgottenPassword : public ChangePasswordTest {
protected:
    // Sends the page's own event directly, without going through the dialog, so any number can be
    // tried, even one that no layout answers to. Returns null if the page did not open or is no
    // longer the running scene.
    ChangePasswordForgetPasswordLayout* forgetStep(int way) {
        // The page must be open before the event goes out, as it is the one that reacts to it.
        if (!open()) return nullptr;
        ui_thread::dispatch(ChangePasswordScene::kForgetEvent, reinterpret_cast<void*>(intptr_t(way)));
        pump.step(0);
        pump.step(0);
        ChangePasswordScene* page = running<ChangePasswordScene>();
        return page ? page->getForgetStep() : nullptr;
    }
};

TEST_F(ForgottenPassword, ShowsOnlyTheChosenWayWithItsFirstInputFocused) {
    struct Way {
        int value;
        bool phone, email, question;
    };
    // 1 is the phone, 2 the email and 5 the question. 3 stands for a way without a layout: the
    // reset step still replaces the change step, but shows none of the three.
    for (const Way& way : {Way{2, false, true, false}, Way{5, false, false, true}, Way{1, true, false, false},
                           Way{3, false, false, false}}) {
        SCOPED_TRACE(way.value);
        ChangePasswordForgetPasswordLayout* step = forgetStep(way.value);
        ASSERT_NE(step, nullptr);
        ASSERT_EQ(step->getParent(), running<ChangePasswordScene>());
        // All three layouts exist whichever way was chosen; a layout counts as shown when it has a
        // parent. The getters must therefore not return null for the ways left out.
        EXPECT_EQ(step->getPhoneLayout()->getParent() != nullptr, way.phone);
        EXPECT_EQ(step->getEmailLayout()->getParent() != nullptr, way.email);
        EXPECT_EQ(step->getQuestionLayout()->getParent() != nullptr, way.question);
        if (way.email) {
            EXPECT_EQ(FocusManager::getFocusedWidget(), step->getEmailLayout()->getCodeInput());
        }
        if (way.question) {
            EXPECT_EQ(FocusManager::getFocusedWidget(), step->getQuestionLayout()->getAnswerInput());
        }
        // Leaves the page so that the next way starts from a freshly opened one and not from a
        // step already swapped.
        leave();
    }
}

// A row either names a refusal, and then has no digest and no use for accepted, or is sent, and
// then accepted tells which of the service's two answers to expect.
struct QuestionCase {
    const char* name;
    const char* answer;
    const char* typedPassword;
    const char* refusal;  // key; null: sent
    bool accepted;        // the service took the answer
    const char* digest;
};

class QuestionReset : public ForgottenPassword, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(QuestionReset, SendsTheAnswerAsTypedWithTheHeldQuestionAndTheNewDigest) {
    const QuestionCase& c = GetParam();
    ChangePasswordForgetPasswordLayout* step = forgetStep(5);
    ASSERT_NE(step, nullptr);
    ChangePasswordForgetPasswordCheckQuestionLayout* reset = step->getQuestionLayout();
    EXPECT_EQ(reset->getQuestionLabel()->getString(),
              Utils::getString("changepassword_changepasswordforgetpasswordcheckquestionlayout_questiontip") + kQuestion);
    typeInto(reset->getAnswerInput(), c.answer);
    typeInto(reset->getNewPasswordInput(), c.typedPassword);
    tapOn(reset->getCompleteButton());
    // The password is checked before anything is sent, so a refused row must leave the request
    // count at zero. It also has to return here because its digest is null.
    if (c.refusal) {
        ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
        EXPECT_EQ(toasts(), std::vector<std::string>{Utils::getString(c.refusal)});
        EXPECT_EQ(count("User", "set_password"), 0u);
        return;
    }
    waitFor("User", "set_password", 1);
    // The answer is expected URL-encoded exactly as typed, spaces included, unlike the passwords
    // and codes, which lose theirs.
    EXPECT_EQ(lastQuery("User", "set_password"),
              std::string("m=User&a=set_password&deviceid=") + signin_test::kDemoDevice + "&logintoken=" +
                  signin_test::kDemoToken + "&username=" + signin_test::kDemoPhone + "&safe_question=" +
                  UrlCodec::urlEncode(kQuestion) + "&answer=" +
                  UrlCodec::urlEncode(c.answer) + "&password=" + c.digest + "&is_login=0");
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    if (c.accepted) {
        EXPECT_EQ(lastToast(), "密码已重置") << "the server's text";
        ASSERT_TRUE(pumpUntil([&] { return onRoot(); }));
    } else {
        EXPECT_EQ(lastToast(), "密保答案错误");
        // One more step after the toast gives a mistaken close the chance to happen before the
        // page is looked for.
        pump.step(0);
        EXPECT_NE(running<ChangePasswordScene>(), nullptr);
        EXPECT_TRUE(reset->getCompleteButton()->isEnabled());
    }
}

// Nothing is checked about the answer on this side: an empty one and one with spaces both go out,
// and the service refuses them. The password keeps the 18-byte limit, but its messages differ from
// the change step's: there a line feed and Chinese share one text, here a tab and Chinese have
// their own.
INSTANTIATE_TEST_SUITE_P(
    Answers, QuestionReset,
    ::testing::Values(
        QuestionCase{"RightAnswer", kAnswer, "abc123", nullptr, true, "e9a5b934db6905019371cfe0d9a9ede8"},
        QuestionCase{"AnswerNotTrimmed", " 向阳 小学", "abc123", nullptr, false, "e9a5b934db6905019371cfe0d9a9ede8"},
        QuestionCase{"EmptyAnswerIsSent", "", "abcdefghijklmnopqr", nullptr, false, "fbaf6ecf6acbe54aa33858818d351197"},
        QuestionCase{"NineteenBytes", kAnswer, "abcdefghijklmnopqrs", "password_too_long_tips", false, nullptr},
        QuestionCase{"Tab", kAnswer, "abc\t123", "changepassword_error_newpasswordtypewrong", false, nullptr},
        QuestionCase{"OneByteIsTooShort", kAnswer, "a", "register_setpwd_tips", false, nullptr},
        QuestionCase{"Chinese", kAnswer, "新密码abc", "set_pwdparams_tips4", false, nullptr}),
    [](const ::testing::TestParamInfo<QuestionCase>& info) { return info.param.name; });

TEST_F(ForgottenPassword, AnEmailCodeIsAskedForAtOnceAndResetsThePasswordWithIt) {
    ChangePasswordForgetPasswordLayout* step = forgetStep(2);
    ASSERT_NE(step, nullptr);
    ChangePasswordForgetPasswordCheckEmailLayout* reset = step->getEmailLayout();
    // No button was tapped: bringing in the email step is enough to ask for the code.
    waitFor("User", "get_verify_code", 1);
    EXPECT_EQ(requestsOf("User", "get_verify_code")[0].param("type"), "3");
    EXPECT_EQ(requestsOf("User", "get_verify_code")[0].param("username"), kMail);
    ASSERT_TRUE(pumpUntil([&] { return reset->getSentTip()->isVisible(); })) << "shown once the code went out";
    // While the count runs, the title carries the remaining seconds in brackets and the button is
    // disabled.
    EXPECT_EQ(reset->getResendButton()->getTitleText(), Utils::getString("common_resend") + "(120s)");
    EXPECT_FALSE(reset->getResendButton()->isEnabled());

    // A wrong code: the server's text, the page stays.
    typeInto(reset->getCodeInput(), "0000");
    typeInto(reset->getNewPasswordInput(), "abc123");
    tapOn(reset->getNextButton());
    waitFor("User", "set_password", 1);
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_EQ(lastToast(), "验证码错误");
    EXPECT_NE(running<ChangePasswordScene>(), nullptr);

    // Typing replaces what the field held, so the earlier 0000 is gone. The new password is not
    // typed again: it must have survived the failed attempt, as the second request is expected to
    // carry its digest.
    typeInto(reset->getCodeInput(), std::string(" ") + register_test::kCode);
    tapOn(reset->getNextButton());
    // The count includes the failed attempt, so the test waits for two requests and reads the
    // second at index 1.
    waitFor("User", "set_password", 2);
    const auto sent = requestsOf("User", "set_password");
    EXPECT_EQ(sent[1].param("verify_code"), register_test::kCode) << "spaces removed";
    EXPECT_EQ(sent[1].param("username"), kMail);
    EXPECT_EQ(sent[1].param("password"), "e9a5b934db6905019371cfe0d9a9ede8");
    ASSERT_TRUE(pumpUntil([&] { return onRoot(); })) << "a success closes the page";
}

TEST_F(ForgottenPassword, ARefusedCodeLeavesTheResendReadyAndThePhoneRoadChecksItsPassword) {
    // Must be queued before the step opens, because the code is requested as soon as the step
    // appears.
    service.webApi().answerOnce("User", "get_verify_code", WebApiReply::failure(12, "发送太频繁"));
    ChangePasswordForgetPasswordLayout* step = forgetStep(1);
    ASSERT_NE(step, nullptr);
    ChangePasswordForgetPasswordCheckPhoneLayout* reset = step->getPhoneLayout();
    waitFor("User", "get_verify_code", 1);
    EXPECT_EQ(requestsOf("User", "get_verify_code")[0].param("username"), signin_test::kDemoPhone);
    // A refused code must not start the countdown: the button is enabled, its title has no
    // seconds, and the line saying where the code went stays hidden.
    ASSERT_TRUE(pumpUntil([&] { return reset->getResendButton()->isEnabled(); }));
    EXPECT_EQ(lastToast(), "发送太频繁");
    EXPECT_EQ(reset->getResendButton()->getTitleText(), Utils::getString("common_resend"));
    EXPECT_FALSE(reset->getSentTip()->isVisible());

    // Filled in so that the password is the only thing left to refuse.
    typeInto(reset->getCodeInput(), register_test::kCode);
    // The first pair is written out with its type so that the plain braces after it can follow.
    // 密码abc123 is 6 + 6 = 12 bytes, within the limit, so it is refused for its characters and not
    // its length.
    for (const auto& [typed, key] : {std::pair<const char*, const char*>{"abc\t123", "changepassword_error_newpasswordtypewrong"},
                                     {"abcdefghijklmnopqrs", "password_too_long_tips"},
                                     {"密码abc123", "set_pwdparams_tips4"}}) {
        SCOPED_TRACE(typed);
        // The refused code has already left a toast, so each round waits for the list to grow;
        // waiting for a non-empty list would pass at once and read the previous message.
        const size_t before = toasts().size();
        typeInto(reset->getNewPasswordInput(), typed);
        tapOn(reset->getNextButton());
        ASSERT_TRUE(pumpUntil([&] { return toasts().size() > before; }));
        EXPECT_EQ(lastToast(), Utils::getString(key));
    }
    // Checked once after the loop, so it covers all three refused passwords.
    EXPECT_EQ(count("User", "set_password"), 0u);
}

}  // namespace
