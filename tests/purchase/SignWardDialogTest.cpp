// The gained-coupons dialog as a user meets it after a check-in or a
// purchase, against the scripted web API: its rows and ways out, and the
// coupon use flow behind a row with the dialog's three differences from the
// cards and coupons page.
#include <string>
#include <vector>

#include "CouponTestSupport.h"
#include "api/records/messages.h"
#include "2d/CCScene.h"
#include "base/CCInputInjector.h"
#include "purchase/SignWardDialog.h"
#include "ui/DialogMessage.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace {

using namespace purchase_test;
using webapitest::WebApiReply;

// The coupons are JSON records already. The gain is built as text so that openDialog decodes the
// dialog's input instead of filling an entity by hand.
std::string gain(const std::vector<std::string>& coupons) {
    return R"({"title":"签到奖励","desc":"恭喜获得以下卡券","coupon":)" + listOf(coupons) + "}";
}

// Opens the dialog over the fixture's root page and finds it again by type, so that a test can
// tell a closed dialog without touching its old pointer.
class SignWardDialogTest : public CouponFixture {
protected:
    // A fatal assertion cannot stand in a function that returns a value, so a failed create is
    // recorded and null returned; callers assert the result before using it.
    SignWardDialog* openDialog(const std::vector<std::string>& coupons) {
        SignWardDialog* made = SignWardDialog::create(decoded<ptc::gain_coupon_entity>(gain(coupons)));
        EXPECT_NE(made, nullptr);
        if (!made) return nullptr;
        made->show();
        pump.frames(2);
        return made;
    }
    // The dialog wherever it stands, the pages below the running one too.
    std::vector<SignWardDialog*> anywhere() const {
        // The search goes by node type, so an empty result means that the dialog has left the
        // tree.
        return webapi_test::descendantsOf<SignWardDialog>(cocos2d::Director::getInstance()->getRunningScene());
    }
    // Touches a bare point rather than a widget, in design coordinates. Both ends use the same
    // touch id and point, with a frame between them, which makes it a tap and not a drag.
    void tapAt(const cocos2d::Vec2& point) {
        cocos2d::InputInjector::getInstance()->touchBegan(0, point);
        pump.frames(1);
        cocos2d::InputInjector::getInstance()->touchEnded(0, point);
        pump.frames(1);
    }
};

TEST_F(SignWardDialogTest, TheGainShowsItsTextsAndOneRowPerCouponInAListThatScrollsPastItsHeight) {
    SignWardDialog* dialog = openDialog({usable(1), usable(2), usable(3)});
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> texts;
    for (auto* text : webapi_test::descendantsOf<cocos2d::ui::Text>(dialog->getContent())) {
        texts.push_back(text->getString());
    }
    // The whole list is compared, so order and extras count: title and description, then a name
    // and a description for each of three rows, 2 + 3 * 2 = 8 texts. Button titles are labels and
    // not Text widgets, so they do not appear.
    EXPECT_EQ(texts, (std::vector<std::string>{"签到奖励", "恭喜获得以下卡券", "券1", "说明", "券2", "说明", "券3",
                                               "说明"}));
    ASSERT_EQ(dialog->getList()->getItems().size(), 3u);
    // The list shows 429 of the 3 * 154 + 2 * 15 = 492 that its rows need, which leaves 63 to
    // scroll.
    EXPECT_EQ(dialog->getList()->getContentSize(), cocos2d::Size(951, 429));
    EXPECT_EQ(dialog->rowAt(1)->getContentSize(), cocos2d::Size(951, 154));
    // Three rows of 154 with two gaps of 15 are taller than the list.
    EXPECT_EQ(dialog->getList()->getInnerContainerSize().height, 3 * 154 + 2 * 15);
    EXPECT_EQ(dialog->getConfirmButton()->getTitleText(), "确定");
    EXPECT_EQ(dialog->getViewButton()->getTitleText(), "查看");

    // Pressed, a row shows its selected background.
    SignWardDialogItemLayout* row = dialog->rowAt(0);
    EXPECT_FALSE(row->getSelectedBackground()->isVisible());
    // Sets the state a held touch would give the row; taking it back must hide the background
    // again.
    row->setHighlighted(true);
    EXPECT_TRUE(row->getSelectedBackground()->isVisible());
    row->setHighlighted(false);
    EXPECT_FALSE(row->getSelectedBackground()->isVisible());
}

TEST_F(SignWardDialogTest, TheConfirmButtonBAndATouchBesideItCloseTheDialog) {
    const struct {
        const char* name;
        int way;
    } cases[] = {{"confirm", 0}, {"B", 1}, {"outside", 2}};
    // Each way closes the dialog for good, so every round opens its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SignWardDialog* dialog = openDialog({usable(1)});
        ASSERT_NE(dialog, nullptr);
        if (c.way == 0) click(dialog->getConfirmButton());
        if (c.way == 1) padStroke(ZervaScene::kKeyB);
        // Close to the lower left corner of the 1920 x 1080 design area, outside the dialog's
        // content.
        if (c.way == 2) tapAt(cocos2d::Vec2(100, 100));
        ASSERT_TRUE(pumpUntil([this] { return anywhere().empty(); }));
        // Closing must not use the coupon on the way out.
        EXPECT_TRUE(sent("exchange_coupon").empty());
    }
}

// Where the cards and coupons page would refuse a record without state
// fields, the dialog routes it; everything else is the page's flow.
TEST_F(SignWardDialogTest, ARowUsesItsCouponWithTheStateChecksOnlyForTheFieldsItCarries) {
    // Nothing stands for a click that brings neither a toast nor a question.
    enum class Leads { Toast, Confirmation, Nothing };
    // The fields are spliced into the record's JSON, hence the leading comma. A field left out
    // differs from one that is 0, and the first three cases show that both pass the state checks.
    const struct {
        const char* name;
        std::string fields;
        Leads leads;
        std::string toast;
    } cases[] = {
        {"no state, time coupon", R"(,"sub_type":1)", Leads::Confirmation, ""},
        {"no state, game coupon", R"(,"sub_type":2,"games":[7])", Leads::Confirmation, ""},
        {"status only, not above 0", R"(,"status":0,"sub_type":1)", Leads::Confirmation, ""},
        {"disabled", R"(,"status":1,"sub_type":1)", Leads::Toast, "该卡券暂不可用"},
        {"used", R"(,"coupon_status":1,"sub_type":1)", Leads::Toast, "该卡券已使用"},
        {"expired", R"(,"coupon_status":2,"sub_type":1)", Leads::Toast, "该卡券已过期"},
        {"one game, not routed", R"(,"sub_type":3,"games":[7])", Leads::Nothing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        markRequests();
        SignWardDialog* dialog = openDialog({coupon({41, "拳皇", c.fields})});
        ASSERT_NE(dialog, nullptr);
        // Leaves the toast check below with what the click itself brought.
        clearToasts();
        click(dialog->rowAt(0));
        ASSERT_TRUE(pumpUntilNoWaiting()) << "a game coupon asks whether its game is owned";
        // Gives a toast or message time to appear, also an unwanted one in the cases that expect
        // none.
        pump.frames(3);
        // An empty expected text means no toast at all, not a toast without text.
        EXPECT_EQ(toasts(), c.toast.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.toast});
        // The count is exact, so a refused coupon must not ask for confirmation as well.
        ASSERT_EQ(messages().size(), c.leads == Leads::Confirmation ? 1u : 0u);
        if (c.leads == Leads::Confirmation) {
            EXPECT_EQ(webapi_test::messageOf(messages()[0]), "确定使用“拳皇”吗？");
        }
        EXPECT_EQ(anywhere().size(), 1u) << "the dialog stays open";
        // Reaching the question sends no exchange; that waits for the answer to it.
        EXPECT_TRUE(sent("exchange_coupon").empty());
        // Takes down the question and the dialog itself, or the next case would find two dialogs.
        closeEveryDialog();
        clearToasts();
    }
}

TEST_F(SignWardDialogTest, AMessageCouponClosesTheDialogUnderItsMessage) {
    SignWardDialog* dialog = openDialog({coupon({41, "拳皇", R"(,"sub_type":6)"})});
    ASSERT_NE(dialog, nullptr);
    click(dialog->rowAt(0));
    // The dialog goes by itself while its message stays, so the message is looked up after the
    // dialog has left the tree.
    ASSERT_TRUE(pumpUntil([this] { return anywhere().empty(); }));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(webapi_test::messageOf(messages()[0]), "请在购买游戏时使用该优惠券");
}

TEST_F(SignWardDialogTest, ASuccessfulExchangeToastsAndKeepsTheDialogAndItsRowsForAnotherGo) {
    api.answer("Coupon", "exchange_coupon", WebApiReply::ok());
    SignWardDialog* dialog = openDialog({coupon({41, "拳皇", R"(,"sub_type":2,"games":[7])"}), usable(2)});
    ASSERT_NE(dialog, nullptr);
    // The second round clicks the same row of the same dialog, which shows that an exchange
    // neither removes nor disables it.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        clearToasts();
        click(dialog->rowAt(0));
        // The game coupon first asks whether its game is owned, and the question comes after that
        // answer.
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
        ASSERT_EQ(messages().size(), 1u);
        click(messages()[0]->getButton(1));
        // Sent requests add up over the rounds: one after the first, two after the second. Waiting
        // for the request comes before waiting for the dialogs to go, as the latter would succeed
        // at once if nothing had started.
        ASSERT_TRUE(pumpUntil([&] { return sent("exchange_coupon").size() == static_cast<size_t>(round); }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(3);
        // The request carries user coupon 541, not the 41 given to the record, and game 7 from its
        // games list. The ampersands on both sides pin whole values, so a game 70 would not match.
        EXPECT_NE(sent("exchange_coupon").back().find("&user_coupon_id=541&game_id=7&"), std::string::npos)
            << sent("exchange_coupon").back();
        EXPECT_EQ(toasts(), (std::vector<std::string>{"兑换成功"}));
        EXPECT_EQ(exchanges, 0) << "the dialog announces no exchange";
        // One more ad show per exchange, so the count equals the round.
        EXPECT_EQ(adShows, round);
        // Fatal on purpose, as the next line uses the dialog's pointer, which is good only while
        // the dialog stands.
        ASSERT_EQ(anywhere().size(), 1u);
        EXPECT_EQ(dialog->getList()->getItems().size(), 2u);
        EXPECT_TRUE(messages().empty());
    }
}

TEST_F(SignWardDialogTest, TheViewButtonLeavesTheCardsAndCouponsPageOnTopAndNoDialogBehind) {
    // The page behind the view button asks for its coupons as it opens; an empty list is enough
    // for it to finish loading.
    api.answer("Coupon", "coupon_center", WebApiReply::ok(R"("result":[])"));
    SignWardDialog* dialog = openDialog({usable(1)});
    ASSERT_NE(dialog, nullptr);
    click(dialog->getViewButton());
    // The new page must be on top before its own waiting dialog is waited out.
    ASSERT_TRUE(pumpUntil([this] { return dynamic_cast<CardTickManagerScene*>(top()) != nullptr; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    EXPECT_TRUE(anywhere().empty());
    // The root page, over which the dialog was shown, is searched by itself too, so a dialog left
    // there under the new page is found.
    EXPECT_TRUE(webapi_test::descendantsOf<SignWardDialog>(root).empty());
}

}  // namespace
