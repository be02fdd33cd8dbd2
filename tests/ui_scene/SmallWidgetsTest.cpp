/*
 * Checks four small widgets one by one: a hollow frame made of bars, a clipped one-line label, the
 * dots under a page view and a list dialog. Most checks read positions and sizes straight after a
 * setter; frames are pumped just where a page turn or a dialog has to run.
 */
#include "2d/CCLabel.h"
#include "2d/CCLayer.h"
#include "UiTestSupport.h"
#include "ui/CocosGUI.h"
#include "ui/HollowOutFrame.h"
#include "ui/LabelFadeout.h"
#include "ui/PageIndicator.h"
#include "ui/PopListDialog.h"

using namespace cocos2d;

namespace {

using SmallWidgetsTest = UiTest;

// The rectangle a bar covers inside its parent.
Rect covered(Node* bar) {
    // A node's position is that of its anchor, so the lower left corner is the position less the
    // anchor's share of the size. A 100 x 4 bar anchored at (0, 1) and placed at (0, 50) covers y
    // from 46 to 50. Bars can thus be compared whatever anchors they use.
    const Size size = bar->getContentSize();
    const Vec2 anchor = bar->getAnchorPoint();
    const Vec2 at = bar->getPosition();
    return Rect(at.x - anchor.x * size.width, at.y - anchor.y * size.height, size.width, size.height);
}

TEST_F(SmallWidgetsTest, HollowOutFrameBarsLieInsideItsEdges) {
    auto* frame = HollowOutFrame::create();
    frame->setContentSize(Size(100, 50));
    // Bars are 4 thick and lie within the 100 x 50 frame: the top one starts at 50 - 4 = 46, the
    // right one at 100 - 4 = 96. The side bars run the full height and share the corners.
    EXPECT_EQ(covered(frame->getTopBar()), Rect(0, 46, 100, 4));
    EXPECT_EQ(covered(frame->getBottomBar()), Rect(0, 0, 100, 4));
    EXPECT_EQ(covered(frame->getLeftBar()), Rect(0, 0, 4, 50));
    EXPECT_EQ(covered(frame->getRightBar()), Rect(96, 0, 4, 50));
}

TEST_F(SmallWidgetsTest, LabelFadeoutKeepsItsLineCentredAndClipped) {
    auto* label = LabelFadeout::create();
    EXPECT_TRUE(label->isClippingEnabled());
    label->setContentSize(Size(300, 60));
    label->setString("a long line of text");
    label->setTextColor(Color3B::RED);
    // The line stands at half the height, 60 / 2 = 30, and starts at the left edge.
    EXPECT_EQ(label->getLabel()->getPosition(), Vec2(0, 30));
    EXPECT_EQ(label->getLabel()->getColor(), Color3B::RED);
    EXPECT_EQ(label->getLabel()->getString(), "a long line of text");
}

TEST_F(SmallWidgetsTest, PageIndicatorPlacesDotsAndFollowsTurns) {
    auto* empty = ui::PageView::create();
    int events = 0;
    // A page view without pages still gives an indicator, but one with neither background nor
    // dots, so both getters may return null.
    auto* none = PageIndicator::create(empty, [&](Ref*, ui::PageView::EventType) { ++events; });
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getBackground(), nullptr);
    EXPECT_EQ(none->getSelectedDot(), nullptr);

    auto* pages = ui::PageView::create();
    pages->setContentSize(Size(300, 100));
    for (int i = 0; i < 3; ++i) pages->addPage(ui::Layout::create());
    auto* dots = PageIndicator::create(pages, [&](Ref*, ui::PageView::EventType) { ++events; });
    // Each dot carries its page index as its tag; the three stand at x 15, 39 and 63.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(dots->getChildByTag(i)->getPosition().x, 15 + 24 * i);
    ASSERT_NE(dots->getSelectedDot(), nullptr);
    EXPECT_EQ(dots->getSelectedDot()->getTag(), 0);
    EXPECT_EQ(dots->getBackground()->getContentSize(), Size(92, 20));
    EXPECT_TRUE(dots->getBackground()->isVisible());

    // The page view has to be in the running scene for its scroll to advance with the frames.
    page->addChild(pages);
    page->addChild(dots);
    pages->scrollToPage(2);
    ASSERT_TRUE(pumpUntil([&] { return events > 0; }));
    EXPECT_EQ(dots->getSelectedDot()->getTag(), 2);
    // Going from page 0 to page 2 counts as one turn, and the callback given to create hears it
    // once.
    EXPECT_EQ(events, 1);
}

TEST_F(SmallWidgetsTest, PopListDialogHoldsItsItemsAndResizesItsList) {
    auto* dialog = PopListDialog::create(nullptr);
    ASSERT_NE(dialog->getList(), nullptr);
    EXPECT_EQ(dialog->getList()->getContentSize(), Size(797, 539));
    auto* item = ui::Widget::create();
    dialog->addItem(item);
    dialog->setListSize(400, 300);
    EXPECT_EQ(dialog->getList()->getContentSize(), Size(400, 300));
    EXPECT_EQ(item->getParent(), dialog->getList()) << "the items stay in the resized list";
    EXPECT_EQ(dialog->getList()->getParent(), dialog);
    dialog->show();
    pump.frames(2);
    dialog->dismiss();
    pump.frames(10);
}

} // namespace
