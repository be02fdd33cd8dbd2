// The set-password step of a registration in a real window (under Xvfb with
// Mesa's software OpenGL), compared at chosen pixels; the picture is kept
// beside the test for a look.
#include "RegisterTestSupport.h"

#include <cstdlib>

#include "account/RegisterBindLayer.h"
#include "account/RegisterSetPwdLayer.h"
#include "api_support/ScreenPixels.h"
#include "renderer/CCImage.h"

namespace {

using namespace register_test;
using webapi_test::Pixel;
using webapi_test::nearColour;

class RegisterWindow : public webapi_test::InWindow<RegisterTest> {
protected:
    RegisterWindow() : InWindow("registration") {}

    void capture(const std::string& name) { captureTo(std::string(ZERVA_SHOT_DIR) + "/" + name); }
};

TEST_F(RegisterWindow, TheSetPasswordStepShowsItsStepsFieldsAndCountdown) {
    open(RegisterScene::kModeRegister);
    auto* bind = shown<RegisterBindLayer>();
    ASSERT_NE(bind, nullptr);
    typeInto(bind->getAccountInput(), "13912345678");
    press(bind->getCodeButton());
    auto* step = shown<RegisterSetPwdLayer>();
    ASSERT_NE(step, nullptr);
    typeInto(step->getCodeInput(), "24");
    capture("set_password.png");

    // Left of the step's digit, inside its circle.
    EXPECT_TRUE(nearColour(at(715 + 18, 808 + 33), {0x2B, 0x2F, 0x3A}, 30)) << "the first step's grey circle";
    EXPECT_TRUE(nearColour(at(986 + 18, 808 + 33), {0x1E, 0x8E, 0x3E}, 30)) << "the current step's green circle";
    // Each circle ends before its title begins: from the digit rightwards,
    // the circle's fill and ring give way to the page left of the title.
    const struct {
        float circle, title;
        Pixel fill, ring;
    } steps[] = {{715, 774, {0x2B, 0x2F, 0x3A}, {0xBC, 0xBC, 0xBC}}, {986, 1051, {0x1E, 0x8E, 0x3E}, {0x31, 0xED, 0x4D}}};
    for (const auto& step : steps) {
        float x = step.circle + 32 + 14;
        while (x < step.title + 20 && (nearColour(at(x, 808 + 33), step.fill, 30) ||
                                       nearColour(at(x, 808 + 33), step.ring, 60))) {
            x += 0.5f;
        }
        EXPECT_LT(x, step.title) << "the circle at " << step.circle << " runs into its title";
    }
    EXPECT_TRUE(nearColour(at(562 + 380, 629 + 37), {0x1E, 0x21, 0x29}, 20)) << "the code field";
    EXPECT_TRUE(nearColour(at(961 + 20, 602 + 64), {0x2B, 0x2F, 0x3A}, 20)) << "the disabled resend button";
    EXPECT_TRUE(nearColour(at(960 - 380, 448 + 37), {0x1E, 0x21, 0x29}, 20)) << "the password field";
    EXPECT_TRUE(nearColour(at(960 + 50 + 20, 251 + 64), {0x2B, 0x2F, 0x3A}, 20)) << "the register button";
}

}  // namespace
