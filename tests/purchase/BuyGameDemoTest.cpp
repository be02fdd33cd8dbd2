// The demo player's purchases against the local service and its demo data,
// as `scripts/run --local` shows them: a gift's check costs nothing and the
// gift reaches the friend; a game bought for good is his, not sold to him
// again, and marked where coupons and bundles offer it; what he bought is in
// his payment history; a bundle has one price on every page; and the rows
// name the terms the gift cards name.
#include <algorithm>
#include <string>
#include <vector>

#include "CouponTestSupport.h"
#include "DemoServiceFixture.h"
#include "api_support/PageLoadFailures.h"
#include "api/records/all.h"
#include "catalogue/GameListItemLayout.h"
#include "chat/FriendListDialog.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "extension/CCTableViewCell.h"
#include "net/HttpClient.h"
#include "purchase/BuyChargePointItemLayout.h"
#include "purchase/BuyGameScene.h"
#include "purchase/BuyGameSceneChargepointItem.h"
#include "purchase/BuyGameSceneInfoLayout.h"
#include "purchase/BuyGameToFriendDialog.h"
#include "purchase/CouponGameListScene.h"
#include "purchase/PackageLayer.h"
#include "purchase/PackageScene.h"
#include "purchase/PurchasePages.h"
#include "recharge/PayCoinHistoryLayer.h"
#include "recharge/PayHistoryLayer.h"
#include "recharge/PayHistoryScene.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/GridView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIRichText.h"
#include "ui/UIText.h"

namespace {

using namespace purchase_test;

// Accounts of the demo data; the tests look them up in the service's state and put them in
// requests.
constexpr int kPlayer = 10001;
constexpr int kFriend = 10002;
// 城市赛车: sold for good for 60 gold, an hour of it for 6; the demo player
// owns neither, his friend neither.
constexpr int kGameToBuy = 1009;

// Plays purchases through the real pages and checks them on two sides: what the pages show, and
// what the local service holds, read by goldOf, owns and purchases. The amounts in the tests count
// down from the demo player's 300 gold, so they depend on the demo data and on the order of
// purchases within a test.
class BuyGameDemo : public localservice::DemoServiceFixture<CouponFixture> {
protected:
    void SetUp() override {
        DemoServiceFixture::SetUp();
        // The base SetUp may have ended early on a fatal failure, which does not stop this
        // function by itself.
        if (HasFatalFailure()) return;
        // The gift dialogs are the purchase pages'.
        registerPurchasePages();
    }

    // Makes a request of the given type that carries the module, the action and the identity
    // fields, so a test can ask the service directly, without a page.
    template <class Request>
    static Request signedIn(const char* module, const char* action) {
        Request request;
        fillRequestIdentity(request, module, action);
        return request;
    }

    ptc::gameinfo_entity gameOf(int gameId) {
        auto request = signedIn<ptc::get_gameinfo::request>("GameList", "game_info_with_point");
        request.set_gameid(std::to_string(gameId));
        const auto answer = run<ptc::get_gameinfo::response>(request);
        // The helper returns a value, so it cannot use a fatal assertion; on a lost answer it
        // records the failure with the body and hands back an empty game.
        EXPECT_TRUE(answer.response) << answer.body;
        return answer.response ? answer.response->game() : ptc::gameinfo_entity();
    }

    // The buy-game page of the game as its detail page opens it.
    BuyGameScene* openBuyPage(int gameId) {
        BuyGameScene* scene = BuyGameScene::create(gameOf(gameId));
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        cocos2d::Director::getInstance()->pushScene(scene);
        // The recommended list arrives by a request of its own, so a filled list shows that
        // loading has got that far; the second wait covers requests that still hold a waiting
        // dialog.
        EXPECT_TRUE(pumpUntil([&] { return scene->isRunning() && !scene->getRecommendList().empty(); }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        return scene;
    }

    static BuyGameSceneChargepointItem* goldRow(BuyGameScene* scene, size_t row) {
        // Rows of the page's first layout: row 0 is the game for good, row 1 an hour of it. Ask
        // again after a purchase, since the page reads the game anew.
        return scene->getLayouts().at(0)->getRows().at(row);
    }

    // A row's buy button, its question answered yes.
    void buy(BuyGameSceneChargepointItem* row) {
        click(row->getBuyButton());
        // The purchase is sent after the question is answered, so the question must be up first.
        // These assertions leave buy alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(pumpUntil([this] { return !messages().empty(); }));
        click(messages().back()->getButton(1));
        ASSERT_TRUE(pumpUntil([this] { return messages().empty(); }));
        ASSERT_TRUE(pumpUntilNoWaiting());
    }

    size_t purchases() {
        // Counts the purchase requests since the service started, a gift's check among them. Tests
        // compare two counts instead of relying on the total.
        const auto requests = service.webApi().requests();
        return static_cast<size_t>(std::count_if(requests.begin(), requests.end(), [](const auto& r) {
            return r.module() == "money" && r.action() == "purchase";
        }));
    }

    const Json::Value& userOf(const Json::Value& state, long long account) {
        for (const Json::Value& each : state["accounts"]["accounts"]) {
            if (each["user"]["id"].asInt64() == account) return each["user"];
        }
        // The function returns a reference, so the null value for an unknown account has to
        // outlive the call. Its gold then reads as 0.
        static const Json::Value none;
        return none;
    }
    int goldOf(long long account) {
        // The number is taken inside the callback, so no reference into the state is kept after
        // withState returns.
        return service.withState([&](const Json::Value& state) { return userOf(state, account)["gold"].asInt(); });
    }
    bool owns(long long account, long long game) {
        return service.withState([&](const Json::Value& state) {
            // An account with no owned list gives a null value, which has nothing to loop over, so
            // the answer is false.
            for (const Json::Value& id : state["catalogue"]["owned"][std::to_string(account)]) {
                if (id.asInt64() == game) return true;
            }
            return false;
        });
    }

    ptc::userinfo friendRecord() {
        auto request = signedIn<ptc::GetUserInfo::request>("User", "get_users_info");
        request.set_account_ids(std::to_string(kFriend));
        const auto answer = run<ptc::GetUserInfo::response>(request);
        // Exactly one record is expected for the one id asked; otherwise the failure is recorded
        // and an empty record returned.
        EXPECT_TRUE(answer.response && answer.response->users_info().size() == 1) << answer.body;
        return answer.response && !answer.response->users_info().empty() ? answer.response->users_info().front()
                                                                           : ptc::userinfo();
    }

    static std::vector<BuyChargePointItemLayout*> cardsOf(BuyGameToFriendDialog* gift) {
        std::vector<BuyChargePointItemLayout*> cards;
        for (cocos2d::ui::Widget* cell : gift->getCardRow()->getItems()) {
            // The card is the first child of its cell. A child of another type would give a null
            // entry, so the size of the result counts cells, not cards.
            cards.push_back(dynamic_cast<BuyChargePointItemLayout*>(cell->getChildren().front()));
        }
        return cards;
    }

    // The figure a dialog's balance line shows ("余额：" and the amount).
    static std::string balanceShown(cocos2d::Node* dialog) {
        for (auto* line : webapi_test::descendantsOf<cocos2d::ui::RichText>(dialog)) {
            const std::vector<std::string> pieces = piecesOf(line);
            // A dialog can hold several rich texts; the balance line is known by its first piece,
            // and the amount is the piece after it.
            if (pieces.size() >= 2 && pieces[0] == Utils::getString("blance_lab")) return pieces[1];
        }
        // Not a figure, so a comparison with an amount fails and says why.
        return "(no balance line)";
    }

    // The payment history's coin spending, its first page arrived.
    void openCoinSpending(PayCoinHistoryLayer*& coins) {
        // The layer goes out through a parameter because ASSERT needs a function that returns
        // nothing. Callers have to check for a fatal failure before they use it.
        PayHistoryScene* history = PayHistoryScene::create();
        ASSERT_NE(history, nullptr);
        cocos2d::Director::getInstance()->pushScene(history);
        // The cast is not checked at run time: kTabIndex must be the place of the coin tab.
        coins = static_cast<PayCoinHistoryLayer*>(history->getLayer()->tabAt(PayCoinHistoryLayer::kTabIndex));
        ASSERT_NE(coins, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return !coins->getRecords().empty(); }));
        ASSERT_TRUE(pumpUntilNoWaiting());
    }

    // The badge must be visible as well as carry the text, so a hidden badge with the right words
    // does not count.
    static bool ownedMark(GameListItemLayout* tile) {
        return tile->getBadge()->isVisible() && tile->getBadgeText()->getString() == "已拥有";
    }
};

TEST_F(BuyGameDemo, AGiftsCheckCostsNothingAndTheGiftGoesToTheFriend) {
    BuyGameScene* page = openBuyPage(kGameToBuy);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getLayouts().at(0)->getGiftButton(), nullptr);
    click(page->getLayouts().at(0)->getGiftButton());
    ASSERT_TRUE(pumpUntil([this] { return shown<FriendListDialog>() != nullptr; }));
    // Counted before the friend is picked, so that the check sent after the pick shows up as one
    // more purchase request.
    const size_t asked = purchases();
    // The pick is made by calling the dialog's handler with the service's record, with no row
    // touched. Fetching that record is a User request and does not disturb the purchase count.
    shown<FriendListDialog>()->onFriendPicked(friendRecord());
    ASSERT_TRUE(pumpUntil([this] { return shown<BuyGameToFriendDialog>() != nullptr; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(purchases(), asked + 1) << "the check";
    // The check paid for nothing: the dialog's balance is the service's.
    BuyGameToFriendDialog* gift = shown<BuyGameToFriendDialog>();
    // The purchase request above was a check, so the service still holds the full 300 and the
    // dialog must show the same.
    EXPECT_EQ(goldOf(kPlayer), 300);
    EXPECT_EQ(balanceShown(gift), "300");

    const auto cards = cardsOf(gift);
    ASSERT_EQ(cards.size(), 2u);
    ASSERT_EQ(cards[0]->getChargepoint().gold(), 60) << "the game itself";
    click(cards[0]);
    ASSERT_TRUE(pumpUntil([this] { return !messages().empty(); }));
    click(messages().back()->getButton(1));
    // Any change of the balance ends this wait; the exact amount is checked below. The gift costs
    // 60, so 300 becomes 240, and a check that also charged would leave less.
    ASSERT_TRUE(pumpUntil([this] { return goldOf(kPlayer) != 300; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(goldOf(kPlayer), 240) << "the gift alone";
    EXPECT_TRUE(owns(kFriend, kGameToBuy)) << "the friend has the game";
    EXPECT_FALSE(owns(kPlayer, kGameToBuy)) << "not the giver";
}

TEST_F(BuyGameDemo, TheGameItselfIsSoldOnceAndThenReadsOwnedWhileItsPlayTimeIsStillSold) {
    BuyGameScene* page = openBuyPage(kGameToBuy);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getLayouts().at(0)->getRows().size(), 2u) << "the game itself and an hour of it";
    BuyGameSceneChargepointItem* game = goldRow(page, 0);
    ASSERT_EQ(game->getChargepoint().gold(), 60);
    // Row 0 costs 60 gold: 300 - 60 = 240.
    ASSERT_NO_FATAL_FAILURE(buy(game));
    ASSERT_EQ(goldOf(kPlayer), 240);
    EXPECT_TRUE(owns(kPlayer, kGameToBuy));

    // The page read the game again: the game's row says it is his.
    ASSERT_TRUE(pumpUntil([&] { return goldRow(page, 0)->getPriceBox()->getChildByName("owned") != nullptr; }));
    // The row is fetched again, so the checks do not rest on the pointer taken before the page
    // read the game anew.
    game = goldRow(page, 0);
    EXPECT_EQ(static_cast<cocos2d::ui::Text*>(game->getPriceBox()->getChildByName("owned"))->getString(), "已拥有");
    EXPECT_EQ(game->getPriceBox()->getChildByName("price"), nullptr) << "no price for what he owns";
    // Taken after the first purchase, so the count must stay equal when the owned row is clicked.
    const size_t asked = purchases();
    clearToasts();
    click(game->getBuyButton());
    pump.frames(2);
    EXPECT_TRUE(messages().empty()) << "no question to buy it again";
    EXPECT_EQ(toasts(), std::vector<std::string>{"您已拥有该商品"});
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(purchases(), asked);

    // Nor does the service sell it again, whoever asks; the hour it still sells.
    auto again = signedIn<ptc::purchase_chargepoint::request>("money", "purchase");
    // Sent past the page, which no longer asks for an owned game, to test the service's own
    // refusal.
    again.set_chargepointid(game->getChargepoint().chargepoint_id());
    again.set_money("gold");
    const auto refused = run<ptc::purchase_chargepoint::response>(again);
    ASSERT_TRUE(refused.response) << refused.body;
    // The refusal must be an answer with a nonzero code; a lost answer has already failed above.
    // The unchanged 240 shows that nothing was charged.
    EXPECT_NE(refused.response->ret(), 0) << refused.body;
    EXPECT_EQ(goldOf(kPlayer), 240);
    // Owning the game does not close the sale of its play time: the hour costs 6, and 240 - 6 =
    // 234.
    ASSERT_NO_FATAL_FAILURE(buy(goldRow(page, 1)));
    EXPECT_EQ(goldOf(kPlayer), 234);
}

TEST_F(BuyGameDemo, CouponsAndBundlesMarkTheGamesHeOwns) {
    // The two-game coupon: 星际突击, his already, and 暗影忍者.
    ptc::coupon_entity coupon;
    // The ids must be those of the demo data's coupon, as the page loads its games from the
    // service.
    coupon.set_id(511);
    coupon.set_user_coupon_id(70021);
    coupon.set_sub_type(2);
    auto* choice = CouponGameListScene::create(coupon);
    ASSERT_NE(choice, nullptr);
    cocos2d::Director::getInstance()->pushScene(choice);
    ASSERT_TRUE(pumpUntil([&] { return choice->getGames().size() == 2; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    // The tile lies two levels below its grid cell, in a holder, and both are found by the page's
    // tags. The casts are unchecked, so the tags must stay those of the tile.
    auto tileAt = [&](ssize_t index) {
        return static_cast<GameListItemLayout*>(choice->getGrid()
                                                    ->cellAtIndex(index)
                                                    ->getChildByTag(CouponGameListScene::kHolderTag)
                                                    ->getChildByTag(CouponGameListScene::kGameTileTag));
    };
    // Fixes which game comes first, so that the two marks below are read from the right tiles.
    ASSERT_EQ(tileAt(0)->getGameId(), 1001);
    EXPECT_TRUE(ownedMark(tileAt(0)));
    EXPECT_FALSE(ownedMark(tileAt(1)));
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);

    // 赛车全家桶: nine games, 极速狂飙 and 星际突击 among them his.
    PackageScene* bundle = PackageScene::create(1);
    ASSERT_NE(bundle, nullptr);
    cocos2d::Director::getInstance()->pushScene(bundle);
    PackageLayer* layer = nullptr;
    // The layer may not exist on the first polls, so it is looked up each time, and its nine games
    // show that the bundle's answer has come.
    ASSERT_TRUE(pumpUntil([&] {
        const auto layers = webapi_test::descendantsOf<PackageLayer>(bundle);
        layer = layers.empty() ? nullptr : layers.front();
        return layer && layer->getPack().games().size() == 9;
    }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    std::vector<int> marked;
    for (auto* tile : webapi_test::descendantsOf<GameListItemLayout>(layer->getGrid())) {
        // Hidden tiles are left out, since the player does not see their marks.
        if (tile->isVisible() && ownedMark(tile)) marked.push_back(tile->getGameId());
    }
    // The order in which tiles are found in the node tree does not matter here; sorted, the ids
    // can be compared with 1001 and 1007.
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked, (std::vector<int>{1001, 1007}));
}

TEST_F(BuyGameDemo, WhatHeBoughtIsListedFirstInHisCoinSpending) {
    BuyGameScene* page = openBuyPage(kGameToBuy);
    ASSERT_NE(page, nullptr);
    // Row 1 is the hour of play, which is why the record below is one of play time for 6 gold.
    ASSERT_NO_FATAL_FAILURE(buy(goldRow(page, 1)));
    // Leaves the buy page before the history opens, which then loads its first page with the new
    // purchase in it.
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);

    PayCoinHistoryLayer* coins = nullptr;
    ASSERT_NO_FATAL_FAILURE(openCoinSpending(coins));
    const ptc::coin_payment_entity& latest = coins->getRecords().front();
    EXPECT_EQ(latest.chargepoint_name(), "城市赛车 畅玩 1 小时");
    EXPECT_EQ(latest.chargepoint_type(), "游戏时长");
    EXPECT_EQ(latest.gold(), 6);
    // The third text of a row is its price; this checks the wording the player sees, next to the
    // record's bare number.
    EXPECT_EQ(coins->rowTexts(0).at(2), "6金币");
}

// The coin rows of his history name the coins as every page does, Z币.
TEST_F(BuyGameDemo, HisOldCoinSpendingNamesTheCoinsZCoins) {
    PayCoinHistoryLayer* coins = nullptr;
    ASSERT_NO_FATAL_FAILURE(openCoinSpending(coins));
    int inCoins = 0;
    for (size_t row = 0; row < coins->getRecords().size(); ++row) {
        const ptc::coin_payment_entity& record = coins->getRecords()[row];
        const std::string price = coins->rowTexts(row).at(2);
        // The other name for the coins must not appear in any row, whatever it was paid with.
        EXPECT_EQ(price.find(u8"云币"), std::string::npos) << record.order_id() << ": " << price;
        // The exact text is compared for rows paid in coins alone; a price with gold or beans in
        // it is worded differently.
        if (record.gold() == 0 && record.bean() == 0 && record.coin() > 0) {
            ++inCoins;
            EXPECT_EQ(price, std::to_string(record.coin()) + u8"Z币") << record.order_id();
        }
    }
    // Without one such row the comparison in the loop would never have run and the test would pass
    // for nothing.
    EXPECT_GT(inCoins, 0) << "a row paid in coins";
}

TEST_F(BuyGameDemo, ABundleCostsOnTheBuyPageWhatItsOwnPageAsks) {
    BuyGameScene* buyPage = openBuyPage(kGameToBuy);
    ASSERT_NE(buyPage, nullptr);
    // A copy, so the list does not depend on the buy page once the bundle's page is pushed over
    // it.
    std::vector<ptc::chargepoint_entity> recommended = buyPage->getRecommendList();
    PackageScene* bundle = PackageScene::create(1);
    ASSERT_NE(bundle, nullptr);
    cocos2d::Director::getInstance()->pushScene(bundle);
    PackageLayer* layer = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        layer = webapi_test::descendantsOf<PackageLayer>(bundle).empty()
                    ? nullptr
                    : webapi_test::descendantsOf<PackageLayer>(bundle).front();
        return layer && layer->getPack().pack_id() == 1;
    }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    int matched = 0;
    for (const ptc::chargepoint_entity& own : layer->getPack().chargepoints()) {
        for (const ptc::chargepoint_entity& package : recommended) {
            // Prices are compared between entries with the same charge point id, since a bundle
            // can have several terms and the recommended list several bundles.
            if (package.chargepoint_id() != own.chargepoint_id()) continue;
            ++matched;
            EXPECT_EQ(package.name(), own.name());
            EXPECT_EQ(package.gold(), own.gold()) << own.name();
            EXPECT_EQ(package.origin_gold(), own.origin_gold()) << own.name();
        }
    }
    // Guards the loop: with no shared charge point no price would have been compared, and more
    // than one would mean a repeated recommendation.
    EXPECT_EQ(matched, 1) << "赛车全家桶 30 天, recommended on every buy page";
}

TEST_F(BuyGameDemo, TheRowsNameTheTermsTheGiftCardsName) {
    BuyGameScene* page = openBuyPage(kGameToBuy);
    ASSERT_NE(page, nullptr);
    // The rows put the term in brackets and name play time as such; the cards below give the bare
    // term. The words for good and for one hour must agree.
    EXPECT_EQ(goldRow(page, 0)->getTimeLabel()->getString(), "（永久）");
    EXPECT_EQ(goldRow(page, 1)->getTimeLabel()->getString(), "（游戏时长1小时）");

    // The dialog gets the charge points of the page itself, so row 0 and card 0 are the same item
    // and a difference in the term can come from the wording alone.
    auto* gift = BuyGameToFriendDialog::create(nullptr, page->getGame().chargepoints(), friendRecord());
    ASSERT_NE(gift, nullptr);
    gift->show();
    pump.frames(2);
    const auto cards = cardsOf(gift);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->getTerm()->getString(), "永久");
    EXPECT_EQ(cards[1]->getTerm()->getString(), "1小时");
    gift->dismiss();
    pump.frames(2);
}

// A purchase whose answer never comes: the player is told, and when the
// request may have reached the service the page shows what the service did
// (its balance, and whether the game is his now), whichever way it went.
TEST_F(BuyGameDemo, APurchaseWhoseAnswerIsLostIsSaidAndThePageShowsWhatTheServiceHolds) {
    BuyGameScene* page = openBuyPage(kGameToBuy);
    ASSERT_NE(page, nullptr);
    const std::string failed = "网络连接失败，请检查网络后重试";
    // Three ways to lose the answer: no connection at all, a charge followed by a lost answer, and
    // the same with the answer held back for a while first.
    enum class Link { Refused, ResetAfterTheCharge, StalledThenResetAfterTheCharge };
    // The cases share one page and one balance, so their order matters: 300 stays 300 when
    // refused, the game makes it 240, and the hour then 234. The game can be bought just once, so
    // the last case takes row 1.
    const struct {
        const char* name;
        Link link;
        size_t row;  // 0: the game itself, 60 gold; 1: an hour of it, 6
        int goldAfter;
        std::string toast;
        bool asksAgain;
    } cases[] = {
        // Nothing took the connection: nothing can have been charged, and
        // nothing is asked of a link that is not there.
        {"refused", Link::Refused, 1, 300, failed + "(7)", false},
        {"reset after the charge", Link::ResetAfterTheCharge, 0, 240, failed + "(52)", true},
        {"stalled, then reset after the charge", Link::StalledThenResetAfterTheCharge, 1, 234, failed + "(52)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearToasts();
        // Lives until the case ends, so it outlasts the purchase that is sent to its port.
        webapi_test::RefusedPort refused;
        const size_t before = service.webApi().requests().size();
        auto asked = [&](const std::string& action) {
            const auto requests = service.webApi().requests();
            // Skips the requests recorded before the case began, so an earlier case's reads are
            // not counted for this one.
            return std::count_if(requests.begin() + static_cast<long>(before), requests.end(),
                                 [&](const auto& r) { return r.action() == action; });
        };
        click(goldRow(page, c.row)->getBuyButton());
        ASSERT_TRUE(pumpUntil([this] { return !messages().empty(); }));
        DialogMessage* confirmation = messages().back();
        // The link is changed after the question is up, so that the loss meets the purchase and
        // not the steps that lead to it.
        switch (c.link) {
        case Link::Refused:
            // The purchase goes to the refusing port and does not reach the service, so the
            // balance must stay at 300.
            UserProfile::getInstance()->setOptionWebURL("http://127.0.0.1:" + std::to_string(refused.port()));
            break;
        case Link::ResetAfterTheCharge:
            service.loseAnswers("money", "purchase");
            break;
        case Link::StalledThenResetAfterTheCharge:
            service.loseAnswers("money", "purchase");
            // The answer is held at the gate named purchase until the test opens it, which gives
            // time to look at the waiting screen.
            service.holdAnswers("money", "purchase", "purchase");
            break;
        }
        click(confirmation->getButton(1));
        if (c.link == Link::StalledThenResetAfterTheCharge) {
            // The balance changes while the answer is still held: the charge comes before the
            // answer, so a lost answer does not mean an unpaid purchase.
            ASSERT_TRUE(pumpUntil([&] { return goldOf(kPlayer) == c.goldAfter; })) << "the service charged";
            pump.frames(2);
            EXPECT_FALSE(shownOf<DialogWaiting>().empty()) << "the screen waits while the link stalls";
            EXPECT_TRUE(toasts().empty());
            // Lets the held answer go on to its loss; the failure can be told to the player from
            // here on.
            service.webApi().openGate("purchase");
        }
        ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); })) << "the failure is said";
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        // With the address back, a read sent from here on reaches the service and is counted. The
        // refused case expects none, so the link must work for that to mean something.
        UserProfile::getInstance()->setOptionWebURL(service.webUrl());
        service.keepAnswers("money", "purchase");
        // The gate was opened in the stalled case; closing it leaves it ready to hold an answer
        // again.
        service.webApi().closeGate("purchase");
        ASSERT_TRUE(pumpUntilNoWaiting());
        // A read need not show a waiting dialog, so the requests still unanswered are waited for
        // as well before the balance and rows are checked.
        ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump));
        pump.frames(2);

        EXPECT_EQ(goldOf(kPlayer), c.goldAfter);
        // Checks whether the page asked at all, not how often: both reads follow a possible
        // charge, and neither follows a refusal.
        EXPECT_EQ(asked("get_users_info") > 0, c.asksAgain) << "the wallet";
        EXPECT_EQ(asked("game_info_with_point") > 0, c.asksAgain) << "the game's rows";
        // The same amount must stand in three places: the service, the player's record in the
        // client and the label on the page.
        EXPECT_EQ(MyUser::getGold(), c.goldAfter);
        EXPECT_EQ(page->getGoldLabel()->getString(), "金币余额：" + std::to_string(c.goldAfter)) << "on the page";
        // 240 or less means that the second case has sold the game. At 300 the row must not read
        // owned; at 240 and 234 it must.
        EXPECT_EQ(goldRow(page, 0)->getPriceBox()->getChildByName("owned") != nullptr, c.goldAfter <= 240)
            << "the game reads his once the service has sold it";
        // The question stays as it was (its answer never came); the player
        // closes it.
        for (DialogMessage* open : messages()) open->dismiss();
        // The dismissed question has to be gone before the next case, which takes the first
        // message it finds as its own.
        pump.frames(2);
    }
}

}  // namespace
