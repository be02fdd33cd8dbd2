// The shipping-address dialog's region page in a real window (under Xvfb
// with Mesa's software OpenGL): the picture is written beside the test and
// checked at chosen points.
#include <string>

#include "UserInfoTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "userinfo/UserInfoChangeAddDialog.h"

namespace {

using namespace userinfo_test;
using webapi_test::nearColour;
using webapi_test::Pixel;

class AddressWindow : public webapi_test::InWindow<UserInfoFixture> {
protected:
    AddressWindow() : InWindow("shipping address") {}
};

TEST_F(AddressWindow, TheRegionPageShowsTheStepsThePickersBandAndTheFrame) {
    UserInfoChangeAddDialog* dialog = UserInfoChangeAddDialog::create(nullptr, addressConfig(kStoredAddress));
    ASSERT_NE(dialog, nullptr);
    dialog->setShadeType(UserInfoChangeAddDialog::kShadePicture);
    dialog->show();
    pump.frames(2);
    click(dialog->getContactNext());
    ASSERT_TRUE(dialog->getRegionPage()->isVisible());
    pump.frames(20);  // the pickers' glides
    ASSERT_TRUE(window.capture(ADDRESS_SCREENSHOT));

    // The content (1144 x 784) is centred: its corner at (388, 148); the
    // region page stands at x 410 of the screen.
    const Pixel panel{38, 42, 51};
    const Pixel band{40, 81, 56};  // the green band, a fifth opaque, over the panel
    const Pixel stepOn{30, 142, 62};
    const Pixel stepOff{43, 47, 58};
    EXPECT_TRUE(nearColour(window.at(765, 483), band, 14)) << "the band between the two pickers";
    EXPECT_TRUE(nearColour(window.at(1460, 598), panel, 10)) << "the panel right of the pickers";
    // Inside each step's circle, left of its digit.
    EXPECT_TRUE(nearColour(window.at(846, 755), stepOn, 14)) << "step 2 marked";
    EXPECT_TRUE(nearColour(window.at(526, 755), stepOff, 14)) << "step 1 not marked";
}

}  // namespace
