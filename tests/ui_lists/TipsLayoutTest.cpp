/*
 * Checks that a tips bubble takes its size from its text plus fixed margins, for both values of
 * its direction flag and again after the text changes.
 */
#include "ListsTestSupport.h"
#include "ui/TipsLayout.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using namespace cocos2d;

namespace {

using TipsLayoutTest = ListsTest;

TEST_F(TipsLayoutTest, BubbleWrapsTheTextWithItsMarginsOnEitherSide) {
    for (bool down : {true, false}) {
        TipsLayout* tips = TipsLayout::create("问号说明 tips", down);
        ASSERT_NE(tips, nullptr);
        const Size text = tips->getLabel()->getContentSize();
        // Across, 62 is 31 on each side; in height, 74 is 31 + 43. The flag decides which lies
        // below the text: 31 when true, 43 when false.
        EXPECT_EQ(tips->getContentSize(), Size(text.width + 62, text.height + 74)) << down;
        EXPECT_EQ(tips->getBubble()->getContentSize(), tips->getContentSize()) << down;
        EXPECT_EQ(tips->getLabel()->getPosition(), down ? Vec2(31, 31) : Vec2(31, 43)) << down;

        tips->setText("a much longer explanation of the feature");
        const Size longer = tips->getLabel()->getContentSize();
        EXPECT_GT(longer.width, text.width);
        EXPECT_EQ(tips->getContentSize(), Size(longer.width + 62, longer.height + 74)) << down;
        EXPECT_EQ(tips->getLabel()->getPosition(), down ? Vec2(31, 31) : Vec2(31, 43)) << down;
    }
}

} // namespace
