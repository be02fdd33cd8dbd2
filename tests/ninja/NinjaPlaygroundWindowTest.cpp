// The arena's playground and substitute setting with a chosen entry of
// each, in a real window (under Xvfb with Mesa's software OpenGL): the
// picture is written beside the test and checked at chosen points.
#include "NinjaTestSupport.h"
#include "2d/CCSprite.h"
#include "api_support/ScreenPixels.h"
#include "ninja/NinjaArenaSelectPlaygroudSubstituteDialog.h"
#include "renderer/CCTexture2D.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIScale9Sprite.h"

namespace ninja_test {
namespace {

using webapi_test::nearColour;
using webapi_test::Pixel;
using webapi_test::pointIn;

// Adds solid-colour pictures to the windowed fixture, so a test can tell from one sampled pixel
// which picture was drawn where.
class NinjaPlaygroundWindow : public webapi_test::InWindow<NinjaFixture> {
protected:
    NinjaPlaygroundWindow() : InWindow("ninja arena playground") {}
    // Registers the reply before handing out its address, so a view that loads the address finds
    // the picture already there. The name becomes the path: "valley" is served at
    // /pictures/valley.png. Two pictures in one test therefore need different names.
    std::string picture(const std::string& name, int width, int height, Pixel colour) {
        const std::string path = "/pictures/" + name + ".png";
        pictures.setReply(path, testserver::HttpTestReply::text(
                                    200, webapi_test::solidPng(width, height, static_cast<unsigned char>(colour[0]),
                                                               static_cast<unsigned char>(colour[1]),
                                                               static_cast<unsigned char>(colour[2]))));
        return pictures.url(path);
    }
};

// The width of the picture the view shows (0 without one).
int shownWidth(AnyImageView* view) {
    // Each link may still be null while a picture is loading, and that gives 0, so this can be
    // polled from the first frame. The width is the texture's own in pixels, not the size the view
    // is laid out at.
    cocos2d::Sprite* sprite = view->getImageRenderer() ? view->getImageRenderer()->getSprite() : nullptr;
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPixelsWide() : 0;
}

TEST_F(NinjaPlaygroundWindow, TheChosenPlaygroundAndSubstituteShowTheirPicturesAboveTheFocusedSave) {
    const Pixel sea{0x21, 0x61, 0x8C}, ember{0xC0, 0x39, 0x2B};
    // The chosen playground is the second entry and the only one with a picture, so showing the
    // first entry by mistake could not give a width of 320.
    std::vector<ptc::ninja_bg_entity> backgrounds(2);
    backgrounds[0].set_bg_id(1);
    backgrounds[0].set_name("木叶训练场");
    backgrounds[1].set_bg_id(2);
    backgrounds[1].set_name("终结之谷");
    backgrounds[1].set_pic(picture("valley", 320, 160, sea));
    std::vector<ptc::ninja_sub_entity> substitutes(1);
    substitutes[0].set_sub_id(3);
    substitutes[0].set_sub_name("影分身");
    substitutes[0].set_pic(picture("clone", 160, 160, ember));
    ptc::ninja_playground_entity setting;
    setting.set_bg_id(2);
    setting.set_sub_id(3);

    // The dialog gets the addresses of these locals, which stay in scope until the test ends.
    auto* dialog = NinjaArenaSelectPlaygroudSubstituteDialog::create(root, &backgrounds, &substitutes, &setting);
    ASSERT_NE(nullptr, dialog);
    dialog->show();
    // Both pictures must have arrived before the capture. The widths differ, 320 against 160, so
    // swapped pictures would not pass either.
    ASSERT_TRUE(pumpUntil([&] {
        return shownWidth(dialog->getPlaygroundPicture()) == 320 && shownWidth(dialog->getSubstitutePicture()) == 160;
    }));
    // Checked before the capture because the button colour sampled below depends on the focus.
    ASSERT_EQ(dialog->getSaveButton(), FocusManager::getFocusedWidget());
    captureTo(NINJA_PLAYGROUND_SCREENSHOT, 3);

    const cocos2d::Vec2 playground = pointIn(dialog->getPlaygroundPicture(), 0.5f, 0.5f);
    EXPECT_TRUE(nearColour(at(playground.x, playground.y), sea, 16)) << "the chosen playground";
    const cocos2d::Vec2 substitute = pointIn(dialog->getSubstitutePicture(), 0.5f, 0.5f);
    EXPECT_TRUE(nearColour(at(substitute.x, substitute.y), ember, 16)) << "the chosen substitute";
    // The focused save button is drawn in its pressed green.
    const cocos2d::Vec2 save = pointIn(dialog->getSaveButton(), 0.15f, 0.5f);
    EXPECT_TRUE(nearColour(at(save.x, save.y), Pixel{0x1E, 0x8E, 0x3E}, 24)) << "the focused save button";
    // The title bar over the panel.
    const cocos2d::Vec2 bar = dialog->getContent()->convertToWorldSpace(cocos2d::Vec2(60, 720));
    // The bar's point is given in the content's own coordinates, so it is converted to world space
    // before sampling.
    EXPECT_TRUE(nearColour(at(bar.x, bar.y), Pixel{0x1E, 0x21, 0x29}, 16)) << "the title bar";
}

}  // namespace
}  // namespace ninja_test
