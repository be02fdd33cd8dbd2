// The ninja card, the row of four and the skin tile: what each shows for a
// ninja and a skin, the grey of a ninja not yet owned once its picture has
// arrived, and the highlight of the focused card or tile.
#include "NinjaTestSupport.h"

#include <algorithm>

#include "2d/CCLabelAtlas.h"
#include "2d/CCSprite.h"
#include "api/records/ninja.h"
#include "ninja/NinjaListHorItemLayout.h"
#include "ninja/NinjaListItemLayout.h"
#include "ninja/NinjaSkinItem.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

namespace ninja_test {
namespace {

// Fills single cards, rows and tiles from JSON records and reads back what their widgets show,
// without opening the my-ninjas page. The tests that only check contents keep the widget off the
// scene, while those that wait for a picture or move the focus put it under root and run frames.
// isGrey takes a portrait as grey when the sprite inside its renderer has a GL program, and gives
// false when there is no such sprite.
bool isGrey(cocos2d::ui::ImageView* view) {
    auto* nine = dynamic_cast<cocos2d::ui::Scale9Sprite*>(view->getVirtualRenderer());
    return nine && nine->getSprite() && nine->getSprite()->getGLProgram() != nullptr;
}

class NinjaCardsTest : public NinjaFixture {
protected:
    // A card on the page, so its picture can load.
    NinjaListItemLayout* cardOnPage(bool small = false) {
        NinjaListItemLayout* card = NinjaListItemLayout::create(small, true);
        // root keeps a reference to the card. Without a parent, an object from create would be
        // released once frames are run.
        root->addChild(card);
        return card;
    }
};

// One card and what it has to show. A skinIndex of -1 asks for no particular skin, so the default
// one is expected, and a null badge means that the badge stays hidden.
struct CardCase {
    const char* name;
    bool small;
    Json::Value ninja;
    int skinIndex;
    int shownSkinId;
    const char* badge;  // null: none
    bool piecesShown;
    const char* background;
};

TEST_F(NinjaCardsTest, ACardShowsItsBadgeStarsPiecesAndSkinByTheNinja) {
    // Skin 70 is the default, 71 permanent, 72 not owned and 73 timed. Besides the default two are
    // owned, 71 and 73, which gives the badge its number 2.
    Json::Value mixed(Json::arrayValue);
    mixed.append(skinJson(70, 1, 0, 0));
    mixed.append(skinJson(71, 0, 1, 0));
    mixed.append(skinJson(72, 0, 0, 0));
    mixed.append(skinJson(73, 0, 0, 3600));
    Json::Value ten(Json::arrayValue);
    // All ten skins are permanent and the first is also the default. That leaves nine besides it,
    // and for those the card shows no badge.
    for (int i = 0; i < 10; ++i) ten.append(skinJson(80 + i, i == 0 ? 1 : 0, 1, 0));
    const std::vector<CardCase> cases = {
        {"two owned skins besides the default", false, ninjaJson(7, 2, 0, 10, 0, mixed), -1, 70,
         "ninja_skin_count_icon_2.png", false, "image/ninja_background_level_2.png"},
        {"ten owned skins: no badge", false, ninjaJson(8, 5, 0, 10, 0, ten), -1, 80, nullptr, false,
         "image/ninja_background_level_5.png"},
        {"not owned with pieces", false, ninjaJson(9, 0, 7, 30, 0), -1, 90, nullptr, true, "image/ninja_no_person.png"},
        {"not owned without pieces", false, ninjaJson(9, 0, 0, 30, 0), -1, 90, nullptr, false,
         "image/ninja_no_person.png"},
        {"the third skin by index, default or not", false, ninjaJson(7, 6, 0, 10, 0, mixed), 2, 72,
         "ninja_skin_count_icon_2.png", false, "image/ninja_no_person.png"},
        {"an index outside the skins: the default skin", false, ninjaJson(7, 1, 0, 10, 0, mixed), 9, 70,
         "ninja_skin_count_icon_2.png", false, "image/ninja_background_level_1.png"},
        {"small: no badge, no pieces", true, ninjaJson(9, 0, 7, 30, 0, mixed), -1, 70, nullptr, false,
         "image/ninja_no_person.png"},
    };
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The card has no parent, but no frame is run before the checks end, so it lives long
        // enough.
        NinjaListItemLayout* card = NinjaListItemLayout::create(c.small, false);
        card->setNinja(recordOf(c.ninja), c.skinIndex);
        EXPECT_EQ(c.shownSkinId, card->getSelectedSkin().skin_id());
        // setNinja also writes the shown skin into the card's own copy of the record, so code that
        // reads only the record sees the same skin.
        EXPECT_EQ(c.shownSkinId, card->getNinja().skin().skin_id()) << "the record names the shown skin";
        EXPECT_EQ(c.badge != nullptr, card->getSkinCountBadge()->isVisible());
        // The name is compared only when there is one, since a null pointer cannot be compared
        // with a string.
        if (c.badge) {
            EXPECT_EQ(c.badge, card->getSkinCountBadge()->getFileName());
        }
        EXPECT_EQ(c.piecesShown, card->getPiecesIcon()->isVisible());
        EXPECT_EQ(c.piecesShown, card->getPiecesNumber()->isVisible());
        if (c.piecesShown) {
            // The one case that shows pieces has 7 of them, so the number is fixed here. A new
            // case with another count has to change this line.
            EXPECT_EQ("7", card->getPiecesNumber()->getString());
        }
        // A background exists for the levels 1 to 5. Level 6 falls back to the no-person picture,
        // as level 0 does, although all six stars are still drawn.
        EXPECT_EQ(c.background, card->getPortraitBackground()->getFileName());
        EXPECT_FALSE(card->getUpgradeMark()->isVisible());

        // A level below zero is raised to 0, because as a size_t it would turn into a huge number
        // of stars.
        const int stars = std::max(0, c.ninja["star_level"].asInt());
        ASSERT_EQ(static_cast<size_t>(stars), card->getStarBox()->getChildrenCount());
        for (int i = 0; i < stars; ++i) {
            cocos2d::Node* star = card->getStarBox()->getChildren().at(static_cast<size_t>(i));
            // Star 0 stands at height 0 and star i at i times the pitch, so the children must be
            // in order from the bottom up.
            EXPECT_FLOAT_EQ(NinjaListItemLayout::kStarPitch * i, star->getPositionY()) << "a column upwards";
            EXPECT_FLOAT_EQ(c.small ? 0.659f : 0.734f, star->getScale());
        }
    }
}

TEST_F(NinjaCardsTest, TheChosenSkinIsHandedOnAsTheNinjasOnlySkin) {
    Json::Value skins(Json::arrayValue);
    skins.append(skinJson(70, 1, 0, 0));
    skins.append(skinJson(71, 0, 0, 0, 500, 800));
    NinjaListItemLayout* card = NinjaListItemLayout::create(true, false);
    // Index 1 chooses skin 71 over the default 70, so the checks below cannot pass by falling back
    // to the default.
    card->setNinja(recordOf(ninjaJson(7, 1, 0, 10, 0, skins)), 1);
    const ptc::ninja_entity picked = card->getNinjaWithSelectedSkin();
    ASSERT_EQ(1u, picked.skins().size());
    EXPECT_EQ(71, picked.skins()[0].skin_id());
    // The chosen skin is both the only entry of the list and the record's single skin, so either
    // way of reading it gives the same skin with its price of 500.
    EXPECT_EQ(71, picked.skin().skin_id());
    EXPECT_EQ(500, picked.skin().chargepoint().gold());
    EXPECT_EQ(2u, card->getNinja().skins().size()) << "the card keeps every skin";
}

TEST_F(NinjaCardsTest, ANinjaNotOwnedTurnsGreyOnceItsPictureHasArrivedUnlessAskedNotTo) {
    for (const bool grey : {true, false}) {
        SCOPED_TRACE(grey ? "grey when not owned" : "colours kept");
        Json::Value skins(Json::arrayValue);
        Json::Value skin = skinJson(90, 1, 0, 0);
        // Each round asks for a picture of its own, so the second round cannot find the picture of
        // the first already loaded.
        skin["pic"] = pictureUrl(grey ? "grey" : "colour");
        skins.append(skin);
        NinjaListItemLayout* card = cardOnPage();
        card->setNinja(recordOf(ninjaJson(9, 0, 7, 30, 0, skins)), grey);
        EXPECT_FALSE(isGrey(card->getPortrait())) << "nothing to grey before the picture is there";
        // The portrait's file name stays empty until the picture has arrived, which makes it the
        // sign to wait for. One more frame is then run before the colour is judged.
        ASSERT_TRUE(pumpUntil([card] { return !card->getPortrait()->getFileName().empty(); }));
        pump.frames(1);
        EXPECT_EQ(grey, isGrey(card->getPortrait()));
    }
}

TEST_F(NinjaCardsTest, ARowShowsAsManyCardsAsNinjasAndMarksThoseThatCanStepUp) {
    NinjaListHorItemLayout* row = NinjaListHorItemLayout::create();
    // Only the first record has the step-up mark as its last argument. The others leave it out,
    // and the mark stays hidden for them.
    std::vector<ptc::ninja_entity> ninjas = {recordOf(ninjaJson(1, 1, 10, 10, 1)), recordOf(ninjaJson(2, 2)),
                                            recordOf(ninjaJson(3, 3))};
    row->setNinjas(ninjas);
    for (int tag = 1; tag <= 4; ++tag) EXPECT_EQ(tag <= 3, row->cardAt(tag)->isVisible()) << "card " << tag;
    EXPECT_TRUE(row->cardAt(1)->getUpgradeMark()->isVisible());
    EXPECT_FALSE(row->cardAt(2)->getUpgradeMark()->isVisible());
    // The fourth card is hidden with three ninjas, yet it keeps its place in the row.
    EXPECT_FLOAT_EQ(765, row->cardAt(4)->getPositionX());
}

TEST_F(NinjaCardsTest, TheFocusedCardAndTileLightTheirFrames) {
    NinjaListItemLayout* card = cardOnPage();
    card->setNinja(recordOf(ninjaJson(1, 1)), -1);
    NinjaSkinItem* tile = NinjaSkinItem::create();
    root->addChild(tile);
    // The tile is moved aside so that it does not lie on the card.
    tile->setPosition(cocos2d::Vec2(600, 0));
    FocusManager::setFocus(card);
    pump.frames(1);
    EXPECT_EQ("image/gamelist_item_select.png", card->getFrame()->getFileName());
    EXPECT_FALSE(tile->getFocusFrame()->isVisible());
    FocusManager::setFocus(tile);
    pump.frames(1);
    // The card always has a frame and loses its light by taking a transparent picture, so the file
    // name is checked. The tile's frame is shown or hidden instead.
    EXPECT_EQ("image/transparency_img.png", card->getFrame()->getFileName());
    EXPECT_TRUE(tile->getFocusFrame()->isVisible());
}

// One tile and its expected look. yellow stands for the whole price form: the text colour, the
// coin and the width of the line.
struct TileCase {
    const char* name;
    Json::Value skin;
    int starLevel;
    const char* text;
    bool yellow;
    const char* background;
};

TEST_F(NinjaCardsTest, ASkinTileShowsThePriceOfASkinToBuyAndTheStatusOfAnOwnedOne) {
    // The default mark wins over a price of 300, and a time left of 1 already reads as one whole
    // day. Levels outside 1 to 5, here 0, 6 and -1, take the default background.
    const std::vector<TileCase> cases = {
        {"default, even with a price", skinJson(1, 1, 0, 0, 300), 3, "默认", false, "image/ninja_background_level_3_200.png"},
        {"timed with time left", skinJson(2, 0, 0, 1, 300), 1, "剩余1天", false, "image/ninja_background_level_1_200.png"},
        {"not owned", skinJson(3, 0, 0, 0, 300), 0, "300", true, "image/ninja_background_default_200.png"},
        {"a level above five", skinJson(4, 0, 1, 0), 6, "永久", false, "image/ninja_background_default_200.png"},
        {"a level below zero", skinJson(5, 0, 1, 0), -1, "永久", false, "image/ninja_background_default_200.png"},
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.name);
        NinjaSkinItem* tile = NinjaSkinItem::create();
        ptc::ninja_skin_entity skin;
        ASSERT_TRUE(skin.decode(c.skin));
        tile->setData(recordOf(ninjaJson(1, c.starLevel)), skin);
        EXPECT_EQ(c.text, tile->getPriceText()->getString());
        const cocos2d::Color4B colour = tile->getPriceText()->getTextColor();
        EXPECT_EQ(c.yellow ? cocos2d::Color4B(247, 225, 49, 255) : cocos2d::Color4B::WHITE, colour);
        EXPECT_EQ(c.yellow, tile->getCoinIcon()->isVisible());
        const float textWidth = tile->getPriceText()->getContentSize().width;
        if (c.yellow) {
            EXPECT_FLOAT_EQ(textWidth, tile->getCoinIcon()->getPositionX()) << "the coin right after the number";
            EXPECT_FLOAT_EQ(textWidth + tile->getCoinIcon()->getContentSize().width,
                            tile->getPriceLine()->getContentSize().width);
        } else {
            // The hidden coin must add no width, or a status text would not be centred by its own
            // size.
            EXPECT_FLOAT_EQ(textWidth, tile->getPriceLine()->getContentSize().width);
        }
        EXPECT_EQ(c.background, tile->getBackground()->getFileName());
    }
}

}  // namespace
}  // namespace ninja_test
