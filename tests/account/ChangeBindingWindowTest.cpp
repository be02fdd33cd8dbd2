// The change-binding page's check step by the bound phone in a real window
// (under Xvfb with Mesa's software OpenGL), compared at chosen pixels; the
// picture is kept beside the test for a look.
#include "SecurityTestSupport.h"

#include "account/ChangeBindingCheckPhoneLayout.h"
#include "account/ChangeBindingScene.h"
#include "api_support/ScreenPixels.h"
#include "core/NodeUtils.h"
#include "ui/UIText.h"

namespace {

using namespace security_test;
using webapi_test::nearColour;

class ChangeBindingWindow : public webapi_test::InWindow<SecurityTest> {
protected:
    ChangeBindingWindow() : InWindow("change binding") {}
};

TEST_F(ChangeBindingWindow, ThePhoneCheckStepShowsTheCodeFieldTheCountdownAndTheNewAccountField) {
    ChangeBindingScene* page = ChangeBindingScene::create();
    ASSERT_NE(page, nullptr);
    page->setCheckInfo(ChangeBindingScene::kCheckPhone, ChangeBindingScene::kBindPhone);
    push(page);
    auto* step = dynamic_cast<ChangeBindingCheckLayout*>(page->shownStep());
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return step->getSentTip()->isVisible(); }));
    typeInto(step->getCodeInput(), "24");
    captureTo(std::string(ZERVA_SHOT_DIR) + "/change_binding_check_phone.png", 3);

    EXPECT_TRUE(nearColour(at(570 + 300, 700 + 38), {0x1E, 0x21, 0x29}, 20)) << "the code field";
    EXPECT_TRUE(nearColour(at(570 + 700, 520 + 38), {0x1E, 0x21, 0x29}, 20)) << "the new phone field";
    EXPECT_TRUE(nearColour(at(1190 - 200, 714 + 40), {0x2B, 0x2F, 0x3A}, 20)) << "the counting resend button";
    EXPECT_TRUE(nearColour(at(960 - 50, 355 + 22), {0x2B, 0x2F, 0x3A}, 20)) << "the next button";
    EXPECT_FALSE(nearColour(at(1190, 714), {0x1E, 0x21, 0x29}, 4)) << "the button's title is drawn";
    // The line saying where the code went ends with the account: the
    // button stands clear of it.
    const WorldFrame tip = NodeUtils::getWorldFrame(step->getSentTip());
    const WorldFrame resend = NodeUtils::getWorldFrame(step->getResendButton());
    EXPECT_LT(resend.top, tip.bottom) << "the resend button under the sent tip, not over it";
}

}  // namespace
