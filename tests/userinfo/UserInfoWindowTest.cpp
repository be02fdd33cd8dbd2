// The user information page in a skin, in a real window (run under Xvfb
// with Mesa's software OpenGL): the picture is written beside the test and
// checked at chosen points.
#include <cstdlib>
#include <string>
#include <vector>

#include "UserInfoTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "core/MyUser.h"
#include "renderer/CCImage.h"
#include "ui/UIImageView.h"
#include "core/NodeUtils.h"
#include "ui/UIButton.h"
#include "ui/FocusManager.h"
#include "ui/UIListView.h"
#include "userinfo/ModifyUserProfileDialog.h"
#include "userinfo/UserCenterModifyDilaogItem.h"
#include "userinfo/UserInfoChangeGenderBirthdayDialog.h"
#include "userinfo/UserInfoScene.h"

namespace {

using namespace userinfo_test;
using webapi_test::nearColour;
using webapi_test::Pixel;

class UserInfoWindow : public webapi_test::InWindow<UserInfoFixture> {
protected:
    UserInfoWindow() : InWindow("user information") {}
};

TEST_F(UserInfoWindow, ThePageInASkinShowsTheSkinsBackgroundAndButtons) {
    // The skin's texture: its background on the left half, its buttons on
    // the right.
    const Pixel background{40, 90, 150};
    const Pixel button{220, 120, 30};
    std::vector<unsigned char> rgba(64 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            const Pixel& c = x < 32 ? background : button;
            unsigned char* p = &rgba[static_cast<size_t>((y * 64 + x) * 4)];
            p[0] = static_cast<unsigned char>(c[0]);
            p[1] = static_cast<unsigned char>(c[1]);
            p[2] = static_cast<unsigned char>(c[2]);
            p[3] = 255;
        }
    }
    const auto png = cocos2d::Image::encodePNG(rgba.data(), 64, 32, false);
    serve("/skins/night/skin.png", std::string(png.begin(), png.end()));
    serve("/skins/night/skin.plist",
          sheetOf({{"PerSkin_background.jpg", 2, 2, 28, 28},
                   {"skin_normal.png", 34, 2, 28, 28},
                   {"skin_select.png", 34, 2, 28, 28}},
                  64, 32),
          "text/xml");
    wearSkin(SkinSpec{"night",
                      {{"PerSkin_Title_color", "FFD700"}, {"btn_normal", "FFFFFF"}, {"btn_seleted", "FFFFFF"}},
                      mediaUrl("/skins/night/skin.png"), mediaUrl("/skins/night/skin.plist")});
    MyUser::setVip(true);
    MyUser::setVipValidTime(2114294400);

    UserInfoScene* page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->widgets().skinBackground->isVisible());
    pump.frames(3);
    ASSERT_TRUE(window.capture(USER_INFO_SCREENSHOT));

    EXPECT_TRUE(nearColour(window.at(1700, 1000), background, 16)) << "the skin's background, top right";
    EXPECT_TRUE(nearColour(window.at(40, 40), background, 16)) << "the skin's background, bottom left";
    // The edit button's centre is (746, 184); away from its title.
    EXPECT_TRUE(nearColour(window.at(640, 230), button, 16)) << "the edit button in the skin's picture";
    // The recharge button of the wallet panel (centre 1680, 528 - 132 + 133).
    EXPECT_TRUE(nearColour(window.at(1570, 560), button, 16)) << "the recharge button in the skin's picture";
}

// A row of the modify-profile menu that the keys focus shows its words over
// its highlight, as the rows around it do.
TEST_F(UserInfoWindow, AFocusedRowOfTheProfileMenuKeepsItsWords) {
    ModifyUserProfileDialog* menu = ModifyUserProfileDialog::create();
    ASSERT_NE(menu, nullptr);
    menu->show();
    pump.frames(2);
    const auto rows = webapi_test::descendantsOf<UserCenterModifyDilaogItem>(menu->getList());
    ASSERT_GE(rows.size(), 2u);
    FocusManager::setInputMode(1);
    FocusManager::setFocus(rows[1]);
    pump.frames(3);
    ASSERT_TRUE(window.capture(USER_INFO_SCREENSHOT ".menu.png"));
    const auto wordsIn = [&](UserCenterModifyDilaogItem* row) {
        // The words stand from 57 in, over the row's middle.
        const WorldFrame frame = NodeUtils::getWorldFrame(row);
        int white = 0;
        for (float y = frame.bottom + 30; y < frame.bottom + 72; y += 1) {
            for (float x = frame.left + 57; x < frame.left + 240; x += 1) {
                white += nearColour(window.at(x, y), {0xFF, 0xFF, 0xFF}, 40) ? 1 : 0;
            }
        }
        return white;
    };
    const int unfocused = wordsIn(rows[0]);
    EXPECT_GT(unfocused, 100) << "the first row's words";
    EXPECT_GT(wordsIn(rows[1]), unfocused / 2) << "the focused row's words";
    EXPECT_TRUE(rows[1]->getChildByTag(UserCenterModifyDilaogItem::kTagHighlight)->isVisible());
}

// The gender page's two tiles carry 男 and 女 on their pictures, lit or not:
// each picture holds a glyph's worth of white among its colour.
TEST_F(UserInfoWindow, TheGenderPagesTilesCarryTheirWords) {
    auto* dialog = UserInfoChangeGenderBirthdayDialog::create(nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    pump.frames(3);
    ASSERT_TRUE(window.capture(USER_INFO_SCREENSHOT ".gender.png"));
    for (cocos2d::ui::Button* tile : {dialog->getMaleButton(), dialog->getFemaleButton()}) {
        const WorldFrame frame = NodeUtils::getWorldFrame(tile);
        // The 160-px round picture stands centred on the tile.
        int white = 0;
        for (float y = frame.centerY - 50; y < frame.centerY + 50; y += 1) {
            for (float x = frame.centerX - 50; x < frame.centerX + 50; x += 1) {
                white += nearColour(window.at(x, y), {0xFF, 0xFF, 0xFF}, 30) ? 1 : 0;
            }
        }
        EXPECT_GT(white, 300) << (tile == dialog->getMaleButton() ? "男" : "女");
    }
    dialog->dismiss();
}

}  // namespace
