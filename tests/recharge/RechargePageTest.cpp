// The recharge page as a user meets it: the methods of the web API in the
// tab column, the panel of the chosen method, the focus resting on a row or
// a click choosing it, B, the balance line, and the shop picture.
#include <string>
#include <vector>

#include "RechargeTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventKeyboard.h"
#include "core/MyUser.h"
#include "recharge/ExchangeLayer.h"
#include "recharge/RechargeLayer.h"
#include "recharge/RechargePanels.h"
#include "recharge/RechargeScene.h"
#include "recharge/RechargeSelectGoldLayer.h"
#include "recharge/RechargeUsePhoneCardLayout.h"
#include "recharge/TabColumn.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using namespace recharge_test;
using KeyCode = cocos2d::EventKeyboard::KeyCode;
using webapitest::WebApiReply;

// One method of the list: its key and name, and `amounts` amounts of it.
std::string method(const std::string& key, int amounts, int customPay = 0) {
    // The amounts rise in steps of 6 yuan and the gold is ten times the yuan, in keeping with the
    // rate of 10. With amounts = 2 the list holds 6 yuan for 60 gold under code c0 and 12 yuan for
    // 120 gold under c1; with amounts = 0 num_list stays an empty array.
    std::string list;
    for (int i = 0; i < amounts; ++i) {
        const int yuan = 6 * (i + 1);
        if (i) list += ",";
        list += R"({"currency_value":)" + std::to_string(yuan) + R"(,"currency_string":"¥)" + std::to_string(yuan) +
                R"(.00","currency_gold_rate":10,"gold_value":)" + std::to_string(yuan * 10) + R"(,"gold_string":")" +
                std::to_string(yuan * 10) + R"(","code":"c)" + std::to_string(i) + R"(","payment_unit":100})";
    }
    // The name and the pem carry the key, so a test can tell from a panel's values which method
    // they came from, as the check for PEM-alipay does.
    return R"({"payment_method":")" + key + R"(","payment_name":"name-)" + key +
           R"(","currency_code":"CNY","custom_pay":)" + std::to_string(customPay) +
           R"(,"custom_pay_bg_url":"http://pictures.test/custom.png","currency_gold_rate":10,"payment_unit":100,)"
           R"("payment_explanation":"multiples of 100","pem":"PEM-)" + key + R"(","num_list":[)" + list + "]}";
}

// The order of the vector becomes the order of the rows in the column, which is how a test puts a
// method at a chosen row.
std::string methodList(const std::vector<std::string>& methods) {
    std::string joined;
    for (const std::string& one : methods) joined += (joined.empty() ? "" : ",") + one;
    return R"({"ret":0,"msg":"","data":{"paymend_methods":[)" + joined + "]}}";
}

class RechargePageTest : public RechargeFixture {
protected:
    // Gives null when the scene did not open, so the tests assert on the result before they touch
    // the layer.
    RechargeLayer* openPage(RechargeScene* scene) {
        page = open(scene);
        return page ? page->getLayer() : nullptr;
    }
    // The list answered by the scripted web API.
    RechargeLayer* openScripted(const std::vector<std::string>& methods, RechargeScene* scene) {
        // The scene argument has already been created when this body starts, so the script governs
        // the requests sent from here on. Both replies are registered before the page opens,
        // because the tests expect the rows to be there as soon as openPage returns.
        useScriptedApi();
        api.answer("payment", "get_payment_methods", methodList(methods));
        api.answer("User", "get_bonus_taobao", WebApiReply::ok(R"("tb_url":"")"));
        return openPage(scene);
    }
    // A null button counts as not green.
    static bool green(cocos2d::ui::Button* button) {
        return button && button->getTitleColor() == TabColumn::kShownColour;
    }
    // One entry per row, in row order. A row without a panel gives false instead of being skipped,
    // so the positions in the result still match the rows of the column.
    static std::vector<bool> visibility(RechargeLayer* layer) {
        std::vector<bool> shown;
        for (cocos2d::Node* panel : layer->getPanels()) shown.push_back(panel && panel->isVisible());
        return shown;
    }
    // The page opened last. The director owns the scene, so this pointer must not be followed once
    // the page has been popped.
    RechargeScene* page = nullptr;
};

TEST_F(RechargePageTest, OpensOnTheFirstMethodWithTheDemoListAndTheBalanceCentredInTheColumn) {
    RechargeLayer* layer = openPage(RechargeScene::create());
    ASSERT_NE(layer, nullptr);
    TabColumn* column = layer->getColumn();
    ASSERT_EQ(column->getTitles().size(), 6u);
    EXPECT_EQ(column->getTitles()[0], "支付宝");
    EXPECT_EQ(column->getTitleText()->getString(), "充值中心");
    // A row's type is a property of its method, not of its position. The demo list happens to run
    // in type order, so the two agree here; the test with a shuffled list expects 1, 0, -1, 4, 2.
    EXPECT_EQ(layer->getRowTypes(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(column->getShownIndex(), 0);
    EXPECT_TRUE(green(column->buttonAt(0)));
    EXPECT_FALSE(green(column->buttonAt(1)));
    EXPECT_EQ(visibility(layer), (std::vector<bool>{true, false, false, false, false, false}));

    auto* grid = dynamic_cast<RechargeSelectGoldLayer*>(layer->getPanels()[0]);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getPosition(), cocos2d::Vec2(515, 66));
    // Six amounts and the custom entry the page appends.
    ASSERT_EQ(grid->getAmounts().size(), 7u);
    // The appended entry is recognised by a value of -1 and by having no code, unlike the amounts
    // that come from the server. It still carries the method's payment unit, here 100.
    const ptc::payment_num_entity& custom = grid->getAmounts().back();
    EXPECT_EQ(custom.currency_value(), -1.0);
    EXPECT_TRUE(custom.code().empty());
    EXPECT_EQ(custom.payment_unit(), 100);
    EXPECT_EQ(grid->getCurrencyCode(), "CNY");
    EXPECT_EQ(grid->getPayKind(), recharge::kPayAlipay);
    ASSERT_NE(layer->getPhoneCardPanel(), nullptr);
    ASSERT_NE(layer->getExchangePanel(), nullptr);
    ASSERT_NE(layer->getShopImage(), nullptr);
    // The layer's own pointers and the panel list must name the same nodes, so that showing a row
    // shows the very panel the getters hand out.
    EXPECT_EQ(layer->getPanels()[2], layer->getPhoneCardPanel());
    EXPECT_EQ(layer->getPanels()[3], layer->getShopImage());
    EXPECT_EQ(layer->getPanels()[4], layer->getExchangePanel());

    EXPECT_EQ(layer->getAccountIdText()->getString(), "账号ID：10001");
    EXPECT_EQ(layer->getBalanceValue()->getString(), "300");
    // Positions are taken as left edges, so the line runs from the label's left to the coin's left
    // plus its width. A sum of 460 means a middle at 230: a line from 130 to 330 would fit. The
    // tolerance of 2 on the sum allows the middle to be off by 1.
    const float left = layer->getBalanceLabel()->getPositionX();
    const float right = layer->getCoinIcon()->getPositionX() + layer->getCoinIcon()->getContentSize().width;
    EXPECT_NEAR(left + right, 460, 2) << "the balance line sits in the middle of the column";
    EXPECT_EQ(layer->getBalanceValue()->getPositionX(), left + layer->getBalanceLabel()->getContentSize().width);
}

TEST_F(RechargePageTest, ReturningShowsTheNewBalanceCentredAgain) {
    RechargeLayer* layer = openPage(RechargeScene::create());
    ASSERT_NE(layer, nullptr);
    const float before = layer->getBalanceLabel()->getPositionX();
    // The director switches scenes at the next frame, so frames are pumped after the push and
    // again after the pop. The gold changes while the page is covered, which leaves the return as
    // the moment to pick it up.
    cocos2d::Director::getInstance()->pushScene(ZervaScene::create());
    pump.frames(2);
    MyUser::setGold(1234567);
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
    EXPECT_EQ(layer->getBalanceValue()->getString(), "1234567");
    const float left = layer->getBalanceLabel()->getPositionX();
    const float right = layer->getCoinIcon()->getPositionX() + layer->getCoinIcon()->getContentSize().width;
    // Seven digits are wider than the three of 300, so a line that is centred afresh has to start
    // further left. Updating the text alone would leave the left edge where it was.
    EXPECT_LT(left, before);
    EXPECT_NEAR(left + right, 460, 2);
}

TEST_F(RechargePageTest, ARequestedMethodIsFoundByItsKeyWhereverTheServerListsIt) {
    // The exchange method at row 3, WeChat Pay at row 0, phone cards last.
    RechargeLayer* layer = openScripted({method("wxpay", 2), method("alipay", 3), method("unknown_pay", 0),
                                         method("zerva_recharge_card", 0), method("mobile_recharge_card", 0)},
                                        RechargeScene::create(recharge::kPayExchangeCode, "ABCDEFGH12345678"));
    ASSERT_NE(layer, nullptr);
    TabColumn* column = layer->getColumn();
    // An unknown key gets type -1 but keeps its row, so the rows after it do not move up.
    EXPECT_EQ(layer->getRowTypes(), (std::vector<int>{1, 0, -1, 4, 2}));
    // The shown index is a row, not a type: the exchange method has type 4 and stands at row 3.
    EXPECT_EQ(column->getShownIndex(), 3);
    EXPECT_TRUE(green(column->buttonAt(3)));
    EXPECT_FALSE(green(column->buttonAt(0)));
    EXPECT_EQ(visibility(layer), (std::vector<bool>{false, false, false, true, false}));
    ASSERT_NE(layer->getExchangePanel(), nullptr);
    EXPECT_EQ(layer->getExchangePanel()->getCode(), "ABCDEFGH12345678");
    EXPECT_EQ(layer->getExchangePanel()->getMethodRow(), 3);
    EXPECT_EQ(layer->getPhoneCardPanel()->getMethodRow(), 4);
    EXPECT_EQ(layer->getPanels()[2], nullptr) << "an unknown method without amounts has no panel";

    // Each grid opens its own channel's order page, whatever its row.
    auto* wechat = dynamic_cast<RechargeSelectGoldLayer*>(layer->getPanels()[0]);
    // The panels are kept as plain nodes, so the cast also proves that the row got an amounts
    // grid; another kind of panel would give null.
    auto* alipay = dynamic_cast<RechargeSelectGoldLayer*>(layer->getPanels()[1]);
    ASSERT_TRUE(wechat && alipay);
    EXPECT_EQ(wechat->getPayKind(), recharge::kPayWeChat);
    EXPECT_EQ(wechat->getMethodRow(), 0);
    EXPECT_EQ(alipay->getPayKind(), recharge::kPayAlipay);
    EXPECT_EQ(alipay->getPem(), "PEM-alipay");

    // A click chooses the clicked row's method.
    click(column->buttonAt(0));
    pump.frames(2);
    EXPECT_EQ(column->getShownIndex(), 0);
    // The pay type follows the clicked method, while the column's index follows the row.
    EXPECT_EQ(layer->getPayType(), recharge::kPayWeChat);
    EXPECT_EQ(visibility(layer), (std::vector<bool>{true, false, false, false, false}));
}

TEST_F(RechargePageTest, OnlyAFocusRestingOnARowShowsItsPanelAndTheFocusStaysInTheColumn) {
    RechargeLayer* layer = openScripted({method("alipay", 2), method("wxpay", 2), method("qqpay", 2)},
                                        RechargeScene::create());
    ASSERT_NE(layer, nullptr);
    TabColumn* column = layer->getColumn();
    FocusManager::setFocus(column->buttonAt(0));
    useKeys();
    pump.frames(1);
    stroke(KeyCode::KEY_DOWN_ARROW);
    ASSERT_EQ(FocusManager::getFocusedWidget(), column->buttonAt(1));
    // The wait starts anew with each row. When row 2 has had the focus for 0.5 s, 1.0 s have
    // passed since the first stroke and row 0 is still shown; after 0.4 s more, 0.9 s on row 2,
    // its panel appears. The delay therefore has to lie between 0.5 and 0.9 s.
    pump.advance(0.5);
    stroke(KeyCode::KEY_DOWN_ARROW);
    ASSERT_EQ(FocusManager::getFocusedWidget(), column->buttonAt(2));
    pump.advance(0.5);
    EXPECT_EQ(column->getShownIndex(), 0) << "the focus passed row 1 too quickly";
    EXPECT_EQ(visibility(layer), (std::vector<bool>{true, false, false}));
    pump.advance(0.4);
    EXPECT_EQ(column->getShownIndex(), 2);
    EXPECT_EQ(visibility(layer), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(green(column->buttonAt(2)));
    EXPECT_FALSE(green(column->buttonAt(0)));
    // Showing the panel by resting must not pull the focus into it, or a user could not walk on
    // through the column.
    EXPECT_EQ(FocusManager::getFocusedWidget(), column->buttonAt(2));
    EXPECT_EQ(layer->getPayType(), -1) << "a preview chooses no method";

    // A click right after moving shows at once; the rest that follows finds
    // nothing to do.
    stroke(KeyCode::KEY_UP_ARROW);
    ASSERT_EQ(FocusManager::getFocusedWidget(), column->buttonAt(1));
    pressFocused(column->buttonAt(1));
    EXPECT_EQ(column->getShownIndex(), 1);
    EXPECT_EQ(layer->getPayType(), recharge::kPayWeChat);
    // Long enough for the wait begun by the move to row 1 to run out, since 0.9 s was enough for
    // row 2 above.
    pump.advance(0.9);
    EXPECT_EQ(column->getShownIndex(), 1);
    EXPECT_EQ(visibility(layer), (std::vector<bool>{false, true, false}));
}

TEST_F(RechargePageTest, BackInTheColumnLeavesThePage) {
    RechargeLayer* layer = openScripted({method("alipay", 2), method("wxpay", 2)}, RechargeScene::create());
    ASSERT_NE(layer, nullptr);
    // The focus is placed on a row that has not been chosen, so leaving does not depend on
    // standing on the shown row.
    FocusManager::setFocus(layer->getColumn()->buttonAt(1));
    pump.frames(1);
    stroke(KeyCode::KEY_ESCAPE);
    pump.frames(2);
    EXPECT_EQ(runningPage(), root);
}

TEST_F(RechargePageTest, BInAPanelComesBackToItsRowAndBInTheColumnLeaves) {
    struct Case {
        const char* what;
        int row;
        bool pad;
    };
    // The demo list: amounts at row 0, phone cards at 2, exchange codes at 4.
    const Case cases[] = {{"amounts by gamepad", 0, true}, {"phone cards by keyboard", 2, false},
                          {"exchange code by gamepad", 4, true}};
    // Each round opens a fresh page and ends back at the root scene, so the next case starts from
    // the same state.
    for (const Case& c : cases) {
        RechargeLayer* layer = openPage(RechargeScene::create());
        ASSERT_NE(layer, nullptr);
        TabColumn* column = layer->getColumn();
        // The row is reached and the panel entered by the keys or the pad:
        // a focus walked into the panel goes back to its row first.
        click(column->buttonAt(c.row));
        pump.frames(2);
        // The click has put the focus inside the panel. It is set back on the row so that the keys
        // or the pad do the entering, which is what makes the first back return to the row.
        FocusManager::setFocus(column->buttonAt(c.row));
        pump.frames(1);
        // Stops as soon as the focus leaves the row's button. The limit of three presses keeps a
        // focus that does not move from looping forever; the assertions below then report it.
        for (int press = 0; press < 3 && FocusManager::getFocusedWidget() == column->buttonAt(c.row); ++press) {
            if (c.pad) {
                padStroke(1013);
            } else {
                stroke(KeyCode::KEY_RIGHT_ARROW);
            }
            pump.frames(1);
        }
        cocos2d::ui::Widget* inside = FocusManager::getFocusedWidget();
        ASSERT_NE(inside, nullptr) << c.what;
        ASSERT_NE(inside, column->buttonAt(c.row)) << c.what << ": the keys moved the focus into the panel";
        // Goes back with the same device that entered the panel.
        const auto back = [&] {
            if (c.pad) {
                padStroke(1005);
            } else {
                stroke(KeyCode::KEY_ESCAPE);
            }
            pump.frames(2);
        };
        // The first back moves the focus to the row and keeps the page; the second, now in the
        // column, pops it.
        back();
        EXPECT_EQ(FocusManager::getFocusedWidget(), column->buttonAt(c.row)) << c.what;
        EXPECT_EQ(runningPage(), page) << c.what;
        back();
        EXPECT_EQ(runningPage(), root) << c.what;
    }
}

TEST_F(RechargePageTest, AfterAClickInTheColumnOneEscapeLeaves) {
    RechargeLayer* layer = openPage(RechargeScene::create());
    ASSERT_NE(layer, nullptr);
    // Here the click itself moves the focus into the panel and no key walks it there, so there is
    // no row to return to first. That is the difference from the test above, where two steps back
    // are needed.
    click(layer->getColumn()->buttonAt(2));
    pump.frames(2);
    ASSERT_NE(FocusManager::getFocusedWidget(), layer->getColumn()->buttonAt(2)) << "the click put the focus in the panel";
    stroke(KeyCode::KEY_ESCAPE);
    pump.frames(2);
    EXPECT_EQ(runningPage(), root);
}

TEST_F(RechargePageTest, AFailedListLeavesAnEmptyColumnAndAToast) {
    useScriptedApi();
    api.answer("payment", "get_payment_methods", WebApiReply::failure(7, "closed"));
    RechargeLayer* layer = openPage(RechargeScene::create());
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getColumn()->getTitles().empty());
    EXPECT_TRUE(layer->getPanels().empty());
    // The toast joins the server's message and its code, so failure 7 with "closed" reads
    // closed(7).
    EXPECT_EQ(toasts(), (std::vector<std::string>{"closed(7)"}));
    // Without a row to focus, Escape must still lead off the page.
    stroke(KeyCode::KEY_ESCAPE);
    pump.frames(2);
    EXPECT_EQ(runningPage(), root);
}

TEST_F(RechargePageTest, LeavingWhileTheShopPictureLoadsDropsItsRequest) {
    useScriptedApi();
    // The shop method comes first so that its picture is the panel shown on opening.
    api.answer("payment", "get_payment_methods", methodList({method("zerva_taobao", 0), method("alipay", 1)}));
    api.answer("User", "get_bonus_taobao", WebApiReply::ok(R"("tb_url":"http://127.0.0.1:1/none.png")").delayed(300));
    RechargeLayer* layer = openPage(RechargeScene::create());
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getShopImage()->isVisible());
    // The request has to be under way when the page is popped, otherwise the late reply this test
    // is about would not occur.
    ASSERT_TRUE(layer->isShopPictureLoading());
    cocos2d::Director::getInstance()->popScene();
    pump.frames(3);
    // The page is gone. A second request of the same call, sent now and
    // answered as late, comes back after the page's would have: nothing of
    // the page runs in between (a freed layer would be touched here).
    ptc::get_recharge_taobao_icon::request probe;
    probe.set_m("User");
    probe.set_a("get_bonus_taobao");
    const auto outcome = run<ptc::get_recharge_taobao_icon::response>(probe);
    EXPECT_EQ(outcome.code, 0);
    pump.frames(2);
    // One query from the page and one from the probe: leaving the page sent no further request.
    EXPECT_EQ(queriesOf("get_bonus_taobao").size(), 2u);
    EXPECT_EQ(runningPage(), root);
}

}  // namespace
