// The dialogs of the my-ninjas page on the fake clock: the recruit's grey
// picture and its shattering, the level-up's stars, shake, burst and shine,
// the skin purchase with its prices and what a purchase marks, and the buy
// dialog of a charge point with its recharge prompt.
#include "NinjaTestSupport.h"

#include <algorithm>
#include <fstream>

#include "2d/CCLabel.h"
#include "2d/CCParticleSystem.h"
#include "base/CCEventDispatcher.h"
#include "base/CCRefPtr.h"
#include "core/Utils.h"
#include "effects/CbreakSprite.h"
#include "ninja/BigStarLayout.h"
#include "ninja/BuyNinjaSelectSkinDialog.h"
#include "ninja/BuyPlaygroudOrSubstituteDialog.h"
#include "ninja/LevelUpDialog.h"
#include "ninja/NinjaListItemLayout.h"
#include "ninja/RecruitDialog.h"
#include "platform/CCFileUtils.h"
#include "recharge/RechargeScene.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIRichText.h"
#include "ui/UIText.h"

namespace ninja_test {
namespace {

using cocos2d::Vec2;

// ----- recruit ------------------------------------------------------------------

struct GrayCase {
    unsigned char overlayAlpha;
    int alpha;
    // A value of zero or more is the exact grey expected in all three colour channels. With -1 the
    // test only checks that the grey lies strictly between the overlay's and the base's.
    int grey;
};

TEST(RecruitGrayPicture, TheOverlaysAlphaDecidesHowMuchOfTheBaseShowsAndHowSeeThroughItStays) {
    // Base: opaque (200, 100, 50); overlay: (20, 40, 60) at the case's alpha.
    const int baseGrey = static_cast<int>(0.299 * 200 + 0.587 * 100 + 0.114 * 50);
    // Both casts drop the fraction: the base gives 59.8 + 58.7 + 5.7 = 124.2, so 124, and the
    // overlay 5.98 + 23.48 + 6.84 = 36.3, so 36. A composeGray that rounds or weighs the channels
    // differently can miss these by one.
    const int overlayGrey = static_cast<int>(0.299 * 20 + 0.587 * 40 + 0.114 * 60);
    // The half-transparent case expects alpha 191 although the base is opaque: weighting the
    // overlay's alpha by itself gives (128 * 128 + 255 * 127) / 255 = 191.25. An overlay alpha of
    // 0 or 255 leaves 255 by the same sum.
    const std::vector<GrayCase> cases = {{0, 255, baseGrey}, {255, 255, overlayGrey}, {128, 191, -1}};
    for (const GrayCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.overlayAlpha));
        const unsigned char base[4] = {200, 100, 50, 255};
        const unsigned char overlay[4] = {20, 40, 60, c.overlayAlpha};
        const RecruitDialog::GrayPicture gray = RecruitDialog::composeGray(base, 1, 1, overlay, 1, 1);
        ASSERT_EQ(4u, gray.rgba.size());
        EXPECT_EQ(gray.rgba[0], gray.rgba[1]);
        EXPECT_EQ(gray.rgba[1], gray.rgba[2]);
        EXPECT_EQ(c.alpha, gray.rgba[3]);
        if (c.grey >= 0) {
            EXPECT_EQ(c.grey, gray.rgba[0]);
        } else {
            EXPECT_GT(gray.rgba[0], overlayGrey);
            EXPECT_LT(gray.rgba[0], baseGrey) << "half of each";
        }
    }
}

// The result takes the smaller width and the smaller height: 3 by 2 and 2 by 4 give 2 by 2, which
// is 16 bytes of RGBA. A base of zero width yields an empty buffer, and a picture that cannot be
// found yields a null texture.
TEST(RecruitGrayPicture, PicturesOfDifferentSizesAreComposedOverThePartBothCover) {
    const std::vector<unsigned char> base(3 * 2 * 4, 255), overlay(2 * 4 * 4, 0);
    const RecruitDialog::GrayPicture gray = RecruitDialog::composeGray(base.data(), 3, 2, overlay.data(), 2, 4);
    EXPECT_EQ(2, gray.width);
    EXPECT_EQ(2, gray.height);
    EXPECT_EQ(2u * 2 * 4, gray.rgba.size());
    EXPECT_TRUE(RecruitDialog::composeGray(base.data(), 0, 2, overlay.data(), 2, 4).rgba.empty());
    EXPECT_EQ(nullptr, RecruitDialog::grayTexture("image/ninja_no_person.png", "/no/such/picture.png"));
}

class NinjaDialogsTest : public NinjaFixture {
protected:
    // Writes a real PNG of one colour, 300 by 440, because the dialog takes a file path and not
    // pixels. The stream is a temporary, so the file is flushed and closed at the end of that
    // statement, before the path is returned.
    std::string writePicture(const std::string& name) {
        const std::string path = webapi_test::scratchRoot() + "/" + name;
        std::ofstream(path, std::ios::binary) << webapi_test::solidPng(300, 440, 30, 160, 90);
        return path;
    }
    std::string baseFile() const {
        return cocos2d::FileUtils::getInstance()->fullPathForFilename("image/ninja_no_person.png");
    }
};

TEST_F(NinjaDialogsTest, TheRecruitShowsOneStarAndBreaksTheGreyPictureAfterTheRings) {
    Json::Value skins(Json::arrayValue);
    // The default skin, 50, is deliberately second. A card that simply took the first skin would
    // show 51 and fail the check below.
    skins.append(skinJson(51, 0, 0, 0));
    skins.append(skinJson(50, 1, 0, 0));
    RecruitDialog* dialog = RecruitDialog::create(root, recordOf(ninjaJson(5, 0, 30, 30, 1, skins)),
                                                  writePicture("portrait.png"), baseFile());
    ASSERT_NE(nullptr, dialog);
    dialog->show();
    pump.frames(1);
    EXPECT_EQ(1, dialog->getCard()->getNinja().star_level()) << "whatever the opener's record still holds";
    EXPECT_EQ(50, dialog->getCard()->getSelectedSkin().skin_id());
    EXPECT_EQ(dialog->getOkButton(), FocusManager::getFocusedWidget());
    ens::CbreakSprite* grey = dialog->getBreakSprite();
    ASSERT_NE(nullptr, grey);
    EXPECT_FLOAT_EQ(11.0f / 15.0f, grey->getScale());

    // One frame has already run, so the clock now stands just past 1.0 s, short of the 1.05 s the
    // rings need. The next 0.1 s carries it over that mark, which pins the shattering to a narrow
    // window.
    pump.advance(1.0);
    EXPECT_FALSE(dialog->hasShattered()) << "the rings take 1.05 s";
    EXPECT_FALSE(grey->isBroken());
    pump.advance(0.1);
    EXPECT_TRUE(dialog->hasShattered());
    EXPECT_TRUE(grey->isBroken());
    EXPECT_FALSE(dialog->getZoomRing(0)->isVisible());
    EXPECT_TRUE(dialog->getZoomRing(1)->isVisible()) << "the second ring stays as a dot";

    pump.advance(0.3);
    ASSERT_TRUE(dialog->getRaysImage()->isVisible());
    EXPECT_FALSE(dialog->getFlashImage()->isVisible());
    // The angle is read while the rays already turn, so the check below measures a difference and
    // does not depend on when they started. In 0.9 s there are three steps of 15 degrees, 45 in
    // all; the tolerance of 5 absorbs the frame at either end.
    const float turned = dialog->getRaysImage()->getRotation();
    pump.advance(0.9);
    EXPECT_NEAR(turned + 45, dialog->getRaysImage()->getRotation(), 5.0f) << "15 degrees every 0.3 s";
    EXPECT_LT(grey->getFragments().front().offset.y, 0.0f) << "the pieces fall";

    // Closing takes some frames, so the test pumps until no recruit dialog stands. The dialog
    // pointer must not be used after that.
    pressFocused(dialog->getOkButton());
    EXPECT_TRUE(pumpUntil([] { return standing<RecruitDialog>() == nullptr; }));
}

// An empty portrait path leaves no break sprite, yet the dialog must still open and answer the
// gamepad. The stroke comes after 0.3 s, well before the rings end at 1.05 s, so closing cannot
// depend on the animation having finished.
TEST_F(NinjaDialogsTest, ARecruitWithoutAPictureToGreyStillCelebratesAndClosesOnB) {
    RecruitDialog* dialog = RecruitDialog::create(root, recordOf(ninjaJson(5, 0)), "", baseFile());
    ASSERT_NE(nullptr, dialog);
    dialog->show();
    pump.advance(0.3);
    EXPECT_EQ(nullptr, dialog->getBreakSprite());
    padStroke(1005);
    EXPECT_TRUE(pumpUntil([] { return standing<RecruitDialog>() == nullptr; })) << "closed before the rings end";
}

// ----- level-up -----------------------------------------------------------------

struct LevelCase {
    int level;
    // The x of each old star inside the row, 156 apart: 4.5, 160.5, 316.5.
    std::vector<float> starsAt;
    // The x of the new star in the background's coordinates, not the row's. It fits a row centred
    // on 439.5 plus half a star: 439.5 + 156 * level / 2 + 78, so 595.5 at level 1 and 751.5 at
    // level 3.
    float landsAt;
};

TEST_F(NinjaDialogsTest, TheNewStarLandsBesideTheOldOnesAndEveryStarShinesTogether) {
    for (const LevelCase& c : {LevelCase{1, {4.5f}, 595.5f}, LevelCase{3, {4.5f, 160.5f, 316.5f}, 751.5f}}) {
        SCOPED_TRACE(c.level);
        LevelUpDialog* dialog = LevelUpDialog::create(root, c.level);
        dialog->show();
        pump.frames(1);
        EXPECT_EQ(dialog->getOkButton(), FocusManager::getFocusedWidget());
        auto* row = dialog->getStarRow();
        // Asserted, not merely expected, because the loop below indexes the row's children by the
        // size of the case's list.
        ASSERT_EQ(c.starsAt.size(), row->getChildrenCount());
        EXPECT_FLOAT_EQ(156.0f * c.level, row->getContentSize().width);
        std::vector<BigStarLayout*> stars;
        for (size_t i = 0; i < c.starsAt.size(); ++i) {
            stars.push_back(dynamic_cast<BigStarLayout*>(row->getChildren().at(i)));
            EXPECT_FLOAT_EQ(c.starsAt[i], stars.back()->getPositionX());
        }
        // The resting height is taken before the landing, since the shake later leaves the content
        // 5 pixels away from it.
        const float contentY = dialog->getContent()->getPositionY();
        // The checks straddle the landing: nothing has shone by 0.35 s, and by 0.45 s the first
        // shine has happened. The later advances bring the clock to about 2.35 s, past the second
        // shine 1.8 s after the first and well before a third.
        pump.advance(0.35);
        for (BigStarLayout* star : stars) EXPECT_EQ(0, star->getShineCount()) << "no star shines before the landing";
        pump.advance(0.1);
        EXPECT_FLOAT_EQ(439.5f, row->getPositionX());
        // The landed star is a separate BigStarLayout placed directly in the background, while the
        // star that flew in is hidden. Looking only at direct children keeps the old stars in the
        // row out of this count.
        const auto landed = webapi_test::childrenOf<BigStarLayout>(dialog->getBackground());
        ASSERT_EQ(1u, landed.size());
        EXPECT_FLOAT_EQ(c.landsAt, landed[0]->getPositionX());
        EXPECT_FALSE(dialog->getNewStar()->isVisible());
        // From here the landed star is checked along with the old ones, so one that missed the
        // start event or heard it twice breaks the equal counts.
        stars.push_back(landed[0]);
        for (BigStarLayout* star : stars) EXPECT_EQ(1, star->getShineCount());
        ASSERT_NE(nullptr, dialog->getBurst());
        EXPECT_TRUE(dialog->getBurst()->isBlendAdditive());

        pump.advance(0.3);
        EXPECT_FLOAT_EQ(contentY - 5, dialog->getContent()->getPositionY()) << "the shake ends 5 pixels lower";
        pump.advance(1.6);
        for (BigStarLayout* star : stars) EXPECT_EQ(2, star->getShineCount()) << "again 1.8 s later, together";

        pressFocused(dialog->getOkButton());
        // The next level opens the same type of dialog and standing finds dialogs by type, so this
        // one has to be gone first.
        ASSERT_TRUE(pumpUntil([] { return standing<LevelUpDialog>() == nullptr; }));
    }
}

TEST_F(NinjaDialogsTest, ClosingTheLevelUpDialogLeavesOtherStarsListening) {
    BigStarLayout* elsewhere = BigStarLayout::create();
    root->addChild(elsewhere);
    LevelUpDialog* dialog = LevelUpDialog::create(root, 2);
    dialog->show();
    // Half a second is past the landing but before the repeat 1.8 s later, so the star outside the
    // dialog must have shone exactly once.
    pump.advance(0.5);
    EXPECT_EQ(1, elsewhere->getShineCount()) << "every big star on screen hears the start";
    padStroke(1005);
    ASSERT_TRUE(pumpUntil([] { return standing<LevelUpDialog>() == nullptr; }));
    // Sent by hand once the dialog is gone. The count reaches 2 only if closing removed the
    // dialog's own listeners and left those of other stars registered under the same event name.
    director()->getEventDispatcher()->dispatchCustomEvent(BigStarLayout::kLightStartEvent);
    EXPECT_EQ(2, elsewhere->getShineCount());
}

TEST_F(NinjaDialogsTest, TheLandingBurstIsAShortRadiusBurstOfTheGhostPicture) {
    // The burst removes itself once it is over: held here to be counted.
    cocos2d::RefPtr<cocos2d::ParticleExplosion> burst(cocos2d::ParticleExplosion::create());
    // The settings are applied to a particle system the test made itself, so they can be checked
    // without running the landing animation.
    LevelUpDialog::configureBurst(burst.get());
    EXPECT_EQ(cocos2d::ParticleSystem::Mode::RADIUS, burst->getEmitterMode());
    EXPECT_EQ(1000, burst->getTotalParticles());
    EXPECT_FLOAT_EQ(600, burst->getEmissionRate());
    EXPECT_FLOAT_EQ(0.1f, burst->getDuration());
    root->addChild(burst.get());
    pump.advance(0.2);
    EXPECT_EQ(nullptr, burst->getParent()) << "gone once its particles died";
    // At 600 particles a second for 0.1 s about 60 are emitted, far below the capacity of 1000.
    // The bounds allow 10 percent either way, because emission advances in whole frames.
    EXPECT_GE(burst->getEmittedCount(), 54);
    EXPECT_LE(burst->getEmittedCount(), 66);
}

// ----- skin purchase ------------------------------------------------------------

class SkinPurchaseTest : public NinjaDialogsTest {
protected:
    // The dialog is given a pointer to the caller's record and a purchase is written back through
    // it, so the record must outlive the dialog. The callback is set before showing and counts
    // completed purchases.
    BuyNinjaSelectSkinDialog* open(ptc::ninja_entity* record) {
        BuyNinjaSelectSkinDialog* dialog = BuyNinjaSelectSkinDialog::create(root, record);
        dialog->setCallback([this] { ++bought; });
        dialog->show();
        pump.frames(2);
        return dialog;
    }
    // The cards sit deeper than the list's direct children, each inside an item that also holds
    // the price texts, hence the search through all descendants. They come back in the order of
    // the skins offered.
    static std::vector<NinjaListItemLayout*> cardsOf(BuyNinjaSelectSkinDialog* dialog) {
        return webapi_test::descendantsOf<NinjaListItemLayout>(dialog->getListView());
    }
    int bought = 0;
};

TEST_F(SkinPurchaseTest, NothingToBuySaysSoAndCloses) {
    Json::Value skins(Json::arrayValue);
    // One skin is the default and the other permanent, the two reasons for not being offered, so
    // the list would be empty. The dialog closes by itself, which is why the pointer from open is
    // not kept.
    skins.append(skinJson(10, 1, 0, 0));
    skins.append(skinJson(11, 0, 1, 0));
    ptc::ninja_entity record = recordOf(ninjaJson(1, 2, 0, 10, 0, skins));
    open(&record);
    EXPECT_TRUE(pumpUntil([] { return standing<BuyNinjaSelectSkinDialog>() == nullptr; }));
    EXPECT_EQ(std::vector<std::string>({"该忍者没有可购买的皮肤"}), toasts());
    EXPECT_EQ(0, bought);
}

TEST_F(SkinPurchaseTest, EverySkinNotDefaultOrPermanentIsOfferedWithItsPrice) {
    Json::Value skins(Json::arrayValue);
    skins.append(skinJson(20, 0, 0, 3600, 300, 300));  // timed with time left: still for sale
    skins.append(skinJson(21, 1, 0, 0));
    skins.append(skinJson(22, 0, 0, 0, 500, 800));
    ptc::ninja_entity record = recordOf(ninjaJson(2, 2, 0, 10, 0, skins));
    BuyNinjaSelectSkinDialog* dialog = open(&record);
    const auto cards = cardsOf(dialog);
    ASSERT_EQ(2u, cards.size());
    EXPECT_EQ(20, cards[0]->getSelectedSkin().skin_id());
    EXPECT_EQ(22, cards[1]->getSelectedSkin().skin_id());
    EXPECT_TRUE(cards[0]->isSmall());
    EXPECT_EQ(cards[0], FocusManager::getFocusedWidget()) << "the first skin is for sale: its card has the focus";
    // The width is 76 for the margins plus 248 a card: 76 + 2 * 248 = 572 for the two skins on
    // offer.
    EXPECT_FLOAT_EQ(76 + 248 * 2, dialog->getListView()->getContentSize().width);

    // The struck price only where the price was lowered.
    auto textsOf = [](cocos2d::Node* item) {
        std::vector<std::string> texts;
        for (auto* text : webapi_test::descendantsOf<cocos2d::ui::Text>(item)) texts.push_back(text->getString());
        return texts;
    };
    // Skin 20 costs 300 both before and now, so its item holds no text at all besides the card's
    // surroundings; skin 22 went from 800 to 500 and shows the label and the old price.
    EXPECT_TRUE(textsOf(cards[0]->getParent()).empty());
    EXPECT_EQ(std::vector<std::string>({Utils::getString("orgin_lab"), "800"}), textsOf(cards[1]->getParent()));
}

TEST_F(SkinPurchaseTest, TheListIsCappedAtTheDialogsWidth) {
    for (const int count : {1, 5}) {
        Json::Value skins(Json::arrayValue);
        skins.append(skinJson(30, 1, 0, 0));
        for (int i = 0; i < count; ++i) skins.append(skinJson(31 + i, 0, 0, 0));
        ptc::ninja_entity record = recordOf(ninjaJson(3, 1, 0, 10, 0, skins));
        BuyNinjaSelectSkinDialog* dialog = open(&record);
        // One card gives 76 + 248 = 324. Five would need 76 + 5 * 248 = 1316, which is cut to
        // 1096. The default skin in front is not offered and adds nothing to the width.
        EXPECT_FLOAT_EQ(count == 1 ? 324 : 1096, dialog->getListView()->getContentSize().width) << count;
        EXPECT_NE(cardsOf(dialog)[0], FocusManager::getFocusedWidget()) << "skins[0] is the default: no card focused";
        padStroke(1005);
        ASSERT_TRUE(pumpUntil([] { return standing<BuyNinjaSelectSkinDialog>() == nullptr; }));
    }
}

TEST_F(SkinPurchaseTest, BuyingMarksTheBoughtSkinEvenAfterTheRecordWasLoadedAgain) {
    Json::Value skins(Json::arrayValue);
    skins.append(skinJson(40, 1, 0, 0));
    skins.append(skinJson(41, 0, 0, 0, 300, 300));
    skins.append(skinJson(42, 0, 0, 0, 600, 600));
    ptc::ninja_entity record = recordOf(ninjaJson(4, 2, 0, 10, 0, skins));
    BuyNinjaSelectSkinDialog* dialog = open(&record);
    // The server's answer is set up before the buy button can be pressed, so the request finds it
    // ready.
    servePurchase(0);
    const auto cards = cardsOf(dialog);
    ASSERT_EQ(2u, cards.size());
    pressWidget(cards[1]);
    BuyPlaygroudOrSubstituteDialog* buy = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (buy = standing<BuyPlaygroudOrSubstituteDialog>()) != nullptr; }));
    EXPECT_EQ("皮肤42", buy->getNameText()->getString());

    // Meanwhile the opener loaded the ninja again, in another order.
    std::reverse(record.mutable_skins().begin(), record.mutable_skins().end());
    click(buy->getBuyButton());
    ASSERT_TRUE(pumpUntil([] {
        return standing<BuyPlaygroudOrSubstituteDialog>() == nullptr && standing<BuyNinjaSelectSkinDialog>() == nullptr;
    }));
    // Reversing the record moved skin 42 from index 2 to index 0. A purchase stored by the old
    // index would mark skin 40, so the loop below checks every skin by its id: 42 gets 20, the
    // others keep 0.
    const auto purchases = callsOf("money", "purchase");
    ASSERT_EQ(1u, purchases.size());
    EXPECT_EQ("9042", purchases[0].param("chargepointid"));
    EXPECT_EQ("gold", purchases[0].param("money"));
    EXPECT_EQ(1, bought);
    for (const auto& skin : record.skins()) {
        EXPECT_EQ(skin.skin_id() == 42 ? 20 : 0, skin.valid_time()) << "skin " << skin.skin_id();
    }
    // The report is awaited separately because the dialogs may be gone before it has arrived.
    const std::pair<int, std::string> boughtSkin(121, "skin_id=42");
    EXPECT_TRUE(pumpUntil([&] {
        const auto sent = reports();
        return std::find(sent.begin(), sent.end(), boughtSkin) != sent.end();
    }));
}

// ----- the buy dialog -----------------------------------------------------------

class BuyChargepointTest : public NinjaDialogsTest {
protected:
    BuyPlaygroudOrSubstituteDialog* open(int gold = 300) {
        ptc::chargepoint_entity cp;
        Json::Value json = skinJson(7, 0, 0, 0, gold)["chargepoint"];
        // Without the member the decoded charge point keeps its default gold, which the price line
        // then prints as -1. A negative argument therefore means that the server named no price.
        if (gold < 0) json.removeMember("gold");
        EXPECT_TRUE(cp.decode(json));
        BuyPlaygroudOrSubstituteDialog* dialog = BuyPlaygroudOrSubstituteDialog::create(root, cp);
        dialog->setCallback([this] { ++succeeded; });
        dialog->show();
        pump.frames(2);
        return dialog;
    }
    int succeeded = 0;
};

TEST_F(BuyChargepointTest, ThePriceLineReadsTextPriceGoldTextTypeWithTheNameBelow) {
    for (const int gold : {300, -1}) {
        BuyPlaygroudOrSubstituteDialog* dialog = open(gold);
        // Rich text builds its nodes lazily, so the layout is forced before they are read. A
        // rendered node that is not a label is the coin picture and is recorded as [gold].
        dialog->getPriceLine()->formatText();
        std::vector<std::string> pieces;
        for (cocos2d::Node* node : dialog->getPriceLine()->getRenderedNodes()) {
            auto* label = dynamic_cast<cocos2d::Label*>(node);
            pieces.push_back(label ? label->getString() : "[gold]");
        }
        EXPECT_EQ(std::vector<std::string>({"确定花费", gold < 0 ? "-1" : "300", "[gold]", "购买", "忍者皮肤"}), pieces);
        EXPECT_EQ("皮肤7", dialog->getNameText()->getString());
        EXPECT_LT(dialog->getNameText()->getPositionY(), dialog->getPriceLine()->getPositionY());
        click(dialog->getCancelButton());
        ASSERT_TRUE(pumpUntil([] { return standing<BuyPlaygroudOrSubstituteDialog>() == nullptr; }));
    }
    EXPECT_TRUE(callsOf("money", "purchase").empty()) << "cancel buys nothing";
}

TEST_F(BuyChargepointTest, TooLittleGoldOffersTheRechargePageAndKeepsTheDialogForASecondTry) {
    BuyPlaygroudOrSubstituteDialog* dialog = open();
    servePurchase(BuyPlaygroudOrSubstituteDialog::kBalanceTooLow);
    click(dialog->getBuyButton());
    ASSERT_TRUE(pumpUntil([this] { return !messages().empty(); }));
    EXPECT_EQ(std::vector<std::string>({"金币不足"}), toasts());
    DialogMessage* prompt = messages().back();
    EXPECT_EQ(Utils::getString("blance_to_recharge_tips"), webapi_test::messageOf(prompt));
    EXPECT_EQ(std::vector<std::string>({"取消", Utils::getString("recharge_lab")}), webapi_test::buttonTitles(prompt));
    // The button with index 1 is the recharge button and holds the focus already, so a plain
    // confirm leads to the recharge page.
    pressFocused(prompt->getButton(1));
    ASSERT_TRUE(pumpUntil([this] { return dynamic_cast<RechargeScene*>(director()->getRunningVirtualScene()); }));

    director()->popScene();
    // Waiting for the root to run again and for the prompt to vanish matters: until then the buy
    // button underneath cannot be reached for the second try.
    ASSERT_TRUE(pumpUntil([this] { return root->isRunning() && messages().empty(); }));
    EXPECT_EQ(dialog, standing<BuyPlaygroudOrSubstituteDialog>()) << "still open underneath";
    EXPECT_EQ(0, succeeded);

    servePurchase(0);
    click(dialog->getBuyButton());
    ASSERT_TRUE(pumpUntil([this] { return succeeded > 0; }));
    // The success callback may run while the waiting dialog still stands. Pumping it away first
    // shows that the callback ran once and that the buy dialog stays open, as its caller here does
    // nothing but count.
    pumpUntilNoWaiting();
    EXPECT_EQ(1, succeeded);
    EXPECT_EQ(dialog, standing<BuyPlaygroudOrSubstituteDialog>()) << "the caller's callback closes it, not the dialog";
}

}  // namespace
}  // namespace ninja_test
