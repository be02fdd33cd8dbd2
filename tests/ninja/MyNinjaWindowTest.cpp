// The my-ninjas page with an owned ninja chosen, in a real window (under
// Xvfb with Mesa's software OpenGL): the picture is written beside the test
// and checked at chosen points.
#include "NinjaTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "ninja/BuyNinjaSelectSkinDialog.h"
#include "ninja/MyNinjaScene.h"
#include "ninja/NinjaListHorItemLayout.h"
#include "ninja/NinjaListItemLayout.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"

namespace ninja_test {
namespace {

using webapi_test::nearColour;
using webapi_test::Pixel;
using webapi_test::pointIn;

class NinjaWindow : public webapi_test::InWindow<NinjaFixture> {
protected:
    NinjaWindow() : InWindow("my ninjas") {}
};

TEST_F(NinjaWindow, TheChosenNinjaStandsOnItsLevelBackgroundBesideTheRows) {
    Json::Value ninjas(Json::arrayValue);
    ninjas.append(ninjaJson(1, 3, 10, 40, 1));
    ninjas.append(ninjaJson(2, 2));
    ninjas.append(ninjaJson(3, 0, 5, 30));
    serveRoster(ninjas);
    MyNinjaScene* page = openMyNinjas();
    page->getNinjaListView()->forceDoLayout();
    captureTo(NINJA_SCREENSHOT, 3);

    // The panel's background of level 3 ("image/ninja_background_level_3.png").
    const cocos2d::Vec2 panel = pointIn(page->getPortraitBackground(), 0.5f, 0.5f);
    EXPECT_TRUE(nearColour(at(panel.x, panel.y), Pixel{0x2F, 0x6F, 0xB5}, 20)) << "the level-3 background";

    // The focused level-up button is drawn in its pressed green.
    ASSERT_EQ(page->getLevelUpButton(), FocusManager::getFocusedWidget());
    const cocos2d::Vec2 button = pointIn(page->getLevelUpButton(), 0.2f, 0.5f);
    EXPECT_TRUE(nearColour(at(button.x, button.y), Pixel{0x1E, 0x8E, 0x3E}, 24)) << "the focused button";

    // The first row's second card: a level-2 background; the not-owned
    // card of the row below the line: the no-person picture.
    auto* rows = page->getNinjaListView();
    auto* owned = dynamic_cast<NinjaListHorItemLayout*>(rows->getItems().at(0));
    ASSERT_NE(nullptr, owned);
    const cocos2d::Vec2 second = pointIn(owned->cardAt(2)->getPortraitBackground(), 0.5f, 0.8f);
    EXPECT_TRUE(nearColour(at(second.x, second.y), Pixel{0x2E, 0x8B, 0x57}, 20)) << "the level-2 card";
    auto* unowned = dynamic_cast<NinjaListHorItemLayout*>(rows->getItems().at(2));
    ASSERT_NE(nullptr, unowned);
    const cocos2d::Vec2 ghost = pointIn(unowned->cardAt(1)->getPortraitBackground(), 0.5f, 0.8f);
    EXPECT_TRUE(nearColour(at(ghost.x, ghost.y), Pixel{0x3A, 0x40, 0x4C}, 20)) << "the not-owned card";
}

TEST_F(NinjaWindow, TheSkinPurchaseDialogShowsItsCardsAboveTheCancelButton) {
    Json::Value skins(Json::arrayValue);
    skins.append(skinJson(10, 1, 1, 0));
    skins.append(skinJson(11, 0, 0, 0, 300, 500));
    for (Json::Value& skin : skins) skin["pic"] = pictureUrl("n1", 256, 256);
    Json::Value ninjas(Json::arrayValue);
    ninjas.append(ninjaJson(1, 3, 10, 40, 0, skins));
    serveRoster(ninjas);
    MyNinjaScene* page = openMyNinjas();
    ASSERT_TRUE(page->getBuySkinButton()->isVisible());
    pressWidget(page->getBuySkinButton());
    BuyNinjaSelectSkinDialog* dialog = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (dialog = standing<BuyNinjaSelectSkinDialog>()) != nullptr; }));
    dialog->getListView()->forceDoLayout();
    captureTo(NINJA_SKIN_SCREENSHOT, 3);

    const auto cards = webapi_test::descendantsOf<NinjaListItemLayout>(dialog->getListView());
    ASSERT_EQ(1u, cards.size());
    // The skin's own picture (the picture server's solid (200, 80, 40)) fills the card.
    const cocos2d::Vec2 card = pointIn(cards[0]->getPortraitBackground(), 0.5f, 0.6f);
    EXPECT_TRUE(nearColour(at(card.x, card.y), Pixel{200, 80, 40}, 24)) << "the skin card's picture";
    const cocos2d::Vec2 cancel = pointIn(dialog->getCancelButton(), 0.5f, 0.5f);
    EXPECT_GT(cancel.y, 0.0f);
    EXPECT_LT(cancel.y, card.y) << "取消 stands below the cards";
}

}  // namespace
}  // namespace ninja_test
