// The games the demo player owns, marked where a coupon and a bundle offer
// them, in a real window (run under Xvfb with Mesa's software OpenGL)
// against the local service: the coupon's choice of two games, 星际突击 his
// already, whose tile carries the 已拥有 badge at its top left where the
// other's shows its cover. The picture is written beside the test and checked
// at chosen points.
#include <string>

#include "CouponTestSupport.h"
#include "DemoServiceFixture.h"
#include "api_support/ScreenPixels.h"
#include "catalogue/GameListItemLayout.h"
#include "extension/CCTableViewCell.h"
#include "purchase/CouponGameListScene.h"
#include "ui/GridView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using namespace purchase_test;
using webapi_test::Pixel;
using webapi_test::pointIn;

class OwnedGamesWindowBase : public webapi_test::InWindow<CouponFixture> {
protected:
    OwnedGamesWindowBase() : InWindow("owned games") {}
};

class OwnedGamesWindow : public localservice::DemoServiceFixture<OwnedGamesWindowBase> {};

int distance(const Pixel& a, const Pixel& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

TEST_F(OwnedGamesWindow, ACouponsChoiceMarksTheGameHeOwnsAtItsTilesTopLeft) {
    ptc::coupon_entity coupon;
    coupon.set_id(511);
    coupon.set_user_coupon_id(70021);
    coupon.set_sub_type(2);
    coupon.set_title("双游戏兑换券");
    auto* choice = CouponGameListScene::create(coupon);
    ASSERT_NE(choice, nullptr);
    cocos2d::Director::getInstance()->pushScene(choice);
    ASSERT_TRUE(pumpUntil([&] { return choice->getGames().size() == 2; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    auto tileAt = [&](ssize_t index) {
        return static_cast<GameListItemLayout*>(choice->getGrid()
                                                    ->cellAtIndex(index)
                                                    ->getChildByTag(CouponGameListScene::kHolderTag)
                                                    ->getChildByTag(CouponGameListScene::kGameTileTag));
    };
    GameListItemLayout* owned = tileAt(0);
    GameListItemLayout* other = tileAt(1);
    ASSERT_EQ(owned->getGameId(), 1001);
    ASSERT_TRUE(owned->getBadge()->isVisible());
    EXPECT_EQ(owned->getBadgeText()->getString(), "已拥有");
    ASSERT_FALSE(other->getBadge()->isVisible());

    // A point of the badge's plate beside its words (left of them), and the
    // same point of the other tile, where its cover shows; both covers are
    // drawn once their pictures have arrived.
    const cocos2d::Vec2 onBadge = pointIn(owned->getBadge(), 0.06f, 0.5f);
    const cocos2d::Vec2 offset = onBadge - pointIn(owned, 0, 0);
    const cocos2d::Vec2 onCover = pointIn(other, 0, 0) + offset;
    const cocos2d::Vec2 ownCover = pointIn(owned, 0.5f, 0.5f);
    const cocos2d::Vec2 otherCover = pointIn(other, 0.5f, 0.5f);
    bool drawn = false;
    ASSERT_TRUE(pumpUntil([&] {
        captureTo(OWNED_GAMES_SCREENSHOT);
        drawn = distance(at(onBadge.x, onBadge.y), at(onCover.x, onCover.y)) > 60 &&
                distance(at(ownCover.x, ownCover.y), at(otherCover.x, otherCover.y)) > 30;
        return drawn;
    })) << "the badge's plate does not stand out from the other tile's cover";
}

}  // namespace
