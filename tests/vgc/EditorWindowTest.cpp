// The layout editor in a real window (run under Xvfb with Mesa's software
// OpenGL), in edit state with the frame on the picked left shoulder button:
// its picture is written beside the test and checked at chosen points.
#include "ManagementTestSupport.h"

#include "api_support/ScreenPixels.h"
#include "base/CCInputInjector.h"
#include "platform/CCFileUtils.h"
#include "vgc/FuncationalControl.h"
#include "vgc/VirtualGameController.h"

namespace {

using namespace vgc_management_test;
using webapi_test::nearColour;

class EditorWindow : public webapi_test::InWindow<ManagementSceneTest> {
protected:
    EditorWindow() : InWindow("controller editor") {}
};

TEST_F(EditorWindow, TheEditorShowsTheFrameOnThePickedButtonAndThePencil) {
    cocos2d::FileUtils::getInstance()->addSearchPath(ZERVA_SOURCE_DIR "/Resource/res");
    // Past the first-use guide, which would cover the page.
    UserProfile::getInstance()->setCustomIsFirstEnterVirtualGameControllerCustom(false);
    open({"布局一"}, "布局一", Store::getDefaultConfigText());
    click(pageButton("soft_controller_management_edit"));
    VirtualGameControllerCustomScene* editor = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        editor = dynamic_cast<VirtualGameControllerCustomScene*>(
            cocos2d::Director::getInstance()->getRunningVirtualScene());
        return editor != nullptr;
    }));
    // The left shoulder button: centre (124.8, 680.4), 153.6 square.
    const cocos2d::Vec2 lb(124.8f, 680.4f);
    cocos2d::InputInjector::getInstance()->touchBegan(1, lb);
    pump.frames(1);
    cocos2d::InputInjector::getInstance()->touchEnded(1, lb);
    ASSERT_TRUE(pumpUntil([&] { return editor->getController()->getEditFrame()->isVisible(); }));
    captureTo(VGC_EDITOR_SCREENSHOT, 3);

    const webapi_test::Pixel green{49, 237, 77};
    EXPECT_TRUE(nearColour(at(50, 606), green)) << "the frame's corner mark, bottom left";
    EXPECT_TRUE(nearColour(at(199, 755), green)) << "the frame's corner mark, top right";
    EXPECT_FALSE(nearColour(at(400, 680), green)) << "nothing beside the frame";
}

// The first entry shows the guide over the editor: its first page says in
// words what to do, white on the veil under its drawing.
TEST_F(EditorWindow, TheGuidesFirstPageShowsItsWords) {
    cocos2d::FileUtils::getInstance()->addSearchPath(ZERVA_SOURCE_DIR "/Resource/res");
    UserProfile::getInstance()->setCustomIsFirstEnterVirtualGameControllerCustom(true);
    open({"布局一"}, "布局一", Store::getDefaultConfigText());
    click(pageButton("soft_controller_management_edit"));
    ASSERT_TRUE(pumpUntil([&] {
        return dynamic_cast<VirtualGameControllerCustomScene*>(
                   cocos2d::Director::getInstance()->getRunningVirtualScene()) != nullptr;
    }));
    pump.frames(3);
    captureTo(VGC_GUIDE_SCREENSHOT, 3);

    // The headline's band (rows 730 to 790 of the picture from its top).
    int white = 0;
    for (float y = 1080 - 790; y < 1080 - 730; y += 2) {
        for (float x = 560; x < 1360; x += 2) {
            if (nearColour(at(x, y), {255, 255, 255}, 12)) ++white;
        }
    }
    EXPECT_GT(white, 150) << "the headline's strokes";
    EXPECT_FALSE(nearColour(at(300, 300), {255, 255, 255}, 40)) << "the veil elsewhere";
}

} // namespace
