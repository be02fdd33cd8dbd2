// The arena list in a real window (under Xvfb with Mesa's software OpenGL)
// against the local service's demo data: the activity banners drawn from the
// service's pictures with the dots under them, the picture written beside
// the test and checked at chosen points.
#include <string>

#include "ArenaVideoTestSupport.h"
#include "DemoServiceFixture.h"
#include "api_support/ScreenPixels.h"
#include "arena/ArenaListScene.h"
#include "arena/ArenaUserSelftInfoLayout.h"
#include "arena/GameArenaScene.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "ui/AnyImageView.h"
#include "ui/LoopDisplayLayout.h"
#include "ui/PageIndicator.h"
#include "ui/UIImageView.h"
#include "ui/UIPageView.h"

namespace {

using webapi_test::nearColour;
using webapi_test::Pixel;

// The painted banners of the demo's two activities (tests/data/demo/catalogue.json):
// purple #6e3985 and blue #1f89c7 under the painter's shading, which changes
// their brightness across the picture but not their hue.
::testing::AssertionResult bannerHue(Pixel p, int page) {
    const bool purple = p[0] > p[1] + 15 && p[2] > p[1] + 15;
    const bool blue = p[2] > p[0] + 40 && p[1] > p[0] + 20;
    if (page == 0 ? purple && !blue : blue && !purple) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << p[0] << ", " << p[1] << ", " << p[2] << ") is not the "
                                         << (page == 0 ? "purple" : "blue") << " banner";
}
const Pixel kDotLit{0x31, 0xed, 0x4d};
const Pixel kDotPlain{0xbc, 0xbc, 0xbc};

class ArenaListWindow
    : public webapi_test::InWindow<localservice::DemoServiceFixture<arena_video_test::VideoPagesFixture>> {
protected:
    ArenaListWindow() : InWindow("arena list") {}

    // The middle of a dot, on screen.
    static cocos2d::Vec2 dotCentre(const PageIndicator* dots, int page) {
        const cocos2d::Node* dot = dots->getChildByTag(page);
        return dot ? webapi_test::pointIn(dot, 0.5f, 0.5f) : cocos2d::Vec2();
    }
    // A point of the shown banner below its painted name.
    static cocos2d::Vec2 bannerPoint(const LoopDisplayLayout* carousel) {
        return webapi_test::pointIn(carousel->getPageView(), 0.5f, 0.2f);
    }
};

TEST_F(ArenaListWindow, TheBannersAreTheServicesPicturesWithTheShownOnesDotLit) {
    auto* page = push(ArenaListScene::create());
    ASSERT_TRUE(pumpUntil([&] { return page->getCarousel() != nullptr; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    LoopDisplayLayout* carousel = page->getCarousel();
    ASSERT_EQ(carousel->getPictures().size(), 2u);
    // Both banners come down and replace the default picture (64 x 36).
    ASSERT_TRUE(pumpUntil([&] {
        for (AnyImageView* picture : carousel->getPictures()) {
            if (picture->getVirtualRendererSize().width != 1280) return false;
        }
        return true;
    }));
    PageIndicator* dots = carousel->getPageIndicator();
    ASSERT_NE(dots, nullptr);
    // The page shown wears its banner and its dot is the lit one.
    const auto expectShown = [&](int shown) {
        SCOPED_TRACE("page " + std::to_string(shown));
        const cocos2d::Vec2 banner = bannerPoint(carousel);
        EXPECT_TRUE(bannerHue(at(banner.x, banner.y), shown)) << "its banner";
        const cocos2d::Vec2 lit = dotCentre(dots, shown);
        const cocos2d::Vec2 plain = dotCentre(dots, 1 - shown);
        EXPECT_TRUE(nearColour(at(lit.x, lit.y), kDotLit, 24)) << "its dot";
        EXPECT_TRUE(nearColour(at(plain.x, plain.y), kDotPlain, 24)) << "the other dot";
    };

    // The carousel turns by itself every five seconds; just after a turn the
    // next one is far away.
    const int first = carousel->getCurrentIndex();
    ASSERT_TRUE(pumpUntil([&] { return carousel->getCurrentIndex() != first; }));
    captureTo(ARENA_LIST_SCREENSHOT, 3);
    expectShown(carousel->getCurrentIndex());

    // The arrow's step turns it on, back to the other banner.
    const int turned = carousel->getCurrentIndex();
    carousel->showNext();
    pump.advance(1);
    ASSERT_NE(carousel->getCurrentIndex(), turned);
    captureTo(ARENA_LIST_SCREENSHOT, 3);
    expectShown(carousel->getCurrentIndex());
}

// The hall's own record with the demo player's picture: his whole face in
// the round head, not its middle squeezed to a sliver between the corners.
TEST_F(ArenaListWindow, TheHallsHeadShowsThePlayersWholeFace) {
    const std::string picture = service.mediaUrl() + "/pictures/avatars/a10001.png";
    MyUser::setAvatar(picture);
    auto* hall = push(GameArenaScene::create(1013, 1013));
    ArenaUserSelftInfoLayout* mine = hall->getMyInfoPage();
    ASSERT_NE(mine, nullptr);
    AnyImageView* head = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        for (AnyImageView* view : webapi_test::descendantsOf<AnyImageView>(mine)) {
            if (view->getPendingUrl().find("/avatars/a10001.png") != std::string::npos &&
                view->getVirtualRendererSize().width == 160) {
                head = view;
            }
        }
        return head != nullptr;
    })) << "the player's picture never came";
    ASSERT_TRUE(pumpUntilNoWaiting());
    captureTo(ARENA_HALL_HEAD_SCREENSHOT, 3);
    // The painted face (tests/servers/local/paint): skin from a third to a
    // half of the way down, on either side of the middle; the ground round
    // it is the picture's green.
    const WorldFrame frame = NodeUtils::getWorldFrame(head);
    const float side = frame.right - frame.left;
    for (const float dx : {-0.12f, 0.12f}) {
        SCOPED_TRACE(dx);
        const Pixel cheek = at(frame.centerX + dx * side, frame.top - 0.45f * side);
        EXPECT_GT(cheek[0], cheek[1] + 10) << "no skin where the cheek is: " << cheek[0] << "," << cheek[1] << ","
                                           << cheek[2];
    }
    MyUser::setAvatar("");
}

}  // namespace
