#include <cmath>

#include "ListsTestSupport.h"
#include "extension/CCScrollView.h"
#include "ui/ScrollBar.h"
#include "ui/UIScale9Sprite.h"

using namespace cocos2d;

namespace {

class ScrollBarTest : public ListsTest {
protected:
    // A 600-high view at (100, 100) and a bar whose track middle is at (510, 400).
    void build(float contentHeight) {
        view = extension::ScrollView::create(Size(400, 600));
        view->setDirection(extension::ScrollView::Direction::VERTICAL);
        view->setPosition(Vec2(100, 100));
        view->setContentSize(Size(400, contentHeight));
        view->setBounceable(false);
        page->addChild(view);
        view->setContentOffset(Vec2(0, view->minContainerOffset().y));
        bar = ScrollBar::create("image/vr_slider_bk.png", "image/vr_slider.png", view, ScrollBar::VERTICAL);
        ASSERT_NE(bar, nullptr);
        bar->setPosition(Vec2(510, 400));
        page->addChild(bar);
        pump.frames(1);
    }
    float thumbY() const { return bar->getThumb()->getPositionY(); }
    float thumbHeight() const { return bar->getThumb()->getContentSize().height; }

    extension::ScrollView* view = nullptr;
    ScrollBar* bar = nullptr;
};

TEST_F(ScrollBarTest, HiddenWhileTheContentFitsAndEqualHeightsStayFinite) {
    for (float height : {300.0f, 600.0f}) {
        build(height);
        EXPECT_FALSE(bar->isVisible()) << height;
        view->setContentOffset(Vec2(0, -10));
        pump.frames(2);
        EXPECT_TRUE(std::isfinite(thumbY())) << height;
        touchDown(512, 400);
        touchMove(512, 500);
        touchUp(512, 500);
        EXPECT_TRUE(std::isfinite(view->getContentOffset().y)) << height;
        bar->removeFromParent();
        view->removeFromParent();
    }
}

TEST_F(ScrollBarTest, ThumbFollowsTheContentAndShrinksWhenAPageLoads) {
    build(1200);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FLOAT_EQ(thumbHeight(), 300);
    // The content shows its top: the thumb stands at the top of the track.
    EXPECT_FLOAT_EQ(thumbY(), 150);
    view->setContentOffset(Vec2::ZERO);
    pump.frames(1);
    EXPECT_FLOAT_EQ(thumbY(), -150);
    view->setContentSize(Size(400, 2400));
    pump.frames(1);
    EXPECT_FLOAT_EQ(thumbHeight(), 150);
}

TEST_F(ScrollBarTest, DragClampsAtTheEndsAndATrackTouchJumps) {
    build(1200);
    const float minY = view->minContainerOffset().y;
    // The thumb is at the top (world y 550); dragging it far down stops the
    // content at its bottom end.
    touchDown(512, 550);
    EXPECT_TRUE(bar->isDragging());
    touchMove(512, 50);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0);
    touchMove(512, -500);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0);
    touchUp(512, -500);
    EXPECT_FALSE(bar->isDragging());
    EXPECT_FLOAT_EQ(thumbY(), -150);

    // A touch on the track in its upper half brings the thumb's top edge to
    // the touch point: 250 above the middle puts the thumb's centre at 100.
    touchDown(512, 650);
    touchUp(512, 650);
    EXPECT_FLOAT_EQ(thumbY(), 100);
    EXPECT_LT(view->getContentOffset().y, 0);
    EXPECT_GT(view->getContentOffset().y, minY);
    // A touch beside the track is not taken.
    const Vec2 before = view->getContentOffset();
    touchDown(700, 300);
    touchUp(700, 300);
    EXPECT_EQ(view->getContentOffset(), before);
}

TEST_F(ScrollBarTest, KeepsItsViewAliveAfterTheOwnerRemovesIt) {
    build(1200);
    view->removeFromParent();
    pump.frames(2);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FLOAT_EQ(thumbHeight(), 300);
}

TEST_F(ScrollBarTest, RefusesMissingImagesAndAMissingView) {
    auto* scroll = extension::ScrollView::create(Size(100, 100));
    EXPECT_EQ(ScrollBar::create("image/no_such_track.png", "image/vr_slider.png", scroll, 1), nullptr);
    EXPECT_EQ(ScrollBar::create(ui::Scale9Sprite::createWithSpriteFrameName("vr_slider_bk.png"),
                                ui::Scale9Sprite::createWithSpriteFrameName("vr_slider.png"), nullptr, 1),
              nullptr);
}

} // namespace
