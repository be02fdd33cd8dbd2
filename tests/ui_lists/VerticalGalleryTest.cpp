#include "base/CCScheduler.h"
#include <cmath>
#include <functional>
#include <vector>

#include "ListsTestSupport.h"
#include "ui/VerticalGallery.h"

using namespace cocos2d;
using cocos2d::ui::VerticalGallery;

namespace {

// A 300 x 300 picker at (800, 300) with items 60 high: the middle line is
// at y 150 of the picker, world y 450.
class VerticalGalleryTest : public ListsTest {
protected:
    VerticalGallery* makeGallery(int count, bool addToPage = true) {
        VerticalGallery* gallery = VerticalGallery::create();
        gallery->setContentSize(Size(300, 300));
        gallery->setPosition(Vec2(800, 300));
        for (int i = 0; i < count; ++i) {
            gallery->insertItem(i, makeItem(), [this](int index, ui::Widget*) { picked.push_back(index); });
        }
        if (addToPage) {
            page->addChild(gallery);
            pump.advance(0.5);
        }
        return gallery;
    }
    static ui::Widget* makeItem() {
        auto* item = ui::Widget::create();
        item->ignoreContentAdaptWithSize(false);
        item->setContentSize(Size(200, 60));
        return item;
    }
    // Height of the item's centre above the picker's middle line.
    static float offCentre(VerticalGallery* gallery, int index) {
        ui::Widget* item = gallery->getItem(index);
        return gallery->getContainer()->getPositionY() + item->getPositionY() - 150;
    }

    std::vector<int> picked;
};

TEST_F(VerticalGalleryTest, RestsWithTheSelectionOnTheMiddleLineAndEmphasisesIt) {
    VerticalGallery* gallery = makeGallery(5);
    EXPECT_EQ(gallery->getSelectedIndex(), 0);
    EXPECT_NEAR(offCentre(gallery, 0), 0, 0.01);
    EXPECT_FLOAT_EQ(gallery->getItem(0)->getScaleX(), 1.1f);
    EXPECT_EQ(gallery->getItem(0)->getOpacity(), 255);
    EXPECT_FLOAT_EQ(gallery->getItem(1)->getScaleX(), 1.0f);
    EXPECT_EQ(gallery->getItem(1)->getOpacity(), 200);

    gallery->scrollToIndex(3, 0.3f);
    EXPECT_EQ(picked.back(), 3);
    pump.frames(3);
    EXPECT_TRUE(gallery->isScrolling());
    pump.advance(0.5);
    EXPECT_FALSE(gallery->isScrolling());
    EXPECT_NEAR(offCentre(gallery, 3), 0, 0.01);

    // Stepping past either end does nothing.
    gallery->scrollToIndex(4, 0);
    const size_t calls = picked.size();
    gallery->selectNext(0.3f);
    EXPECT_EQ(gallery->getSelectedIndex(), 4);
    gallery->scrollToIndex(0, 0);
    gallery->selectPrevious(0.3f);
    EXPECT_EQ(gallery->getSelectedIndex(), 0);
    EXPECT_EQ(picked.size(), calls + 1);
}

TEST_F(VerticalGalleryTest, InsertAndRemoveKeepTheSameItemSelected) {
    VerticalGallery* gallery = makeGallery(4);
    gallery->scrollToIndex(2, 0);
    ui::Widget* selected = gallery->getItem(2);
    gallery->insertItem(2, makeItem(), nullptr);
    EXPECT_EQ(gallery->getItem(gallery->getSelectedIndex()), selected);
    gallery->removeItem(0);
    EXPECT_EQ(gallery->getItem(gallery->getSelectedIndex()), selected);
    gallery->removeItem(10);
    gallery->removeItem(-1);
    EXPECT_EQ(gallery->getItemCount(), 4);
    EXPECT_EQ(gallery->getItem(4), nullptr);
    // Re-stacked without gaps.
    for (int i = 0; i < gallery->getItemCount(); ++i) {
        EXPECT_FLOAT_EQ(gallery->getItem(i)->getPositionY(), 60 * i + 30) << i;
    }
    gallery->insertItem(0, nullptr, nullptr);
    EXPECT_EQ(gallery->getItemCount(), 4);
}

TEST_F(VerticalGalleryTest, RemovingAllCallsTheItemsCallbacksButNotTheGalleryWide) {
    VerticalGallery* gallery = makeGallery(3);
    gallery->scrollToIndex(2, 0);
    int galleryWide = 0;
    gallery->onSelected = [&galleryWide](int, ui::Widget*) { ++galleryWide; };
    picked.clear();
    gallery->removeAllItems();
    EXPECT_EQ(gallery->getItemCount(), 0);
    EXPECT_EQ(picked, (std::vector<int>{1, 0}));
    EXPECT_EQ(galleryWide, 0);
    // Selecting in an empty picker only moves the container.
    gallery->scrollToIndex(3, 0.3f);
    EXPECT_EQ(gallery->getContainer()->getPosition(), Vec2(150, 0));
    pump.frames(3);
}

TEST_F(VerticalGalleryTest, TapRecentresAndAFlingLandsByItsDistance) {
    VerticalGallery* gallery = makeGallery(12);
    // A zero duration selects without moving; a timed scroll moves.
    gallery->scrollToIndex(5, 0);
    pump.frames(1);
    EXPECT_NEAR(offCentre(gallery, 0), 0, 0.01);
    gallery->scrollToIndex(5, 0.3f);
    pump.advance(0.4);
    ASSERT_NEAR(offCentre(gallery, 5), 0, 0.01);

    // A tap re-centres the item under the middle line in 0.3 s.
    touchDown(950, 450);
    touchUp(950, 450);
    EXPECT_EQ(gallery->getSelectedIndex(), 5);
    pump.advance(0.4);
    EXPECT_NEAR(offCentre(gallery, 5), 0, 0.01);

    // A purely horizontal drag acts as a tap.
    touchDown(850, 450);
    touchMove(1000, 450);
    touchUp(1000, 450);
    pump.advance(0.4);
    EXPECT_EQ(gallery->getSelectedIndex(), 5);

    // Dragging up 60 points (one item) with a short fling of 27 points
    // shows the item below on the middle line: 5 - 1 = 4 (27 < 30).
    touchDown(950, 450);
    touchMove(950, 510);
    touchUp(950, 510);
    EXPECT_EQ(gallery->getSelectedIndex(), 4);
    pump.advance(0.2);
    EXPECT_NEAR(offCentre(gallery, 4), 0, 0.01);

    // A 300-point drag downwards flings another 300: ten items in all.
    gallery->scrollToIndex(0, 0.3f);
    pump.advance(0.4);
    touchDown(950, 450);
    touchMove(950, 150);
    touchUp(950, 150);
    EXPECT_EQ(gallery->getSelectedIndex(), 10);
}

} // namespace

// At rest the picker leaves the loop free; a turn, a drag or a change of its
// items brings the frames back until the emphasis has followed.
TEST_F(VerticalGalleryTest, AtRestItLetsTheLoopRestAndATurnOrAChangeWakesIt) {
    VerticalGallery* gallery = makeGallery(5);
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    auto rests = [&] { return scheduler->secondsUntilDue() > 0; };
    EXPECT_TRUE(rests());

    gallery->selectNext(0.3f);
    EXPECT_FALSE(rests()) << "a turn needs every frame";
    pump.frames(2);
    EXPECT_FALSE(rests());
    pump.advance(0.5);
    EXPECT_TRUE(rests());
    EXPECT_NEAR(offCentre(gallery, 1), 0, 0.01);
    EXPECT_FLOAT_EQ(gallery->getItem(1)->getScaleX(), 1.1f);

    // Moved from outside (a drag, an insertion): the next frame emphasises
    // the item now on the line, then the picker rests again.
    struct Case {
        const char* what;
        std::function<void()> change;
        int onTheLine;
    };
    const Case cases[] = {
        {"container moved", [&] { gallery->getContainer()->setPositionY(gallery->getContainer()->getPositionY() - 60); }, 2},
        // The items above move up by one: the one on the line is the same.
        {"item inserted", [&] { gallery->insertItem(0, makeItem(), nullptr); }, 2},
        {"emphasis changed", [&] { gallery->setSelectedScale(1.3f, 1.3f); }, 2},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_FALSE(rests()) << c.what;
        pump.frames(1);
        EXPECT_TRUE(rests()) << c.what;
        EXPECT_NEAR(offCentre(gallery, c.onTheLine), 0, 0.01) << c.what;
        EXPECT_GT(gallery->getItem(c.onTheLine)->getScaleX(), 1.05f) << c.what;
        EXPECT_FLOAT_EQ(gallery->getItem(0)->getScaleX(), 1.0f) << c.what;
    }
    EXPECT_FLOAT_EQ(gallery->getItem(2)->getScaleX(), 1.3f);
}
