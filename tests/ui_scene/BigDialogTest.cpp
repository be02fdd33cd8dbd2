/*
 * Checks how the dialogs size their panel and button row, and how a long message scrolls by key
 * and gamepad before the focus passes to the buttons. The scroll tests show a dialog, pump frames,
 * send strokes and read the inner container's y. The view is 456 high, so y runs from 456 minus
 * the inner height at the top of the text up to 0 at its end.
 */
#include <string>

#include "UiTestSupport.h"
#include "core/Utils.h"
#include "ui/BigDialog.h"
#include "ui/BigDialogMessage.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"

using namespace cocos2d;

namespace {

class BigDialogTest : public UiTest {
protected:
    // A scroll text of the given number of lines, shown with one button.
    BigDialogMessage* scrollDialog(int lines) {
        std::string text;
        for (int i = 0; i < lines; ++i) text += "line " + std::to_string(i) + "\n";
        auto* dialog = BigDialogMessage::create(nullptr);
        dialog->setScrollMessage(text);
        dialog->addButton("ok", false);
        dialog->show();
        pump.frames(2);
        return dialog;
    }
    float innerHeight(BigDialogMessage* d) { return d->getScrollView()->getInnerContainerSize().height; }
    float y(BigDialogMessage* d) { return d->getScrollView()->getInnerContainerPosition().y; }
    // Fewest lines whose text is higher than `height`.
    int linesAbove(float height) {
        // The result counts line breaks, not lines: the text is that many breaks and a final x. A
        // caller must build its text the same way to get the measured height. With no match from 1
        // to 199 breaks the result is -1, which the caller has to check.
        for (int lines = 1; lines < 200; ++lines) {
            auto* d = BigDialogMessage::create(nullptr);
            d->setScrollMessage(std::string(static_cast<size_t>(lines), '\n') + "x");
            const float inner = innerHeight(d);
            if (inner > height) return lines;
        }
        return -1;
    }
};

TEST_F(BigDialogTest, DefaultButtonRowAndItsHeight) {
    auto* plain = BigDialog::create(nullptr);
    plain->show();
    pump.frames(2);
    ASSERT_EQ(plain->getButtonCount(), 1u);
    EXPECT_EQ(plain->getContentLayout()->getContentSize(), Size(1150, 785));
    plain->dismiss();
    // The dismissed dialog gets ten frames to go away, so that the focus check further down
    // concerns one dialog alone.
    pump.frames(10);

    auto* message = BigDialogMessage::create(nullptr);
    message->setMessage("hello");
    message->show();
    pump.frames(2);
    ASSERT_EQ(message->getButtonCount(), 1u);
    EXPECT_EQ(message->getButton(0)->getTitleText(), Utils::getString("common_sure"));
    EXPECT_FLOAT_EQ(message->getButton(0)->getPosition().y, 43);
    EXPECT_TRUE(message->getButton(0)->isFocused());
    message->dismiss();
    pump.frames(10);

    auto* bare = BigDialogMessage::create(nullptr, false);
    bare->setTitle("title");
    bare->show();
    pump.frames(2);
    EXPECT_EQ(bare->getButtonCount(), 0u) << "no default button when asked for none";
    EXPECT_EQ(bare->getContentLayout()->getContentSize(), Size(1149, 786)) << "the title keeps the panel size";
}

TEST_F(BigDialogTest, ShortScrollTextShowsItsLastPixelsThenGivesTheFocusToTheButtons) {
    auto* d = scrollDialog(1);
    ASSERT_FLOAT_EQ(innerHeight(d), 476);
    // 456 - 476 = -20: the text starts at its top with 20 units still hidden below. The first
    // stroke down moves just those 20, and the second, with nothing left to scroll, leaves the
    // text.
    EXPECT_FLOAT_EQ(y(d), -20);
    ASSERT_TRUE(d->getScrollHolder()->isFocused());
    stroke(KeyCode::KEY_UP_ARROW);
    EXPECT_FLOAT_EQ(y(d), -20);
    stroke(KeyCode::KEY_DOWN_ARROW);
    EXPECT_FLOAT_EQ(y(d), 0);
    EXPECT_TRUE(d->getScrollHolder()->isFocused());
    stroke(KeyCode::KEY_DOWN_ARROW);
    EXPECT_TRUE(d->getButton(0)->isFocused());
}

TEST_F(BigDialogTest, LongTextScrollsByOneViewAndStopsAtBothEnds) {
    auto* d = scrollDialog(60);
    const float inner = innerHeight(d);
    // With more than three views of text the first step down is a whole view and cannot be cut
    // short by the end.
    ASSERT_GT(inner, 3 * 456.0f);
    const float top = 456 - inner;
    EXPECT_FLOAT_EQ(y(d), top);
    stroke(KeyCode::KEY_DOWN_ARROW);
    EXPECT_FLOAT_EQ(y(d), top + 456);
    while (y(d) < 0) stroke(KeyCode::KEY_DOWN_ARROW);
    EXPECT_FLOAT_EQ(y(d), 0) << "stops exactly at the end";
    EXPECT_TRUE(d->getScrollHolder()->isFocused());
    stroke(KeyCode::KEY_UP_ARROW);
    EXPECT_FLOAT_EQ(y(d), -456);
    // At 456 a stroke from -456, ten strokes reach the top of a text up to 5472 high; the surplus
    // ones must change nothing.
    for (int i = 0; i < 10; ++i) stroke(KeyCode::KEY_UP_ARROW);
    EXPECT_FLOAT_EQ(y(d), top) << "stops exactly at the top";
    while (y(d) < 0) stroke(KeyCode::KEY_DOWN_ARROW);
    stroke(KeyCode::KEY_DOWN_ARROW);
    EXPECT_TRUE(d->getButton(0)->isFocused());
}

TEST_F(BigDialogTest, GamepadScrollsAMiddleTextDownButNotBackUp) {
    const int lines = linesAbove(476);
    ASSERT_GT(lines, 0);
    const std::string text(static_cast<size_t>(lines), '\n');
    auto* middle = BigDialogMessage::create(nullptr);
    middle->setScrollMessage(text + "x");
    middle->addButton("ok", false);
    middle->show();
    pump.frames(2);
    const float inner = innerHeight(middle);
    // The behaviour below is checked for this band of heights: above the 476 of a short text and
    // at most 574. The text then starts between -118 and -20, and one press of 1011 brings it to
    // 0.
    ASSERT_GT(inner, 476);
    ASSERT_LE(inner, 574);
    padStroke(1011);
    EXPECT_FLOAT_EQ(y(middle), 0);
    padStroke(1010);
    EXPECT_FLOAT_EQ(y(middle), 0) << "the gamepad does not scroll such a text up";
}

} // namespace
