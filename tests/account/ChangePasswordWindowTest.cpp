// The 修改密码 page in a real window (under Xvfb with Mesa's software
// OpenGL), compared at chosen pixels against the page's own picture; the
// capture is kept beside the test for a look.
#include "SecurityTestSupport.h"

#include <string>

#include "account/ChangePasswordChangePasswordLayout.h"
#include "account/ChangePasswordScene.h"
#include "api_support/ScreenPixels.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCImage.h"
#include "ui/TextInput.h"

namespace {

using namespace security_test;
using webapi_test::nearColour;

class ChangePasswordWindow : public webapi_test::InWindow<SecurityTest> {
protected:
    ChangePasswordWindow() : InWindow("change password") {}
};

// The window is 1280 pixels wide and shows the 1920-wide design screen
// whole: the page's picture reaches its right edge, as it does at the left,
// where the base page's own background would show if it fell short.
TEST_F(ChangePasswordWindow, ThePagesPictureReachesTheRightEdgeOfTheWindow) {
    ChangePasswordScene* page = push(ChangePasswordScene::create());
    ASSERT_NE(page, nullptr);
    captureTo(std::string(ZERVA_SHOT_DIR) + "/change_password.png", 3);

    cocos2d::Image picture;
    const std::string file = cocos2d::FileUtils::getInstance()->fullPathForFilename("image/aboutus_bg.webp");
    ASSERT_TRUE(picture.initWithImageFile(file));
    ASSERT_EQ(picture.getWidth(), 1920);
    ASSERT_EQ(picture.getHeight(), 1080);
    // Rows clear of the labels, fields and hints, at both sides and past the
    // two thirds where the picture used to end.
    for (int y : {200, 540, 960}) {
        for (int x : {40, 1400, 1900}) {
            SCOPED_TRACE("at " + std::to_string(x) + ", " + std::to_string(y));
            EXPECT_TRUE(nearColour(at(x, y), webapi_test::pixelAt(&picture, x, y), 4));
        }
    }
    // The step over it is drawn: the old password's field.
    EXPECT_TRUE(nearColour(at(560 + 400, 760 + 38), {0x1E, 0x21, 0x29}, 20)) << "the old password's field";
}

}  // namespace
