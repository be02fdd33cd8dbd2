// The account checks of the three account fields, and the ban notice's
// cleaning and D-pad scrolling.
#include "RegisterTestSupport.h"

#include "account/AccountCheck.h"
#include "account/BanTipDialog.h"
#include "2d/CCLabel.h"
#include "ui/DialogPanel.h"
#include "ui/UILayout.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"

namespace {

using register_test::RegisterTest;

ptc::country_code_entity country(int id, const std::string& code) {
    ptc::country_code_entity entry;
    entry.set_id(id);
    entry.set_country_code(code);
    return entry;
}

struct Expect {
    const char* refusal;  // null: accepted
    const char* sent;
    bool isEmail;
};

void check(const account_check::Result& got, const Expect& want) {
    if (want.refusal) {
        ASSERT_NE(got.refusal, nullptr);
        EXPECT_STREQ(got.refusal, want.refusal);
        return;
    }
    EXPECT_EQ(got.refusal, nullptr) << got.refusal;
    EXPECT_EQ(got.account, want.sent);
    EXPECT_EQ(got.isEmail, want.isEmail);
}

constexpr const char* kEmpty = "register_account_empty_tips";
constexpr const char* kFormat = "register_inputaccount_format_error_tips";

TEST(AccountRules, TheBindStepWithAndWithoutTheSelector) {
    const ptc::country_code_entity none;
    const ptc::country_code_entity hongKong = country(2, "852");
    const ptc::country_code_entity noCode = country(5, "");
    struct Case {
        const char* typed;
        bool selector;
        const ptc::country_code_entity* chosen;
        bool emailAllowed;
        Expect want;
    };
    const Case cases[] = {
        {"", false, &none, false, {kEmpty, "", false}},
        {" ", true, &none, false, {kEmpty, "", false}},
        {"13800138000", false, &none, false, {nullptr, "13800138000", false}},
        {" 138 0013 8000 ", false, &none, false, {nullptr, "13800138000", false}},
        {"1380013800", false, &none, false, {kFormat, "", false}},
        {"12800138000", false, &none, false, {kFormat, "", false}},
        {"a@b.c", false, &none, false, {"register_input_phone_tips1", "", false}},
        {"a@b.c", false, &none, true, {nullptr, "a@b.c", true}},
        {"a@bc", false, &none, true, {kFormat, "", false}},
        {"a@b.c", true, &none, false, {nullptr, "a@b.c", true}},
        {"13800138000", true, &none, false, {kFormat, "", false}},
        {"9123 4567", true, &hongKong, false, {nullptr, "852-91234567", false}},
        {"12345", true, &hongKong, false, {nullptr, "852-12345", false}},
        {"9123x4567", true, &hongKong, false, {kFormat, "", false}},
        {"a@b.c", true, &hongKong, false, {kFormat, "", false}},
        {"12345", true, &noCode, false, {nullptr, "12345", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.selector ? " with the selector" : " without"));
        check(account_check::registration(c.typed, c.selector, *c.chosen, c.emailAllowed), c.want);
    }
}

TEST(AccountRules, TheFindAndBindOtherSteps) {
    const ptc::country_code_entity none;
    check(account_check::findPassword("", false, none), {"findpwd_account_empty_tips", "", false});
    check(account_check::findPassword("13800138000", false, none), {nullptr, "13800138000", false});
    check(account_check::findPassword("a@b.c", false, none), {nullptr, "a@b.c", true});
    check(account_check::findPassword("letters", false, none), {kFormat, "", false});
    check(account_check::findPassword("12345", true, country(1, "86")), {nullptr, "86-12345", false});
    check(account_check::findPassword("13800138000", true, none), {kFormat, "", false});

    // Phone bound: an e-mail address, never prefixed.
    check(account_check::bindOther("a@b.c", true, false, "86"), {nullptr, "a@b.c", true});
    check(account_check::bindOther("13800138000", true, false, ""), {kFormat, "", false});
    // E-mail bound: a mainland number, prefixed by a chosen country.
    check(account_check::bindOther("138 0013 8000", false, true, "86"), {nullptr, "86-13800138000", false});
    check(account_check::bindOther("13800138000", false, true, ""), {nullptr, "13800138000", false});
    check(account_check::bindOther("12345", false, true, "86"), {kFormat, "", false});
    check(account_check::bindOther("", false, true, ""), {kEmpty, "", false});
}

TEST(AccountRules, TheCodeRuleComesBeforeThePasswordRule) {
    EXPECT_STREQ(account_check::passwordRule("123", "x"), "register_inputcode_hint");
    EXPECT_STREQ(account_check::passwordRule("12 34", "abcde"), "register_setpwd_tips");
    EXPECT_EQ(account_check::passwordRule("1234", "abcdef"), nullptr);
}

TEST(BanNotice, SixPassesCleanTheServersTextAndNothingElse) {
    const std::pair<std::string, std::string> cases[] = {
        {"<p>first</p><p>second</p>", "    first\n    second"},
        {"<p>only</p>\n", "    only"},
        {"a&nbsp;&ldquo;b&rdquo;", "a \"b\""},
        {"x<br>y", "xy"},
        {"<P>up</P> a<br/>b &amp; c", "<P>up</P> a<br/>b &amp; c"},
        {"<p><p>", "        "},
    };
    for (const auto& [server, shown] : cases) EXPECT_EQ(BanTipDialog::cleanNotice(server), shown) << server;
}

class BanNoticeScroll : public RegisterTest {};

TEST_F(BanNoticeScroll, TheDpadStepsByAFifthAndStaysBetweenTopAndBottom) {
    open(RegisterScene::kModeRegister);
    std::string longNotice;
    for (int i = 0; i < 40; ++i) longNotice += "<p>这是一段很长的封禁说明，用来让文字超过可见的高度。</p>";
    BanTipDialog* notice = BanTipDialog::create(longNotice);
    ASSERT_NE(notice, nullptr);
    auto* title = dynamic_cast<cocos2d::ui::Text*>(notice->getContentLayout()->getChildByTag(DialogPanel::kTagTitle));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "账号已被封禁");
    notice->addButton("确定", true);
    notice->show();
    pump.step(0);
    ASSERT_GT(notice->getNoticeLabel()->getContentSize().height, 482);
    EXPECT_DOUBLE_EQ(notice->getScrollStep(), 0.2);
    padKey(1010);
    EXPECT_DOUBLE_EQ(notice->getScrollFraction(), 0.0) << "never above the top";
    for (int i = 0; i < 7; ++i) padKey(1011);
    EXPECT_DOUBLE_EQ(notice->getScrollFraction(), 1.0);
    advance(1.1);
    EXPECT_NEAR(notice->getScrollView()->getScrolledPercentVertical(), 100.0f, 0.5f);
    padKey(1010);
    EXPECT_NEAR(notice->getScrollFraction(), 0.8, 1e-9);
    notice->dismiss();
    pump.step(0);

    BanTipDialog* shortNotice = BanTipDialog::create("<p>短</p>");
    ASSERT_NE(shortNotice, nullptr);
    const double label = shortNotice->getNoticeLabel()->getContentSize().height;
    EXPECT_NEAR(shortNotice->getScrollStep(), 0.2 * label / 482, 1e-6) << "a notice shorter than the view";
    EXPECT_LT(shortNotice->getScrollStep(), 0.2);
}

}  // namespace
