// The account-security page of an account with a bound phone and e-mail
// address in a real window (under Xvfb with Mesa's software OpenGL),
// compared at chosen pixels; the picture is kept beside the test for a look.
#include "SecurityTestSupport.h"

#include "account/SafetyInfoLayout.h"
#include "account/SafetyItem.h"
#include "account/SafetyScene.h"
#include "api_support/ScreenPixels.h"
#include "ui/UIText.h"

namespace {

using namespace security_test;
using webapi_test::nearColour;

// The panels behind the rows (the sheet's "safetyscene_item_bg.png").
const webapi_test::Pixel kPanel{0x26, 0x2A, 0x33};

class SafetyWindow : public webapi_test::InWindow<SecurityTest> {
protected:
    SafetyWindow() : InWindow("account security") {}
};

TEST_F(SafetyWindow, TheBindingsAndQuickLoginSectionsShowTheirRowsOnPanels) {
    SafetyScene* page = push(SafetyScene::create());
    ASSERT_NE(page, nullptr);
    auto* layout = dynamic_cast<SafetyInfoLayout*>(page->getContent());
    ASSERT_NE(layout, nullptr);
    captureTo(std::string(ZERVA_SHOT_DIR) + "/safety_page.png", 3);

    // The list starts 950 from the bottom: a 40-high header, then the
    // bindings' panel (244 high, 35 below the header) from 875 down to 631,
    // then the quick login's header and its panel from 521 down to 399.
    EXPECT_TRUE(nearColour(at(1000, 700), kPanel, 16)) << "the e-mail row's panel";
    EXPECT_TRUE(nearColour(at(1000, 460), kPanel, 16)) << "the WeChat row's panel";
    EXPECT_FALSE(nearColour(at(1000, 585), kPanel, 8)) << "between the sections: the page's background";
    EXPECT_FALSE(nearColour(at(1000, 600), kPanel, 8)) << "above the quick login's panel";
    // The rows' texts are drawn: somewhere along the phone row's title line
    // a pixel differs from the panel.
    bool drawnTitle = false;
    for (int x = 305; x < 460 && !drawnTitle; x += 2) {
        for (int y = 829; y < 849 && !drawnTitle; y += 2) drawnTitle = !nearColour(at(x, y), kPanel, 40);
    }
    EXPECT_TRUE(drawnTitle) << "the phone row's title";
}

}  // namespace
