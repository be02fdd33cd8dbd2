// The QR share dialog in a real window (under Xvfb with Mesa's software
// OpenGL): the drawn code stands in the middle of the panel with its quiet
// zone and finder patterns, the picture written beside the test.
#include <string>

#include "ShareTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "ui/TvShareVideoQrDialog.h"

namespace {

using webapi_test::nearColour;
using webapi_test::Pixel;

class QrShareWindow : public webapi_test::InWindow<share_test::ShareFixture> {
protected:
    QrShareWindow() : InWindow("qr share") {}
};

TEST_F(QrShareWindow, TheCodeStandsInThePanelWithItsQuietZoneAndFinderPatterns) {
    TvShareVideoQrDialog* dialog =
        TvShareVideoQrDialog::create(nullptr, "https://zerva.test/share/video/77/type/qrcode");
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    ASSERT_TRUE(pumpUntil([dialog] { return !dialog->getPng().empty(); }));
    pump.frames(3);
    captureTo(QRSHARE_SCREENSHOT, 2);

    // The 370-square code is centred at (960, 540): its top left corner at
    // (775, 725). 1040 picture pixels become 370 design ones, so a module
    // is 5.7 wide and the quiet zone 22.8.
    const Pixel white{255, 255, 255};
    const Pixel black{0, 0, 0};
    EXPECT_TRUE(nearColour(at(785, 715), white, 40)) << "the quiet zone";
    EXPECT_TRUE(nearColour(at(818, 682), black, 40)) << "the top left finder's centre";
    EXPECT_TRUE(nearColour(at(806, 694), white, 40)) << "the top left finder's inner ring";
    EXPECT_TRUE(nearColour(at(1102, 682), black, 40)) << "the top right finder's centre";
    EXPECT_TRUE(nearColour(at(818, 398), black, 40)) << "the bottom left finder's centre";
    EXPECT_TRUE(nearColour(at(420, 200), {38, 42, 51})) << "the panel";
    EXPECT_TRUE(nearColour(at(500, 870), {30, 33, 41})) << "the title bar";
    const Pixel shade = at(100, 100);
    EXPECT_LT(shade[0] + shade[1] + shade[2], 3 * 60) << "the shade around the panel";
}

}  // namespace
