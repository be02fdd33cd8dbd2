// The feedback page with a chosen picture, and with an emoji typed after its
// first words, in a real window (under Xvfb
// with Mesa's software OpenGL): the picture is written beside the test and
// checked at chosen points.
#include <cstdlib>

#include "HelpTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "tasks/AdviseScene.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/Toast.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"

namespace help_test {
namespace {

using webapi_test::nearColour;
using webapi_test::Pixel;

class HelpWindow : public HelpFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under scripts/xvfb-test)";
        ASSERT_TRUE(window.open("feedback"));
        HelpFixture::SetUp();
    }
    void TearDown() override {
        if (window.isOpen()) HelpFixture::TearDown();
    }
    webapi_test::TestWindow window;
};

TEST_F(HelpWindow, TheFeedbackPageShowsThePicturePreviewInPlaceOfItsButton) {
    serveTypes({{1, "功能建议"}}, 1);
    AdviseScene* page = openAdvise();
    const Pixel orange{230, 120, 30};
    pickInFileDialog(writeFile("preview.png", pngBytes(320, 180, 230, 120, 30)));
    pressWidget(page->getSelectPictureButton());
    ASSERT_TRUE(pumpUntil([&] { return page->getPreview()->isVisible(); }));
    pump.frames(3);
    ASSERT_TRUE(window.capture(FEEDBACK_SCREENSHOT));

    EXPECT_TRUE(nearColour(window.at(398, 435), orange, 16)) << "the preview's centre";
    EXPECT_TRUE(nearColour(window.at(300, 380), orange, 16)) << "inside the preview, 240 x 135";
    // The clear button (287 x 128 from (554, 344)) in the sheet's button colour.
    EXPECT_TRUE(nearColour(window.at(580, 360), Pixel{43, 47, 58}, 16)) << "the clear button";
    EXPECT_FALSE(nearColour(window.at(560, 435), orange, 40)) << "nothing orange right of the preview";
}

// An emoji typed after the first words of the feedback: the words stay in
// the field, white where the text begins (the grey placeholder does not come
// back), and the toast says why the emoji was left out.
TEST_F(HelpWindow, AnEmojiTypedIntoTheFeedbackLeavesTheWordsBeforeItAndSaysWhy) {
    serveTypes({{1, "功能建议"}}, 1);
    AdviseScene* page = openAdvise();
    TextInput* field = page->getContentInput();
    ASSERT_EQ(FocusManager::getFocusedWidget(), field) << "the feedback takes the typing from the start";
    auto* input = cocos2d::InputInjector::getInstance();
    input->insertText("hello world ");
    pump.frames(1);
    input->insertText("\xF0\x9F\x98\x80");
    // The toast's fade-in, then a frame to draw it.
    pump.advance(0.6);
    pump.frames(2);
    ASSERT_EQ(field->getString(), "hello world ");
    Toast* toast = nullptr;
    for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
        if (auto* shown = dynamic_cast<Toast*>(child)) toast = shown;
    }
    ASSERT_NE(toast, nullptr) << "no toast";
    ASSERT_TRUE(window.capture(FEEDBACK_EMOJI_SCREENSHOT));

    // White ink over a part of a node (fractions of its width and height).
    const auto white = [](const Pixel& p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    const auto whiteIn = [&](const cocos2d::Node* node, cocos2d::Rect part) {
        int inked = 0;
        for (float fy = part.getMinY(); fy <= part.getMaxY(); fy += part.size.height / 20) {
            for (float fx = part.getMinX(); fx <= part.getMaxX(); fx += part.size.width / 100) {
                const cocos2d::Vec2 at = webapi_test::pointIn(node, fx, fy);
                inked += white(window.at(at.x, at.y)) ? 1 : 0;
            }
        }
        return inked;
    };
    // The typed words along the text's first line, from the field's left,
    // where the grey placeholder stood before any typing.
    EXPECT_GT(whiteIn(field->getTextField(), cocos2d::Rect(0, 0.8f, 0.25f, 0.19f)), 20)
        << "the words typed before the emoji are not on the screen";
    // The toast's words, on its plate at the foot of the page.
    const auto* words = toast->getChildByTag(Toast::kTextTag);
    ASSERT_NE(words, nullptr);
    EXPECT_GT(whiteIn(words, cocos2d::Rect(0.02f, 0.2f, 0.96f, 0.6f)), 20) << "the toast's words are not on the screen";
    const cocos2d::Vec2 plate = webapi_test::pointIn(toast, 0.01f, 0.5f);
    EXPECT_FALSE(white(window.at(plate.x, plate.y))) << "no plate under the toast's words";
}

}  // namespace
}  // namespace help_test
