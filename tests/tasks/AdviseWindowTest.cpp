// The feedback page with a chosen picture, in a real window (under Xvfb
// with Mesa's software OpenGL): the picture is written beside the test and
// checked at chosen points.
#include <cstdlib>

#include "HelpTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "tasks/AdviseScene.h"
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

}  // namespace
}  // namespace help_test
