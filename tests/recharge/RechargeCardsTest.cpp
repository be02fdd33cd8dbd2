// The card panels of the recharge page as a user meets them: exchange codes
// (the 16-byte check, the redeem, the success page, the pre-filled code)
// and phone recharge cards (operator tabs and pages by position, the value
// grid, the payment page's length checks, one payment at a time, the
// masked password, an answer after leaving).
#include <string>
#include <vector>

#include "RechargeTestSupport.h"
#include "api_support/PageLoadFailures.h"
#include "ui/UIText.h"
#include "testing/Patience.h"
#include "2d/CCLabelAtlas.h"
#include "base/CCDirector.h"
#include "base/CCEventKeyboard.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "recharge/ExchangeLayer.h"
#include "recharge/PayHistoryBaseLayer.h"
#include "recharge/PayHistoryLayer.h"
#include "recharge/PayHistoryScene.h"
#include "recharge/RechargeLayer.h"
#include "recharge/RechargePanels.h"
#include "recharge/RechargePhoneCardGridView.h"
#include "recharge/RechargePhoneCardItemLayout.h"
#include "recharge/RechargeScene.h"
#include "recharge/RechargeSuccessScene.h"
#include "recharge/RechargeUsePhoneCardLayout.h"
#include "recharge/RechargeUsePhoneCardScene.h"
#include "recharge/TabColumn.h"
#include "renderer/CCImage.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UITextField.h"

namespace {

using namespace recharge_test;
using KeyCode = cocos2d::EventKeyboard::KeyCode;
using webapitest::WebApiReply;

// Rows of the demo method list.
constexpr int kPhoneCardRow = 2;
constexpr int kExchangeRow = 4;

// Builds one entry of the reply's channel_list. Gold is always the yuan times 100, so channel(13,
// {10, 20}) lists {"rmb":10,"gold":1000},{"rmb":20,"gold":2000}. The comma goes before a value and
// is left out while the list is still empty; an empty vector therefore gives a valid entry with
// "rmb_list":[].
std::string channel(int id, const std::vector<int>& yuan) {
    std::string list;
    for (int y : yuan) {
        list += std::string(list.empty() ? "" : ",") + R"({"rmb":)" + std::to_string(y) + R"(,"gold":)" +
                std::to_string(y * 100) + "}";
    }
    return R"({"pay_channel_id":)" + std::to_string(id) + R"(,"pay_channel_name":"op","pay_channel_rate":0.9,)"
           R"("rmb_list":[)" + list + "]}";
}

// Joins entries from channel() into a whole reply with ret 0. The order of the vector is the order
// of the operators' pages, which is what the position test relies on.
std::string channels(const std::vector<std::string>& list) {
    std::string joined;
    for (const std::string& one : list) joined += (joined.empty() ? "" : ",") + one;
    return R"({"ret":0,"msg":"","channel_list":[)" + joined + "]}";
}

// Adds to the shared fixture the ways into the two card panels. Helpers return null when a page
// could not be opened, so a test has to assert the result before it uses it.
class RechargeCardsTest : public RechargeFixture {
protected:
    // The row is a position in the method list, so the constants above hold only for the demo
    // list. The default argument is evaluated at each call, which gives each call a scene of its
    // own. The panel is looked at after two frames, once the click has taken effect.
    RechargeLayer* openOn(int row, RechargeScene* scene = RechargeScene::create()) {
        page = open(scene);
        if (!page) return nullptr;
        RechargeLayer* layer = page->getLayer();
        click(layer->getColumn()->buttonAt(row));
        pump.frames(2);
        return layer;
    }
    // Opens the panel and waits until its operator list has come, because the grid pages are built
    // from that list. A wait that runs out is recorded as a failure but the panel is still
    // returned, so the test goes on and reports what it finds.
    RechargeUsePhoneCardLayout* openPhoneCards() {
        RechargeLayer* layer = openOn(kPhoneCardRow);
        RechargeUsePhoneCardLayout* panel = layer ? layer->getPhoneCardPanel() : nullptr;
        EXPECT_NE(panel, nullptr);
        if (panel) {
            EXPECT_TRUE(pumpUntil([panel] { return !panel->isListLoading(); }));
        }
        return panel;
    }
    // Null when the page view's item is not a value grid, so callers can tell a wrong page from a
    // missing value.
    static RechargePhoneCardGridView* pageOf(RechargeUsePhoneCardLayout* panel, int index) {
        return dynamic_cast<RechargePhoneCardGridView*>(panel->getPageView()->getItem(index));
    }
    // Opens the payment page directly, without a click on a value. It leaves the member page
    // alone: a recharge page opened before stays known as the page beneath.
    RechargeUsePhoneCardLayer* openCardPage(int channelId, int price) {
        auto* scene = open(RechargeUsePhoneCardScene::create(channelId, price));
        return scene ? scene->getLayer() : nullptr;
    }
    // Encodes spaces and nothing else, which is enough for the codes typed here: letters, digits,
    // hyphens and spaces.
    static std::string query(const std::string& text) {
        std::string encoded;
        for (char c : text) encoded += c == ' ' ? std::string("%20") : std::string(1, c);
        return encoded;
    }
    // The recharge page the test opened last. It is a plain pointer that keeps nothing alive;
    // after a return to the root scene it must be set again before use.
    RechargeScene* page = nullptr;
};

// Types four codes in turn into the same panel. Three are stopped by the length check and never
// reach the service; the fourth has the right length and is refused by the service itself.
TEST_F(RechargeCardsTest, AnExchangeCodeIsSentOnlyWithSixteenBytesAsTyped) {
    RechargeLayer* layer = openOn(kExchangeRow);
    ASSERT_NE(layer, nullptr);
    ExchangeLayer* exchange = layer->getExchangePanel();
    ASSERT_NE(exchange, nullptr);
    EXPECT_TRUE(exchange->isVisible());
    // Choosing the row moves the focus into the input at once, and from each control of the panel
    // the left key leads back to that row.
    EXPECT_EQ(FocusManager::getFocusedWidget(), exchange->getInput());
    cocos2d::ui::Widget* row = layer->getColumn()->buttonAt(kExchangeRow);
    EXPECT_EQ(exchange->getInput()->getLeftFocusWidget(), row);
    EXPECT_EQ(exchange->getExchangeButton()->getLeftFocusWidget(), row);
    EXPECT_EQ(exchange->getHistoryButton()->getLeftFocusWidget(), row);

    // The flag sent parts a refusal by the page's own check from one by the service: both show a
    // toast, but only the second leaves a request behind.
    struct Case {
        const char* typed;
        const char* toast;
        bool sent;
    };
    // The lengths are 15, 17, 14 and 16 bytes. The last code reaches 16 only with the space at
    // each end, so trimming the input would stop it at the length check and change its toast.
    const Case cases[] = {
        {"ZERVAGIFT202650", "兑换码格式错误，请输入16位兑换码", false},
        {"ZERVAGIFT2026500X", "兑换码格式错误，请输入16位兑换码", false},
        {"ZERVA-GIFT-100", "兑换码格式错误，请输入16位兑换码", false},
        {" ZERVAGIFT20265 ", "兑换码无效", true},
    };
    // A running total, since the service's record of requests grows over the whole loop. It stays
    // 0 for the first three codes and becomes 1 with the fourth.
    size_t sent = 0;
    for (const Case& c : cases) {
        clearToasts();
        exchange->getInput()->setString(c.typed);
        click(exchange->getExchangeButton());
        // The waiting dialog must be gone before the next round, or it would take the next click
        // instead of the button.
        ASSERT_TRUE(pumpUntilNoWaiting());
        EXPECT_TRUE(pumpUntil([this] { return !toasts().empty(); })) << c.typed;
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast}) << c.typed;
        sent += c.sent;
        const auto redeemed = queriesOfService("use_card");
        ASSERT_EQ(redeemed.size(), sent) << c.typed;
        if (c.sent) {
            // The spaces travel with the code: the request carries %20ZERVAGIFT20265%20.
            EXPECT_NE(redeemed.back().find("card=" + query(c.typed)), std::string::npos) << redeemed.back();
        }
    }
    EXPECT_EQ(runningPage(), page);
}

// The success page is put on top of the recharge page, so a pop comes back to the same panel. The
// test then uses the text left in the input for a second try, which the service refuses.
TEST_F(RechargeCardsTest, ARedeemedCodeOpensTheExchangeSuccessPageAndThePanelKeepsWhatWasTyped) {
    RechargeLayer* layer = openOn(kExchangeRow);
    ASSERT_NE(layer, nullptr);
    ExchangeLayer* exchange = layer->getExchangePanel();
    exchange->getInput()->setString("ZERVAGIFT2026500");
    click(exchange->getExchangeButton());
    ASSERT_TRUE(pumpUntil([this] { return dynamic_cast<RechargeSuccessScene*>(runningPage()) != nullptr; }));
    auto* success = dynamic_cast<RechargeSuccessScene*>(runningPage());
    EXPECT_EQ(success->getKind(), RechargeSuccessScene::Kind::Exchange);
    EXPECT_EQ(success->getFirstText(), "兑换成功，500 Z币已到账");
    EXPECT_EQ(success->getSecondText(), "ZERVAGIFT2026500");
    // The code the panel holds is apart from the text of its input: the first is empty after the
    // redeem, while the input still shows what was typed after the return.
    EXPECT_TRUE(exchange->getCode().empty());
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
    EXPECT_EQ(runningPage(), page);
    EXPECT_EQ(exchange->getInput()->getString(), "ZERVAGIFT2026500");

    // Once only. (The first request's waiting dialog goes a moment after its
    // answer; a click while it stands is its own.)
    ASSERT_TRUE(pumpUntilNoWaiting());
    // Nothing is typed again; the click sends the text that survived the return, so the refusal
    // also proves that the same code went out.
    click(exchange->getExchangeButton());
    EXPECT_TRUE(pumpUntil([this] { return !toasts().empty(); }));
    EXPECT_EQ(toasts().back(), "该兑换码已使用");
}

TEST_F(RechargeCardsTest, ARedeemedCodesCoinsReachTheAccountAndTheHistorysCardTabListsIt) {
    RechargeLayer* layer = openOn(kExchangeRow);
    ASSERT_NE(layer, nullptr);
    ExchangeLayer* exchange = layer->getExchangePanel();
    // Taken before the click, so that a later, higher count can come only from what followed it.
    // The test asks for more announcements than before, not for an exact number.
    const int announced = userAnnouncements;
    exchange->getInput()->setString("ZERVAGIFT2026500");
    click(exchange->getExchangeButton());
    ASSERT_TRUE(pumpUntil([this] { return dynamic_cast<RechargeSuccessScene*>(runningPage()) != nullptr; }));
    // The service paid 500 coins: the account's record, asked again, says so
    // to every page.
    ASSERT_TRUE(pumpUntil([] { return MyUser::getCoin() == 5500; })) << MyUser::getCoin();
    EXPECT_GT(userAnnouncements, announced);
    // An exchange code pays coins, not gold: coins go to 5500 while gold stays at the demo amount,
    // and the page's balance, which shows gold, does not change either.
    EXPECT_EQ(MyUser::getGold(), kDemoGold);
    EXPECT_FALSE(queriesOfService("get_users_info").empty());
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
    EXPECT_EQ(layer->getBalanceValue()->getString(), std::to_string(kDemoGold));

    // The history's card tab lists the code first, before the older card.
    // (The redeem's waiting dialog goes a moment after its answer; a click
    // while it stands is its own.)
    ASSERT_TRUE(pumpUntilNoWaiting());
    click(exchange->getHistoryButton());
    pump.frames(2);
    auto* history = dynamic_cast<PayHistoryScene*>(runningPage());
    ASSERT_NE(history, nullptr);
    // The click makes the tab and sends its request at once, whenever the
    // coin tab's own first page comes.
    click(history->getLayer()->getColumn()->buttonAt(1));
    // Looked up after the click, since the tab's layer is made by it. Its list then arrives on its
    // own, so the test waits for isLoaded before it counts records.
    PayHistoryBaseLayer* cards = history->getLayer()->tabAt(1);
    ASSERT_NE(cards, nullptr) << "the click opened the card tab";
    ASSERT_TRUE(pumpUntil([&] { return cards->isLoaded(); }));
    // One record from this redeem and one that the demo account had before; the newer stands at
    // index 0.
    ASSERT_EQ(cards->recordCount(), 2u);
    const std::vector<std::string> row = cards->rowTexts(0);
    // Stops the test before the three reads below could go past the end of the row.
    ASSERT_GE(row.size(), 3u);
    EXPECT_EQ(row[0], "ZERVAGIFT2026500");
    EXPECT_EQ(row[1], "500 Z币");
    EXPECT_EQ(row[2], "兑换码");
    EXPECT_EQ(cards->rowTexts(1)[0], "ZVCARD20260001");
    // Lets the history's open requests finish, so none is still under way when the test ends.
    EXPECT_TRUE(pumpUntilNoWaiting());
}

// A redeem whose answer never comes: the player is told, and when the code
// may have reached the service the account is asked again, so the coins it
// brought show whichever way it went.
TEST_F(RechargeCardsTest, ARedeemWhoseAnswerIsLostIsSaidAndTheAccountShowsWhatTheServiceDid) {
    // Both cases run on one panel with the same code, and their order matters: the refused
    // connection leaves the code unused for the second case, and the second leaves it spent for
    // the press after the loop.
    RechargeLayer* layer = openOn(kExchangeRow);
    ASSERT_NE(layer, nullptr);
    ExchangeLayer* exchange = layer->getExchangePanel();
    const std::string failed = "网络连接失败，请检查网络后重试";
    // The two toasts differ in the number in brackets. The coins tell what the service did: still
    // 5000 when the request never arrived, 5500 when the code was taken and the answer was lost.
    const struct {
        const char* name;
        bool refused;  // else the service takes the code and the link resets
        int coinsAfter;
        std::string toast;
    } cases[] = {
        {"refused", true, 5000, failed + "(7)"},
        {"reset after the code was taken", false, 5500, failed + "(52)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that it lives until the round's checks are done. The second
        // case does not use it and talks to the running service instead.
        webapi_test::RefusedPort refused;
        if (c.refused) {
            UserProfile::getInstance()->setOptionWebURL("http://127.0.0.1:" + std::to_string(refused.port()));
        } else {
            service.loseAnswers("money", "use_card");
        }
        // Both counts are taken before the click; the checks below compare against them because
        // earlier requests and announcements also count.
        const size_t asked = queriesOfService("get_users_info").size();
        const int announced = userAnnouncements;
        exchange->getInput()->setString("ZERVAGIFT2026500");
        click(exchange->getExchangeButton());
        ASSERT_TRUE(pumpUntil([this] { return !toasts().empty(); })) << "the failure is said";
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        // Both settings are put back in each round, as soon as the failure has been shown, so that
        // the following requests reach the service and get their answers.
        UserProfile::getInstance()->setOptionWebURL(service.webUrl());
        service.keepAnswers("money", "use_card");
        ASSERT_TRUE(pumpUntilNoWaiting());
        ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump));

        EXPECT_EQ(runningPage(), page) << "no success page for an answer that never came";
        // An equality, so it checks both directions: the account must be asked again when the code
        // may have arrived, and must not be when the connection was refused.
        EXPECT_EQ(queriesOfService("get_users_info").size() > asked, !c.refused) << "the account";
        EXPECT_EQ(MyUser::getCoin(), c.coinsAfter);
        EXPECT_EQ(userAnnouncements > announced, !c.refused) << "every page hears of it";
        // Without this the next wait for a toast would end at once on the old one; the press after
        // the loop needs the empty list too.
        clearToasts();
    }
    // The code was taken: a second press is told so by the service.
    click(exchange->getExchangeButton());
    ASSERT_TRUE(pumpUntil([this] { return !toasts().empty(); }));
    EXPECT_EQ(toasts().back(), "该兑换码已使用");
    EXPECT_TRUE(pumpUntilNoWaiting());
}

// Here the code is handed to the scene and its type selects the exchange panel, so no row is
// clicked. The panel puts the code into the input each time the page is entered, which overwrites
// an edit made in between.
TEST_F(RechargeCardsTest, APrefilledCodeShowsInTheInputAndAgainOnEveryReturn) {
    page = open(RechargeScene::create(recharge::kPayExchangeCode, "ABCDEFGH12345678"));
    ASSERT_NE(page, nullptr);
    ExchangeLayer* exchange = page->getLayer()->getExchangePanel();
    ASSERT_NE(exchange, nullptr);
    EXPECT_EQ(exchange->getInput()->getString(), "ABCDEFGH12345678");
    // The edit is there to be lost: if the input merely kept its text, the check after the return
    // would find "edited".
    exchange->getInput()->setString("edited");
    // An empty scene on top makes the recharge page leave and enter again. The frames between
    // matter, because the director changes scenes in its main loop, not inside the push or pop.
    cocos2d::Director::getInstance()->pushScene(ZervaScene::create());
    pump.frames(2);
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
    EXPECT_EQ(exchange->getInput()->getString(), "ABCDEFGH12345678");

    // The panel's second button opens the payment history.
    click(exchange->getHistoryButton());
    pump.frames(2);
    EXPECT_NE(dynamic_cast<PayHistoryScene*>(runningPage()), nullptr);
    EXPECT_TRUE(pumpUntilNoWaiting());
}

// Follows one card from the operator's tab through its grid to the payment page, and checks that
// channel and price arrive there unchanged.
TEST_F(RechargeCardsTest, EachOperatorHasAPageOfCardValuesAndAValueOpensItsPaymentPage) {
    RechargeUsePhoneCardLayout* panel = openPhoneCards();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(FocusManager::getFocusedWidget(), panel->getTab(0));
    ASSERT_EQ(panel->getPageView()->getItems().size(), 3);
    RechargePhoneCardGridView* mobile = pageOf(panel, 0);
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(mobile->payChannelId, recharge::kChinaMobile);
    cocos2d::ui::Widget* row = page->getLayer()->getColumn()->buttonAt(kPhoneCardRow);
    EXPECT_EQ(panel->getTab(0)->getLeftFocusWidget(), row);
    // The grid has three columns, so items 0 and 3 start the first and second rows and lead left
    // to the method's row. Item 1 stands inside a row and is given no left neighbour of its own.
    EXPECT_EQ(mobile->itemAt(0)->getLeftFocusWidget(), row);
    EXPECT_EQ(mobile->itemAt(3)->getLeftFocusWidget(), row);
    EXPECT_EQ(mobile->itemAt(1)->getLeftFocusWidget(), nullptr);
    EXPECT_EQ(mobile->itemAt(0)->getGoldLabel()->getString(), "1000");

    // The China Unicom tab shows the second page; its look and icon follow.
    click(panel->getTab(1));
    pump.frames(2);
    EXPECT_EQ(panel->getSelectedTab(), 1);
    EXPECT_EQ(panel->getPageView()->getCurrentPageIndex(), 1);
    // The title colour marks the choice: white on the selected tab, grey on the one just left.
    EXPECT_EQ(panel->getTab(1)->getTitleColor(), cocos2d::Color3B::WHITE);
    EXPECT_EQ(panel->getTab(0)->getTitleColor(), cocos2d::Color3B(188, 188, 188));
    RechargePhoneCardGridView* unicom = pageOf(panel, 1);
    ASSERT_NE(unicom, nullptr);
    // Index 1 is the second value of the page. Its channel is checked before the click and its
    // price of 30 on the payment page after it.
    RechargePhoneCardItemLayout* thirty = unicom->itemAt(1);
    ASSERT_NE(thirty, nullptr);
    EXPECT_EQ(thirty->getPayChannelId(), recharge::kChinaUnicom);
    click(thirty);
    pump.frames(2);
    auto* payment = dynamic_cast<RechargeUsePhoneCardScene*>(runningPage());
    ASSERT_NE(payment, nullptr);
    EXPECT_EQ(payment->getPayChannelId(), recharge::kChinaUnicom);
    EXPECT_EQ(payment->getPrice(), 30);
}

// Three tabs stand over as many pages as there are channels, so the two can differ. The first case
// has fewer pages than tabs, the second has more, an operator without values and a channel id that
// has no tab.
TEST_F(RechargeCardsTest, TabsAndPagesGoByPositionWithFewerOrMoreChannels) {
    useScriptedApi();
    api.answer("payment", "get_payment_methods",
               R"({"ret":0,"msg":"","data":{"paymend_methods":[{"payment_method":"mobile_recharge_card",)"
               R"("payment_name":"cards","num_list":[]}]}})");
    struct Case {
        std::vector<std::string> channels;
        size_t pages;
    };
    const Case cases[] = {
        {{channel(13, {10, 20, 30, 50, 100, 200, 300})}, 1},
        {{channel(13, {10}), channel(14, {}), channel(15, {50}), channel(16, {70})}, 4},
    };
    for (const Case& c : cases) {
        // The answer is replaced before the page is created, because the page asks for the
        // channels while it opens.
        api.answer("payment", "get_payment_info_ex_for20", channels(c.channels));
        // No row is clicked here: phone cards are the one method in the scripted list, so their
        // panel is there from the start.
        page = open(RechargeScene::create());
        ASSERT_NE(page, nullptr);
        RechargeUsePhoneCardLayout* panel = page->getLayer()->getPhoneCardPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(pumpUntil([panel] { return !panel->isListLoading(); }));
        ASSERT_EQ(static_cast<size_t>(panel->getPageView()->getItems().size()), c.pages);
        if (c.pages == 1) {
            // Seven values: three rows, the first column leads left.
            RechargePhoneCardGridView* only = pageOf(panel, 0);
            // The count is of values, not of rows: seven, laid out as 3 + 3 + 1. Item 3 therefore
            // begins the second row and item 4 is its second column.
            ASSERT_EQ(only->numberOfCellsInTableView(nullptr), 7);
            EXPECT_NE(only->itemAt(3)->getLeftFocusWidget(), nullptr);
            EXPECT_EQ(only->itemAt(4)->getLeftFocusWidget(), nullptr);
            // A tab without a page changes its look only.
            click(panel->getTab(2));
            pump.frames(2);
            // The selected tab and the shown page are separate states: the tab moves to 2 while
            // the only page, index 0, stays.
            EXPECT_EQ(panel->getSelectedTab(), 2);
            EXPECT_EQ(panel->getPageView()->getCurrentPageIndex(), 0);
        } else {
            EXPECT_EQ(pageOf(panel, 1)->itemAt(0), nullptr) << "an operator without values has an empty page";
            // The fourth page is reached by swiping only; the tabs keep their look.
            click(panel->getTab(2));
            pump.frames(2);
            // Scrolling is animated, so time is advanced before the index is read. Tab 2 was
            // clicked first, which makes it visible that a move to page 3 leaves the tab where it
            // was.
            panel->getPageView()->scrollToPage(3);
            pump.advance(1);
            EXPECT_EQ(panel->getPageView()->getCurrentPageIndex(), 3);
            EXPECT_EQ(panel->getSelectedTab(), 2);
            RechargePhoneCardItemLayout* unknown = pageOf(panel, 3)->itemAt(0);
            ASSERT_NE(unknown, nullptr);
            EXPECT_EQ(unknown->getPayChannelId(), 16);
            click(unknown);
            pump.frames(2);
            auto* payment = dynamic_cast<RechargeUsePhoneCardScene*>(runningPage());
            ASSERT_NE(payment, nullptr);
            EXPECT_EQ(payment->getPayChannelId(), 16) << "the operator's own code, though shown as China Mobile";
            EXPECT_EQ(payment->getPrice(), 70);
        }
        // Drops the recharge page and, in the second case, the payment page on top of it, so the
        // next round starts from the root scene.
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
}

// Runs pairs of lengths through the real pay button. A wrong length gives the operator's own
// message and no request; a right one sends exactly one request with the card as typed.
TEST_F(RechargeCardsTest, ThePaymentPageChecksTheOperatorsCardLengths) {
    struct Case {
        int channel;
        size_t number;
        size_t password;
        const char* toast;  // empty: sent
    };
    // The accepted pairs of number and password are 17/18 for channel 13, 15/19 for 14 and 19/18
    // for 15. Each has a neighbour that is off by one in a single field. Channel 16 has no rule,
    // so even two empty inputs are sent.
    const Case cases[] = {
        {13, 17, 18, ""},
        {13, 16, 18, "移动充值卡卡号为17位，密码为18位"},
        {14, 15, 18, "联通充值卡卡号为15位，密码为19位"},
        {14, 15, 19, ""},
        {15, 19, 18, ""},
        {15, 19, 19, "电信充值卡卡号为19位，密码为18位"},
        {16, 0, 0, ""},
    };
    // Gives each non-empty card number its own start, so no two rounds pay with the same card; the
    // service refuses a card that was used before.
    int serial = 0;
    for (const Case& c : cases) {
        clearToasts();
        RechargeUsePhoneCardLayer* layer = openCardPage(c.channel, 30);
        ASSERT_NE(layer, nullptr);
        cocos2d::ZervaVirtualScene* cardPage = runningPage();
        const size_t before = queriesOfService("requesthee").size();
        // Letters pass as well: only the lengths count.
        std::string number(c.number, 'a');
        // Two characters replace two, so the length under test does not change: the first round
        // sends "10" followed by fifteen letters. The prefix runs from 10 to 15 here and stays two
        // digits wide. The condition leaves the empty number of channel 16 empty.
        if (c.number >= 2) number.replace(0, 2, std::to_string(10 + serial++));
        layer->getNumberInput()->setString(number);
        layer->getPasswordInput()->setString(std::string(c.password, '7'));
        click(layer->getPayButton());
        // Both outcomes end in a toast, so this one wait serves the refused and the sent cards;
        // what differs is checked after it.
        ASSERT_TRUE(pumpUntil([this] { return !toasts().empty(); })) << c.channel << "/" << c.number;
        const auto sent = queriesOfService("requesthee");
        // True when the expected text is not empty, as its first character is then not the
        // terminating zero.
        if (*c.toast) {
            EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
            EXPECT_EQ(sent.size(), before);
            EXPECT_EQ(runningPage(), cardPage);
        } else {
            ASSERT_EQ(sent.size(), before + 1) << c.channel << "/" << c.number;
            EXPECT_NE(sent.back().find("card_type=" + std::to_string(c.channel) + "&price=30&card_num=" + number +
                                       "&card_sec=" + std::string(c.password, '7')),
                      std::string::npos)
                << sent.back();
        }
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
}

// A card typed whole shows whole: its first digit stays inside the frame of
// the input, for every operator's longest number and password; and the
// operator's picture names the operator.
TEST_F(RechargeCardsTest, ThePaymentPageShowsTheWholeCardAndNamesTheOperator) {
    struct Case {
        int channel;
        size_t number;
        size_t password;
        const char* picture;
    };
    // These are the accepted lengths of each operator, so they are also the longest text each
    // input has to show.
    const Case cases[] = {
        {13, 17, 18, "image/chinamobile_white_icon.png"},
        {14, 15, 19, "image/chinaunicom_white_icon.png"},
        {15, 19, 18, "image/chinatelcom_white_icon.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        RechargeUsePhoneCardLayer* layer = openCardPage(c.channel, 30);
        ASSERT_NE(layer, nullptr);
        layer->getNumberInput()->setString(std::string(c.number, '8'));
        layer->getPasswordInput()->setString(std::string(c.password, '8'));
        pump.frames(1);
        for (TextInput* input : {layer->getNumberInput(), layer->getPasswordInput()}) {
            // Compares the text's edges with those of the clipping area, both in world
            // coordinates. A text wider than the area would stick out on the left or the right and
            // be cut there. The half unit allows for rounding.
            const WorldFrame text = NodeUtils::getWorldFrame(input->getTextField());
            const WorldFrame clip = NodeUtils::getWorldFrame(input->getClippingArea());
            EXPECT_GE(text.left, clip.left - 0.5f) << input->getString().size() << " characters: the first is cut";
            EXPECT_LE(text.right, clip.right + 0.5f);
        }

        cocos2d::Image picture;
        // The painted picture, as the build leaves it beside the program's own.
        ASSERT_TRUE(picture.initWithImageFile(std::string(ZERVA_GENERATED_RESOURCE_DIR) + "/" + c.picture));
        // The loop below steps four bytes for each pixel, so a picture in another format has to
        // stop the test here.
        ASSERT_EQ(picture.getBitPerPixel(), 32);
        const unsigned char* data = picture.getData();
        int white = 0;
        for (int i = 0; i < picture.getWidth() * picture.getHeight(); ++i) {
            const unsigned char* p = data + static_cast<size_t>(i) * 4;
            // Counts a pixel when red, green, blue and alpha are all above 240 of 255. With alpha
            // included, transparent pixels do not count, whatever colour they carry.
            if (p[0] > 0xF0 && p[1] > 0xF0 && p[2] > 0xF0 && p[3] > 0xF0) ++white;
        }
        EXPECT_GT(white, 300) << c.picture << ": the operator's name on its plate";
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
}

TEST_F(RechargeCardsTest, APaidCardSaysSoAndGoesBackAndARefusalKeepsWhatWasTyped) {
    // Opened first so that page is set and lies beneath: the payment page goes back to it, and its
    // balance shows the credit.
    RechargeUsePhoneCardLayout* panel = openPhoneCards();
    ASSERT_NE(panel, nullptr);
    RechargeUsePhoneCardLayer* layer = openCardPage(13, 10);
    ASSERT_NE(layer, nullptr);
    // 17 and 18 digits, the lengths channel 13 asks for, so the card gets past the page's check
    // and the service decides.
    const std::string number = "12345678901234567";
    const std::string password = "876543210987654321";
    layer->getNumberInput()->setString(number);
    layer->getPasswordInput()->setString(password);
    EXPECT_TRUE(layer->getPasswordInput()->getTextField()->isPasswordEnabled());
    click(layer->getPayButton());
    // Nothing here presses back: the payment page closes itself after the accepted card, and the
    // toast is read once the recharge page is on top again.
    ASSERT_TRUE(pumpUntil([this] { return runningPage() == page; }));
    EXPECT_EQ(toasts(), std::vector<std::string>{"充值已提交，请稍后查看余额"});
    // The service credits the card's 10 yuan as 1000 gold; the page the card
    // page went back to shows it once the account's record has come again.
    ASSERT_TRUE(pumpUntil([this] { return page->getLayer()->getBalanceValue()->getString() == "1300"; }))
        << page->getLayer()->getBalanceValue()->getString();
    EXPECT_EQ(MyUser::getGold(), kDemoGold + 1000);

    // The same card again: the server's words, the page and its inputs stay.
    clearToasts();
    // A new page with new inputs; the old layer belonged to the page that closed, so the pointer
    // is replaced before anything is typed.
    layer = openCardPage(13, 10);
    cocos2d::ZervaVirtualScene* cardPage = runningPage();
    layer->getNumberInput()->setString(number);
    layer->getPasswordInput()->setString(password);
    click(layer->getPayButton());
    ASSERT_TRUE(pumpUntil([this] { return !toasts().empty(); }));
    EXPECT_EQ(toasts(), std::vector<std::string>{"该充值卡已使用"});
    EXPECT_EQ(runningPage(), cardPage);
    EXPECT_EQ(layer->getNumberInput()->getString(), number);
    EXPECT_EQ(layer->getPasswordInput()->getString(), password);
}

TEST_F(RechargeCardsTest, OnePaymentAtATimeWithThePasswordMaskedInTheLog) {
    useScriptedApi();
    // The delay of 300 ms keeps the first payment open while the second press is made. The refusal
    // at the end keeps the page in place, so isPaying can still be asked.
    api.answer("HeePay", "requesthee", WebApiReply::failure(9, "稍后再试").delayed(300));
    // Started before the page is opened, so it holds the lines written for the request.
    webapi_test::LogCapture log;
    RechargeUsePhoneCardLayer* layer = openCardPage(15, 50);
    ASSERT_NE(layer, nullptr);
    // 19 and 18 characters, as channel 15 demands; otherwise the length check would answer and no
    // request would be logged. The password is a text that cannot turn up in a log line by chance.
    layer->getNumberInput()->setString("1234567890123456789");
    layer->getPasswordInput()->setString("SECRET-PASSWORD-18");
    click(layer->getPayButton());
    click(layer->getPayButton());
    EXPECT_TRUE(layer->isPaying());
    ASSERT_TRUE(pumpUntil([this] { return !toasts().empty(); }));
    EXPECT_EQ(queriesOf("requesthee").size(), 1u) << "the second press waited for the answer";
    EXPECT_EQ(toasts(), std::vector<std::string>{"稍后再试"});
    EXPECT_FALSE(layer->isPaying());
    // Guards the search above it: with no line about the request in the log, the missing password
    // would prove nothing.
    bool sawRequest = false;
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("SECRET-PASSWORD-18"), std::string::npos) << line;
        sawRequest |= line.find("requesthee") != std::string::npos;
    }
    EXPECT_TRUE(sawRequest) << "the request is logged, its password masked";
}

TEST_F(RechargeCardsTest, AnAnswerAfterThePageLeftTouchesNothing) {
    useScriptedApi();
    api.answer("HeePay", "requesthee", WebApiReply::ok().delayed(300));
    // Kept before the payment page opens, as the page that must still be on top at the end. A late
    // answer that popped a scene would take this one away.
    cocos2d::ZervaVirtualScene* below = runningPage();
    // Channel 16 has no length rule, so the press sends a request with both inputs left empty.
    RechargeUsePhoneCardLayer* layer = openCardPage(16, 5);
    ASSERT_NE(layer, nullptr);
    click(layer->getPayButton());
    // The request must have reached the server before the page is left, so that its answer really
    // arrives after the page has gone.
    ASSERT_TRUE(api.waitForQueries(1, cocos2d::testing::kPatience));
    click(layer->getBackButton());
    pump.frames(3);
    ASSERT_EQ(runningPage(), below);
    // A second request answered as late comes back after the page's would have.
    ptc::usephonecard_recharge::request probe;
    // The same service and action meet the same delayed answer. The probe starts later, so when it
    // returns the page's own answer is due as well, without a fixed sleep.
    probe.set_m("HeePay");
    probe.set_a("requesthee");
    EXPECT_EQ(run<ptc::usephonecard_recharge::response>(probe).code, 0);
    pump.frames(2);
    EXPECT_EQ(runningPage(), below) << "nothing else was popped";
    EXPECT_TRUE(toasts().empty());
}

}  // namespace
