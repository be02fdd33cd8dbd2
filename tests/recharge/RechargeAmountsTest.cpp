// The amount grids of the recharge page as a user meets them: the first
// method's tiles with the focus on the first, the tiles' looks, an amount
// opening its channel's order page, the custom amount's dialog and its
// checks, and a Google Play method preparing the billing component.
#include <climits>
#include <string>
#include <vector>

#include "RechargeTestSupport.h"
#include "2d/CCLabelAtlas.h"
#include "base/CCDirector.h"
#include "base/CCEventKeyboard.h"
#include "core/UserProfile.h"
#include "platform/System.h"
#include "recharge/AliPayRechargeScene.h"
#include "recharge/CustomGoldDialog.h"
#include "recharge/RechargeLayer.h"
#include "recharge/RechargeListItemLayout.h"
#include "recharge/RechargePanels.h"
#include "recharge/RechargeScene.h"
#include "recharge/RechargeSelectGoldLayer.h"
#include "recharge/TabColumn.h"
#include "recharge/WeiXinRechargeScene.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using namespace recharge_test;
using KeyCode = cocos2d::EventKeyboard::KeyCode;
using webapitest::WebApiReply;

// A method of `yuan.size()` amounts (gold ten a yuan), custom amounts in
// steps of `unit` gold at `rate` gold a yuan when customPay is 1.
std::string method(const std::string& key, const std::vector<int>& yuan, int customPay = 0, int unit = 100,
                   int rate = 10, const std::string& pem = "") {
    // One entry per amount, with the gold made by adding a 0 to the digits: 6 gives "¥6.00", a
    // gold value of 60 and the code gold_6. That factor of ten is fixed here and does not follow
    // `rate`.
    std::string list;
    for (size_t i = 0; i < yuan.size(); ++i) {
        const std::string y = std::to_string(yuan[i]);
        if (i) list += ",";
        list += R"({"currency_value":)" + y + R"(,"currency_string":"¥)" + y + R"(.00","currency_gold_rate":10,)"
                R"("gold_value":)" + y + R"(0,"gold_string":")" + y + R"(0","code":"gold_)" + y + R"("})";
    }
    // `rate` and `unit` go on the method itself, where custom amounts take them from. The
    // explanation repeats the unit, and the name is the key with a prefix, so methods can be told
    // apart.
    return R"({"payment_method":")" + key + R"(","payment_name":"name-)" + key +
           R"(","currency_code":"CNY","custom_pay":)" + std::to_string(customPay) +
           R"(,"custom_pay_bg_url":"","currency_gold_rate":)" + std::to_string(rate) +
           R"(,"payment_unit":)" + std::to_string(unit) + R"(,"payment_explanation":"multiples of )" +
           std::to_string(unit) + R"(","pem":")" + pem + R"(","num_list":[)" + list + "]}";
}

// Wraps the methods in the order given. That order is also the order of the rows, so a case can
// reach the second method as row 1.
std::string methodList(const std::vector<std::string>& methods) {
    std::string joined;
    for (const std::string& one : methods) joined += (joined.empty() ? "" : ",") + one;
    return R"({"ret":0,"msg":"","data":{"paymend_methods":[)" + joined + "]}}";
}

// Builds an entry without the server. The price text is made from the gold as well, so amount(30,
// "gold_30", "30000") shows "¥30000"; it is a label to compare, not a real price. A value of -1
// with no code stands for the custom entry.
ptc::payment_num_entity amount(double value, const std::string& code, const std::string& gold) {
    ptc::payment_num_entity entry;
    entry.set_currency_value(value);
    entry.set_code(code);
    entry.set_gold_string(gold);
    entry.set_currency_string("¥" + gold);
    return entry;
}

// Opens the recharge page on scripted methods and finds the grid and the dialog a case works with.
class RechargeAmountsTest : public RechargeFixture {
protected:
    // The methods have to be scripted before the page is made, because it asks for them on
    // opening. Returns null if the page did not open, which the cases assert on.
    RechargeLayer* openScripted(const std::vector<std::string>& methods) {
        useScriptedApi();
        api.answer("payment", "get_payment_methods", methodList(methods));
        page = open(RechargeScene::create());
        return page ? page->getLayer() : nullptr;
    }
    // A row that does not exist throws from at(); a row whose panel is no amount grid gives null.
    static RechargeSelectGoldLayer* gridOf(RechargeLayer* layer, size_t row) {
        return dynamic_cast<RechargeSelectGoldLayer*>(layer->getPanels().at(row));
    }
    // Null when no custom dialog is open, which the cases also use to check that one has closed.
    CustomGoldDialog* shownDialog() const {
        const auto dialogs = shownOf<CustomGoldDialog>();
        return dialogs.empty() ? nullptr : dialogs.front();
    }
    RechargeScene* page = nullptr;
};

TEST_F(RechargeAmountsTest, TheFirstMethodsTilesShowWithTheFocusOnTheFirstAndTheCustomEntryLast) {
    // Opened without scripting any methods, so the figures below are those of the demo data.
    page = open(RechargeScene::create());
    ASSERT_NE(page, nullptr);
    RechargeLayer* layer = page->getLayer();
    RechargeSelectGoldLayer* grid = gridOf(layer, 0);
    ASSERT_NE(grid, nullptr);
    RechargeListItemLayout* first = grid->itemAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FocusManager::getFocusedWidget(), first);
    EXPECT_EQ(layer->getColumn()->buttonAt(0)->getTitleColor(), TabColumn::kShownColour);
    EXPECT_EQ(first->getPriceBar()->getTitleText(), "¥6.00");
    EXPECT_EQ(first->getDigits()->getString(), "600");

    // The demo method's six amounts and its custom entry, which ends the grid.
    ASSERT_EQ(grid->getAmounts().size(), 7u);
    RechargeListItemLayout* custom = grid->itemAt(6);
    // The grid may have no tile for an entry that is out of view, so the custom entry can come
    // back null. Scrolling to the end brings its row in, and then it is asked for again.
    if (!custom) {
        grid->getGrid()->setContentOffset(grid->getGrid()->maxContainerOffset());
        custom = grid->itemAt(6);
    }
    ASSERT_NE(custom, nullptr);
    EXPECT_TRUE(custom->getCustomText()->isVisible());
    // The custom entry has no gold of its own to show: its text replaces both the digits and the
    // coin.
    EXPECT_FALSE(custom->getDigits()->isVisible());
    EXPECT_FALSE(custom->getCoinIcon()->isVisible());
    EXPECT_EQ(custom->getPriceBar()->getTitleText(), "点击输入");
    EXPECT_EQ(custom->getLeftFocusWidget(), nullptr) << "the custom entry leads nowhere of its own";
}

TEST_F(RechargeAmountsTest, TheFocusRaisesATileOverItsNeighboursAndTheFirstColumnLeadsBackToTheRow) {
    // Seven amounts fill two rows of three and start a third, which gives the case a first column
    // (0, 3, 6) and a row below.
    RechargeLayer* layer = openScripted({method("wxpay", {6, 12, 18, 24, 30, 36, 42})});
    ASSERT_NE(layer, nullptr);
    RechargeSelectGoldLayer* grid = gridOf(layer, 0);
    ASSERT_NE(grid, nullptr);
    cocos2d::ui::Widget* row = layer->getColumn()->buttonAt(0);
    for (size_t i : {0u, 3u}) EXPECT_EQ(grid->itemAt(i)->getLeftFocusWidget(), row) << i;
    // These tiles get no left target of their own. Left from them goes to the neighbouring tile,
    // as the strokes below show for the second one.
    for (size_t i : {1u, 2u, 4u, 5u}) EXPECT_EQ(grid->itemAt(i)->getLeftFocusWidget(), nullptr) << i;

    useKeys();
    RechargeListItemLayout* first = grid->itemAt(0);
    RechargeListItemLayout* second = grid->itemAt(1);
    ASSERT_EQ(FocusManager::getFocusedWidget(), first);
    EXPECT_TRUE(first->isRaised());
    // A raised tile overlaps the ones around it, so it has to be drawn last among them; INT_MAX
    // puts it above any sibling.
    EXPECT_EQ(first->getLocalZOrder(), INT_MAX);
    EXPECT_FALSE(first->getGoldAreaBackground()->isVisible());
    EXPECT_TRUE(first->getShadowDigits()->isVisible());
    stroke(KeyCode::KEY_RIGHT_ARROW);
    ASSERT_EQ(FocusManager::getFocusedWidget(), second);
    EXPECT_TRUE(second->isRaised());
    EXPECT_EQ(second->getLocalZOrder(), INT_MAX);
    EXPECT_EQ(second->getPriceBar()->getTitleColor(), cocos2d::Color3B(35, 170, 55));
    // Losing the focus has to undo all of it. A tile that kept its INT_MAX would go on covering
    // its neighbours.
    EXPECT_FALSE(first->isRaised());
    EXPECT_EQ(first->getLocalZOrder(), 0);
    EXPECT_TRUE(first->getDigits()->isVisible());
    EXPECT_FALSE(first->getShadowDigits()->isVisible());
    EXPECT_EQ(first->getPriceBar()->getTitleColor(), cocos2d::Color3B::WHITE);

    // Left from the first column goes back to the method's row; the third
    // row of tiles scrolls into view when the focus gets there.
    stroke(KeyCode::KEY_LEFT_ARROW);
    stroke(KeyCode::KEY_LEFT_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), row);
    // Tile 3 is the first of the second row, so one step down lands on tile 6 in the third.
    FocusManager::setFocus(grid->itemAt(3));
    stroke(KeyCode::KEY_DOWN_ARROW);
    // Fetched only after the stroke, since its tile may not exist until the row has scrolled into
    // view.
    RechargeListItemLayout* seventh = grid->itemAt(6);
    ASSERT_NE(seventh, nullptr);
    EXPECT_EQ(FocusManager::getFocusedWidget(), seventh);
    EXPECT_TRUE(FocusManager::isOnScreen(seventh));
}

TEST_F(RechargeAmountsTest, ATileShowsItsAmountWhateverItShowedBefore) {
    // One tile is filled again and again, as a grid does when it reuses its tiles, so anything
    // left from the entry before would show.
    RechargeListItemLayout* tile = RechargeListItemLayout::create();
    ASSERT_NE(tile, nullptr);
    // The middle of digits and coin taken as one group: from the digits' x to the coin's x plus
    // its width. Both positions are read as left edges.
    const auto centre = [tile] {
        const float left = tile->getDigits()->getPositionX();
        const float right = tile->getCoinIcon()->getPositionX() + tile->getCoinIcon()->getContentSize().width;
        return (left + right) / 2;
    };
    struct Case {
        const char* what;
        ptc::payment_num_entity entry;
        bool custom;
    };
    // The order matters. The custom entry comes first, so the next one has to bring back the
    // hidden digits and coin; the value of 0 shows that a product code keeps an entry ordinary;
    // and "60" after "500" has to be centred anew for fewer digits.
    const Case cases[] = {
        {"custom entry", amount(-1, "", ""), true},
        {"ordinary after the custom entry", amount(30, "gold_30", "30000"), false},
        {"a value of 0 with a product code", amount(0, "gold_free", "500"), false},
        {"a shorter amount", amount(6, "gold_6", "60"), false},
    };
    for (const Case& c : cases) {
        tile->setData(c.entry);
        EXPECT_EQ(tile->getCustomText()->isVisible(), c.custom) << c.what;
        EXPECT_EQ(tile->getDigits()->isVisible(), !c.custom) << c.what;
        EXPECT_EQ(tile->getCoinIcon()->isVisible(), !c.custom) << c.what;
        // With digits and coin hidden, their text and their middle say nothing about a custom
        // entry.
        if (c.custom) continue;
        EXPECT_EQ(tile->getDigits()->getString(), c.entry.gold_string()) << c.what;
        EXPECT_EQ(tile->getPriceBar()->getTitleText(), c.entry.currency_string()) << c.what;
        EXPECT_NEAR(centre(), 226, 1) << c.what << ": digits and icon stand in the middle";
    }
}

TEST_F(RechargeAmountsTest, AnAmountOpensItsChannelsOrderPageWithItsPrice) {
    // Two methods, so that an amount opening the first method's channel instead of its own would
    // be noticed.
    RechargeLayer* layer = openScripted({method("alipay", {6}), method("wxpay", {6, 30})});
    ASSERT_NE(layer, nullptr);
    click(layer->getColumn()->buttonAt(1));
    pump.frames(2);
    RechargeSelectGoldLayer* wechat = gridOf(layer, 1);
    ASSERT_NE(wechat, nullptr);
    ASSERT_EQ(wechat->getPayKind(), recharge::kPayWeChat);
    EXPECT_EQ(FocusManager::getFocusedWidget(), wechat->itemAt(0)) << "the click moves the focus into the grid";
    // Set before the click, because the order page asks for its order at once and gets no usable
    // answer.
    expectProblems = true;  // the scripted web API makes no orders
    click(wechat->itemAt(1));
    pump.frames(2);
    auto* order = dynamic_cast<WeiXinRechargeScene*>(runningPage());
    ASSERT_NE(order, nullptr);
    // Entry 1 of the second method is 30 yuan. The page gets the amount with two decimals and
    // shows the same with the currency sign.
    EXPECT_EQ(order->getAmount(), "30.00");
    EXPECT_EQ(order->getPriceText(), "¥30.00");
}

TEST_F(RechargeAmountsTest, TheCustomAmountIsCheckedAgainstTheMethodsStep) {
    RechargeLayer* layer = openScripted({method("alipay", {6}, 1, 100, 10)});
    ASSERT_NE(layer, nullptr);
    RechargeSelectGoldLayer* grid = gridOf(layer, 0);
    ASSERT_NE(grid, nullptr);
    // The one ordinary amount and the custom entry behind it, which is why the rounds click tile
    // 1.
    ASSERT_EQ(grid->getAmounts().size(), 2u);
    expectProblems = true;  // the scripted web API makes no orders
    // The order an amount that checks out makes: its case waits for the
    // answer, so that the toasts it reads are all the case raised, however
    // soon or late the answer comes.
    api.answer("payment", "get_alipay_json_v2",
               R"({"ret":0,"msg":"","alipay":{"out_trade_no":"ZV000042","subject":"金币","total_fee":"100.00"}})");
    // The page alone is not enough: the order number is empty until the answer has been taken in.
    const auto orderShown = [this] {
        auto* order = dynamic_cast<AliPayRechargeScene*>(runningPage());
        return order && !order->getOrderNo().empty();
    };
    struct Case {
        const char* typed;
        const char* toast;  // empty: none
        bool staysOpen;
        const char* amount;  // the order page's, empty: none opens
        const char* price;
    };
    // With a step of 100, both 150 and 50 leave a remainder of 50, and the dialog stays open for
    // another try. Text that is no number, or too large for an int such as 99999999999, closes it.
    // 1000 is a multiple of the step, and at 10 gold a yuan it costs 1000 / 10 = 100.00.
    const Case cases[] = {
        {"150", "充值金币数须为100的整数倍", true, "", ""},
        {"50", "充值金币数须为100的整数倍", true, "", ""},
        {"abc", "请输入正确的金币数量", false, "", ""},
        {"", "请输入正确的金币数量", false, "", ""},
        {"99999999999", "请输入正确的金币数量", false, "", ""},
        {"1000", "", false, "100.00", "100.00 CNY"},
    };
    for (const Case& c : cases) {
        // Each round waits for a toast to appear, so one left from the round before would end that
        // wait too early.
        clearToasts();
        click(grid->itemAt(1));
        pump.frames(2);
        CustomGoldDialog* dialog = shownDialog();
        ASSERT_NE(dialog, nullptr) << c.typed;
        EXPECT_EQ(dialog->getPaymentUnit(), 100);
        EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getInput()) << c.typed;
        dialog->getInput()->setString(c.typed);
        click(dialog->getConfirmButton());
        // What each case waits for: the check's toast, or the order's answer.
        ASSERT_TRUE(pumpUntil([&] { return *c.amount ? orderShown() : !toasts().empty(); })) << c.typed;
        // Looks at the first character: an empty text in the table means that no toast is
        // expected.
        if (*c.toast) {
            EXPECT_EQ(toasts(), std::vector<std::string>{c.toast}) << c.typed;
        } else {
            EXPECT_TRUE(toasts().empty()) << c.typed;
        }
        EXPECT_EQ(shownDialog() != nullptr, c.staysOpen) << c.typed;
        auto* order = dynamic_cast<AliPayRechargeScene*>(runningPage());
        EXPECT_EQ(order != nullptr, *c.amount != 0) << c.typed;
        if (order) {
            EXPECT_EQ(order->getAmount(), c.amount);
            EXPECT_EQ(order->getPriceText(), c.price);
            EXPECT_EQ(order->getOrderNo(), "ZV000042");
            // Back to the recharge page, so that the grid is the running page again for whatever
            // follows.
            cocos2d::Director::getInstance()->popScene();
            pump.frames(2);
        }
        // An amount off the step leaves the dialog open, and the next round needs to open a new
        // one of its own.
        if (CustomGoldDialog* open = shownDialog()) {
            click(open->getCancelButton());
            pump.frames(2);
        }
        ASSERT_EQ(shownDialog(), nullptr) << c.typed;
    }
}

TEST_F(RechargeAmountsTest, AMethodWithoutAPositiveStepOrRateRefusesEveryCustomAmount) {
    struct Case {
        int unit;
        double rate;
        const char* typed;
        RechargeSelectGoldLayer::CustomResult result;
    };
    using Result = RechargeSelectGoldLayer::CustomResult;
    // A step of 0 would divide by zero in a remainder check. -1000 is a whole multiple of -100 and
    // is refused all the same, as is any rate that is not positive. Among the texts, trailing
    // letters, a lone sign and 2147483648, one more than an int holds, count as no number.
    const Case cases[] = {
        {0, 10, "1000", Result::kOffStep},
        {-100, 10, "-1000", Result::kOffStep},
        {100, 0, "1000", Result::kOffStep},
        {100, -10, "1000", Result::kOffStep},
        {100, 10, "+1000x", Result::kNotANumber},
        {100, 10, "-", Result::kNotANumber},
        {100, 10, "2147483648", Result::kNotANumber},
    };
    for (const Case& c : cases) {
        // Step and rate are set on the entry itself, since confirmCustom is static and takes all
        // it needs from its arguments, with no page open.
        ptc::payment_num_entity entry = amount(-1, "", "");
        entry.set_payment_unit(c.unit);
        entry.set_currency_gold_rate(c.rate);
        EXPECT_EQ(RechargeSelectGoldLayer::confirmCustom(recharge::kPayAlipay, "CNY", entry, c.typed), c.result)
            << c.unit << " " << c.rate << " " << c.typed;
    }
    int value = 0;
    // The lowest int has no positive counterpart, so a parser that reads the digits first and
    // negates afterwards would overflow here.
    EXPECT_TRUE(RechargeSelectGoldLayer::parseWholeNumber("-2147483648", &value));
    EXPECT_EQ(value, INT_MIN);
    // The check runs after all the rounds, so a single refused amount that opened an order page
    // would be seen.
    EXPECT_EQ(runningPage(), root) << "nothing opened";
}

TEST_F(RechargeAmountsTest, AGooglePlayMethodPreparesBillingOnceAndAnAmountAsksForItsOrder) {
    RechargeLayer* layer = openScripted({method("google_pay", {6, 30}, 0, 100, 10, "PEM-TEXT")});
    ASSERT_NE(layer, nullptr);
    std::vector<System::PaymentCall> prepared;
    // Other payment calls may be on record as well, so only the ones that prepare billing are
    // counted. The method has two amounts but must prepare once, not once per tile.
    for (const System::PaymentCall& call : System::paymentCalls()) {
        if (call.operation == "initGooglePay") prepared.push_back(call);
    }
    ASSERT_EQ(prepared.size(), 1u);
    UserProfile* profile = UserProfile::getInstance();
    // Compared in order: the method's key, the address that verifies a payment, then the login
    // token, the device id and the language.
    EXPECT_EQ(prepared[0].arguments,
              (std::vector<std::string>{"PEM-TEXT", api.baseUrl() + "/api.php?m=GooglePay&a=verify_payment",
                                        profile->getAccountLoginToken(), profile->getDeviceId(), "zh"}));
    RechargeSelectGoldLayer* grid = gridOf(layer, 0);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getPayKind(), recharge::kPayGoogle);
    expectProblems = true;
    // The order is refused on purpose, so the case ends at the request and no purchase goes on to
    // the billing component.
    api.answer("payment", "get_order_data", WebApiReply::failure(5, "no billing here"));
    click(grid->itemAt(1));
    ASSERT_TRUE(pumpUntil([this] { return !queriesOf("get_order_data").empty(); }));
    // Tile 1 is the 30 yuan amount, and its product code is what the order request has to name.
    EXPECT_NE(queriesOf("get_order_data")[0].find("gold_30"), std::string::npos);
    EXPECT_EQ(runningPage(), page) << "Google Play opens no order page of ours";

    // A method without a key prepares nothing.
    System::clearPaymentCalls();
    // This grid belongs to no page and the record has just been emptied, so a call found
    // afterwards could only come from setData.
    RechargeSelectGoldLayer* plain = RechargeSelectGoldLayer::create();
    plain->setData({amount(6, "gold_6", "60")}, "CNY", "");
    EXPECT_TRUE(System::paymentCalls().empty());
}

}  // namespace
