// The layouts page with three layouts in a real window (run under Xvfb with
// Mesa's software OpenGL): its picture is written beside the test and
// checked at chosen points.
#include "ManagementTestSupport.h"

#include "api_support/ScreenPixels.h"
#include "platform/CCFileUtils.h"

namespace {

using namespace vgc_management_test;
using webapi_test::nearColour;
using webapi_test::Pixel;

class ManagementWindow : public webapi_test::InWindow<ManagementSceneTest> {
protected:
    ManagementWindow() : InWindow("controller layouts") {}
};

TEST_F(ManagementWindow, ThreeLayoutsWithTheSecondTickedAndItsPreview) {
    cocos2d::FileUtils::getInstance()->addSearchPath(ZERVA_SOURCE_DIR "/Resource/res");
    const std::string layout = Store::getDefaultConfigText();
    ASSERT_FALSE(layout.empty());
    open({"布局一", "布局二", "布局三"}, "布局二", layout);
    ASSERT_FALSE(layer()->getPreview()->getChildren().empty()) << "the default layout's controls";
    captureTo(VGC_MANAGEMENT_SCREENSHOT, 3);

    // Rows are 83.4 high with 38.6 between them from y 922 down: the second
    // row's middle is at 758.3, its tick at x 172.5.
    // The tick mark: a green disc (sampled below its white tick) on the current layout.
    EXPECT_TRUE(nearColour(at(172.5f, 758.3f - 12), {35, 170, 55})) << "the tick on the current layout";
    EXPECT_FALSE(nearColour(at(172.5f, 880.3f), {35, 170, 55})) << "no tick on the first row";
    EXPECT_TRUE(nearColour(at(620, 150), {43, 47, 58})) << "the preview panel";
    EXPECT_FALSE(nearColour(at(700, 300), {43, 47, 58})) << "the preview over the panel";
}

} // namespace
