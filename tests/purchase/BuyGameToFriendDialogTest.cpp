// The gift of play time: for whom, which charge points can be given (gold
// only) and what the choice hands on.
#include <string>
#include <vector>

#include "PurchaseTestSupport.h"
#include "core/Global.h"
#include "purchase/BuyChargePointItemLayout.h"
#include "purchase/BuyGameToFriendDialog.h"
#include "ui/CocosGUI.h"

namespace {

using namespace purchase_test;

// Every offer carries a coupon way of buying and, above 10 gold, a price 10 lower: offer(30) has
// less_gold 20. That gives the gift dialog something to set aside.
ptc::chargepoint_entity offer(int gold) {
    ptc::chargepoint_entity p;
    p.set_gold(gold);
    p.set_origin_gold(gold);
    p.set_less_gold(gold > 10 ? gold - 10 : 0);
    p.set_buy_way("coupon");
    p.set_deadline_time_increase(86400);
    return p;
}

// Opens the dialog for a fixed receiver and records what its callback hands on.
class GiftDialog : public PurchaseFixture {
protected:
    BuyGameToFriendDialog* open(std::vector<ptc::chargepoint_entity> points, const std::string& remark,
                                const std::string& nickname) {
        ptc::userinfo receiver;
        receiver.set_id(10002);
        receiver.set_remark_name(remark);
        receiver.set_nickname(nickname);
        BuyGameToFriendDialog* dialog = BuyGameToFriendDialog::create(nullptr, std::move(points), receiver);
        EXPECT_NE(dialog, nullptr);
        // The callback captures the fixture, whose vectors outlive the dialog; it is set before
        // show.
        dialog->setCallback([this](ptc::chargepoint_entity chosen, bool gold) {
            gifts.push_back(chosen);
            golds.push_back(gold);
        });
        dialog->show();
        pump.frames(2);
        return dialog;
    }

    // Filled together, so gifts[i] and golds[i] belong to the same choice.
    std::vector<ptc::chargepoint_entity> gifts;
    std::vector<bool> golds;
};

// A card's tag is its index in the list passed in, not its place in the row: with prices 30, 0,
// 60, 90 and -1 the tags are 0, 2 and 3.
TEST_F(GiftDialog, TheFriendIsNamedByTheRemarkFirstAndOnlyGoldOffersGetCards) {
    BuyGameToFriendDialog* dialog = open({offer(30), offer(0), offer(60), offer(90), offer(-1)}, "老王", "小伙伴");
    EXPECT_EQ(dialog->getReceiverLine()->getString(), "赠送给：老王");
    std::vector<int> tags;
    for (cocos2d::ui::Widget* cell : dialog->getCardRow()->getItems()) {
        tags.push_back(cell->getTag());
        EXPECT_EQ(cell->getChildren().front()->getTag(), cell->getTag());
    }
    EXPECT_EQ(tags, (std::vector<int>{0, 2, 3}));
    // Three cards at 340 each.
    EXPECT_FLOAT_EQ(dialog->getCardRow()->getContentSize().width, 1020);
    closeEveryDialog();

    dialog = open({offer(30)}, "", "小伙伴");
    EXPECT_EQ(dialog->getReceiverLine()->getString(), "赠送给：小伙伴");
}

// The width grows by 340 a card up to three and is then capped. Four cards would need 1360 but get
// 1059, which leaves 39 of the fourth in view; six get the same.
TEST_F(GiftDialog, TheRowShowsThreeCardsWholeAndPartOfAFourth) {
    const struct {
        size_t cards;
        float width;
    } cases[] = {{0, 0}, {2, 680}, {3, 1020}, {4, 1059}, {6, 1059}};
    for (const auto& c : cases) {
        BuyGameToFriendDialog* dialog = open(std::vector<ptc::chargepoint_entity>(c.cards, offer(30)), "", "小伙伴");
        EXPECT_FLOAT_EQ(dialog->getCardRow()->getContentSize().width, c.width) << c.cards;
        closeEveryDialog();
    }
}

// The dialog rewrites the charge point before handing it on: buy_way becomes gold and less_gold
// -1, while gold stays at 60, so the 50 from offer(60) is not charged.
TEST_F(GiftDialog, ACardHandsOnAFullGoldPriceAndCloses) {
    Global::setGameBuyRatio("SVIP 购买时长享 8 折");
    BuyGameToFriendDialog* dialog = open({offer(30), offer(60)}, "", "小伙伴");
    // The card sits inside its list cell, as the cell's first child.
    auto* card = dynamic_cast<BuyChargePointItemLayout*>(dialog->getCardRow()->getItems().at(1)->getChildren().front());
    ASSERT_NE(card, nullptr);
    // Whatever the server's reduction or coupon, a gift costs the full gold.
    EXPECT_EQ(piecesOf(card->getPriceLine()).front(), "60");
    EXPECT_FALSE(card->getCouponBadge()->isVisible());
    EXPECT_FALSE(card->getStrikeLine()->isVisible());
    click(card);
    pump.frames(2);
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_TRUE(golds[0]);
    EXPECT_EQ(gifts[0].buy_way(), "gold");
    EXPECT_EQ(gifts[0].less_gold(), -1);
    EXPECT_EQ(gifts[0].gold(), 60);
    EXPECT_EQ(shown<BuyGameToFriendDialog>(), nullptr);
}

}  // namespace
