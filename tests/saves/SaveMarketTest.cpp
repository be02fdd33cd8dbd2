// The save market as a user meets it: the panel of each kind of serial, the
// selection by click and by a resting focus, making a serial the default,
// the purchase with its outcomes, the gift and the red dots.
#include <atomic>
#include <chrono>
#include <memory>

#include "SavesTestSupport.h"
#include "testing/Patience.h"
#include "http/HttpTestServer.h"
#include "api_support/TestLobby.h"
#include "chat/FriendListDialog.h"
#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/WorkThread.h"
#include "detail/GameSelectOperatorModeDialog.h"
#include "gamepad/JoystickManager.h"
#include "lobby/GLS.h"
#include "lobby/LobbyServices.h"
#include "LobbyTestServer.h"
#include "core/ReddotManager.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "base/CCController.h"
#include "base/CCInputInjector.h"
#include "purchase/DiscountCouponDialog.h"
#include "saves/BuySaveDialog.h"
#include "ui/AnyImageView.h"
#include "ui/UIScrollView.h"
#include "2d/CCLabel.h"
#include "saves/FirestBuySaveDialog.h"
#include "saves/SaveMarketLayer.h"
#include "saves/SaveMarketScene.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

namespace saves_test {
namespace {

// A serial on sale at `chargepointId`: gold 50, 40 after the discount, 80
// before it.
Json::Value saleSerial(int id, int chargepointId) {
    // The base JSON is extended with what the market reads. Tests change or remove single fields
    // of the result, so a field set here is part of many expectations.
    Json::Value serial = serialJson(id, 0, 0);
    serial["is_sale"] = 1;
    serial["chargepoint_id"] = chargepointId;
    serial["cp_img"] = "";
    serial["content"] = "<p>一份通关存档</p>";
    Json::Value& cp = serial["chargepoint"];
    // The inner id differs from the serial's chargepoint_id on purpose: for charge point 11 it is
    // 1011, so a test can tell which of the two was sent.
    cp["id"] = chargepointId + 1000;
    // Three different amounts show which one was used: 40 is the price displayed, 80 the struck
    // one, and 50 the one a shortfall is counted from.
    cp["gold"] = 50;
    cp["less_gold"] = 40;
    cp["origin_gold"] = 80;
    cp["buy_way"] = "";
    return serial;
}

Json::Value list(std::initializer_list<Json::Value> serials) {
    Json::Value all(Json::arrayValue);
    for (const Json::Value& serial : serials) all.append(serial);
    return all;
}

// A test serves its serials first and opens the market afterwards, since opening starts the load.
// Results are then read from the layer and from the log of requests the fake service received.
class SaveMarketTest : public SavesFixture {
protected:
    void SetUp() override {
        SavesFixture::SetUp();
        // Switched off for the tests in general, because the guide would follow a first purchase;
        // the test about the guide switches it on again.
        UserProfile::getInstance()->setCustomIsFirestEnterSaveMarketDialog(false);
        // Standing answers for the two calls the market may make by itself or after a press. A
        // test that wants a refusal puts an answerOnce in front.
        api.answer(kModule, "move_reddot", R"({"ret":0,"msg":"ok"})");
        api.answer(kModule, "serial_def", R"({"ret":0,"msg":"ok"})");
    }

    // Zero means no charge point is given. The request count is taken before the push, so the wait
    // cannot be satisfied by an earlier market's load.
    SaveMarketLayer* openMarket(int chargepointId = 0) {
        const size_t before = callsOf("my_serial_list").size();
        auto* scene = SaveMarketScene::create(kGameId, chargepointId);
        director()->pushScene(scene);
        EXPECT_TRUE(pumpUntil([&] { return callsOf("my_serial_list").size() > before; }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        return scene->getLayer();
    }

    // Filters the log by hand because purchases go to the module "money" and not to the saves' own
    // module.
    std::vector<webapitest::WebApiRequest> purchases() const {
        std::vector<webapitest::WebApiRequest> found;
        for (const webapitest::WebApiRequest& request : api.requests()) {
            if (request.module() == "money" && request.action() == "purchase") found.push_back(request);
        }
        return found;
    }

    // The text of the last statistic of that id.
    std::string statisticText(int actionId) const {
        // The loop runs to the end and overwrites, so the last match wins; with no match the text
        // stays empty. Requests without an action_id read as -1 and match no real id.
        std::string text;
        for (const webapitest::WebApiRequest& request : api.requests()) {
            if (request.intParam("action_id", -1) == actionId) text = request.param("action_content");
        }
        return text;
    }

    // Null when no standing message has that text, so it serves both as a condition to wait for
    // and as a check that a message is absent.
    DialogMessage* messageSaying(const std::string& text) const {
        for (DialogMessage* box : messages()) {
            if (webapi_test::messageOf(box) == text) return box;
        }
        return nullptr;
    }

    // Presses a button once it can take the focus: a message being dismissed
    // or a dialog still closing holds the focus for a frame or more.
    void pressOnceFocusable(cocos2d::ui::Widget* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(pumpUntil([button] {
            // The focus is asked for anew on each poll, since a request made while a closing
            // dialog still holds it does not take effect.
            FocusManager::setFocus(button);
            return FocusManager::getFocusedWidget() == button;
        }));
        pressFocused(button);
    }

    // Opens the buy dialog from the panel and presses its buy button.
    void buyShown(SaveMarketLayer* market) {
        // Both presses wait for the focus, so a test can call this again right after dismissing
        // the message of an earlier purchase.
        pressOnceFocusable(market->getBuyButton());
        ASSERT_TRUE(pumpUntil([] { return standing<BuySaveDialog>() != nullptr; }));
        pressOnceFocusable(standing<BuySaveDialog>()->buyButton);
    }
};

// Where a button stands, or 0 when hidden.
float xOf(cocos2d::ui::Widget* button) { return button->isVisible() ? button->getPositionX() : 0; }

// One market holds a serial for each state, and the test walks through them. That also checks that
// a button shown for one serial is hidden or moved again for the next.
TEST_F(SaveMarketTest, ThePanelShowsTheButtonsOfTheSerialsState) {
    struct Case {
        const char* name;
        int isSale, isBuy, isDefault, trial;  // trial -1: none sent
        float tryX, buyX, giftX, defaultX, manageX;
    };
    // The visible buttons fill the places 1011, 1287 and 1563 from the left without a gap. A trial
    // of 300 seconds gives the try button the first place and moves buy and gift on; at 299 buy
    // takes the first place.
    const std::vector<Case> cases{
        {"on sale", 1, 0, 0, -1, 0, 1011, 1287, 0, 0},
        {"on sale with a trial", 1, 0, 0, 300, 1011, 1287, 1563, 0, 0},
        {"trial too short", 1, 0, 0, 299, 0, 1011, 1287, 0, 0},
        {"bought", 1, 1, 0, 600, 0, 0, 1563, 1011, 1287},
        {"bought default", 1, 1, 1, -1, 0, 0, 1287, 0, 1011},
        {"not on sale", 0, 0, 0, -1, 0, 0, 0, 1011, 1287},
    };
    Json::Value serials(Json::arrayValue);
    for (size_t i = 0; i < cases.size(); ++i) {
        // Case i becomes serial i + 1 with charge point i + 11; the loop below finds it again by
        // that id.
        Json::Value serial = saleSerial(static_cast<int>(i) + 1, static_cast<int>(i) + 11);
        serial["is_sale"] = cases[i].isSale;
        serial["is_buy"] = cases[i].isBuy;
        serial["is_default"] = cases[i].isDefault;
        // For -1 the field is left out altogether, which is a different input from a trial of 0
        // seconds.
        if (cases[i].trial >= 0) serial["left_trial_time"] = cases[i].trial;
        serials.append(serial);
    }
    serveSerials(serials);
    SaveMarketLayer* market = openMarket();
    ASSERT_EQ(cases.size(), market->getSerials().size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // The sort put those on sale first: the case's serial is found by id.
        int index = -1;
        for (size_t k = 0; k < market->getSerials().size(); ++k) {
            if (market->getSerials()[k].id() == static_cast<int>(i) + 1) index = static_cast<int>(k);
        }
        ASSERT_GE(index, 0);
        pressWidget(market->cellButton(index));
        ASSERT_TRUE(pumpUntilNoWaiting());
        EXPECT_EQ(c.tryX, xOf(market->getTryButton()));
        EXPECT_EQ(c.buyX, xOf(market->getBuyButton()));
        EXPECT_EQ(c.giftX, xOf(market->getGiftButton()));
        EXPECT_EQ(c.defaultX, xOf(market->getDefaultButton()));
        EXPECT_EQ(c.manageX, xOf(market->getManageButton()));
        for (auto* button : {market->getTryButton(), market->getBuyButton(), market->getManageButton(),
                             market->getDefaultButton(), market->getGiftButton()}) {
            if (button->isVisible()) {
                EXPECT_EQ(SaveMarketLayer::kRowY, button->getPositionY());
            }
        }
        // The focus goes to try, else buy, else manage without default, else default.
        cocos2d::ui::Widget* wanted = c.tryX    ? market->getTryButton()
                                      : c.buyX  ? market->getBuyButton()
                                      : c.defaultX ? market->getDefaultButton()
                                                   : market->getManageButton();
        EXPECT_EQ(wanted, FocusManager::getFocusedWidget());
        // The price caption follows is_sale alone: it stays for a serial that is already bought.
        EXPECT_EQ(c.isSale == 1, market->getPriceCaption()->isVisible());
    }
}

TEST_F(SaveMarketTest, ThePriceRowsFollowTheChargePoint) {
    Json::Value coupon = saleSerial(1, 11);
    coupon["chargepoint"]["buy_way"] = "coupon";
    Json::Value plain = saleSerial(2, 12);
    plain["chargepoint"]["origin_gold"] = 40;  // no discount
    Json::Value noLess = saleSerial(3, 13);
    // Without less_gold the price falls back to gold, 50. The original price is set to the same
    // 50, so there is no discount to strike through.
    noLess["chargepoint"].removeMember("less_gold");
    noLess["chargepoint"]["origin_gold"] = 50;  // the price shown is gold
    Json::Value wrongCase = saleSerial(4, 14);
    wrongCase["chargepoint"]["buy_way"] = "Coupon";
    // All four are on sale, so the sort leaves them in this order and the table below can address
    // them by index.
    serveSerials(list({coupon, plain, noLess, wrongCase}));
    SaveMarketLayer* market = openMarket();
    struct Case {
        int index;
        const char* price;
        bool fullPrice, couponIcon;
    };
    // The full price appears when it differs from the price shown: 80 against 40 for serials 0 and
    // 3, but not 40 against 40 or 50 against 50. The icon needs exactly "coupon", so "Coupon" has
    // none.
    for (const Case& c : std::vector<Case>{{0, "40", true, true}, {1, "40", false, false}, {2, "50", false, false},
                                           {3, "40", true, false}}) {
        SCOPED_TRACE(c.index);
        pressWidget(market->cellButton(c.index));
        ASSERT_TRUE(pumpUntilNoWaiting());
        EXPECT_EQ(c.price, market->getPriceText()->getString());
        EXPECT_EQ(c.fullPrice, market->getOriginPriceText()->isVisible());
        EXPECT_EQ(c.fullPrice, market->getStrikeLine()->isVisible());
        EXPECT_EQ(c.couponIcon, market->getCouponIcon()->isVisible());
        if (c.fullPrice) {
            EXPECT_EQ("80", market->getOriginPriceText()->getString());
            // The strike runs over the full price, 4 beyond each side.
            EXPECT_FLOAT_EQ(market->getOriginPriceText()->getContentSize().width + 8,
                            market->getStrikeLine()->getContentSize().width);
        }
    }
}

TEST_F(SaveMarketTest, TheDefaultIsTheNewestAndTheChargePointGivenSelects) {
    Json::Value older = saleSerial(1, 11);
    older["default_time"] = Json::Int64(100);
    Json::Value newest = saleSerial(2, 12);
    newest["default_time"] = Json::Int64(300);
    Json::Value tie = saleSerial(3, 12);  // sold by the same charge point, later in the list
    tie["default_time"] = Json::Int64(300);
    Json::Value missingSale = saleSerial(4, 14);
    // Absent and 0 are told apart by the sort: serial 5 with is_sale 0 comes before serial 4,
    // which has no such field.
    missingSale.removeMember("is_sale");
    Json::Value notOnSale = saleSerial(5, 15);
    notOnSale["is_sale"] = 0;
    // Served out of order on purpose: one without is_sale stands first and must end last, and the
    // two sharing default_time 300 are separated by another serial.
    serveSerials(list({missingSale, older, newest, notOnSale, tie}));

    SaveMarketLayer* market = openMarket();
    const auto& serials = market->getSerials();
    ASSERT_EQ(5u, serials.size());
    EXPECT_EQ(4, serials[4].id()) << "a serial without is_sale sorts last";
    EXPECT_EQ(5, serials[3].id());
    // On a tie the earlier one stays default; sent with is_default 0, it is marked.
    EXPECT_EQ(2, serials[static_cast<size_t>(market->getDefaultIndex())].id());
    EXPECT_EQ(1, serials[static_cast<size_t>(market->getDefaultIndex())].is_default());
    EXPECT_TRUE(market->cellChild(market->getDefaultIndex(), SaveMarketLayer::kTagDefaultMark)->isVisible());
    EXPECT_EQ(2, market->getSelectedSerialId());
    director()->popScene();
    // The frames let the popped scene leave before the next market is opened.
    pump.frames(2);

    // Opened for a charge point: its last serial.
    market = openMarket(12);
    // Charge point 12 sells serials 2 and 3. The later one is selected, although serial 2 is the
    // default.
    EXPECT_EQ(3, market->getSelectedSerialId());
    director()->popScene();
    pump.frames(2);
    // A charge point none sells: the default.
    market = openMarket(99);
    // Charge point 99 matches no serial, so the selection is the same as for a market opened
    // without one.
    EXPECT_EQ(2, market->getSelectedSerialId());
}

TEST_F(SaveMarketTest, AClickSelectsAtOnceAndTheFocusOnlyAfterResting) {
    Json::Value first = saleSerial(1, 11);
    // The only default_time in the list makes serial 1 the default, and so the one selected when
    // the market opens.
    first["default_time"] = Json::Int64(10);
    Json::Value passed = saleSerial(2, 12);
    passed["name_for_user"] = "路过的存档";
    Json::Value rested = saleSerial(3, 13);
    rested["name_for_user"] = "停留的存档";
    Json::Value clicked = saleSerial(4, 14);
    clicked["name_for_user"] = "点击的存档";
    serveSerials(list({first, passed, rested, clicked}));
    SaveMarketLayer* market = openMarket();
    ASSERT_EQ(1, market->getSelectedSerialId());
    EXPECT_EQ(market->cellButton(0), FocusManager::getFocusedWidget());

    // The focus passes the second cell without resting and rests on the third.
    FocusManager::setFocus(market->cellButton(1));
    // No frame is pumped between the two focus changes or before the check below, so no resting
    // time can have passed and serial 1 must still be selected.
    FocusManager::setFocus(market->cellButton(2));
    EXPECT_EQ(1, market->getSelectedSerialId()) << "the focus alone acts only after resting";
    // Pumping frames lets the time pass that the focus has to rest before its cell is selected.
    ASSERT_TRUE(pumpUntil([&] { return market->getSelectedSerialId() == 3; }));
    EXPECT_EQ("停留的存档", market->getNameText()->getString());
    EXPECT_EQ(market->cellButton(2), FocusManager::getFocusedWidget()) << "the focus stays in the list";
    // The selected cell's title has the green and the one left behind the grey, so the colours
    // have to move along with the selection.
    EXPECT_EQ(cocos2d::Color3B(35, 175, 55), market->cellButton(2)->getTitleColor());
    EXPECT_EQ(cocos2d::Color3B(153, 153, 153), market->cellButton(0)->getTitleColor());

    // A click acts at once and moves the focus into the panel.
    market->cellButton(3)->getClickEventListener()(market->cellButton(3));
    // The listener was called directly, with no frame pumped since: the selection, the detail and
    // the focus have to change within the click itself.
    EXPECT_EQ(4, market->getSelectedSerialId());
    EXPECT_EQ("点击的存档", market->getNameText()->getString());
    EXPECT_EQ(market->getBuyButton(), FocusManager::getFocusedWidget());
}

TEST_F(SaveMarketTest, SettingTheDefaultMovesTheMarksAndARefusalKeepsTheOld) {
    Json::Value current = saleSerial(1, 11);
    current["is_buy"] = 1;
    // Both serials are bought, so both can become the default; the time given here makes the first
    // one start as such.
    current["default_time"] = Json::Int64(500);
    Json::Value bought = saleSerial(2, 12);
    bought["is_buy"] = 1;
    serveSerials(list({current, bought}));
    SaveMarketLayer* market = openMarket();
    ASSERT_EQ(0, market->getDefaultIndex());

    // Answers one call with a refusal. The second press further down then meets the standing "ok"
    // from SetUp.
    api.answerOnce(kModule, "serial_def", R"({"ret":3,"msg":"稍后再试"})");
    pressWidget(market->cellButton(1));
    pressWidget(market->getDefaultButton());
    ASSERT_TRUE(pumpUntil([&] { return !toastTexts().empty(); }));
    EXPECT_EQ(std::vector<std::string>{"稍后再试"}, toastTexts());
    // The index and the button are unchanged, so a refused default can be tried again from the
    // same panel.
    EXPECT_EQ(0, market->getDefaultIndex());
    EXPECT_TRUE(market->getDefaultButton()->isVisible());
    clearToasts();
    // A message left standing would keep the focus, and the second press on the default button
    // would not get through.
    for (DialogMessage* box : messages()) box->dismiss();
    // The refusal's waiting dialog holds the focus until it has gone.
    ASSERT_TRUE(pumpUntil([] { return DialogWaiting::workingCount() == 0; }));
    pump.frames(2);

    const size_t loads = callsOf("my_serial_list").size();
    pressWidget(market->getDefaultButton());
    ASSERT_TRUE(pumpUntil([&] { return market->getDefaultIndex() == 1; }));
    const auto calls = callsOf("serial_def");
    // The last call is the one that succeeded; the refused one is in the log before it.
    EXPECT_EQ("2", calls.back().param("serialid"));
    EXPECT_EQ(std::to_string(kGameId), calls.back().param("gameid"));
    // The statistic is a request of its own and may arrive after the index has changed, hence the
    // wait.
    ASSERT_TRUE(pumpUntil([&] { return statisticText(95) == Utils::format("gameid=%d-serialid=2", kGameId); }))
        << statisticText(95);
    EXPECT_FALSE(market->cellChild(0, SaveMarketLayer::kTagDefaultMark)->isVisible());
    EXPECT_TRUE(market->cellChild(1, SaveMarketLayer::kTagDefaultMark)->isVisible());
    EXPECT_FALSE(market->getDefaultButton()->isVisible());
    // With the default button gone, manage moves up into the first place, as in the "bought
    // default" case of the panel test.
    EXPECT_EQ(SaveMarketLayer::kFirstX, market->getManageButton()->getPositionX());
    // The marks were moved in the list already held; the count is still the one taken before the
    // press.
    EXPECT_EQ(loads, callsOf("my_serial_list").size()) << "no reload";
}

// Calls the static functions on hand-made charge points, with no market or service involved. The
// price to match is less_gold, 40 in each case.
TEST_F(SaveMarketTest, TheCouponSentIsTheFirstOfferAtThePrice) {
    struct Case {
        const char* name;
        const char* buyWay;
        std::vector<std::pair<int, int>> offers;  // gold, user coupon id
        int sent;
    };
    // The search ends at the first offer of the right price. In "match without an id" that is the
    // one with id 0, so the result is -1, although a later offer at 40 has the id 9.
    const std::vector<Case> cases{
        {"first match", "coupon", {{30, 5}, {40, 7}, {40, 9}}, 7},
        {"match without an id", "coupon", {{40, 0}, {40, 9}}, -1},
        {"no match", "coupon", {{30, 5}}, -1},
        {"empty", "coupon", {}, -1},
        {"other case", "Coupon", {{40, 7}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ptc::chargepoint_entity cp;
        cp.set_less_gold(40);
        cp.set_buy_way(c.buyWay);
        std::vector<ptc::chargepoint_coupon_entity> offers;
        for (const auto& [gold, id] : c.offers) {
            ptc::chargepoint_coupon_entity offer;
            offer.set_gold(gold);
            offer.set_user_coupon_id(id);
            offers.push_back(offer);
        }
        cp.set_coupon(offers);
        EXPECT_EQ(c.sent, SaveMarketLayer::couponFor(cp));
        // sellsByCoupon looks at the exact buy way and at whether there are offers, not at their
        // prices: for "no match" it is true while couponFor gives -1.
        EXPECT_EQ(!c.offers.empty() && std::string(c.buyWay) == "coupon", BuySaveDialog::sellsByCoupon(cp));
    }
}

TEST_F(SaveMarketTest, ABoughtSerialIsFoundAgainOfferedAsDefaultAndTheGuideShownOnce) {
    // Enough for the purchases below.
    MyUser::setGold(1000);
    // Undoes the fixture's setting, so that this first purchase is followed by the guide.
    UserProfile::getInstance()->setCustomIsFirestEnterSaveMarketDialog(true);
    Json::Value other = saleSerial(1, 11);
    other["default_time"] = Json::Int64(50);
    Json::Value sold = saleSerial(2, 12);
    sold["chargepoint"]["buy_way"] = "coupon";
    Json::Value offer;
    // The offer's gold equals less_gold, 40, which is what lets the purchase send its id 77
    // without the user choosing a coupon.
    offer["gold"] = 40;
    offer["user_coupon_id"] = 77;
    sold["chargepoint"]["coupon"].append(offer);
    serveSerials(list({other, sold}));
    api.answer("money", "purchase", R"({"ret":0,"msg":"ok"})");
    SaveMarketLayer* market = openMarket();
    pressWidget(market->cellButton(1));

    // After the purchase the list comes back with the bought serial first.
    Json::Value boughtNow = sold;
    boughtNow["is_buy"] = 1;
    // Queued before the purchase, because the market asks for its list again as soon as the
    // purchase succeeds. The bought serial comes back at index 0 instead of 1, so keeping the old
    // index would select the wrong one.
    api.answerOnce(kModule, "my_serial_list", serialListAnswer(list({boughtNow, other})));
    const size_t loads = callsOf("my_serial_list").size();
    buyShown(market);
    // Read straight after the press: the dialog may be gone or still closing, and both count as
    // closed.
    EXPECT_TRUE(standing<BuySaveDialog>() == nullptr || !standing<BuySaveDialog>()->isShowing())
        << "the dialog closes before the answer";
    ASSERT_TRUE(pumpUntil([&] { return callsOf("my_serial_list").size() > loads; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    ASSERT_EQ(1u, purchases().size());
    EXPECT_EQ("77", purchases()[0].param("user_coupon_id"));
    // The purchase names the serial's chargepoint_id, 12, not the inner id 1012.
    EXPECT_EQ("12", purchases()[0].param("chargepointid"));
    EXPECT_TRUE(pumpUntil([&] { return statisticText(96) == Utils::format("gameid=%d-serialid=2", kGameId); }));
    // Checked without a wait of its own: once statistic 96 has arrived, 97 is expected to be in
    // the log as well.
    EXPECT_EQ(Utils::format("gameid=%d-serialid=2", kGameId), statisticText(97));

    EXPECT_EQ(2, market->getSelectedSerialId()) << "the bought serial is found by its charge point";
    // The press had selected index 1; the reload moved the same serial to 0, and the panel has to
    // follow the serial.
    EXPECT_EQ(0, market->getShownIndex());
    EXPECT_TRUE(market->getManageButton()->isVisible());
    ASSERT_TRUE(pumpUntil([&] { return messageSaying(Utils::getString("saveserial_setdefault_tips1")); }));

    // B closes the offer; the guide follows, and B on its first page is enough.
    padStroke(1005);
    ASSERT_TRUE(pumpUntil([] { return standing<FirestBuySaveDialog>() != nullptr; }));
    EXPECT_TRUE(standing<FirestBuySaveDialog>()->getFirstPage()->isVisible());
    padStroke(1005);
    ASSERT_TRUE(pumpUntil([] { return standing<FirestBuySaveDialog>() == nullptr; }));
    // Closing the guide on its first page already clears the flag, which is what keeps it away
    // after the next purchase.
    EXPECT_FALSE(UserProfile::getInstance()->getCustomIsFirestEnterSaveMarketDialog());
    // Closing the offer with B is a no: nothing was sent to make the serial the default.
    EXPECT_TRUE(callsOf("serial_def").empty());

    // A later purchase offers the default again, with no guide; taking it sets it.
    api.answerOnce(kModule, "my_serial_list", serialListAnswer(list({boughtNow, other})));
    // Index 1 is now the other serial, since the reload put the bought one first.
    pressWidget(market->cellButton(1));
    buyShown(market);
    ASSERT_TRUE(pumpUntil([&] { return messageSaying(Utils::getString("saveserial_setdefault_tips1")); }));
    DialogMessage* box = messageSaying(Utils::getString("saveserial_setdefault_tips1"));
    pressWidget(box->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return !callsOf("serial_def").empty(); }));
    pump.frames(3);
    // The frames before this give a guide the time to appear; that it does not shows the flag was
    // kept.
    EXPECT_EQ(nullptr, standing<FirestBuySaveDialog>());
}

TEST_F(SaveMarketTest, TwoPressesOfBuyInOneFrameBuyOnce) {
    MyUser::setGold(1000);
    serveSerials(list({saleSerial(1, 11)}));
    // A refusal leaves the serial unbought, so a second purchase would be possible if the second
    // press got through.
    api.answer("money", "purchase", R"({"ret":7,"msg":"已售罄"})");
    SaveMarketLayer* market = openMarket();
    pressOnceFocusable(market->getBuyButton());
    ASSERT_TRUE(pumpUntil([] { return standing<BuySaveDialog>() != nullptr; }));
    // A dialog not yet running in the scene could not take the taps, and the button's place on
    // screen might not be settled.
    ASSERT_TRUE(pumpUntil([] { return standing<BuySaveDialog>()->isRunning(); }));
    // The purchase waits over the market, under the buy dialog: the dialog
    // must be gone before the second press of the frame.
    cocos2d::ui::Widget* buy = standing<BuySaveDialog>()->buyButton;
    const cocos2d::Vec2 centre =
        buy->convertToWorldSpace(cocos2d::Vec2(buy->getContentSize().width / 2, buy->getContentSize().height / 2));
    // Both taps are injected before a frame is pumped, so they are handled within the same frame.
    // The point is computed once beforehand, as the button may be gone after the first tap.
    cocos2d::InputInjector::getInstance()->tap(centre);
    cocos2d::InputInjector::getInstance()->tap(centre);
    pump.frames(1);
    ASSERT_TRUE(pumpUntil([&] { return !toastTexts().empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    // Extra frames let a second purchase request reach the log, if there were one, before the
    // count is checked.
    pump.frames(3);
    EXPECT_EQ(purchases().size(), 1u) << "one press, one purchase";
    EXPECT_TRUE(pumpUntil([] { return standing<BuySaveDialog>() == nullptr; }));
}

TEST_F(SaveMarketTest, ARefusedPurchaseShowsItsRoadAndChangesNothing) {
    // Less than both prices; together with gold 50 it gives the shortfall checked below.
    MyUser::setGold(20);
    serveSerials(list({saleSerial(1, 11)}));
    SaveMarketLayer* market = openMarket();
    const size_t loads = callsOf("my_serial_list").size();

    // Not enough gold: the shortfall from gold (50), not from less_gold.
    api.answerOnce("money", "purchase", R"({"ret":-108,"msg":"金币不足"})");
    buyShown(market);
    // 50 - 20 = 30. Counted from less_gold it would be 40 - 20 = 20, and the message would not be
    // found.
    const std::string shortfall = Utils::formatLocalized("buyvip_blance_tips", 30);
    ASSERT_TRUE(pumpUntil([&] { return messageSaying(shortfall) != nullptr; }));
    EXPECT_EQ(Utils::getString("recharge_lab"), messageSaying(shortfall)->getButton(1)->getTitleText());
    // The message has to go before the next purchase, since it holds the focus the buy button
    // needs.
    messageSaying(shortfall)->dismiss();
    pump.frames(2);

    // VIP only: the server's message with the way to VIP.
    api.answerOnce("money", "purchase", R"({"ret":100000003,"msg":"会员专享"})");
    buyShown(market);
    // The text is the server's own msg; what the market adds is the button leading to VIP.
    ASSERT_TRUE(pumpUntil([&] { return messageSaying("会员专享") != nullptr; }));
    EXPECT_EQ(Utils::getString("buyvip_scene_title"), messageSaying("会员专享")->getButton(1)->getTitleText());
    messageSaying("会员专享")->dismiss();
    pump.frames(2);
    // Toasts of the two refusals above would otherwise satisfy the wait below and spoil the
    // comparison of the list.
    clearToasts();

    // Anything else: only the toast.
    api.answerOnce("money", "purchase", R"({"ret":7,"msg":"已售罄"})");
    // Counted before the press, so the check below shows that this refusal added no message box.
    const size_t boxes = messages().size();
    buyShown(market);
    ASSERT_TRUE(pumpUntil([&] { return !toastTexts().empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(std::vector<std::string>{"已售罄"}, toastTexts());
    EXPECT_EQ(boxes, messages().size());
    // The count was taken before the first attempt, so it covers all three refusals: a failed
    // purchase does not reload the list.
    EXPECT_EQ(loads, callsOf("my_serial_list").size());
    EXPECT_EQ(0, market->getSerials()[0].is_buy());
    EXPECT_TRUE(market->getBuyButton()->isVisible());
}

TEST_F(SaveMarketTest, APurchaseThroughTheCouponDialogLeavesTheMarketAsItWas) {
    MyUser::setGold(1000);
    Json::Value sold = saleSerial(1, 11);
    sold["chargepoint"]["buy_way"] = "coupon";
    Json::Value offer;
    // Priced 30 and not 40, so the plain buy button would send no coupon for it. The id 55 in the
    // purchase can come from the row chosen in the coupon dialog alone.
    offer["gold"] = 30;
    offer["user_coupon_id"] = 55;
    sold["chargepoint"]["coupon"].append(offer);
    serveSerials(list({sold}));
    api.answer("money", "purchase", R"({"ret":0,"msg":"ok"})");
    SaveMarketLayer* market = openMarket();
    const size_t loads = callsOf("my_serial_list").size();

    pressWidget(market->getBuyButton());
    ASSERT_TRUE(pumpUntil([] { return standing<BuySaveDialog>() != nullptr; }));
    // The button exists because the buy way is "coupon" and there is an offer, the condition
    // sellsByCoupon tests.
    ASSERT_NE(nullptr, standing<BuySaveDialog>()->getCouponButton());
    pressWidget(standing<BuySaveDialog>()->getCouponButton());
    ASSERT_TRUE(pumpUntil([] { return standing<DiscountCouponDialog>() != nullptr; }));
    // Row 0 buys without a coupon; row 1 is the offer.
    auto rows = standing<DiscountCouponDialog>()->getList()->getItems();
    // The size is checked before rows.at(1) is pressed: one row for buying without a coupon plus
    // one for the single offer.
    ASSERT_EQ(2u, rows.size());
    pressWidget(rows.at(1));
    ASSERT_TRUE(pumpUntil([&] { return purchases().size() == 1; }));
    EXPECT_EQ("55", purchases()[0].param("user_coupon_id"));
    ASSERT_TRUE(pumpUntil([] { return standing<BuySaveDialog>() == nullptr; })) << "the coupon dialog closes ours";
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(3);

    // This road ends without the steps that follow the market's own purchase: the list is not read
    // again, so the serial still counts as unbought and its buttons stay.
    EXPECT_EQ(loads, callsOf("my_serial_list").size()) << "no reload";
    EXPECT_EQ(0, market->getSerials()[0].is_buy());
    EXPECT_TRUE(market->getBuyButton()->isVisible());
    EXPECT_FALSE(market->getManageButton()->isVisible());
    EXPECT_EQ(nullptr, messageSaying(Utils::getString("saveserial_setdefault_tips1"))) << "no default offer";
    EXPECT_TRUE(market->isRunning()) << "the market stays open";
}

TEST_F(SaveMarketTest, TheGiftOffersTheSerialsChargePointUnderItsOwnId) {
    Json::Value serial = saleSerial(1, 11);
    // Makes sure the charge point itself names no chargepoint_id, so the id seen by the friend
    // list must have been filled in.
    serial["chargepoint"].removeMember("chargepoint_id");
    serveSerials(list({serial}));
    SaveMarketLayer* market = openMarket();
    pressWidget(market->getGiftButton());
    ASSERT_TRUE(pumpUntil([] { return standing<FriendListDialog>() != nullptr; }));
    FriendListDialog* friends = standing<FriendListDialog>();
    EXPECT_TRUE(friends->isSingleItem());
    ASSERT_EQ(1u, friends->getChargepoints().size());
    // 11 + 1000: the charge point's inner id, not the serial's chargepoint_id 11.
    EXPECT_EQ(1011, friends->getChargepoints()[0].chargepoint_id());
    friends->dismiss();
    pump.frames(2);
}

TEST_F(SaveMarketTest, EachRedDotIsReadOnceAndTheLastMarksTheGamesSerialsSeen) {
    // ReddotManager is a singleton, so a status left by an earlier test has to be cleared before
    // the check that it is not yet set.
    ReddotManager::getInstance()->setNewSerialStatus(kGameId, false);
    Json::Value first = saleSerial(1, 11);
    first["is_reddot"] = 1;
    // Makes the first serial the default, so it is shown, and its red dot read, with no press at
    // all.
    first["default_time"] = Json::Int64(10);
    Json::Value second = saleSerial(2, 12);
    second["is_reddot"] = 1;
    serveSerials(list({first, second}));
    SaveMarketLayer* market = openMarket();
    // The first is shown at once and read.
    ASSERT_TRUE(pumpUntil([&] { return callsOf("move_reddot").size() == 1; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ("11", callsOf("move_reddot")[0].param("chargepoint_id"));
    EXPECT_EQ(std::to_string(kGameId), callsOf("move_reddot")[0].param("game_id"));
    EXPECT_EQ(1, market->getRedDotCount());
    // One dot is still unread, so the game's serials must not be marked as seen yet.
    EXPECT_NE(1, ReddotManager::getInstance()->getNewSerialStatus(kGameId));

    // Four selections over two rounds, of which just the first press on serial 2 may send a read.
    // With the one from opening that makes 2 requests; a read on each selection would make more.
    for (int round = 0; round < 2; ++round) {
        pressWidget(market->cellButton(1));
        ASSERT_TRUE(pumpUntilNoWaiting());
        pressWidget(market->cellButton(0));
        ASSERT_TRUE(pumpUntilNoWaiting());
    }
    EXPECT_EQ(2u, callsOf("move_reddot").size()) << "one read per serial";
    EXPECT_EQ(0, market->getRedDotCount());
    EXPECT_EQ(1, ReddotManager::getInstance()->getNewSerialStatus(kGameId));
    EXPECT_FALSE(market->cellChild(1, SaveMarketLayer::kTagRedDot)->isVisible());
}

TEST_F(SaveMarketTest, ALongDescriptionTakesTheFocusAndScrollsByTheKeys) {
    Json::Value shortText = saleSerial(1, 11);
    // The default, so the market opens on the short text and its state without scrolling can be
    // checked first.
    shortText["default_time"] = Json::Int64(10);
    Json::Value longText = saleSerial(2, 12);
    std::string lines;
    // Sixty lines are enough to exceed the view's height. The break tags stand in the source so
    // that their removal can be checked on the label.
    for (int i = 0; i < 60; ++i) lines += "第" + std::to_string(i) + "行<br />\n";
    longText["content"] = lines;
    Json::Value picture = saleSerial(3, 13);
    picture["content"] = "https://pictures.example/desc.png";
    serveSerials(list({shortText, longText, picture}));
    SaveMarketLayer* market = openMarket();
    cocos2d::ui::ScrollView* view = market->getContentView();
    EXPECT_FALSE(view->isFocusEnabled()) << "a short text takes no focus";
    // With nothing to scroll, down from the buy button has no target; the link is made once a long
    // text is shown.
    EXPECT_EQ(nullptr, market->getBuyButton()->getDownFocusWidget());

    pressWidget(market->cellButton(2));
    EXPECT_TRUE(market->getContentImage()->isVisible()) << "an https address is a picture";
    EXPECT_FALSE(market->getContentLabel()->isVisible());

    pressWidget(market->cellButton(1));
    ASSERT_TRUE(market->getContentLabel()->isVisible());
    const float height = view->getInnerContainerSize().height;
    // Everything below depends on the text being taller than the view; otherwise top would not be
    // negative and the scrolling checks would say nothing.
    ASSERT_GT(height, SaveMarketLayer::kContentHeight);
    EXPECT_TRUE(view->isFocusEnabled());
    EXPECT_EQ(view, market->getBuyButton()->getDownFocusWidget());
    EXPECT_EQ(std::string::npos, market->getContentLabel()->getString().find("<br />"));

    FocusManager::setFocus(view);
    // The inner container hangs from its lower edge: at the top of the text its y is the view's
    // height minus its own, a negative number, and at the bottom it is 0.
    const float top = SaveMarketLayer::kContentHeight - height;
    EXPECT_FLOAT_EQ(top, view->getInnerContainerPosition().y);
    auto* keys = cocos2d::InputInjector::getInstance();
    // Leaves a frame between press and release, so that each is handled in a frame of its own.
    auto stroke = [&](cocos2d::EventKeyboard::KeyCode key) {
        keys->keyPressed(key);
        pump.frames(1);
        keys->keyReleased(key);
        pump.frames(1);
    };
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    // A step moves the text by 470 but not past its end: from -300 it would stop at 0, not at 170.
    EXPECT_FLOAT_EQ(std::min(top + 470, 0.0f), view->getInnerContainerPosition().y);
    EXPECT_EQ(view, FocusManager::getFocusedWidget());
    padStroke(1010);  // the gamepad's up moves 470 like the keyboard's
    // One step up brings back exactly what the step down moved, also where that step was cut short
    // at the end.
    EXPECT_FLOAT_EQ(top, view->getInnerContainerPosition().y);
    // At the top, up leaves the description.
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
    // With the text already at its top there is nothing left to scroll, so the key moves the focus
    // on instead of being swallowed.
    EXPECT_NE(view, FocusManager::getFocusedWidget());
}

TEST_F(SaveMarketTest, AnEmptyMarketSaysSoAndOffersNoButtons) {
    // An empty array is a valid answer, not a failure: openMarket still sees its request and the
    // waiting dialogs end.
    serveSerials(Json::Value(Json::arrayValue));
    SaveMarketLayer* market = openMarket();
    EXPECT_TRUE(market->getEmptyView()->isVisible());
    for (auto* button : {market->getTryButton(), market->getBuyButton(), market->getManageButton(),
                         market->getDefaultButton(), market->getGiftButton()}) {
        EXPECT_FALSE(button->isVisible());
    }
    // No cell is in use, so no row of any kind stands beside the empty view.
    EXPECT_EQ(0, market->getTableView()->getUsedCells().size());
}

TEST_F(SaveMarketTest, TheCoverAndADescriptionPictureComeFromTheWebAndOnlyTheLatestCounts) {
    testserver::HttpTestServer pictures;
    ASSERT_TRUE(pictures.start());
    pictures.setReply("/cover.png",
                      testserver::HttpTestReply::text(200, webapi_test::solidPng(496, 279, 200, 40, 40)));
    // 700 high, taller than the view, so the market has to scroll for it.
    pictures.setReply("/tall.png", testserver::HttpTestReply::text(200, webapi_test::solidPng(600, 700, 40, 200, 40)));
    testserver::HttpTestReply late = testserver::HttpTestReply::text(200, webapi_test::solidPng(600, 900, 0, 0, 200));
    // The server keeps this reply back until its gate is opened, which lets the test decide when
    // the picture arrives.
    late.gate = "late";
    pictures.setReply("/late.png", late);
    // Closed before the market opens, so the picture cannot slip through early.
    pictures.closeGate("late");

    Json::Value tall = saleSerial(1, 11);
    tall["default_time"] = Json::Int64(10);
    tall["cp_img"] = pictures.url("/cover.png");
    tall["content"] = pictures.url("/tall.png");
    Json::Value lateOne = saleSerial(2, 12);
    lateOne["content"] = pictures.url("/late.png");
    // Keeps the short text from saleSerial, which needs no scrolling and no download.
    Json::Value text = saleSerial(3, 13);
    serveSerials(list({tall, lateOne, text}));
    SaveMarketLayer* market = openMarket();
    cocos2d::ui::ScrollView* view = market->getContentView();

    // A picture taller than the view: placed at its top, the view scrolls and
    // is reached down from buy.
    ASSERT_TRUE(pictures.waitForHits("/cover.png", 1, cocos2d::testing::kPatience));
    // The container takes the picture's own height, so 700 shows that it has arrived and been laid
    // out.
    ASSERT_TRUE(pumpUntil([&] { return view->getInnerContainerSize().height == 700; }));
    EXPECT_EQ(cocos2d::Vec2(0, 700), market->getContentImage()->getPosition());
    EXPECT_TRUE(view->isFocusEnabled());
    EXPECT_EQ(view, market->getBuyButton()->getDownFocusWidget());
    // The same rule as for a long text: the view's height minus the content's puts the upper edge
    // in sight.
    EXPECT_FLOAT_EQ(SaveMarketLayer::kContentHeight - 700, view->getInnerContainerPosition().y) << "at its top";

    // A picture still on its way when the user moves on to a short text
    // changes nothing when it arrives.
    pressWidget(market->cellButton(1));
    // Moving on before the request is under way would not test a late arrival.
    ASSERT_TRUE(pumpUntil([&] { return pictures.hits("/late.png") > 0; })) << "the request stands at the gate";
    // The view holds itself while its download runs.
    const unsigned int held = market->getContentImage()->getReferenceCount();
    // The reference count was noted just before this press, while the download still held the
    // view.
    pressWidget(market->cellButton(2));
    EXPECT_FALSE(view->isFocusEnabled());
    EXPECT_EQ(nullptr, market->getBuyButton()->getDownFocusWidget());
    pictures.openGate("late");
    // A late picture must change nothing visible, so there is nothing on screen to wait for. The
    // falling reference count is the sign that the download has ended and let go of the view.
    ASSERT_TRUE(pumpUntil([&] { return market->getContentImage()->getReferenceCount() < held; }))
        << "the late picture arrived";
    pump.frames(2);
    // 900 here would mean that the late picture had resized the view, although a short text is now
    // shown.
    EXPECT_EQ(SaveMarketLayer::kContentHeight, view->getInnerContainerSize().height);
    EXPECT_FALSE(view->isFocusEnabled());
    EXPECT_TRUE(market->getContentLabel()->isVisible());
    EXPECT_EQ(nullptr, market->getBuyButton()->getDownFocusWidget());
    // The market goes before the picture server stops, so no view is left that could still ask it
    // for something.
    director()->popScene();
    pump.frames(2);
    pictures.stop();
}

// ----- the trial, as far as the lobby's join log ------------------------------

constexpr int kTrialAccount = 10001;
// The region the user has selected, the one the scripted lobby offers, and the one expected in the
// join's serverIds; the three must agree.
constexpr int kTrialRegion = 2;
constexpr char kTrialPad[] = "trial pad";
// Connect and disconnect events have to carry the same name and id to mean the same pad.
constexpr int kTrialPadId = 21;

// The market of a game whose record says how it is played, signed in to the
// scripted lobby, which logs the join a trial ends in.
class SaveMarketTrial : public SaveMarketTest {
protected:
    void SetUp() override {
        SaveMarketTest::SetUp();
        if (HasFatalFailure()) return;
        // A manager left by an earlier test might still know a pad, and the cases depend on
        // whether one is connected.
        JoystickManager::destroyInstance();
        MyUser::setAccountId(kTrialAccount);
        std::string error;
        ASSERT_TRUE(lobby.start(&error)) << error;
        // Set before signing in, which checks the scripted lobby's certificate against it.
        CoreSettings::setTlsCaFile(lobbytest::LobbyTestServer::caFile());
        Tarnix::GlsRegionStatus region;
        region.regionId = kTrialRegion;
        region.name = "region 2";
        lobby.addRegion(region);
        lobby.addGame(kGameId, "星际远征", "star");
        // The trial joins the region selected here without asking for one.
        UserProfile::getInstance()->setAccountSelectServer(kTrialRegion, false);
        // No record for the bandwidth check: the glue joins all the same.
        api.answer("GameList", "game_info_with_point", R"({"ret":1,"msg":"none"})");
        GLS::Environment env;
        // Every reading is 100 s after the last: the join's wait turns into the
        // queue page at once instead of after its pause.
        env.clock = [ticks = std::make_shared<std::atomic<long long>>(0)] { return 100.0 * ++*ticks; };
        // The helper waits through the fixture's pump, so the main loop goes on running while the
        // worker signs in.
        gls = webapi_test::signInToTestLobby(lobby, lobbyWorker, std::move(env),
                                             [this](const std::function<bool()>& done) { return pumpUntil(done); });
        // HasFailure also sees the non-fatal failures the sign-in helper may have recorded, so no
        // case runs without a lobby.
        ASSERT_FALSE(HasFailure());
    }
    // Undoes SetUp roughly backwards: pages first, then the pad, the glue with its thread, the
    // lobby, the global settings, and the base last.
    void TearDown() override {
        director()->popToRootScene();
        pump.frames(2);
        if (padConnected) cocos2d::Controller::triggerDisconnectEvent(kTrialPad, kTrialPadId, kTrialPad);
        JoystickManager::destroyInstance();
        // Null when SetUp stopped before the sign-in; then there is no glue to take down.
        if (gls) {
            unregisterLobbyServices();
            // Shutdown comes before the wait, because it is what ends a join still waiting. The
            // thread and the instance follow once no join uses them.
            GLS::shutdownInstance();
            // A join's wait runs on a thread of its own until the glue closes.
            EXPECT_TRUE(pumpUntil([this] { return !gls->isJoining(); })) << "a join still waited";
            lobbyWorker.reset();
            GLS::destroyInstance();
            gls = nullptr;
        }
        // Stopped after the glue is gone, so the client does not see its lobby vanish while still
        // signed in.
        lobby.stop();
        // These are global and outlive the fixture; the tests that follow expect no CA file, no
        // selected server and no account.
        CoreSettings::setTlsCaFile("");
        UserProfile::getInstance()->setAccountSelectServer(-1, false);
        MyUser::setAccountId(-1);
        SaveMarketTest::TearDown();
    }

    void connectPad() {
        // Listening starts before the connect event is sent, since an event nobody listens for
        // would leave the manager without a pad.
        JoystickManager::getInstance()->startListening();
        cocos2d::Controller::triggerConnectEvent(kTrialPad, kTrialPadId, kTrialPad);
        padConnected = true;
        pump.frames(1);
    }

    // The market of a game played by `controller` (-1: the record has none),
    // a serial on trial for `seconds`, sold by charge point 44.
    SaveMarketLayer* openTrialMarket(int controller, int seconds) {
        Json::Value serial = saleSerial(1, 44);
        // The try button needs at least 300 here, as the panel test shows.
        serial["left_trial_time"] = seconds;
        serveSerials(list({serial}));
        ptc::gameinfo_entity game;
        game.set_game_id(kGameId);
        game.set_single_pack_id(31);
        // For -1 the field is not set at all, so the market sees a record without a controller and
        // not one with the value -1.
        if (controller != -1) game.set_controller(controller);
        const size_t before = callsOf("my_serial_list").size();
        // Opened with the game's record instead of its id, so the controller and the package id
        // set above reach the trial.
        auto* scene = SaveMarketScene::create(game);
        director()->pushScene(scene);
        EXPECT_TRUE(pumpUntil([&] { return callsOf("my_serial_list").size() > before; }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        return scene->getLayer();
    }

    // Counts over the lobby's whole log, so a case compares with the number it read at its own
    // start.
    size_t joins() const { return lobby.requests("JoinQueue").size(); }

    lobbytest::LobbyTestServer lobby;
    std::unique_ptr<WorkThread> lobbyWorker = std::make_unique<WorkThread>();
    GLS* gls = nullptr;
    bool padConnected = false;
};

TEST_F(SaveMarketTrial, EachControllerReachesTheLobbyWithTheTrialsParameters) {
    // What stands between the trial message and the join: nothing, a box saying that the game
    // needs a gamepad, or the choice between the two devices.
    enum Step { kNone, kOnlyGamepadBox, kChooseMouse, kChooseGamepad };
    struct Case {
        const char* name;
        int controller;
        bool pad;
        Step step;
        int device;  // -1: nothing starts
    };
    // Device 1 is the mouse and 0 the gamepad. A record without a controller behaves like
    // "either": with a pad the user is asked, without one the mouse is taken. The gamepad game
    // without a pad still joins with 0 once its box is confirmed.
    const std::vector<Case> cases{
        {"mouse game", 2, false, kNone, 1},
        {"gamepad game with a pad", 1, true, kNone, 0},
        {"gamepad game without a pad", 1, false, kOnlyGamepadBox, 0},
        {"either, with a pad, mouse chosen", 3, true, kChooseMouse, 1},
        {"no controller sent, with a pad", -1, true, kChooseGamepad, 0},
        {"no controller sent, without a pad", -1, false, kNone, 1},
        {"an unknown controller", 4, false, kNone, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pad stays connected from case to case, so an event is sent when the case needs the
        // other state and not otherwise.
        if (c.pad && !padConnected) connectPad();
        if (!c.pad && padConnected) {
            cocos2d::Controller::triggerDisconnectEvent(kTrialPad, kTrialPadId, kTrialPad);
            padConnected = false;
            pump.frames(1);
        }
        const size_t before = joins();
        // 359 is above the 300 the try button needs, and one second short of 6 minutes, so
        // rounding up would show 6 in the message.
        SaveMarketLayer* market = openTrialMarket(c.controller, 359);
        ASSERT_TRUE(market->getTryButton()->isVisible());
        pressWidget(market->getTryButton());
        // 359 seconds are 5 whole minutes.
        DialogMessage* offered = nullptr;
        ASSERT_TRUE(pumpUntil([&] {
            // Assigns while it waits: the message found by the last poll is the one pressed below.
            return (offered = messageSaying(Utils::formatLocalized("save_trial_game_tips", 5))) != nullptr;
        }));
        pressWidget(offered->getButton(1));
        pump.frames(2);
        if (c.step == kOnlyGamepadBox) {
            DialogMessage* box = nullptr;
            ASSERT_TRUE(pumpUntil([&] {
                return (box = messageSaying(Utils::getString("game_select_operator_only_controller"))) != nullptr;
            }));
            EXPECT_EQ(Utils::getString("game_select_operator_start_game"), box->getButton(1)->getTitleText());
            pressWidget(box->getButton(1));
        } else if (c.step == kChooseMouse || c.step == kChooseGamepad) {
            ASSERT_TRUE(pumpUntil([] { return standing<GameSelectOperatorModeDialog>() != nullptr; }));
            auto* choice = standing<GameSelectOperatorModeDialog>();
            pressWidget(c.step == kChooseMouse ? choice->getMouseButton() : choice->getGamepadButton());
        }
        // Nothing happening gives no event to wait for. Frames are pumped before and after the
        // waiting dialogs end, so a join started late would still be counted.
        if (c.device < 0) {
            pump.frames(5);
            ASSERT_TRUE(pumpUntilNoWaiting());
            pump.frames(5);
            EXPECT_EQ(before, joins()) << "nothing starts";
            EXPECT_EQ(nullptr, messageSaying(Utils::formatLocalized("save_trial_game_tips", 5)))
                << "the trial message closes";
        } else {
            ASSERT_TRUE(pumpUntil([&] { return joins() > before; })) << "no join reached the lobby";
            // Taken from the last request, since the joins of earlier cases stay in the log.
            const Json::Value args = lobby.requests("JoinQueue").back().args;
            Json::Value servers(Json::arrayValue);
            servers.append(kTrialRegion);
            EXPECT_EQ(servers, args["serverIds"]);
            // The trial is carried by modId, which is the serial's charge point 44, while saveId
            // and serialId stay at -1. gameMode 2 and the device vary the join; singlePackId comes
            // from the game's record.
            const std::vector<std::pair<const char*, Json::Value>> fields{
                {"gameId", kGameId}, {"singlePackId", 31},   {"gameMode", 2},    {"gamePayment", 0},
                {"inputDevice", c.device}, {"saveId", -1},   {"serialId", -1},   {"extraFlag", false},
                {"text1", ""},       {"text2", ""},          {"fightGameId", -1}, {"text3", ""},
                {"number", -1},      {"modId", 44}};
            for (const auto& [name, value] : fields) EXPECT_EQ(value, args[name]) << name;
        }
        // The next case starts afresh: the glue leaves its queue, the page goes.
        if (c.device >= 0) {
            // The join's wait has to end and the lobby's queue to hold the entry before it can be
            // left; leaving earlier might find nothing to remove.
            ASSERT_TRUE(pumpUntil([] { return !GLS::getInstance()->isJoining(); }));
            ASSERT_TRUE(pumpUntil([&] { return !lobby.queueOf(kTrialRegion).empty(); }));
            GLS::getInstance()->leaveQueue(kTrialRegion);
            // An entry left in the queue would be taken for the next case's and satisfy its wait
            // too early.
            ASSERT_TRUE(pumpUntil([&] { return lobby.queueOf(kTrialRegion).empty(); }));
        }
        ASSERT_TRUE(pumpUntilNoWaiting());
        // Back to the root, so the next case's market is not stacked on this one and its messages
        // are found alone.
        director()->popToRootScene();
        pump.frames(2);
    }
}

}  // namespace
}  // namespace saves_test
