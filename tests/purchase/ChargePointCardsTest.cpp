// The charge-point cards of the purchase dialogs: what each shows for the
// prices, terms and coupons it is given, and the look that follows presses
// and the focus.
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "PurchaseTestSupport.h"
#include "base/CCInputInjector.h"
#include "core/NodeUtils.h"
#include "purchase/BuyChargePointItemLayout.h"
#include "purchase/BuyVipChargePointItemLayout.h"
#include "purchase/BuyVipDialogItem.h"
#include "ui/CocosGUI.h"
#include "ui/UIScale9Sprite.h"

namespace {

using namespace purchase_test;

// Fills a ptc::chargepoint_entity field by field, hands it to a card through setChargepoint and
// reads the result back from the card's own nodes: strings, visibility, positions and sizes. Apart
// from the press case, the tests loop over a table or a list of names and build a fresh card on
// every pass, so nothing a former pass left on a card can reach the next. A card has to be placed
// on the page first and is removed at the end of the pass. The press case instead advances time
// between injected touches and looks at the settled state.
constexpr int kDay = 86400;
// 31 days of 86400 seconds. A term of 30 days is therefore shorter than a month here.
constexpr int kMonth = 2678400;

// Puts a card into the node tree and hands it back under its own type, so a case can go on using
// the card's getters without a cast.
class Cards : public PurchaseFixture {
protected:
    // Cards live on the page while a case looks at them.
    template <class Card>
    Card* place(Card* card) {
        // The positions the cases compare are those of a card's parts inside the card, so this
        // spot does not enter into them.
        card->setPosition(cocos2d::Vec2(400, 400));
        // create() returns an autoreleased node; the page's reference is what keeps the card alive
        // while frames run. After removeFromParent the pointer must not be used again.
        root->addChild(card);
        return card;
    }
};

// The price charged is less_gold when that is above zero and gold otherwise, or coin when useGold
// is false. The origin is struck only if it is asked for and differs: 45 against 80 is struck, 60
// against 60 is not. A struck origin puts the price line at y 62. The badge needs both a buy way
// of "coupon" and payment in gold.
TEST_F(Cards, APlayTimeCardShowsThePriceItChargesAndWhatItSaves) {
    // useGold and showOriginal are the two flags handed to setChargepoint, the other inputs are
    // fields of the entity. The last four members are what the card must show for them.
    const struct {
        const char* name;
        int gold, lessGold, originGold, coin, originCoin;
        std::string buyWay;
        bool useGold, showOriginal;
        std::string price;
        bool struck;
        cocos2d::Vec2 priceAt;
        bool badge;
    } cases[] = {
        {"reduced price wins", 60, 45, 80, 0, 0, "gold", true, true, "45", true, {165, 62}, false},
        {"no reduced price: gold, struck origin", 60, 0, 80, 0, 0, "gold", true, true, "60", true, {165, 62}, false},
        {"absent reduced price, origin equal", 60, -1, 60, 0, 0, "gold", true, true, "60", false, {165, 54.5f}, false},
        {"origin hidden when not asked", 60, 0, 80, 0, 0, "gold", true, false, "60", false, {165, 54.5f}, false},
        {"coupon, no origin", 60, 0, 80, 0, 0, "coupon", true, false, "60", false, {196, 46}, true},
        {"coupon, struck origin", 60, 50, 80, 0, 0, "coupon", true, true, "50", true, {196, 62}, true},
        {"coins never show the badge", 60, 0, 80, 300, 300, "coupon", false, true, "300", false, {165, 54.5f}, false},
        {"coins struck by their own origin", 60, 0, 60, 300, 400, "gold", false, true, "300", true, {165, 62}, false},
    };
    for (const auto& c : cases) {
        ptc::chargepoint_entity p;
        p.set_show_name("畅玩 10 小时");
        p.set_gold(c.gold);
        p.set_less_gold(c.lessGold);
        p.set_origin_gold(c.originGold);
        p.set_coin(c.coin);
        p.set_origin_coin(c.originCoin);
        p.set_buy_way(c.buyWay);
        p.set_deadline_time_increase(kDay);
        BuyChargePointItemLayout* card = place(BuyChargePointItemLayout::create());
        card->setChargepoint(p, c.useGold, c.showOriginal);
        EXPECT_EQ(card->getTitle()->getString(), "畅玩 10 小时") << c.name;
        // Comparing the whole list also rules out further pieces: the line is the price and one
        // picture, in that order.
        EXPECT_EQ(piecesOf(card->getPriceLine()), (std::vector<std::string>{c.price, "[picture]"})) << c.name;
        EXPECT_EQ(card->getOriginalPrice()->isVisible(), c.struck) << c.name;
        EXPECT_EQ(card->getStrikeLine()->isVisible(), c.struck) << c.name;
        // The text and the line's width are looked at only while they can be seen; what a hidden
        // origin holds is left open.
        if (c.struck) {
            // The origin follows the currency. The last row pays in coins, so it strikes 400
            // although its origin_gold is 60.
            EXPECT_EQ(card->getOriginalPrice()->getString(), std::to_string(c.useGold ? c.originGold : c.originCoin));
            // The line stands out 8 beyond the text in total: a text 40 wide gets a line of 48.
            EXPECT_FLOAT_EQ(card->getStrikeLine()->getContentSize().width,
                            card->getOriginalPrice()->getContentSize().width + 8);
        }
        EXPECT_EQ(card->getPriceLine()->getPosition(), c.priceAt) << c.name;
        EXPECT_EQ(card->getCouponBadge()->isVisible(), c.badge) << c.name;
        if (c.badge) {
            // Left of the price line, whose width is known from the start.
            EXPECT_FLOAT_EQ(card->getCouponBadge()->getPositionX(),
                            165 - card->getPriceLine()->getContentSize().width / 2 - 22);
        }
        card->removeFromParent();
    }
}

// The count is rounded down in the largest unit that fits at least once: a day and a half is
// 129600 / 86400, so 1天, and one second under a day is 86399 / 3600, so 23小时. A month and a week
// have no words of their own and read 31天 and 7天.
TEST_F(Cards, TheTermNamesAMonthAWeekAndADayOrCountsWholeDays) {
    const struct {
        int seconds;
        std::string term;
    } cases[] = {
        {kMonth, "31天"}, {604800, "7天"}, {kDay, "1天"}, {2 * kDay, "2天"}, {kDay + kDay / 2, "1天"},
        {30 * kDay, "30天"},
        // Play time under a day counts its hours or minutes, and a game
        // bought for good has no term: never "0天".
        {3600, "1小时"}, {kDay - 1, "23小时"}, {1800, "30分钟"}, {0, "永久"}, {-1, "永久"},
    };
    for (const auto& c : cases) {
        ptc::chargepoint_entity p;
        // The same price in every row, so that only the term varies.
        p.set_gold(10);
        p.set_deadline_time_increase(c.seconds);
        BuyChargePointItemLayout* card = place(BuyChargePointItemLayout::create());
        card->setChargepoint(p, true, true);
        EXPECT_EQ(card->getTerm()->getString(), c.term) << c.seconds;
        card->removeFromParent();
    }
}

// The price shown is the charged price divided by the whole months in the term: 90 over three
// months gives 30. A reduced price is divided in its place, 60 over three giving 20. A term
// without one whole month has nothing to divide by and shows no price.
TEST_F(Cards, AVipCardPricesItsTermPerWholeMonth) {
    const struct {
        int seconds, gold, lessGold;
        std::string buyWay;
        bool priced;
        std::string perMonth;
        bool badge;
    } cases[] = {
        {3 * kMonth, 90, 0, "gold", true, "30", false},
        // One second short of three months counts two.
        {3 * kMonth - 1, 90, 0, "gold", true, "45", false},
        {3 * kMonth, 90, 60, "coupon", true, "20", true},
        // Shorter than a month: the title alone, in the middle.
        {604800, 90, 0, "coupon", false, "", false},
        {-1, 90, 0, "gold", false, "", false},
    };
    for (const auto& c : cases) {
        ptc::chargepoint_entity p;
        p.set_name("SVIP 3个月");
        p.set_gold(c.gold);
        p.set_less_gold(c.lessGold);
        p.set_buy_way(c.buyWay);
        p.set_deadline_time_increase(c.seconds);
        BuyVipDialogItem* card = place(BuyVipDialogItem::create());
        card->setChargepoint(p);
        EXPECT_EQ(card->getTitle()->getString(), "SVIP 3个月");
        EXPECT_EQ(card->getPriceRow()->isVisible(), c.priced) << c.seconds;
        EXPECT_EQ(card->getSeparator()->isVisible(), c.priced) << c.seconds;
        // The title makes room for the price row by standing at y 127.5; alone it drops to 96.5.
        EXPECT_EQ(card->getTitle()->getPosition(), c.priced ? cocos2d::Vec2(127, 127.5f) : cocos2d::Vec2(127, 96.5f));
        // The price and badge inside a hidden row are not looked at, so the badge value of the two
        // unpriced rows is never read.
        if (c.priced) {
            EXPECT_EQ(card->getPrice()->getString(), c.perMonth) << c.seconds;
            EXPECT_EQ(card->getCouponBadge()->isVisible(), c.badge);
            // The price starts at the row's left edge, or 5 after the badge when there is one: a
            // badge 40 wide puts it at 45.
            const float start = c.badge ? card->getCouponBadge()->getContentSize().width + 5 : 0;
            EXPECT_FLOAT_EQ(card->getPrice()->getPositionX(), start);
        }
        card->removeFromParent();
    }
}

// The service names its charge points: a long name is made smaller until it
// stands inside the card's plain plate, a short one keeps its size, on every
// card of the family.
TEST_F(Cards, ATitleStandsInsideItsCardsPlateHoweverLongTheServiceNamesIt) {
    const std::string names[] = {"SVIP 1个月", "VIP 升级 SVIP 1个月 限时特惠"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ptc::chargepoint_entity p;
        // Both names are set because the cards read different ones: the VIP dialog's card takes
        // its title from name, the play-time card from show_name.
        p.set_name(name);
        p.set_show_name(name);
        p.set_gold(50);
        p.set_deadline_time_increase(kMonth);
        BuyVipDialogItem* vip = place(BuyVipDialogItem::create());
        vip->setChargepoint(p);
        BuyVipChargePointItemLayout* inGame = place(BuyVipChargePointItemLayout::create());
        inGame->setChargepoint(p);
        BuyChargePointItemLayout* playTime = place(BuyChargePointItemLayout::create());
        playTime->setChargepoint(p, true, false);
        // The widths of the plates behind the titles. With 16 kept free, a title may take 194 on
        // the two VIP cards and 264 on the play-time card.
        const std::pair<cocos2d::ui::Text*, float> titles[] = {
            {vip->getTitle(), 210}, {inGame->getTitle(), 210}, {playTime->getTitle(), 280}};
        for (const auto& [title, plate] : titles) {
            EXPECT_EQ(title->getString(), name);
            // The content size does not include the node's own scale, so the width on screen is
            // the product. A title 260 wide on a plate of 210 needs a scale of at most 194 / 260,
            // about 0.746.
            const float shown = title->getContentSize().width * title->getScaleX();
            EXPECT_LE(shown, plate - 16) << "wider than its plate of " << plate;
            if (title->getContentSize().width <= plate - 16) {
                EXPECT_FLOAT_EQ(title->getScale(), 1.0f);
            }
            EXPECT_FLOAT_EQ(title->getScaleX(), title->getScaleY()) << "made smaller, not squeezed";
        }
        // The casts give the braced list a single element type, without which the loop would not
        // compile.
        for (cocos2d::Node* card : {static_cast<cocos2d::Node*>(vip), static_cast<cocos2d::Node*>(inGame),
                                    static_cast<cocos2d::Node*>(playTime)}) {
            card->removeFromParent();
        }
    }
}

// The origin is compared with the price charged and not with gold: in the first row gold is 100,
// yet 80 against 80 is not struck. Unlike on the play-time card, the badge leaves the price line
// where it is and moves the origin instead, from x 127 to 136.
TEST_F(Cards, AnInGameVipCardStrikesOnlyADifferentOriginAndKeepsItsPriceInPlace) {
    const struct {
        int lessGold, originGold;
        std::string buyWay;
        bool struck, badge;
        float originX;
    } cases[] = {
        {80, 80, "gold", false, false, 127},
        {60, 80, "gold", true, false, 127},
        {60, 80, "coupon", true, true, 136},
    };
    for (const auto& c : cases) {
        ptc::chargepoint_entity p;
        p.set_name("VIP 1个月");
        p.set_gold(100);
        p.set_less_gold(c.lessGold);
        p.set_origin_gold(c.originGold);
        p.set_buy_way(c.buyWay);
        BuyVipChargePointItemLayout* card = place(BuyVipChargePointItemLayout::create());
        card->setChargepoint(p);
        EXPECT_EQ(piecesOf(card->getPriceLine()), (std::vector<std::string>{std::to_string(c.lessGold), "[picture]"}));
        EXPECT_EQ(card->getPriceLine()->getPosition(), cocos2d::Vec2(136, 72));
        EXPECT_EQ(card->getStrikeLine()->isVisible(), c.struck);
        EXPECT_EQ(card->getOriginalPrice()->isVisible(), c.struck);
        // Checked for a hidden origin too, which still stands at 127.
        EXPECT_FLOAT_EQ(card->getOriginalPrice()->getPositionX(), c.originX);
        EXPECT_EQ(card->getCouponBadge()->isVisible(), c.badge);
        card->removeFromParent();
    }
}

TEST_F(Cards, APressedCardGrowsOverItsNeighboursAndShrinksBackOnRelease) {
    ptc::chargepoint_entity p;
    p.set_gold(10);
    BuyChargePointItemLayout* card = place(BuyChargePointItemLayout::create());
    card->setChargepoint(p, true, true);
    // The card gets a frame on the page before its place is measured, since the touches are aimed
    // at that point.
    pump.frames(1);
    const WorldFrame frame = NodeUtils::getWorldFrame(card);
    const cocos2d::Vec2 middle(frame.centerX, frame.centerY);

    cocos2d::InputInjector::getInstance()->touchBegan(0, middle);
    // Time enough for the growth to end, as the values below are the final ones and not a step on
    // the way.
    pump.advance(0.2);
    // The highest order there is, so the grown card is drawn over its siblings. It has to go back
    // to 0 afterwards, or the card would go on covering them.
    EXPECT_EQ(card->getLocalZOrder(), INT_MAX);
    EXPECT_FLOAT_EQ(card->getBackground()->getScaleX(), 22.0f / 21.0f);
    // The plate's picture changes size along with the scale: 62 more than at rest in both
    // directions.
    EXPECT_EQ(card->getBackground()->getContentSize(), cocos2d::Size(342, 272));
    cocos2d::InputInjector::getInstance()->touchEnded(0, middle);
    pump.advance(0.2);
    EXPECT_EQ(card->getLocalZOrder(), 0);
    EXPECT_FLOAT_EQ(card->getBackground()->getScaleX(), 1.0f);
    EXPECT_EQ(card->getBackground()->getContentSize(), cocos2d::Size(280, 210));

    card->setHighlighted(true);
    pump.advance(0.2);
    EXPECT_EQ(card->getLocalZOrder(), INT_MAX) << "the focus highlight looks pressed";
    // The highlight is not taken back first, so being disabled has to win over it.
    card->setEnabled(false);
    pump.advance(0.2);
    EXPECT_EQ(card->getLocalZOrder(), 0) << "a disabled card looks plain";
    EXPECT_FLOAT_EQ(card->getBackground()->getScaleX(), 1.0f);
}

}  // namespace
