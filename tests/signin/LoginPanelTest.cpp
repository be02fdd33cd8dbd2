// The login panel: its default and wide layouts, the account sign-in with
// its exact address and answers, the guest buttons behind the waiting
// dialog, the ban notice and its appeal, transport failures, the
// registration's account name and the phone country-code list.
#include "SignInTestSupport.h"

#include <map>
#include <string>

#include "account/BanAppealDialog.h"
#include "account/BanTipDialog.h"
#include "account/RegionInfoListItem.h"
#include "account/RegisterConfigButton.h"
#include "account/RegisterScene.h"
#include "api_support/PictureWords.h"
#include "base/CCDirector.h"
#include "core/MD5.h"
#include "core/MyUser.h"
#include "core/SignInState.h"
#include "core/UserProfile.h"
#include "signin/LoginLayer.h"
#include "signin/WelcomScene.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/PopListDialog.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"
#include "ui/ZervaButton.h"

namespace {

using namespace signin_test;
using webapitest::WebApiReply;
using cocos2d::Vec2;
using cocos2d::Size;

// Fixture for the panel tests. A test sets the channel and any scripted answers first, then opens
// the panel, fills the fields, presses a button and reads back the dialogs, toasts and recorded
// requests. The panel is looked up anew through loginPanel(), so the helpers act on the one now
// open.
class LoginPanelTest : public SignInTest {
protected:
    // The panel a sign-out opens on.
    LoginLayer* openPanel(bool visitorUpgrade = false) {
        // Each call runs a new WelcomScene, so a panel pointer from an earlier call must be
        // replaced by the one returned here. The check below is an EXPECT because ASSERT cannot be
        // used in a function that returns a value; callers that need a panel assert on the result
        // themselves.
        run(WelcomScene::create(WelcomScene::kToLoginPanel, visitorUpgrade));
        EXPECT_NE(loginPanel(), nullptr);
        return loginPanel();
    }

    // Needs an open panel, as loginPanel() is dereferenced unchecked. The text is set directly
    // rather than typed through the IME.
    void fill(const std::string& account, const std::string& password) {
        loginPanel()->getAccountInput()->setString(account);
        loginPanel()->getPasswordInput()->setString(password);
    }

    // Presses the button and waits until the answer has been handled (the
    // waiting dialog has gone).
    void pressAndWait(cocos2d::ui::Button* button) {
        // The wait also ends at once if no waiting dialog ever opened, so returning from here does
        // not prove that a request was sent; tests check logins() or the resulting dialog for
        // that. A failed ASSERT leaves only this helper, not the calling test. The extra step
        // gives the answer's follow-up one more frame before the test looks.
        tapOn(button);
        ASSERT_TRUE(pumpUntil([&] { return findDialog<DialogWaiting>() == nullptr; }));
        pump.step(0);
    }

    // Account and guest sign-ins both use this action, so both are counted, in the order sent,
    // including those whose answer was dropped. The list covers the test so far and is a copy;
    // call again to see newer requests.
    std::vector<webapitest::WebApiRequest> logins() const { return requestsOf("User", "login"); }
};

TEST_F(LoginPanelTest, DefaultLayoutPlacesTheFieldsAndButtonsWithTheInputHint) {
    LoginLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isWide());
    EXPECT_EQ(panel->getCountryCodeButton(), nullptr);
    // The cast gives null both for a missing hint and for a node that is not a text, so the one
    // assertion below covers both.
    auto* hint = dynamic_cast<cocos2d::ui::Text*>(panel->getHint());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getString(), "选中输入框后按确定键即可输入账号和密码");
    EXPECT_EQ(hint->getPosition(), Vec2(647, 457));

    // The anchors make the row symmetric about x 960: the sign-in button's right edge is at 905
    // and the guest button's left edge at 1015, 55 to either side. Below them, registration ends
    // at 920 and recovery starts at 1000, 40 to either side. Changing an anchor without its
    // position would break this. All anchors have y 0, so the y values are bottom edges.
    const struct {
        cocos2d::Node* node;
        Vec2 anchor;
        Vec2 position;
    } placed[] = {
        {panel->getAccountInput(), {0.5f, 0}, {960, 636}},
        {panel->getPasswordInput(), {0.5f, 0}, {960, 501}},
        {panel->getSignInButton(), {1, 0}, {905, 303}},
        {panel->getVisitorButton(), {0, 0}, {1015, 303}},
        {panel->getRegisterButton(), {1, 0}, {920, 168}},
        {panel->getRecoverButton(), {0, 0}, {1000, 168}},
    };
    for (const auto& p : placed) {
        EXPECT_EQ(p.node->getAnchorPoint(), p.anchor);
        EXPECT_EQ(p.node->getPosition(), p.position);
    }
    EXPECT_EQ(panel->getAccountInput()->getContentSize(), Size(650, 75));
    // The same type 2 returns when the e-mail-or-id row is chosen; choosing a country on the wide
    // layout gives 1.
    EXPECT_EQ(panel->getAccountInput()->getTextField()->getInputType(), 2);
    EXPECT_EQ(panel->getAccountInput()->getPlaceHolder(), "手机号/邮箱/ID");
    EXPECT_EQ(panel->getPasswordInput()->getPlaceHolder(), "请输入密码");
    EXPECT_FALSE(panel->getPasswordInput()->getTextField()->isMaxLengthEnabled()) << "no limit here";
    EXPECT_EQ(panel->getWechatButton(), nullptr) << "no WeChat sign-in address set";

    // The sign-in button's title is green, white while pressed.
    auto* signIn = dynamic_cast<ZervaButton*>(panel->getSignInButton());
    ASSERT_NE(signIn, nullptr);
    EXPECT_EQ(signIn->getTitleText(), "登录");
    EXPECT_EQ(signIn->getTitleColor(), cocos2d::Color3B(0, 255, 0));
    // The state is switched directly, without a touch. Setting it back checks that the normal
    // colour returns after a press instead of staying white.
    signIn->setHighlighted(true);
    EXPECT_EQ(signIn->getTitleColor(), cocos2d::Color3B::WHITE);
    signIn->setHighlighted(false);
    EXPECT_EQ(signIn->getTitleColor(), cocos2d::Color3B(0, 255, 0));
    EXPECT_EQ(panel->getVisitorButton()->getTitleText(), "游客登录");
}

// Each field shows a sign of what it takes, never a blank tile: a figure
// for the account and a padlock for the password, and the account kinds'
// button a letter while it stands for an e-mail address.
TEST_F(LoginPanelTest, TheFieldsIconsAreSignsOfWhatTheyTake) {
    LoginLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    std::map<std::string, std::string> signs;  // frame: the sign its description paints
    for (auto* picture : webapi_test::childrenOf<cocos2d::ui::ImageView>(panel)) {
        // Keyed by frame name, so the order of the children does not matter. If a frame is absent,
        // the lookups below create an empty entry and the comparison fails with an empty sign
        // instead of crashing.
        signs[picture->getFileName()] = webapi_test::describedPicture(picture->getFileName()).icon;
    }
    EXPECT_EQ(signs["login_account_etx_icon.png"], "user");
    EXPECT_EQ(signs["login_pwd_etx_icon.png"], "lock");

    // The channel has to change before the panel opens, since the layout is settled by then. The
    // account kinds' button exists on this channel but not on the default one.
    setChannel("zervaen");
    panel = openPanel();
    ASSERT_NE(panel, nullptr);
    RegisterConfigButton* kinds = panel->getCountryCodeButton();
    ASSERT_NE(kinds, nullptr);
    // The icon is read only after the list has arrived, because the server's answer decides which
    // account kind the button stands for.
    ASSERT_TRUE(pumpUntil([&] { return panel->getAccountKindList() != nullptr; })) << "the kinds came";
    EXPECT_EQ(kinds->getIcon(), "register_email_icon.png") << "the service offers e-mail first";
    EXPECT_EQ(webapi_test::describedPicture(kinds->getIcon()).icon, "message");
}

TEST_F(LoginPanelTest, WideLayoutsCentreThePanelAndAddTheCountryCodesButOnConsoles) {
    // The consoles must stay first. requestsOf looks back over the whole test, so the check that
    // they ask for no country codes would find the requests of the later channels if one of those
    // ran before them.
    const struct {
        const char* channel;
        bool countryCodes;
    } channels[] = {{"zervaps4", false}, {"zervaxbox", false}, {"zervaen", true}, {"saltero", true}, {"brotv_1", true}};
    for (const auto& c : channels) {
        SCOPED_TRACE(c.channel);
        setChannel(c.channel);
        LoginLayer* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isWide());
        EXPECT_EQ(panel->getHint(), nullptr);
        EXPECT_TRUE(panel->getPasswordInput()->getTextField()->isMaxLengthEnabled());
        EXPECT_EQ(panel->getPasswordInput()->getTextField()->getMaxLength(), 18);
        if (!c.countryCodes) {
            EXPECT_EQ(panel->getCountryCodeButton(), nullptr);
            EXPECT_EQ(panel->getAccountInput()->getPosition(), Vec2(960, 770));
            EXPECT_EQ(panel->getSignInButton()->getPosition(), Vec2(760, 510));
            EXPECT_EQ(panel->getRecoverButton()->getPosition(), Vec2(1160, 400));
            EXPECT_TRUE(requestsOf("User", "get_country_code").empty());
        } else {
            RegisterConfigButton* codes = panel->getCountryCodeButton();
            ASSERT_NE(codes, nullptr);
            EXPECT_EQ(codes->getPosition(), Vec2(562, 621));
            EXPECT_EQ(codes->getContentSize(), Size(300, 75));
            // The field is anchored at its right edge here, unlike the centred one elsewhere: with
            // a width of 468 it spans x 891 to 1359, leaving the space to its left for the
            // country-code button.
            EXPECT_EQ(panel->getAccountInput()->getAnchorPoint(), Vec2(1, 0));
            EXPECT_EQ(panel->getAccountInput()->getPosition(), Vec2(1359, 621)) << "the field ends at x 1359";
            EXPECT_EQ(panel->getAccountInput()->getContentSize(), Size(468, 75));
            EXPECT_EQ(panel->getPasswordInput()->getPosition(), Vec2(960, 506));
            EXPECT_EQ(panel->getSignInButton()->getPosition(), Vec2(760, 376));
            EXPECT_EQ(panel->getRegisterButton()->getPosition(), Vec2(760, 266));
            // Waiting here also lets this panel's request be answered before the next pass
            // replaces the panel.
            EXPECT_TRUE(pumpUntil([&] { return panel->getAccountKindList() != nullptr; })) << "the list came";
        }
    }
}

TEST_F(LoginPanelTest, APasswordLongerThanEighteenCannotBeTypedOnTheWideLayout) {
    // The second channel is the counterexample: it has the default layout and no limit, so all 26
    // letters stay, while the wide layout keeps 18.
    for (const char* channel : {"zervaps4", "zerva"}) {
        SCOPED_TRACE(channel);
        setChannel(channel);
        LoginLayer* panel = openPanel();
        cocos2d::ui::TextField* field = panel->getPasswordInput()->getTextField();
        // The text goes in through the IME path, as typing does, because the length limit is what
        // is being tested. The field is detached again before the next pass opens another panel.
        ASSERT_TRUE(field->attachWithIME());
        field->insertText("abcdefghijklmnopqrstuvwxyz");
        EXPECT_EQ(field->getString().size(), std::string(channel) == "zerva" ? 26u : 18u);
        field->detachWithIME();
    }
}

TEST_F(LoginPanelTest, AccountSignInSendsTheNameWithoutSpacesAfterTheCountryCodeAndTheDigest) {
    LoginLayer* panel = openPanel();
    // The code is set on the panel itself, as the default layout has no button for it. The prefix
    // therefore depends on the code the panel holds, not on the layout.
    ptc::country_code_entity china;
    china.set_country_code("86");
    panel->setCountryCode(china);
    fill(" 138 0000 0001 ", " zerva-demo-1 ");
    pressAndWait(panel->getSignInButton());
    ASSERT_EQ(logins().size(), 1u);
    // The whole query is compared, so the order of the parameters counts too. " 138 0000 0001 "
    // loses its inner and outer spaces and becomes 86-13800000001, and the password's outer spaces
    // go before the digest is made. Hashing the raw text would give a different digest and a
    // refused sign-in.
    EXPECT_EQ(logins()[0].query, "m=User&a=login&deviceid=" + UserProfile::getInstance()->getDeviceId() +
                                     "&pid=zerva&version=100&type=Windows&username=86-13800000001&password=" +
                                     MD5::hexDigest("zerva-demo-1") + "&ver=100" + webapi_test::commonSuffix())
        << "the device id shown is the one the answer stored";
    ASSERT_TRUE(pumpUntil([&] { return onHomePage(); }));
    EXPECT_EQ(MyUser::getAccountId(), kDemoPlayer);
    EXPECT_EQ(UserProfile::getInstance()->getCustomPreVersionName(), kVersionName) << "written by the home page";
}

TEST_F(LoginPanelTest, AnEmailAddressIsSentEncodedAndWithoutAPrefix) {
    LoginLayer* panel = openPanel();
    fill(kFriendMail, kFriendPassword);
    pressAndWait(panel->getSignInButton());
    ASSERT_EQ(logins().size(), 1u);
    // Matching from the parameter's name up to the next one proves that nothing stands before or
    // after the address. The @ is sent as %40.
    EXPECT_NE(logins()[0].query.find("&username=friend%40zerva.test&password="), std::string::npos) << logins()[0].query;
    ASSERT_TRUE(pumpUntil([&] { return onHomePage(); }));
    EXPECT_EQ(MyUser::getAccountId(), kFriend);
}

TEST_F(LoginPanelTest, EmptyFieldsAfterRemovingSpacesSendNothing) {
    const struct {
        // The second and third rows hold only spaces in one field, which must count as empty once
        // the spaces are removed.
        const char* account;
        const char* password;
    } cases[] = {{"", ""}, {"   ", "zerva-demo-1"}, {kDemoPhone, "  "}, {kDemoPhone, ""}};
    LoginLayer* panel = openPanel();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.account << "' / '" << c.password << "'");
        // Toasts pile up over the loop, so each case checks for exactly one more. Asserting the
        // count first also keeps back() from being called on an empty list.
        const size_t toastsBefore = toasts().size();
        fill(c.account, c.password);
        // A plain tap, since no waiting dialog is expected: the check on the fields comes before
        // any request.
        tapOn(panel->getSignInButton());
        EXPECT_EQ(findDialog<DialogWaiting>(), nullptr);
        ASSERT_EQ(toasts().size(), toastsBefore + 1);
        EXPECT_EQ(toasts().back(), "请输入账号和密码");
    }
    EXPECT_TRUE(logins().empty());
}

TEST_F(LoginPanelTest, AWrongPasswordIsToldAndClearsOnlyThePassword) {
    LoginLayer* panel = openPanel();
    fill(kDemoPhone, "guess");
    pressAndWait(panel->getSignInButton());
    DialogMessage* told = onlyMessage();
    ASSERT_NE(told, nullptr);
    // The message shows the answer's text followed by its code in brackets.
    EXPECT_EQ(webapi_test::messageOf(told), "密码错误(-107)");
    EXPECT_EQ(webapi_test::buttonTitles(told), std::vector<std::string>{"确定"});
    EXPECT_EQ(told->getParent(), panel) << "over the panel";
    EXPECT_TRUE(panel->getPasswordInput()->getString().empty());
    EXPECT_EQ(panel->getAccountInput()->getString(), kDemoPhone);
    EXPECT_FALSE(onHomePage());
}

TEST_F(LoginPanelTest, OtherRefusalsKeepThePasswordAndAnExpiredAnswerShowsNothing) {
    LoginLayer* panel = openPanel();
    fill("13900000000", "x");
    pressAndWait(panel->getSignInButton());
    DialogMessage* told = onlyMessage();
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(webapi_test::messageOf(told), "账号不存在(-105)");
    // Only the wrong-password refusal empties the field. The kept password also matters below: the
    // second press sends again without refilling, and an empty field would stop it with a toast.
    EXPECT_EQ(panel->getPasswordInput()->getString(), "x");
    // The first message has to be gone before the next press, or the final check for no messages
    // would find it.
    told->dismiss();
    pump.step(0);

    // The scripted answer replaces the service's own for one matching request only. Code -1024 is
    // treated apart from the other refusals, so its text must not appear in a dialog.
    service.webApi().answerOnce("User", "login", WebApiReply::failure(-1024, "登录已失效"));
    pressAndWait(panel->getSignInButton());
    EXPECT_TRUE(messages().empty()) << "nothing over the welcome scene";
}

TEST_F(LoginPanelTest, ABannedAccountSeesTheNoticeAndCanAppealForThatAccount) {
    LoginLayer* panel = openPanel();
    // This code, not the text, leads to the ban notice. The account_id beside it is what the
    // appeal must carry, as the player has typed only a phone number.
    service.webApi().answerOnce(
        "User", "login", WebApiReply::json(R"({"ret":100000005,"msg":"账号因违规被封禁","account_id":"10001"})"));
    fill(kDemoPhone, kDemoPassword);
    pressAndWait(panel->getSignInButton());
    auto* notice = findDialog<BanTipDialog>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getText(), "账号因违规被封禁");
    EXPECT_EQ(webapi_test::buttonTitles(notice), (std::vector<std::string>{"确定", "申诉"}));
    EXPECT_TRUE(messages().empty()) << "the notice only, no failure message";
    // Button 1 is the appeal; button 0 merely confirms the notice.
    tapOn(notice->getButton(1));
    pump.step(0);
    auto* appeal = findDialog<BanAppealDialog>();
    ASSERT_NE(appeal, nullptr);
    EXPECT_EQ(appeal->getAccountId(), "10001");
    EXPECT_EQ(appeal->getType(), BanAppealDialog::kAccountBan);
    EXPECT_EQ(findDialog<BanTipDialog>(), nullptr) << "the appeal takes the notice's place";
    EXPECT_FALSE(onHomePage());
}

// The demo's banned account, signed in by its phone: the service's own
// answer brings its notice and the id the appeal names.
TEST_F(LoginPanelTest, TheDemosBannedAccountSeesItsBanAtSignIn) {
    LoginLayer* panel = openPanel();
    fill("13800000009", "any-password");
    pressAndWait(panel->getSignInButton());
    auto* notice = findDialog<BanTipDialog>();
    ASSERT_NE(notice, nullptr) << "no ban notice";
    // Only a key word is looked for, because this text comes from the demo service and not from
    // the test.
    EXPECT_NE(notice->getText().find("封禁"), std::string::npos) << notice->getText();
    EXPECT_TRUE(messages().empty()) << "the notice only, no failure message";
    tapOn(notice->getButton(1));
    pump.step(0);
    auto* appeal = findDialog<BanAppealDialog>();
    ASSERT_NE(appeal, nullptr);
    EXPECT_EQ(appeal->getAccountId(), "10009");
    EXPECT_FALSE(onHomePage());
}

TEST_F(LoginPanelTest, TransportFailuresShowSureForTheAccountAndRetryForTheGuest) {
    LoginLayer* panel = openPanel();
    // The request is recorded although its answer is lost, so it is the first of the three logins
    // counted at the end.
    service.webApi().answerOnce("User", "login", WebApiReply::dropped());
    fill(kDemoPhone, kDemoPassword);
    pressAndWait(panel->getSignInButton());
    DialogMessage* told = onlyMessage();
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(webapi_test::messageOf(told), "网络连接失败，请检查网络后重试(52)");
    EXPECT_EQ(webapi_test::buttonTitles(told), std::vector<std::string>{"确定"});
    told->dismiss();
    pump.step(0);

    // With text in both fields the guest button would ask a question first and send nothing, so
    // they are emptied.
    fill("", "");
    service.webApi().answerOnce("User", "login", WebApiReply::dropped());
    pressAndWait(panel->getVisitorButton());
    told = onlyMessage();
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(webapi_test::buttonTitles(told), (std::vector<std::string>{"重试", "确定"}));
    // Retry must have the focus for the Enter key below to press it; that is how a player without
    // a pointer repeats the request.
    ASSERT_EQ(FocusManager::getFocusedWidget(), told->getButton(0));
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
    EXPECT_NE(findDialog<DialogWaiting>(), nullptr) << "a new waiting dialog";
    ASSERT_TRUE(pumpUntil([&] { return onHomePage(); }));
    const auto sent = logins();
    // Index 0 is the account's attempt, 1 the guest's dropped one and 2 its retry.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].query, sent[1].query) << "the retry sends the identical request";
    EXPECT_EQ(sent[2].param("deviceid"), sent[2].param("hwdeviceid")) << "the guest is the machine's";
}

TEST_F(LoginPanelTest, TheGuestButtonAsksFirstWhenBothFieldsHoldText) {
    LoginLayer* panel = openPanel();
    // The guest button looks at the raw text, whereas the sign-in button removes spaces first. The
    // same account of spaces is therefore empty for one and filled for the other.
    fill("   ", "x");
    tapOn(panel->getVisitorButton());
    DialogMessage* question = onlyMessage();
    ASSERT_NE(question, nullptr) << "an account of spaces counts as text here";
    EXPECT_EQ(webapi_test::messageOf(question), "已输入账号和密码，确定以游客身份登录吗？");
    EXPECT_EQ(webapi_test::buttonTitles(question), (std::vector<std::string>{"取消", "确定"}));
    tapOn(question->getButton(0));
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(logins().empty());

    // Cancelling leaves the fields as they were, so the same question comes up again.
    tapOn(panel->getVisitorButton());
    question = onlyMessage();
    ASSERT_NE(question, nullptr);
    tapOn(question->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return onHomePage(); }));
    ASSERT_EQ(logins().size(), 1u);
    // Text left in the fields must not leak into the guest's request; the missing username is what
    // sets it apart from an account sign-in.
    EXPECT_FALSE(logins()[0].has("username"));
}

TEST_F(LoginPanelTest, TheRegisteredAccountNameFillsTheFieldAndIsForgottenOnExit) {
    LoginLayer* panel = openPanel();
    tapOn(panel->getRegisterButton());
    pump.step(0);
    ASSERT_NE(dynamic_cast<RegisterScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()), nullptr);
    // Stands in for a completed registration: the name is handed over through this shared string,
    // which the panel reads when its scene comes back.
    registeredAccount = "new-user@zerva.test";
    // The director changes scenes on the next frame, hence the step before the field is read.
    cocos2d::Director::getInstance()->popScene();
    pump.step(0);
    EXPECT_EQ(panel->getAccountInput()->getString(), "new-user@zerva.test");
    // Opening the recovery takes the panel off the stage, and leaving it clears the shared string.
    // Otherwise the old name could fill the field again on a later visit.
    tapOn(panel->getRecoverButton());
    pump.step(0);
    EXPECT_TRUE(registeredAccount.empty());
}

TEST_F(LoginPanelTest, TheShownPanelAndTheDefaultRegisterButtonAreReported) {
    LoginLayer* panel = openPanel();
    tapOn(panel->getRegisterButton());
    // Counts the reports recorded so far with this action id. It queries afresh on each call, so
    // it can be polled while reports are still on their way.
    const auto reportsOf = [&](const char* action) {
        size_t count = 0;
        for (const auto& report : requestsOf("record", "action_record")) {
            if (report.param("action_id") == action) ++count;
        }
        return count;
    };
    EXPECT_TRUE(pumpUntil([&] { return reportsOf("18") >= 1 && reportsOf("178") >= 1; }));
    cocos2d::Director::getInstance()->popScene();
    pump.step(0);
    // Coming back from registration must report 18 a second time, so the report belongs to the
    // panel's appearance and not to its creation.
    EXPECT_TRUE(pumpUntil([&] { return reportsOf("18") >= 2; })) << "each time the panel comes back";
}

// ---- Phone country codes --------------------------------------------------------

class CountryCodeTest : public LoginPanelTest {
protected:
    void SetUp() override {
        LoginPanelTest::SetUp();
        setChannel("zervaen");
    }

    // Opens the English panel on this answer and waits for the list.
    LoginLayer* openWith(const std::string& answer) {
        // Must come before openPanel(), which triggers the request; set later, the service's own
        // answer would be used.
        service.webApi().answerOnce("User", "get_country_code", WebApiReply::json(answer));
        LoginLayer* panel = openPanel();
        EXPECT_TRUE(pumpUntil([&] {
            // Both conditions are needed: the list shows that the answer was used, and the missing
            // dialog that later taps are not blocked.
            return panel->getAccountKindList() != nullptr && findDialog<DialogWaiting>() == nullptr;
        }));
        pump.step(0);
        return panel;
    }

    // The pop-up's own list holds the rows in a second list nested inside it; the first child that
    // is a list is taken. Null if there is none. The pop-up itself must exist, so call this after
    // openWith().
    static cocos2d::ui::ListView* rowsOf(LoginLayer* panel) {
        for (cocos2d::Node* item : panel->getAccountKindList()->getList()->getChildren()) {
            if (auto* rows = dynamic_cast<cocos2d::ui::ListView*>(item)) return rows;
        }
        return nullptr;
    }
};

// With is_email 0, the country whose status is 2 is the one preselected, here 86. The other
// country has status 1 and is merely offered.
const std::string kCodes = R"({"ret":0,"msg":"ok","country_code":{"is_email":0,"country_code":[)"
                           R"({"id":1,"country_name":"中国大陆","country_code":"86","status":2,"country_pic":""},)"
                           R"({"id":2,"country_name":"中国香港","country_code":"852","status":1,"country_pic":""}]}})";

TEST_F(CountryCodeTest, TheServersChoiceChangesThePlaceholderButNotTheInputType) {
    LoginLayer* panel = openWith(kCodes);
    EXPECT_EQ(panel->getCountryCode().country_code(), "86");
    EXPECT_EQ(panel->getCountryCodeButton()->getLabelText(), "86");
    EXPECT_EQ(panel->getAccountInput()->getPlaceHolder(), "请输入手机号");
    // A preselected country keeps type 2; only a choice made on the panel switches it to 1, as the
    // test of the rows shows.
    EXPECT_EQ(panel->getAccountInput()->getTextField()->getInputType(), 2);

    cocos2d::ui::ListView* rows = rowsOf(panel);
    ASSERT_NE(rows, nullptr);
    // The first two rows are fixed and the countries follow in the answer's order, so index 2 is
    // 86 and index 3 is 852.
    ASSERT_EQ(rows->getItems().size(), 4u) << "e-mail or id, the separator, two countries";
    auto* first = dynamic_cast<RegionInfoListItem*>(rows->getItems().at(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getCountryCode().country_name(), "邮箱/ID");
    EXPECT_EQ(rows->getItems().at(1)->getContentSize(), Size(879, 60));
    EXPECT_EQ(panel->getAccountKindList()->getList()->getContentSize(), Size(879, 424));
}

TEST_F(CountryCodeTest, AnEmailFirstAnswerKeepsTheEmailOrIdStateWhateverTheStatus) {
    std::string answer = kCodes;
    // The 12 characters are the quoted key, the colon and the digit. If kCodes is reformatted and
    // the text is no longer found, replace() throws. Country 86 still has status 2, which shows
    // that is_email outranks it.
    answer.replace(answer.find("\"is_email\":0"), 12, "\"is_email\":1");
    LoginLayer* panel = openWith(answer);
    EXPECT_TRUE(panel->getCountryCode().country_code().empty());
    EXPECT_EQ(panel->getCountryCodeButton()->getLabelText(), "邮箱/ID");
    EXPECT_EQ(panel->getCountryCodeButton()->getIcon(), "register_email_icon.png");
    EXPECT_EQ(panel->getAccountInput()->getPlaceHolder(), "请输入邮箱或ID");
}

TEST_F(CountryCodeTest, RowsChooseTheCountryOrEmailAndTheSignInFollows) {
    LoginLayer* panel = openWith(kCodes);
    tapOn(panel->getCountryCodeButton());
    ASSERT_TRUE(panel->getAccountKindList()->isShowing());
    EXPECT_EQ(panel->getAccountKindList()->getList()->getAnchorPoint(), Vec2(0, 1));
    cocos2d::ui::ListView* rows = rowsOf(panel);
    // The country is passed to the panel directly, using the row's own data, while the e-mail row
    // further down goes through its click listener.
    panel->chooseCountry(dynamic_cast<RegionInfoListItem*>(rows->getItems().at(3))->getCountryCode());
    pump.step(0);
    EXPECT_FALSE(panel->getAccountKindList()->isShowing());
    EXPECT_EQ(panel->getCountryCode().country_code(), "852");
    EXPECT_EQ(panel->getAccountInput()->getTextField()->getInputType(), 1);

    // The e-mail-or-id row clears the code: the sign-in sends the name alone.
    tapOn(panel->getCountryCodeButton());
    // The row pointers are still valid after the list was closed, since closing hides the list and
    // does not rebuild it.
    rows->getItems().at(0)->getClickEventListener()(rows->getItems().at(0));
    pump.step(0);
    EXPECT_TRUE(panel->getCountryCode().country_code().empty());
    EXPECT_EQ(panel->getAccountInput()->getTextField()->getInputType(), 2);
    EXPECT_EQ(panel->getAccountInput()->getPlaceHolder(), "请输入邮箱或ID");
    fill(kFriendMail, kFriendPassword);
    pressAndWait(panel->getSignInButton());
    ASSERT_EQ(logins().size(), 1u);
    // param() gives the decoded value, so the address is compared with its plain @ and not %40. An
    // exact match also rules out a leftover 852- prefix.
    EXPECT_EQ(logins()[0].param("username"), kFriendMail);
}

TEST_F(CountryCodeTest, AFailedListLeavesTheButtonAsItWasAndARefusalIsToasted) {
    service.webApi().answerOnce("User", "get_country_code", WebApiReply::dropped());
    LoginLayer* panel = openPanel();
    // Waiting for the request first matters: before it is sent there may be no waiting dialog
    // either, and the next wait would pass too early.
    ASSERT_TRUE(waitForRequests("User", "get_country_code", 1));
    ASSERT_TRUE(pumpUntil([&] { return findDialog<DialogWaiting>() == nullptr; }));
    pump.step(0);
    EXPECT_EQ(panel->getAccountKindList(), nullptr);
    EXPECT_TRUE(messages().empty()) << "mode 0 shows nothing";

    service.webApi().answerOnce("User", "get_country_code", WebApiReply::failure(3, "暂不可用"));
    // Asks again on the same panel without reopening it. This time the server answers, so its text
    // appears as a toast, without the code in brackets that sign-in messages carry.
    panel->requestCountryCodes();
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_EQ(toasts().back(), "暂不可用");
    EXPECT_EQ(panel->getAccountKindList(), nullptr);
}

}  // namespace
