// What a draw or an opened scroll brought, as a user meets it: the prize
// cards and their badges, the result panel's cards, text and server-drawn
// buttons as it unrolls, draw again and confirm, a game start closing the
// panel, the scroll opening that stays deaf while it unseals, and the
// draw's burst.
#include "NinjaTestSupport.h"
#include "testing/Patience.h"

#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCSprite.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "core/Utils.h"
#include "2d/CCParticleSystem.h"
#include "ninja/NinjaStoreBombLayout.h"
#include "ninja/NinjaStorePrizeCards.h"
#include "ninja/NinjaStoreResultPanel.h"
#include "ninja/NinjaStoreTurnButton.h"
#include "ninja/NinjaStoreTurnDialog.h"
#include "ninja/NinjaStoreTurnFuwenDialog.h"
#include "ui/AnyImageView.h"
#include "ui/UIButton.h"

namespace ninja_test {
namespace {

using cocos2d::Vec2;

ptc::turn_result_item_entity prizeOf(const Json::Value& json) {
    ptc::turn_result_item_entity prize;
    // EXPECT is used because ASSERT cannot return from a function with a result; a failed decode
    // is reported and the prize is returned as it stands.
    EXPECT_TRUE(prize.decode(json));
    return prize;
}

// A star or chip of -1 leaves the key out, which is not the same as sending 0: with chips, a star
// of 0 selects the chip background, while a missing star selects the level 5 one.
Json::Value prizeJson(int type, int star, int chip, const std::string& pic = "", const std::string& name = "疾风") {
    Json::Value json;
    json["type"] = type;
    if (star != -1) json["star"] = star;
    if (chip != -1) json["chip"] = chip;
    json["pic"] = pic;
    json["name"] = name;
    return json;
}

// Counts the sent "NINJASTORETRUN_CHOU" events and the draw counts they carried.
class ChouListener {
public:
    ChouListener() {
        listener = cocos2d::EventListenerCustom::create(kNinjaStoreTurnChou, [this](cocos2d::EventCustom* event) {
            // The count is copied at once, because the pointer belongs to the sender and need not
            // outlive the dispatch.
            counts.push_back(*static_cast<int*>(event->getUserData()));
        });
        // A fixed-priority listener is tied to no node, so nothing removes it automatically; the
        // destructor has to.
        cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }
    // The callback holds this object's address, so a listener left registered would write into a
    // destroyed one at the next event.
    ~ChouListener() { cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener); }
    std::vector<int> counts;

private:
    // Not retained here: the dispatcher holds the reference from registration until the destructor
    // removes it.
    cocos2d::EventListenerCustom* listener;
};

class NinjaStoreResultTest : public NinjaFixture {
protected:
    // A result of `count` prizes; the again pictures only when `again`.
    ptc::turn_ten_result_entity resultOf(int count, const std::string& desc, bool again) {
        Json::Value json;
        json["info"] = Json::Value(Json::arrayValue);
        // Each prize is a ninja with a star of 0 and its own chip count and name, so the cards of
        // one result differ from each other.
        for (int i = 0; i < count; ++i) json["info"].append(prizeJson(1, 0, i + 1, "", "忍者" + std::to_string(i)));
        json["desc"] = desc;
        json["normal_confirm"] = pictureUrl("sure", 240, 80);
        json["focus_confirm"] = pictureUrl("sure_focus", 240, 80);
        // Without again the two keys are absent altogether, which is how a result offers no second
        // draw.
        if (again) {
            json["normal_again"] = pictureUrl("again", 200, 80);
            json["focus_again"] = pictureUrl("again_focus", 200, 80);
        }
        ptc::turn_ten_result_entity result;
        EXPECT_TRUE(result.decode(json));
        return result;
    }
    // The cards, the text and the buttons are children of this background, which lies inside the
    // clipping window. The window must already exist: a scroll opening adds it only when it is
    // revealed, and before that this chain runs into a null node.
    static cocos2d::Node* background(Dialog* dialog) {
        return dialog->getContent()->getChildByTag(ninja_store::kPanelWindow)->getChildByTag(ninja_store::kPanelBackground);
    }
    // The result is null when the panel has no such button, and some tests rely on that.
    static NinjaStoreTurnButton* panelButton(Dialog* dialog, int tag) {
        return static_cast<NinjaStoreTurnButton*>(background(dialog)->getChildByTag(tag));
    }
    // Waits until the scroll has unrolled (the window clips touches as it
    // clips the picture) and the button has its picture, then touches it.
    void touchButton(NinjaStoreTurnButton* button) {
        // A failed ASSERT leaves only this helper, not the calling test, so the caller goes on to
        // its own checks.
        ASSERT_NE(nullptr, button);
        pump.advance(1.05);
        // A button is 2 x 2 until its picture arrives, so a width above 2 means that it can be
        // hit.
        ASSERT_TRUE(pumpUntil([&] { return button->getContentSize().width > 2; })) << "the picture arrives";
        webapi_test::touchCentre(pump, button->getButton());
    }
    void touchOutside() {
        cocos2d::InputInjector::getInstance()->touchBegan(0, Vec2(30, 30));
        // The frame between press and release lets the press be handled before the touch ends.
        pump.frames(1);
        cocos2d::InputInjector::getInstance()->touchEnded(0, Vec2(30, 30));
        pump.frames(1);
    }
};

TEST_F(NinjaStoreResultTest, APrizeCardShowsTheBackgroundAndBadgesOfItsKindAndRank) {
    struct Case {
        const char* name;
        Json::Value prize;
        bool big;
        const char* background;
        cocos2d::Size size;
        int stars;
        const char* chips;  // the ghost's count, null: no ghost
        bool clothes;
    };
    // Small cards keep 172 x 148 for each kind, while large ones vary: 200 x 294 with stars, 200 x
    // 200 without and 500 x 250 for kind 4. Kind 5 with two stars takes the tall size but gets no
    // star badges, and kind 9 ignores both its stars and its chips.
    const Case cases[] = {
        {"three stars", prizeJson(1, 3, -1), false, "image/ninja_background_level_3_172.png", {172, 148}, 3, nullptr, false},
        {"three stars, large", prizeJson(1, 3, -1), true, "image/ninja_background_level_3_200.png", {200, 294}, 3, nullptr, false},
        {"twelve chips", prizeJson(1, 0, 12), false, "image/ninja_background_chip_172.png", {172, 148}, 0, "12", false},
        {"no star, no chip", prizeJson(1, 0, 0), true, "image/ninja_background_level_5_200.png", {200, 200}, 0, nullptr, false},
        {"chips without a star", prizeJson(1, -1, 5), false, "image/ninja_background_level_5_172.png", {172, 148}, 0, "5", false},
        {"clothes", prizeJson(2, -1, -1), true, "image/ninja_background_clothes_200.png", {200, 200}, 0, nullptr, true},
        {"unknown kind", prizeJson(9, 2, 3), false, "general_empty.png", {172, 148}, 0, nullptr, false},
        {"kind 4, large", prizeJson(4, -1, -1), true, "general_empty.png", {500, 250}, 0, nullptr, false},
        {"kind 5 with stars, large", prizeJson(5, 2, -1), true, "general_empty.png", {200, 294}, 0, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ptc::turn_result_item_entity prize = prizeOf(c.prize);
        // The cast gives both branches a common type, since the conditional operator cannot choose
        // one from pointers to two different card classes.
        NinjaStorePrizeCard* card = c.big ? static_cast<NinjaStorePrizeCard*>(NinjaStorePrizeBig200Card::create(prize))
                                          : NinjaStorePrize172Card::create(prize);
        ASSERT_NE(nullptr, card);
        root->addChild(card);
        EXPECT_EQ(c.size, card->getContentSize());
        auto* back = static_cast<AnyImageView*>(card->getChildByTag(ninja_store::kCardBackground));
        EXPECT_EQ(c.background, back->getFileName());
        EXPECT_TRUE(back->hasTexture()) << "the background picture exists";
        EXPECT_EQ(c.size, back->getContentSize());
        int stars = 0;
        // Stars have consecutive tags, so counting stops at the first gap. The third star of a
        // small card, for example, is expected at x = 20 + 30 * 2 = 80 and y = 130.
        while (cocos2d::Node* star = card->getChildByTag(ninja_store::kCardFirstStar + stars)) {
            EXPECT_EQ(Vec2(20.0f + 30.0f * stars, c.big ? 270.0f : 130.0f), star->getPosition());
            ++stars;
        }
        EXPECT_EQ(c.stars, stars);
        auto* count = static_cast<cocos2d::LabelAtlas*>(card->getChildByTag(ninja_store::kCardChipCount));
        EXPECT_EQ(c.chips != nullptr, card->getChildByTag(ninja_store::kCardGhost) != nullptr);
        if (c.chips) {
            // The test has to stop here if the label is missing, because the next checks
            // dereference it.
            ASSERT_NE(nullptr, count);
            EXPECT_EQ(c.chips, count->getString());
            EXPECT_EQ(Vec2(56, c.big ? 180.0f : 120.0f), count->getPosition());
        } else {
            EXPECT_EQ(nullptr, count);
        }
        EXPECT_EQ(c.clothes, card->getChildByTag(ninja_store::kCardClothes) != nullptr);
        EXPECT_EQ(!c.big, card->getChildByTag(ninja_store::kCardNameBar) != nullptr) << "only small cards are named";
        // Removing the card keeps the cases from piling up under the root.
        card->removeFromParent();
    }
}

TEST_F(NinjaStoreResultTest, ADownloadedPrizePictureShowsTheFigureScaledToTheCard) {
    struct Case {
        const char* name;
        Json::Value prize;
        bool big;
        float scaleX;
        float scaleY;
    };
    // The two axes scale separately, each by card edge over picture edge: a small ninja gets 172 /
    // 200 = 0.86 across and 148 / 172, about 0.8605, down. Chips matter on a large ranked card,
    // which is stretched to 294 / 200 = 1.47 in height with them and stays at 1 without.
    const Case cases[] = {
        {"ninja, small", prizeJson(1, 2, -1), false, 172.0f / 200, 148.0f / 172},
        {"unknown kind, small: uncropped", prizeJson(9, -1, -1), false, 1, 1},
        {"clothes, large", prizeJson(2, -1, -1), true, 1, 1},
        {"ranked ninja with chips, large: cropped to its 200 x 294", prizeJson(1, 2, 4), true, 1, 294.0f / 200},
        {"ranked ninja, large: whole", prizeJson(1, 2, -1), true, 1, 1},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value json = c.prize;
        // Each case gets its own picture name, so a picture loaded for an earlier case cannot
        // satisfy the wait of a later one.
        json["pic"] = pictureUrl("prize" + std::to_string(k++), 300, 228);
        const ptc::turn_result_item_entity prize = prizeOf(json);
        NinjaStorePrizeCard* card = c.big ? static_cast<NinjaStorePrizeCard*>(NinjaStorePrizeBig200Card::create(prize))
                                          : NinjaStorePrize172Card::create(prize);
        root->addChild(card);
        auto* picture = static_cast<AnyImageView*>(card->getChildByTag(ninja_store::kCardPicture));
        // The picture arrives some frames after the card is made, and the scale is worth reading
        // only once the texture is there.
        ASSERT_TRUE(pumpUntil([&] { return picture->hasTexture(); }));
        EXPECT_FLOAT_EQ(c.scaleX, picture->getScaleX());
        EXPECT_FLOAT_EQ(c.scaleY, picture->getScaleY());
        card->removeFromParent();
    }
}

TEST_F(NinjaStoreResultTest, TheResultPanelLaysOutOneLargeCardOrRowsOfFiveSmallOnes) {
    struct Case {
        int prizes;
        std::vector<Vec2> places;
    };
    // Columns are 191 apart, from 187 to 951, and the second row lies 173 lower, at 315.5.
    const std::vector<Vec2> firstRow = {{187, 488.5f}, {378, 488.5f}, {569, 488.5f}, {760, 488.5f}, {951, 488.5f}};
    std::vector<Vec2> seven = firstRow;
    seven.insert(seven.end(), {{187, 315.5f}, {378, 315.5f}});
    std::vector<Vec2> ten = firstRow;
    for (const Vec2& place : firstRow) ten.push_back(Vec2(place.x, 315.5f));
    // A single prize stands at the x of the middle column. Seven prizes put the last two at the
    // left of the second row, not centred, and zero prizes leave the panel without cards.
    const Case cases[] = {{1, {{569, 412}}}, {0, {}}, {7, seven}, {10, ten}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prizes);
        NinjaStoreTurnDialog* dialog = NinjaStoreTurnDialog::create(resultOf(c.prizes, "", false), 1);
        dialog->show();
        pump.frames(1);
        cocos2d::Node* scroll = background(dialog);
        for (size_t i = 0; i < c.places.size(); ++i) {
            cocos2d::Node* card = scroll->getChildByTag(ninja_store::kPanelFirstCard + static_cast<int>(i));
            ASSERT_NE(nullptr, card) << i;
            EXPECT_EQ(c.places[i], card->getPosition()) << i;
            EXPECT_EQ(c.prizes == 1, dynamic_cast<NinjaStorePrizeBig200Card*>(card) != nullptr);
        }
        // The tag after the last expected card must be free, which catches a surplus card; with
        // zero prizes this is the first card's tag.
        EXPECT_EQ(nullptr, scroll->getChildByTag(ninja_store::kPanelFirstCard + static_cast<int>(c.places.size())));
        EXPECT_EQ(nullptr, scroll->getChildByTag(ninja_store::kPanelText)) << "no text without a desc";
        EXPECT_NE(nullptr, panelButton(dialog, ninja_store::kPanelConfirm)) << "the title and buttons stay";
        // Each dialog is dismissed and given two frames before the next is shown, so the cases do
        // not overlap.
        dialog->dismiss();
        pump.frames(2);
    }
}

TEST_F(NinjaStoreResultTest, TheScrollUnrollsFromTheMiddleAsTheRollersPart) {
    NinjaStoreTurnDialog* dialog = NinjaStoreTurnDialog::create(resultOf(3, "恭喜获得", true), 10);
    dialog->show();
    cocos2d::Node* content = dialog->getContent();
    cocos2d::Node* window = content->getChildByTag(ninja_store::kPanelWindow);
    cocos2d::Node* scroll = background(dialog);
    const float width = scroll->getContentSize().width;
    ASSERT_GT(width, 0);
    // This is read before any frame has run, so it is the true starting width.
    EXPECT_FLOAT_EQ(0, window->getContentSize().width) << "closed at first";
    pump.advance(0.5);
    // Half a second is half of the unrolling. Frames need not land exactly on that moment, hence
    // the tolerance of five percent of the full width.
    EXPECT_NEAR(width * 0.5f, window->getContentSize().width, width * 0.05f);
    // The scroll is placed relative to the window's left edge, so it must move with each change of
    // width to stay in the middle.
    EXPECT_NEAR(window->getContentSize().width * 0.5f, scroll->getPositionX(), 0.01f) << "the scroll stays centred";
    // This brings the total to 1.1 s, past the end of the unrolling, so the final width can be
    // compared without a wide tolerance.
    pump.advance(0.6);
    EXPECT_FLOAT_EQ(width, window->getContentSize().width);
    // The rollers end at the edges of the open scroll, half its width to either side of x = 600.
    EXPECT_FLOAT_EQ(600 - width * 0.5f, content->getChildByTag(ninja_store::kPanelLeftRoller)->getPositionX());
    EXPECT_FLOAT_EQ(600 + width * 0.5f, content->getChildByTag(ninja_store::kPanelRightRoller)->getPositionX());
    auto* text = static_cast<cocos2d::Label*>(scroll->getChildByTag(ninja_store::kPanelText));
    ASSERT_NE(nullptr, text);
    EXPECT_EQ("恭喜获得", text->getString());
    EXPECT_EQ(Vec2(569, 215), text->getPosition());
    // With two buttons, each stands 38 from the text's x of 569: 569 - 38 = 531 and 569 + 38 =
    // 607.
    EXPECT_EQ(Vec2(531, 136), panelButton(dialog, ninja_store::kPanelConfirm)->getPosition());
    EXPECT_EQ(Vec2(607, 136), panelButton(dialog, ninja_store::kPanelAgain)->getPosition());
    dialog->dismiss();
    pump.frames(2);
}

TEST_F(NinjaStoreResultTest, TheSizeActionGrowsItsTargetLinearlyAndKeepsTheNodeCentred) {
    cocos2d::Node* target = cocos2d::Node::create();
    target->setContentSize(cocos2d::Size(10, 20));
    cocos2d::Node* centred = cocos2d::Node::create();
    target->addChild(centred);
    NinjaStoreSizeBy* action = NinjaStoreSizeBy::create(1.0f, cocos2d::Size(100, 40), centred);
    // The size at this moment, 10 x 20, is the base that the growth is added to.
    action->startWithTarget(target);
    for (float t : {0.0f, 0.25f, 1.0f}) {
        // Progress is set by hand, with no clock involved. Each step counts from the starting
        // size: at 0.25 the target is 35 x 30 with its centre at (17.5, 15). Adding onto the
        // previous step instead would end at a width of 135, not 110.
        action->update(t);
        const cocos2d::Size size(10 + 100 * t, 20 + 40 * t);
        EXPECT_EQ(size, target->getContentSize()) << t;
        EXPECT_EQ(Vec2(size.width * 0.5f, size.height * 0.5f), centred->getPosition()) << t;
    }
}

TEST_F(NinjaStoreResultTest, DrawAgainAsksForTheSameDrawAndConfirmOnlyCloses) {
    struct Case {
        const char* name;
        bool again;
        int button;
        std::vector<int> sent;
    };
    const Case cases[] = {
        {"again after ten", true, ninja_store::kPanelAgain, {10}},
        {"confirm", true, ninja_store::kPanelConfirm, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new listener for each case starts with no counts, so an event of the previous case
        // cannot be mistaken for one of this case.
        ChouListener chou;
        NinjaStoreTurnDialog* dialog = NinjaStoreTurnDialog::create(resultOf(2, "", c.again), 10);
        dialog->show();
        touchButton(panelButton(dialog, c.button));
        // The counts are compared only after the dialog has gone, so a request sent while it
        // closes is included. The again case expects exactly one event, with the 10 given to
        // create().
        ASSERT_TRUE(pumpUntil([&] { return shown<NinjaStoreTurnDialog>() == nullptr; })) << "the dialog closes";
        EXPECT_EQ(c.sent, chou.counts);
    }
}

TEST_F(NinjaStoreResultTest, WithoutBothAgainPicturesOneConfirmButtonStandsInTheMiddle) {
    // This second result has a normal again picture but no focus one, and it must be treated like
    // a result with neither.
    ptc::turn_ten_result_entity halfAgain = resultOf(1, "", false);
    halfAgain.set_normal_again(pictureUrl("again", 200, 80));
    halfAgain.set_focus_again("");
    for (const ptc::turn_ten_result_entity& result : {resultOf(1, "", false), halfAgain}) {
        NinjaStoreTurnDialog* dialog = NinjaStoreTurnDialog::create(result, 1);
        dialog->show();
        pump.frames(1);
        EXPECT_EQ(nullptr, panelButton(dialog, ninja_store::kPanelAgain));
        NinjaStoreTurnButton* confirm = panelButton(dialog, ninja_store::kPanelConfirm);
        // The lone button does not keep its place at 531 from the pair; it moves to 600 and is
        // anchored at its centre.
        EXPECT_EQ(Vec2(600, 136), confirm->getPosition());
        EXPECT_EQ(Vec2(0.5f, 0.5f), confirm->getAnchorPoint());
        dialog->dismiss();
        pump.frames(2);
    }
}

TEST_F(NinjaStoreResultTest, AServerButtonTakesItsPicturesSizeAndStaysTinyWhenThePictureFails) {
    NinjaStoreTurnButton* loaded = NinjaStoreTurnButton::create(pictureUrl("sure", 240, 80), pictureUrl("sure_f", 240, 80));
    // The reply is set before the button is created, because the button may ask for its pictures
    // straight away.
    pictures.setReply("/pictures/missing.png", testserver::HttpTestReply::text(404, "not found"));
    NinjaStoreTurnButton* failed =
        NinjaStoreTurnButton::create(pictures.url("/pictures/missing.png"), pictures.url("/pictures/missing.png"));
    int clicks = 0;
    failed->setClickCallback([&](cocos2d::Ref*) { ++clicks; });
    root->addChild(loaded);
    root->addChild(failed);
    ASSERT_TRUE(pumpUntil([&] { return loaded->getContentSize().width > 2; }));
    EXPECT_EQ(cocos2d::Size(240, 80), loaded->getContentSize());
    // The good picture has arrived by now; these extra frames let the failed answers be handled
    // too before the size is checked.
    pump.frames(10);
    EXPECT_EQ(cocos2d::Size(2, 2), failed->getContentSize());
    EXPECT_EQ(cocos2d::Size::ZERO, failed->getButton()->getNormalTextureSize());

    // A button that goes while its pictures still download leaves nothing
    // behind (the late answer finds no listener).
    testserver::HttpTestReply slow = testserver::HttpTestReply::text(200, webapi_test::solidPng(100, 40, 9, 9, 9));
    // The gate holds this reply back until it is opened, which makes the order of removal and
    // answer certain.
    slow.gate = "slow";
    pictures.closeGate("slow");
    pictures.setReply("/pictures/slow.png", slow);
    NinjaStoreTurnButton* gone =
        NinjaStoreTurnButton::create(pictures.url("/pictures/slow.png"), pictures.url("/pictures/slow.png"));
    root->addChild(gone);
    // The request must have reached the server before the button goes; otherwise the removal could
    // come before the download and the late answer would not be tested.
    ASSERT_TRUE(pictures.waitForHits("/pictures/slow.png", 1, cocos2d::testing::kPatience));
    // The pointer is not used after this, since the parent's reference may have been the last one.
    gone->removeFromParent();
    pictures.openGate("slow");
    // No value is checked for the late answer: the test passes if these frames handle it without
    // touching the removed button.
    pump.frames(10);
    loaded->removeFromParent();
    failed->removeFromParent();
}

TEST_F(NinjaStoreResultTest, AGameStartClosesEitherResultDialog) {
    for (bool scroll : {false, true}) {
        SCOPED_TRACE(scroll ? "scroll opening" : "draw result");
        ChouListener chou;
        Dialog* dialog = nullptr;
        if (scroll) {
            // A scroll opening is created with -1 where a draw has its count.
            dialog = NinjaStoreTurnFuwenDialog::create(resultOf(1, "", true), -1);
        } else {
            dialog = NinjaStoreTurnDialog::create(resultOf(1, "", true), 1);
        }
        dialog->show();
        // At 0.3 s both dialogs are still in their opening animation, so a game start must close
        // them even then, including the scroll opening that ignores user input at this stage.
        pump.advance(0.3);
        director()->getEventDispatcher()->dispatchCustomEvent(ninja_store::kGameStartEvent);
        ASSERT_TRUE(pumpUntil([&] { return shown<Dialog>() == nullptr; }));
        // Closing this way must not ask for another draw, although the result offers one.
        EXPECT_TRUE(chou.counts.empty());
    }
}

TEST_F(NinjaStoreResultTest, TheScrollOpeningIsDeafWhileItUnsealsAndThenClosesLikeTheResult) {
    struct Case {
        const char* name;
        std::function<void()> closeTry;
    };
    // Escape, the gamepad and a touch are separate input paths, so each is tried both before and
    // after the reveal.
    const Case cases[] = {
        {"escape", [this] { stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE); }},
        {"gamepad B", [this] { padStroke(1005); }},
        {"touch outside", [this] { touchOutside(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChouListener chou;
        NinjaStoreTurnFuwenDialog* dialog = NinjaStoreTurnFuwenDialog::create(resultOf(1, "", true), -1);
        dialog->show();
        pump.advance(0.5);
        c.closeTry();
        pump.frames(2);
        EXPECT_EQ(dialog, shown<NinjaStoreTurnFuwenDialog>()) << "deaf while it unseals";
        EXPECT_FALSE(dialog->isRevealed());
        // The result panel is not merely hidden during the unsealing: it has not been added yet.
        EXPECT_EQ(nullptr, dialog->getContent()->getChildByTag(ninja_store::kPanelWindow));
        // Together with the first 0.5 s this makes at least 1.2 s, just past the reveal at 1.1 s.
        pump.advance(0.7);
        ASSERT_TRUE(dialog->isRevealed()) << "the panel follows at 1.1 s";
        // The seal stays in the tree and is only made invisible, so looking it up by tag still
        // works here.
        EXPECT_FALSE(dialog->getContent()->getChildByTag(NinjaStoreTurnFuwenDialog::kSealWindow)->isVisible());
        EXPECT_NE(nullptr, dialog->getContent()->getChildByTag(ninja_store::kPanelWindow));
        // The same input now closes the dialog, which also proves that the earlier attempt was
        // ignored and not simply lost on its way.
        c.closeTry();
        ASSERT_TRUE(pumpUntil([&] { return shown<NinjaStoreTurnFuwenDialog>() == nullptr; }));
        EXPECT_TRUE(chou.counts.empty()) << "closing runs no action";
    }
}

TEST_F(NinjaStoreResultTest, TheOpenedScrollsAgainButtonRunsItsCallbackOrAsksWithMinusOne) {
    for (bool withCallback : {true, false}) {
        SCOPED_TRACE(withCallback ? "callback" : "event");
        ChouListener chou;
        NinjaStoreTurnFuwenDialog* dialog = NinjaStoreTurnFuwenDialog::create(resultOf(1, "", true), -1);
        cocos2d::Ref* pressed = nullptr;
        if (withCallback) dialog->setAgainCallback([&](cocos2d::Ref* button) { pressed = button; });
        dialog->show();
        // The panel and its buttons exist only after the reveal at 1.1 s, so the button cannot be
        // looked up sooner.
        pump.advance(1.2);
        ASSERT_TRUE(dialog->isRevealed());
        NinjaStoreTurnButton* again = panelButton(dialog, ninja_store::kPanelAgain);
        // The address is taken before the touch because closing the dialog may destroy the button;
        // afterwards it is only compared, not dereferenced.
        const cocos2d::Ref* inner = again->getButton();
        // The panel begins to unroll at the reveal, so the helper's own wait of 1.05 s is still
        // needed on top of the 1.2 s.
        touchButton(again);
        ASSERT_TRUE(pumpUntil([&] { return shown<NinjaStoreTurnFuwenDialog>() == nullptr; }));
        // The callback replaces the event, so exactly one of the two must have happened. Without a
        // callback the event carries the -1 that the dialog was created with.
        if (withCallback) {
            EXPECT_EQ(inner, pressed) << "the callback gets the button";
            EXPECT_TRUE(chou.counts.empty());
        } else {
            EXPECT_EQ(std::vector<int>{-1}, chou.counts);
            EXPECT_EQ(nullptr, pressed);
        }
    }
}

TEST_F(NinjaStoreResultTest, TheBurstFollowsTwoPulsesAndReportsItsStartAndEnd) {
    NinjaStoreBombLayout* bomb = NinjaStoreBombLayout::create();
    root->addChild(bomb);
    // A snapshot of the layout at the moment of a report; reading the nodes after the clock has
    // moved on would show a later state.
    struct Seen {
        int phase;
        double at;
        bool burstShown;
        bool emitter;
        bool firstPulse;
        bool secondPulse;
        float secondScale;
    };
    std::vector<Seen> seen;
    bomb->play([&](int phase) {
        seen.push_back({phase, pump.now(), bomb->getChildByTag(NinjaStoreBombLayout::kBurst)->isVisible(),
                        bomb->getChildByTag(NinjaStoreBombLayout::kEmitter) != nullptr,
                        bomb->getChildByTag(NinjaStoreBombLayout::kFirstPulse)->isVisible(),
                        bomb->getChildByTag(NinjaStoreBombLayout::kSecondPulse)->isVisible(),
                        bomb->getChildByTag(NinjaStoreBombLayout::kSecondPulse)->getScale()});
    });
    // No frame has run since play(), so this is the time the animation starts from.
    const double start = pump.now();
    pump.advance(0.3);
    EXPECT_TRUE(bomb->getChildByTag(NinjaStoreBombLayout::kFirstPulse)->isVisible());
    EXPECT_FALSE(bomb->getChildByTag(NinjaStoreBombLayout::kSecondPulse)->isVisible()) << "until 0.42 s";
    // The clock now stands at about 1.5 s, past both expected reports at 1.05 s and 1.25 s, so a
    // third one up to this point would fail the count.
    pump.advance(1.2);
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(0, seen[0].phase);
    // Reports come on whole frames, hence the tolerance of 0.1 s.
    EXPECT_NEAR(1.05, seen[0].at - start, 0.1);
    EXPECT_TRUE(seen[0].burstShown);
    EXPECT_FALSE(seen[0].emitter) << "the particles follow the report";
    EXPECT_FALSE(seen[0].firstPulse);
    // At the burst the first pulse is already hidden while the second is still visible, shrunk to
    // a scale of 0.04.
    EXPECT_TRUE(seen[0].secondPulse);
    EXPECT_NEAR(0.04f, seen[0].secondScale, 0.001f);
    EXPECT_EQ(1, seen[1].phase);
    EXPECT_NEAR(1.25, seen[1].at - start, 0.1);
    // The burst picture shows for only about 0.2 s: by the second report it is hidden again and
    // the emitter has taken its place.
    EXPECT_FALSE(seen[1].burstShown);
    EXPECT_TRUE(seen[1].emitter);
    // Two more seconds pass to show that the particles go on after the last report.
    pump.advance(2.0);
    auto* particles = static_cast<cocos2d::ParticleSystem*>(bomb->getChildByTag(NinjaStoreBombLayout::kEmitter));
    ASSERT_NE(nullptr, particles) << "the emitter never stops by itself";
    EXPECT_TRUE(particles->isActive());
    // Since the emitter keeps running, the layout goes only when its owner removes it, as here.
    bomb->removeFromParent();
}

}  // namespace
}  // namespace ninja_test
