// The success page's three layouts, its back button, and what it offers a
// guest account: registration, or a sign-in that first signs the guest out.
#include <string>
#include <vector>

#include "RechargeTestSupport.h"
#include "account/RegisterScene.h"
#include "account/VisitorRegisterTipsDialog.h"
#include "core/ChatStore.h"
#include "core/MyUser.h"
#include "recharge/RechargeSuccessScene.h"
#include "signin/HomePages.h"
#include "signin/WelcomScene.h"
#include "ui/DialogMessage.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using namespace recharge_test;
using Kind = RechargeSuccessScene::Kind;

// Uses the fixture's account as it stands, which the last test of this file takes as a bound one;
// GuestSuccessPage below removes the bindings.
class SuccessPage : public RechargeFixture {};

TEST_F(SuccessPage, TheKindOfSuccessChoosesPictureAndRows) {
    struct Case {
        const char* first;
        const char* second;
        bool exchange;
        Kind kind;
        const char* picture;
        std::vector<std::string> labels;  // the visible rows, top to bottom
        std::vector<std::string> values;
        bool balance;
    };
    // The second text and the flag decide the kind. With a second text, the flag chooses between
    // Recharge and Exchange; without one it is a Purchase whatever the flag says. The flag also
    // drops the balance row, as the last case shows for a Purchase. Tags are removed from the
    // product's name for Recharge and Exchange, while a Purchase shows its text unchanged, with
    // the br tag still in it.
    const Case cases[] = {
        {"<p>星际突击</p><br />", "ZV000007", false, Kind::Recharge, "image/recharge_success_icon.png",
         {"充值商品", "订单号", "当前余额"}, {"星际突击", "ZV000007", "300"}, true},
        {"<p>兑换成功<br>", "CODE-1", true, Kind::Exchange, "image/exchange_success_icon.png", {"兑换商品", "兑换码"},
         {"兑换成功", "CODE-1"}, false},
        {"畅玩 1 小时<br/>", "", false, Kind::Purchase, "image/buy_good_success_icon.png", {"购买商品", "当前余额"},
         {"畅玩 1 小时<br/>", "300"}, true},
        {"兑换成功", "", true, Kind::Purchase, "image/buy_good_success_icon.png", {"购买商品"}, {"兑换成功"}, false},
    };
    for (const Case& c : cases) {
        RechargeSuccessScene* page = RechargeSuccessScene::create(c.first, c.second, c.exchange);
        ASSERT_NE(page, nullptr);
        pushPage(page);
        EXPECT_EQ(page->getKind(), c.kind) << c.first;
        EXPECT_EQ(page->getPicture()->getFileName(), c.picture) << c.first;
        std::vector<std::string> labels, values;
        for (int row = 0; row < 3; ++row) {
            // A kind that needs fewer rows hides the rest, so hidden rows are left out and the
            // lists hold what the user reads, top to bottom.
            if (!page->getRowLabel(row)->isVisible()) continue;
            labels.push_back(page->getRowLabel(row)->getString());
            values.push_back(page->getRowValue(row)->getString());
        }
        EXPECT_EQ(labels, c.labels) << c.first;
        EXPECT_EQ(values, c.values) << c.first;
        EXPECT_EQ(page->getGoldIcon()->isVisible(), c.balance) << c.first;
        if (c.balance) {
            EXPECT_GT(page->getGoldIcon()->getPositionX(), page->getRowValue(2)->getPositionX()) << "the icon follows the gold";
        }
        // Back pops the page.
        pressFocused(page->getBackButton());
        EXPECT_EQ(runningPage(), root);
    }
}

class GuestSuccessPage : public RechargeFixture {
protected:
    void SetUp() override {
        RechargeFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before going on with a half-built fixture.
        if (HasFatalFailure()) return;
        // Signing the guest out leads to the sign-in pages' welcome scene.
        registerHomePages();
        // Both bindings are cleared before a page is pushed, because the page decides on entering
        // whether to invite.
        MyUser::setBindPhone("");
        MyUser::setBindEmail("");
    }
    // Looks the dialog up anew on each call and gives null when none is shown, so a test need not
    // keep a pointer to a dialog that may have closed.
    VisitorRegisterTipsDialog* invitation() { return shown<VisitorRegisterTipsDialog>(); }
};

TEST_F(GuestSuccessPage, AGuestIsInvitedToRegisterOnEveryEntry) {
    RechargeSuccessScene* page = RechargeSuccessScene::create("星际突击", "ZV000007");
    pushPage(page);
    ASSERT_NE(invitation(), nullptr);
    EXPECT_EQ(webapi_test::buttonTitlesOf(invitation()), (std::vector<std::string>{"取消", "登录", "注册"}));
    // The buttons are counted in the order of the titles above: 0 cancels, 1 signs in, 2
    // registers.
    pressFocused(invitation()->getButton(2));
    auto* registration = dynamic_cast<RegisterScene*>(runningPage());
    ASSERT_NE(registration, nullptr);
    EXPECT_EQ(registration->getMode(), 4);
    EXPECT_EQ(invitation(), nullptr);
    // Popping the registration enters the success page again. The account is still unbound, so a
    // new invitation comes up.
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
    EXPECT_EQ(runningPage(), page);
    EXPECT_NE(invitation(), nullptr) << "asked again on return";
}

TEST_F(GuestSuccessPage, SigningInFirstSignsTheGuestOut) {
    // Gives the chat store something to lose, so that finding it empty at the end proves the
    // sign-out cleared it.
    ChatStore::get().partners.push_back(ptc::userinfo());
    pushPage(RechargeSuccessScene::create("星际突击", "ZV000007"));
    ASSERT_NE(invitation(), nullptr);
    click(invitation()->getButton(1));  // "welcom_login"
    ASSERT_EQ(messages().size(), 1u);
    DialogMessage* prompt = messages().front();
    EXPECT_EQ(webapi_test::messageOf(prompt), "游客账号退出后将无法找回，确定去登录吗？");
    EXPECT_EQ(webapi_test::buttonTitles(prompt), (std::vector<std::string>{"取消", "确定"}));
    // The invitation has closed in favour of the prompt, so the two dialogs do not lie on top of
    // each other.
    EXPECT_EQ(invitation(), nullptr);
    // Cancel holds the focus; sure signs out.
    click(prompt->getButton(1));
    pump.frames(2);
    EXPECT_NE(dynamic_cast<WelcomScene*>(runningPage()), nullptr);
    // Reaching the welcome scene is not enough: the login token and the guest's chat partners must
    // be gone too, or the next account would start with them.
    EXPECT_EQ(UserProfile::getInstance()->getAccountLoginToken(), "");
    EXPECT_TRUE(ChatStore::get().partners.empty());
}

TEST_F(SuccessPage, ABoundAccountIsNotAskedAnything) {
    // The same page with the same texts as in the guest tests, so the account's bindings alone
    // account for the missing invitation.
    pushPage(RechargeSuccessScene::create("星际突击", "ZV000007"));
    EXPECT_TRUE(shownOf<VisitorRegisterTipsDialog>().empty());
    EXPECT_TRUE(messages().empty());
}

}  // namespace
