/*
 * Checks a banner carousel: how its index moves, what activating a banner routes, and how pictures
 * and dots go with the pages. The fixture installs a router that records each routed type and
 * parameter in `routed`. Tests ask for a turn by method, key or pad, or let the timer make one,
 * and call settle before reading the index, because it changes with the turn and not with the
 * request.
 */
#include <string>
#include <utility>
#include <vector>

#include "ListsTestSupport.h"
#include "base/CCController.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/LoopDisplayLayout.h"
#include "ui/PageIndicator.h"
#include "ui/UIImageView.h"
#include "ui/UIPageView.h"

using namespace cocos2d;

namespace {

class LoopDisplayLayoutTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        // The router is set on the class, not on one carousel, and captures this fixture. TearDown
        // must therefore clear it before the fixture is destroyed.
        LoopDisplayLayout::setRouter([this](int type, const std::string& param) { routed.emplace_back(type, param); });
    }
    void TearDown() override {
        LoopDisplayLayout::setRouter(nullptr);
        ListsTest::TearDown();
    }
    LoopDisplayLayout* makeCarousel(std::vector<int> types) {
        std::vector<LoopDisplayLayout::Item> items;
        for (size_t i = 0; i < types.size(); ++i) {
            // The first value counts from 1 but the parameter from 0: for types {3, 4, 5} the
            // second item is 2 with type 4 and "param1".
            items.push_back({static_cast<int>(i) + 1, "banner", types[i], "param" + std::to_string(i), ""});
        }
        LoopDisplayLayout* carousel = LoopDisplayLayout::create(items);
        carousel->setPosition(Vec2(0, 300));
        page->addChild(carousel);
        pump.frames(1);
        return carousel;
    }
    // Lets a requested page turn finish.
    void settle() { pump.advance(1.0); }

    std::vector<std::pair<int, std::string>> routed;
};

TEST_F(LoopDisplayLayoutTest, StepsWrapAtBothEndsAndTheTimerAdvances) {
    LoopDisplayLayout* carousel = makeCarousel({3, 4, 5});
    EXPECT_EQ(carousel->getCurrentIndex(), 0);
    carousel->showPrevious();
    settle();
    // One step back from index 0 wraps to the last of three pages, index 2.
    EXPECT_EQ(carousel->getCurrentIndex(), 2);
    carousel->showNext();
    settle();
    EXPECT_EQ(carousel->getCurrentIndex(), 0);
    // No turn is requested here, so only the timer can move the index. This wait and the settling
    // time together must bring one turn, not two.
    pump.advance(5);
    settle();
    EXPECT_EQ(carousel->getCurrentIndex(), 1);
    carousel->activate();
    // Index 1 holds type 4 and "param1", so the entry shows that activation uses the current page,
    // not the first.
    EXPECT_EQ(routed, (std::vector<std::pair<int, std::string>>{{4, "param1"}}));
}

TEST_F(LoopDisplayLayoutTest, KeysTurnPagesAndNeverTakeTheFocusAway) {
    LoopDisplayLayout* carousel = makeCarousel({3, 4, 5});
    auto* neighbour = ui::Widget::create();
    neighbour->setFocusEnabled(true);
    neighbour->ignoreContentAdaptWithSize(false);
    neighbour->setContentSize(Size(100, 100));
    // A focusable widget to the right gives the right arrow somewhere to go, so the focus stays
    // put only if the carousel uses the key itself.
    neighbour->setPosition(Vec2(1800, 500));
    page->addChild(neighbour);
    FocusManager::setFocus(carousel);
    EXPECT_TRUE(carousel->getFocusFrame()->isVisible());
    press(KeyCode::KEY_RIGHT_ARROW);
    release(KeyCode::KEY_RIGHT_ARROW);
    settle();
    EXPECT_EQ(carousel->getCurrentIndex(), 1);
    EXPECT_EQ(FocusManager::getFocusedWidget(), carousel);
    // The index follows the page turn, not the request.
    padStroke(Controller::BUTTON_DPAD_LEFT);
    settle();
    EXPECT_EQ(carousel->getCurrentIndex(), 0);
    padStroke(Controller::BUTTON_DPAD_LEFT);
    settle();
    EXPECT_EQ(carousel->getCurrentIndex(), 2);
    EXPECT_EQ(FocusManager::getFocusedWidget(), carousel);
    padStroke(Controller::BUTTON_A);
    EXPECT_EQ(routed.size(), 1u);
    // Two steps left from index 1 pass 0 and wrap to 2, whose type is 5.
    EXPECT_EQ(routed.back().first, 5);
}

TEST_F(LoopDisplayLayoutTest, OneOrNoItemsAndNonPositiveTypes) {
    LoopDisplayLayout* single = makeCarousel({7});
    single->showNext();
    single->showPrevious();
    // Long enough for the timer to turn a page, as the first test shows, yet a single page must
    // stay at index 0.
    pump.advance(6);
    EXPECT_EQ(single->getCurrentIndex(), 0);
    single->activate();
    EXPECT_EQ(routed.size(), 1u);

    LoopDisplayLayout* none = makeCarousel({});
    none->showNext();
    none->activate();
    LoopDisplayLayout* inert = makeCarousel({0, -1});
    inert->activate();
    // The first activation met type 0; this turn brings up type -1, so both are tried and neither
    // may be routed.
    inert->showNext();
    settle();
    inert->activate();
    // The one entry is still that of the single carousel above.
    EXPECT_EQ(routed.size(), 1u);
}

// Each banner is a remote picture showing the default one until it has
// loaded, and the dots under the pages light the page the carousel shows.
TEST_F(LoopDisplayLayoutTest, BannersAreRemotePicturesAndTheDotsFollowThePage) {
    // Off the stage nothing is fetched yet: the address waits in the picture.
    std::vector<LoopDisplayLayout::Item> addressed{{1, "a", 1, "", "http://pictures.zerva.test/a.jpg"},
                                                   {2, "b", 1, "", "http://pictures.zerva.test/b.jpg"}};
    // This carousel is never added to the page. It is checked before makeCarousel pumps a frame,
    // since by cocos2d custom an object from create with no owner is released at the end of a
    // frame.
    LoopDisplayLayout* offStage = LoopDisplayLayout::create(addressed);
    ASSERT_EQ(offStage->getPictures().size(), 2u);
    EXPECT_EQ(offStage->getPictures()[1]->getRequestUrl(), "http://pictures.zerva.test/b.jpg");

    LoopDisplayLayout* carousel = makeCarousel({3, 4, 5});
    const std::vector<AnyImageView*>& pictures = carousel->getPictures();
    ASSERT_EQ(pictures.size(), 3u);
    for (size_t k = 0; k < pictures.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(pictures[k]->getParent(), carousel->getPageView()->getItem(static_cast<ssize_t>(k)));
        EXPECT_EQ(pictures[k]->getContentSize(), Size(1500, 470));
        // The default picture's own size is 64 x 36, while the widget keeps the full 1500 x 470
        // banner size.
        EXPECT_EQ(pictures[k]->getVirtualRendererSize(), Size(64, 36)) << "the default picture";
    }

    PageIndicator* dots = carousel->getPageIndicator();
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->getParent(), carousel);
    // Dot tags start at 0, so -1 can stand for no selected dot.
    const auto selectedTag = [dots] { return dots->getSelectedDot() ? dots->getSelectedDot()->getTag() : -1; };
    for (int tag = 0; tag < 3; ++tag) EXPECT_NE(dots->getChildByTag(tag), nullptr) << tag;
    // Tags 0 to 2 belong to the three banners; a dot with tag 3 would be one too many.
    EXPECT_EQ(dots->getChildByTag(3), nullptr);
    EXPECT_EQ(selectedTag(), 0);
    carousel->showNext();
    settle();
    EXPECT_EQ(carousel->getCurrentIndex(), 1);
    EXPECT_EQ(selectedTag(), 1);
    carousel->showPrevious();
    // The first turn back must finish before the second is requested: the index goes from 1 to 0
    // and then wraps to 2.
    settle();
    carousel->showPrevious();
    settle();
    EXPECT_EQ(carousel->getCurrentIndex(), 2) << "the index still follows the turns";
    EXPECT_EQ(selectedTag(), 2);

    // Without banners there are no dots.
    LoopDisplayLayout* none = makeCarousel({});
    // The indicator itself exists even for an empty carousel, so callers get an object without
    // dots, not null.
    ASSERT_NE(none->getPageIndicator(), nullptr);
    EXPECT_EQ(none->getPageIndicator()->getSelectedDot(), nullptr);
    EXPECT_EQ(none->getPageIndicator()->getChildByTag(0), nullptr);
}

} // namespace
