// The dialogs of the ninja team as a user meets them over a page: the skin
// choice, the helper type, the first-enter guide walking the role selection,
// and the team dialog with its cards in both of its modes.
#include "NinjaTeamTestSupport.h"
#include <functional>
#include <string>

#include "base/CCEventKeyboard.h"
#include "core/UserProfile.h"
#include "detail/GameDetailMaskBtn.h"
#include "extension/CCTableViewCell.h"
#include "ninja/FirestEnterSelectNinjaDialog.h"
#include "ninja/NinjaArenaSelectPlaygroudSubstituteDialog.h"
#include "ninja/NinjaListItemLayout.h"
#include "ninja/NinjaSelectRoleScene.h"
#include "ninja/NinjaSelectSkinDialog.h"
#include "ninja/NinjaTeamDialog.h"
#include "ninja/NinjaTeamDialogItem.h"
#include "ninja/SelectNinjaHelperTypeDialog.h"
#include "ninja/SelectSpecialNinjaScene.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace ninja_test {
namespace {

using cocos2d::Vec2;

// The page `root`, the frame `pump` and the click and key helpers are inherited, so a test here
// has to let the pump run frames before it expects a dialog to have appeared or gone. Nothing is
// kept between tests in this class; its three helpers only build input or read what a dialog
// shows.
class NinjaTeamDialogsTest : public NinjaTeamFixture {
protected:
    // A method that returns a value can't use a fatal ASSERT, so a null dialog is recorded as a
    // plain failure and handed back as null. The callers use the result at once, and the single
    // frame lets show() take effect before they look at positions or focus.
    template <class D>
    D* shownOver(D* dialog) {
        EXPECT_NE(nullptr, dialog);
        if (dialog) dialog->show();
        pump.frames(1);
        return dialog;
    }
    // The title is found by its node name among the direct children of the dialog's content. The
    // result is null when there is no such child or it is not a Text, and callers dereference it
    // without a check.
    static cocos2d::ui::Text* titleOf(Dialog* dialog) {
        return dynamic_cast<cocos2d::ui::Text*>(dialog->getContent()->getChildByName("title"));
    }
    // Ninja 1 with the given number of skins. The tests below rely on its skin ids running on from
    // 10, so the first card stands for skin 10 and the second for skin 11.
    static ptc::ninja_entity withSkins(int count) {
        return recordOf(roleJson(1, 1, 0, 2, skinsOf(1, count)));
    }
};

// Runs the skin dialog once for a main ninja and once for a helper. The layout and the title
// differ between the two modes, while the rules for choosing a card and for what Next hands over
// have to be the same.
TEST_F(NinjaTeamDialogsTest, TheSkinDialogListsACardPerSkinAndShowsTheClickedOnesSkills) {
    const struct {
        int skins;
        bool helper;
        float width;
        float listTop;
        // The expected title is a C string, but the label returns a std::string, so EXPECT_EQ
        // compares the text and not two addresses. The same holds for the file names and titles in
        // the other tables.
        const char* title;
    } cases[] = {{5, false, 1080, 634, "选择主忍者皮肤"}, {3, true, 744, 594, "选择助战忍者皮肤"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skins);
        auto* dialog = shownOver(NinjaSelectSkinDialog::create(root, withSkins(c.skins), c.helper));
        cocos2d::ui::ListView* list = dialog->getListView();
        EXPECT_FLOAT_EQ(c.width, list->getContentSize().width);
        EXPECT_FLOAT_EQ(c.listTop, list->getPositionY());
        EXPECT_EQ(c.title, titleOf(dialog)->getString());
        // The helper mode hides both skill lines. They are still filled in on a click, which is
        // why the text checks further down run for both cases without asking for visibility.
        EXPECT_EQ(!c.helper, dialog->getSkillText()->isVisible());
        EXPECT_EQ(!c.helper, dialog->getUltraSkillText()->isVisible());
        auto* first = dynamic_cast<NinjaListItemLayout*>(list->getItem(0));
        EXPECT_EQ(first, FocusManager::getFocusedWidget());
        EXPECT_EQ(c.helper ? "image/ninja_helper_default_bk.png" : "image/ninja_background_level_2.png",
                  first->getPortraitBackground()->getFileName());

        ptc::ninja_entity handed;
        int nexts = 0;
        // The callback holds references to locals of this loop turn, so the dialog has to be
        // dismissed before the turn ends. It reads the choice while Next is being handled, which
        // is the moment the dialog's opener would read it.
        dialog->setNextCallback([&](cocos2d::Ref*) {
            ++nexts;
            handed = dialog->getChosenNinja();
        });
        // Next is pressed before a card is chosen. The callback must run exactly once even so, and
        // asking for the chosen ninja with no selected card must not fail; what was handed over
        // here is overwritten by the second press.
        click(dialog->getNextButton());
        EXPECT_EQ(1, nexts);
        EXPECT_EQ(nullptr, dialog->getSelectedCard()) << "nothing chosen before a click";

        auto* second = dynamic_cast<NinjaListItemLayout*>(list->getItem(1));
        // The order matters: moving from the first card to the second shows that the old mark is
        // cleared, and the repeated click on the second shows that a card doesn't toggle off.
        click(first);
        click(second);
        click(second);
        EXPECT_FALSE(first->getSelectMark()->isVisible());
        EXPECT_TRUE(second->getSelectMark()->isVisible()) << "the same card twice stays chosen";
        EXPECT_EQ("技能：技能11", dialog->getSkillText()->getString());
        EXPECT_EQ("奥义：奥义11", dialog->getUltraSkillText()->getString());
        click(dialog->getNextButton());
        // The handed ninja is narrowed to the chosen skin: from 5 skins only number 11 is left,
        // and skin() names the same one. The dialog's own ninja keeps its full list, 5 or 3 skins,
        // so another choice stays possible.
        ASSERT_EQ(1u, handed.skins().size());
        EXPECT_EQ(11, handed.skin().skin_id());
        EXPECT_EQ(c.skins, static_cast<int>(dialog->getNinja().skins().size()));
        // The dialog has to be gone before the next case shows its own, or the focus and the
        // references captured above would belong to the wrong turn.
        dialog->dismiss();
        pump.frames(1);
    }
}

TEST_F(NinjaTeamDialogsTest, TheHelperTypeDialogStartsOnAttackAndMarksOnlyTheLastChoice) {
    // The ninja arrives as type 2 on purpose. Starting it on type 0 would not tell a dialog that
    // resets the type from one that keeps what it was given.
    ptc::ninja_entity balanced = withSkins(1);
    balanced.set_AttackType(2);
    auto* dialog = shownOver(SelectNinjaHelperTypeDialog::create(root, balanced));
    EXPECT_EQ("选择助战类型", titleOf(dialog)->getString());
    EXPECT_EQ(dialog->getItem(0), FocusManager::getFocusedWidget());
    cocos2d::Ref* handed = nullptr;
    int chosenType = -1;
    // The type is read through the dialog's ninja and not from the item, so this also checks that
    // the choice has been written into the ninja by the time the callback runs.
    dialog->setCallback([&](cocos2d::Ref* item) {
        handed = item;
        chosenType = dialog->getNinja().AttackType();
    });
    // No item has been clicked yet, so Next has to hand over the item that is selected from the
    // start, item 0, together with its type.
    click(dialog->getNextButton());
    EXPECT_EQ(dialog->getItem(0), handed);
    EXPECT_EQ(0, chosenType) << "attack, whatever the ninja came with";
    EXPECT_EQ("攻击型：助战时造成更多伤害", dialog->getTip());

    click(dialog->getItem(1));
    click(dialog->getItem(2));
    int marks = 0;
    // Counting the marks catches a leftover from any of the three items. After clicks on 1 and
    // then 2 the sum must be 1, and the next check says that the one mark is on item 2.
    for (int type = 0; type < 3; ++type) marks += dialog->getItem(type)->getSelectedMark()->isVisible() ? 1 : 0;
    EXPECT_EQ(1, marks);
    EXPECT_TRUE(dialog->getItem(2)->getSelectedMark()->isVisible());
    EXPECT_EQ("平衡型：攻守兼备", dialog->getTip());
    click(dialog->getNextButton());
    EXPECT_EQ(2, chosenType);
    // Next runs the callback and leaves the dialog standing, because this callback doesn't dismiss
    // it. The pad key 1005, which is B in the tables below, then closes it without another choice.
    EXPECT_EQ(dialog, standing<SelectNinjaHelperTypeDialog>()) << "the opener closes it";
    padStroke(1005);
    EXPECT_TRUE(pumpUntil([] { return standing<SelectNinjaHelperTypeDialog>() == nullptr; }));
}

TEST_F(NinjaTeamDialogsTest, TheGuideFollowsTheStepsAndClosesForGood) {
    // The profile flag makes the role selection show the guide, so it has to be set before the
    // page is opened. Closing the guide clears it again, which the end of this test checks.
    UserProfile::getInstance()->setCustomIsFirestEnterSelectNinjaDialog(true);
    Json::Value ninjas(Json::arrayValue);
    ninjas.append(roleJson(1, 1, 0, 2, skinsOf(1, 1)));
    ninjas.append(roleJson(2, 2, 1, 1, skinsOf(2, 1)));
    serveSelection(ninjas);
    NinjaSelectRoleScene* scene = openSelection();
    FirestEnterSelectNinjaDialog* guide = nullptr;
    // The predicate assigns the pointer as it looks, so the guide found in the last poll is the
    // one used afterwards. The ASSERT stops the test if none turns up, since each later line goes
    // through the pointer.
    ASSERT_TRUE(pumpUntil([&] { return (guide = standing<FirestEnterSelectNinjaDialog>()) != nullptr; }));
    EXPECT_EQ("image/firest_enter_select_ninja_1.png", guide->getPicture());
    EXPECT_EQ(guide->getFirstCellButton(), FocusManager::getFocusedWidget());

    // The hot spot presses the first card: the main ninja, step 3.
    click(guide->getFirstCellButton());
    // One click travels through the guide to the card beneath it: ninja 1 becomes the main, the
    // page reports step 3, and the guide answers with the second hot spot, the focus on it and the
    // third picture.
    EXPECT_EQ(1, scene->getMainNinja().ninja_id());
    EXPECT_TRUE(guide->getSecondCellButton()->isVisible());
    EXPECT_EQ(guide->getSecondCellButton(), FocusManager::getFocusedWidget());
    EXPECT_EQ("image/firest_enter_select_ninja_3.png", guide->getPicture());

    // The rows are played in order on the same guide, so each starts from the state the previous
    // one left. Steps 0 and 12 have no picture of their own: after step 7 the fourth picture
    // stays, and after step 8 the fifth, with the hot spots still hidden.
    const struct {
        int step;
        const char* picture;
        bool second, sixth;
    } walk[] = {{6, "image/firest_enter_select_ninja_6.png", true, true},
                {7, "image/firest_enter_select_ninja_4.png", false, false},
                {0, "image/firest_enter_select_ninja_4.png", false, false},
                {8, "image/firest_enter_select_ninja_5.png", false, false},
                {12, "image/firest_enter_select_ninja_5.png", false, false}};
    for (const auto& w : walk) {
        SCOPED_TRACE(w.step);
        // A step is broadcast without naming a guide, and the one on screen picks it up. No frame
        // is pumped before the checks, so the picture and the hot spots must change during the
        // call itself.
        FirestEnterSelectNinjaDialog::sendStep(w.step);
        EXPECT_EQ(w.picture, guide->getPicture());
        EXPECT_EQ(w.second, guide->getSecondCellButton()->isVisible());
        EXPECT_EQ(w.sixth, guide->getSixthCellButton()->isVisible());
    }

    FirestEnterSelectNinjaDialog::sendStep(9);
    EXPECT_FALSE(guide->getGuideImage()->isVisible());
    EXPECT_TRUE(guide->getFinishButton()->isVisible());
    EXPECT_EQ(guide->getFinishButton(), FocusManager::getFocusedWidget());
    // The key that completed the last choice must not also dismiss the closing picture, so the
    // guide ignores keys for a moment after step 9. During that time the profile flag must stay
    // set as well.
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_SPACE);
    EXPECT_EQ(guide, standing<FirestEnterSelectNinjaDialog>()) << "a key right after step 9 is ignored";
    EXPECT_TRUE(UserProfile::getInstance()->getCustomIsFirestEnterSelectNinjaDialog());
    // The key is pressed again in each poll, so the test doesn't depend on how long the guide
    // refuses it. The wait ends with the first press that is accepted.
    ASSERT_TRUE(pumpUntil([&] {
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_SPACE);
        return standing<FirestEnterSelectNinjaDialog>() == nullptr;
    })) << "a while later any key closes it";
    EXPECT_FALSE(UserProfile::getInstance()->getCustomIsFirestEnterSelectNinjaDialog());
}

// A main ninja and seven helpers of their own groups, one skin each: the
// guide's three hot spots find their cells (0, then 1 and 5 of the lists
// that follow) and no skin dialog comes between.
Json::Value guidedRoster() {
    Json::Value ninjas(Json::arrayValue);
    ninjas.append(roleJson(1, 1, 0, 2, skinsOf(1, 1)));
    // Separate groups keep a chosen ninja from hiding others. With main 1 taken the list is 2 to
    // 8, so cell 1 is ninja 3; with 3 taken as well it is 2, 4, 5, 6, 7, 8, so cell 5 is ninja 8.
    // The guide tests expect exactly these two helpers.
    for (int id = 2; id <= 8; ++id) ninjas.append(roleJson(id, id, 1, 1, skinsOf(id, 1)));
    return ninjas;
}

// Every step of the guide goes on the way the player presses: the hot spot
// he is shown (and the closing picture) takes a click, Return and A alike.
TEST_F(NinjaTeamDialogsTest, TheGuideIsPassedStepByStepByAClickReturnOrA) {
    const struct {
        const char* way;
        std::function<void(cocos2d::ui::Widget*)> press;
    } ways[] = {
        {"click", [this](cocos2d::ui::Widget* spot) { click(spot); }},
        {"Return",
         [this](cocos2d::ui::Widget* spot) {
             // A fatal failure in this lambda leaves only the lambda, not the test. The key is
             // then not sent at all, since it would go to whatever holds the focus, and the checks
             // after the press report the missed step.
             ASSERT_EQ(spot, FocusManager::getFocusedWidget()) << "the guide holds the focus on its hot spot";
             stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
         }},
        {"A",
         [this](cocos2d::ui::Widget* spot) {
             ASSERT_EQ(spot, FocusManager::getFocusedWidget()) << "the guide holds the focus on its hot spot";
             padStroke(1004);
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        NinjaSelectRoleScene* scene = nullptr;
        // Each way gets a fresh selection and guide, with the page handed back through the second
        // argument. The page is needed because the chosen ninjas are read from it, while the
        // pictures are read from the guide.
        FirestEnterSelectNinjaDialog* guide = openGuidedSelection(guidedRoster(), &scene);
        ASSERT_NE(guide, nullptr);
        w.press(guide->getFirstCellButton());
        pump.frames(1);
        EXPECT_EQ(scene->getMainNinja().ninja_id(), 1);
        EXPECT_EQ("image/firest_enter_select_ninja_3.png", guide->getPicture());
        // A hot spot for a helper doesn't finish the step by itself. It opens the type choice over
        // the guide, and the helper counts as chosen, with the next picture showing, only after
        // that choice is confirmed.
        w.press(guide->getSecondCellButton());
        confirmHelperType();
        EXPECT_EQ(scene->getHelperNinja(1).ninja_id(), 3);
        EXPECT_EQ("image/firest_enter_select_ninja_6.png", guide->getPicture());
        w.press(guide->getSixthCellButton());
        confirmHelperType();
        EXPECT_EQ(scene->getHelperNinja(2).ninja_id(), 8);
        // The closing picture has to be up before it is pressed. Otherwise the press would go to a
        // hidden button, or with a key to another focused widget, and the wait below would fail
        // for a less obvious reason.
        ASSERT_TRUE(guide->getFinishButton()->isVisible());
        w.press(guide->getFinishButton());
        EXPECT_TRUE(pumpUntil([] { return standing<FirestEnterSelectNinjaDialog>() == nullptr; }));
        EXPECT_FALSE(UserProfile::getInstance()->getCustomIsFirestEnterSelectNinjaDialog());
        director()->popToRootScene();
        pump.frames(2);
    }
}

// The guide's skin and helper-type choices are passed by the confirm key
// alone, as its hot spots are: Return or A on the focused choice takes it
// and presses 下一步, so a player pressing only the key the pictures ask for
// walks the whole guide, every member on the skin road, to a full team.
TEST_F(NinjaTeamDialogsTest, ReturnOrAAloneWalksTheGuideThroughItsSkinAndTypeChoices) {
    Json::Value roster = guidedRoster();
    for (Json::Value& ninja : roster) {
        // The id is copied out first because the next statement replaces the whole entry. Two
        // skins per ninja force the skin choice for each member; ninja 1 stays the main and the
        // others stay supports.
        const int id = ninja["ninja_id"].asInt();
        ninja = roleJson(id, id, id == 1 ? 0 : 1, id == 1 ? 2 : 1, skinsOf(id, 2));
    }
    const struct {
        // Unlike the ways of the previous test, these take no widget. The key goes to whatever has
        // the focus, so a step passes only if the guide or the dialog over it has placed the focus
        // itself.
        const char* way;
        std::function<void()> confirm;
    } ways[] = {
        {"Return", [this] { stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER); }},
        {"A", [this] { padStroke(1004); }},
    };
    // What stands after each press: the skin choice, the type choice, and
    // the guide's picture.
    const struct {
        bool skins, types;
        const char* picture;
    } presses[] = {
        {true, false, "image/firest_enter_select_ninja_2.png"},   // the first hot spot: the main's skins
        {false, false, "image/firest_enter_select_ninja_3.png"},  // a skin: the main is chosen
        {true, false, "image/firest_enter_select_ninja_4.png"},   // the second hot spot: the helper's skins
        {false, true, "image/firest_enter_select_ninja_5.png"},   // a skin: its type
        {false, false, "image/firest_enter_select_ninja_6.png"},  // a type: the first helper is chosen
        {true, false, "image/firest_enter_select_ninja_4.png"},   // the sixth hot spot: the skins again
        {false, true, "image/firest_enter_select_ninja_5.png"},
        {false, false, "image/firest_enter_select_ninja_7.png"},  // the team is whole: the closing picture
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        NinjaSelectRoleScene* scene = nullptr;
        FirestEnterSelectNinjaDialog* guide = openGuidedSelection(roster, &scene);
        ASSERT_NE(guide, nullptr);
        for (size_t i = 0; i < std::size(presses); ++i) {
            SCOPED_TRACE(i);
            w.confirm();
            // Any two neighbouring rows differ in which choice is standing, so the state left by
            // the previous press can't satisfy this wait. A missed step ends the test, because the
            // next key would land in the wrong dialog.
            ASSERT_TRUE(pumpUntil([&] {
                return (standing<NinjaSelectSkinDialog>() != nullptr) == presses[i].skins &&
                       (standing<SelectNinjaHelperTypeDialog>() != nullptr) == presses[i].types;
            })) << "the step was not passed";
            EXPECT_EQ(presses[i].picture, guide->getPicture());
        }
        EXPECT_EQ(scene->getMainNinja().ninja_id(), 1);
        // Nothing but the confirm key was used, so the choices are the ones focused on opening:
        // skin 10 for ninja 1, whose other skin is 11, and type 0 for the helper.
        EXPECT_EQ(scene->getMainNinja().skin().skin_id(), 10) << "the focused, first skin";
        EXPECT_EQ(scene->getHelperNinja(1).ninja_id(), 3);
        EXPECT_EQ(scene->getHelperNinja(2).ninja_id(), 8);
        EXPECT_EQ(scene->getHelperNinja(2).AttackType(), 0) << "the focused, first type";
        EXPECT_EQ(guide->getFinishButton(), FocusManager::getFocusedWidget());
        ASSERT_TRUE(pumpUntil([&] {
            w.confirm();
            return standing<FirestEnterSelectNinjaDialog>() == nullptr;
        })) << "a while later the key closes the guide";
        director()->popToRootScene();
        pump.frames(2);
    }
}

// Escape and B leave the guide wherever it stands: on its own pictures, and
// from the skin and helper-type choices its steps open over it, which go
// with it; the role selection stays, the guide for good.
TEST_F(NinjaTeamDialogsTest, EscapeOrBLeavesTheGuideAtEveryStep) {
    // Only the main gets a second skin. The first click then opens the skin choice, while the
    // other places on the road keep the plain roster, where that click chooses the main at once.
    Json::Value twoSkins = guidedRoster();
    twoSkins[0] = roleJson(1, 1, 0, 2, skinsOf(1, 2));
    // The road to a step: the first hot spot, the second, the helper type
    // confirmed, the sixth hot spot, the second helper's type confirmed.
    const struct {
        // `stepsTaken` says how many entries of the road below are walked before the back key.
        // With 3, for instance, the two clicks and the first confirmed type are done, and the
        // guide stands on its sixth picture.
        const char* where;
        bool mainWithSkins;
        int stepsTaken;
        const char* picture;
    } places[] = {
        {"its first picture", false, 0, "image/firest_enter_select_ninja_1.png"},
        {"the skin choice over its second", true, 1, "image/firest_enter_select_ninja_2.png"},
        {"its third picture", false, 1, "image/firest_enter_select_ninja_3.png"},
        {"the helper type over its fifth", false, 2, "image/firest_enter_select_ninja_5.png"},
        {"its sixth picture", false, 3, "image/firest_enter_select_ninja_6.png"},
        {"the second helper's type over its eighth", false, 4, "image/firest_enter_select_ninja_5.png"},
        {"the closing picture at once", false, 5, "image/firest_enter_select_ninja_7.png"},
    };
    const struct {
        const char* key;
        std::function<void()> press;
    } backs[] = {
        {"Escape", [this] { stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE); }},
        {"B", [this] { padStroke(1005); }},
    };
    for (const auto& place : places) {
        for (const auto& back : backs) {
            SCOPED_TRACE(std::string(back.key) + " on " + place.where);
            NinjaSelectRoleScene* scene = nullptr;
            FirestEnterSelectNinjaDialog* guide =
                openGuidedSelection(place.mainWithSkins ? twoSkins : guidedRoster(), &scene);
            ASSERT_NE(guide, nullptr);
            // The road is built anew in each turn because its steps refer to the guide of that
            // turn. The steps are only stored here; the loop below runs as many as the place asks
            // for.
            const std::function<void()> road[] = {
                [&] { click(guide->getFirstCellButton()); },
                [&] { click(guide->getSecondCellButton()); },
                [&] { confirmHelperType(); },
                [&] { click(guide->getSixthCellButton()); },
                [&] { confirmHelperType(); },
            };
            for (int step = 0; step < place.stepsTaken; ++step) road[step]();
            pump.frames(1);
            if (place.mainWithSkins) {
                EXPECT_NE(standing<NinjaSelectSkinDialog>(), nullptr);
            }
            // After 2 or 4 steps the last thing done was a click on a helper's hot spot, so its
            // type choice must be standing over the guide. This makes sure that the back key
            // really is pressed with a dialog on top.
            if (place.stepsTaken == 2 || place.stepsTaken == 4) {
                EXPECT_NE(standing<SelectNinjaHelperTypeDialog>(), nullptr);
            }
            EXPECT_EQ(place.picture, guide->getPicture());
            // One press has to clear the guide and a choice above it together. The three
            // conditions are waited for as one, so a guide that outlives its choice, or the
            // reverse, fails here.
            back.press();
            EXPECT_TRUE(pumpUntil([] {
                return standing<FirestEnterSelectNinjaDialog>() == nullptr &&
                       standing<NinjaSelectSkinDialog>() == nullptr &&
                       standing<SelectNinjaHelperTypeDialog>() == nullptr;
            })) << "the guide or its choice stays";
            EXPECT_FALSE(UserProfile::getInstance()->getCustomIsFirestEnterSelectNinjaDialog());
            // The same key must not carry on to the page beneath and pop it too, so the role
            // selection has to be the running scene still.
            EXPECT_EQ(director()->getRunningVirtualScene(), scene) << "the back key left only the guide";
            director()->popToRootScene();
            pump.frames(2);
        }
    }
}

TEST_F(NinjaTeamDialogsTest, TheGuideClosesWithoutACellAndHearsNoStepOnceItsPageHasGone) {
    UserProfile::getInstance()->setCustomIsFirestEnterSelectNinjaDialog(true);
    Json::Value ninjas(Json::arrayValue);
    ninjas.append(roleJson(1, 1, 0, 2, skinsOf(1, 1)));
    serveSelection(ninjas);
    openSelection();
    FirestEnterSelectNinjaDialog* guide = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (guide = standing<FirestEnterSelectNinjaDialog>()) != nullptr; }));
    // Popping the page releases the guide, and the test wants to look at it afterwards. This
    // reference keeps the object alive, so that a hidden second button shows a removed listener
    // and not a freed guide.
    cocos2d::RefPtr<FirestEnterSelectNinjaDialog> held(guide);
    director()->popScene();
    pump.frames(2);
    FirestEnterSelectNinjaDialog::sendStep(3);
    EXPECT_FALSE(guide->getSecondCellButton()->isVisible()) << "the step listener left with the page";

    // The test doesn't set the profile flag again. The guide is expected a second time because it
    // went away with its page, which is not the same as being closed by the player.
    openSelection();
    ASSERT_TRUE(pumpUntil([&] { return (guide = standing<FirestEnterSelectNinjaDialog>()) != nullptr; }));
    // Step 6 is sent by hand to bring up the sixth hot spot on a page whose list is too short for
    // it. The click finds no cell to press and has to close the guide for good, so that the player
    // isn't stuck.
    FirestEnterSelectNinjaDialog::sendStep(6);
    click(guide->getSixthCellButton());  // two cells only: no sixth
    ASSERT_TRUE(pumpUntil([] { return standing<FirestEnterSelectNinjaDialog>() == nullptr; }));
    EXPECT_FALSE(UserProfile::getInstance()->getCustomIsFirestEnterSelectNinjaDialog());
}

TEST_F(NinjaTeamDialogsTest, TheSelectModeFocusesTheFirstTeamWithALeadAndReportsTheChoice) {
    // A team whose lead id is 0 counts as having no lead. The cards are numbered 0 for the last
    // team, 1 for A and 2 for B, and the first of them with a lead should take the focus.
    const Json::Value none = teamJson(0, 0);
    const Json::Value led = teamJson(4, 2, {roleJson(5, 5, 1, 1, skinsOf(5, 1))});
    const struct {
        const char* name;
        Json::Value last, a, b;
        int focused;  // card, or -1 for the reconfigure button
        bool selected;
    } cases[] = {{"no team", none, none, none, -1, false},
                 {"only B", none, none, led, 2, true},
                 {"A and B", none, led, led, 1, true},
                 {"last time", led, none, none, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ptc::ninja_playground_entity playground;
        Json::Value json;
        json["last_team"] = c.last;
        json["a_team"] = c.a;
        json["b_team"] = c.b;
        ASSERT_TRUE(playground.decode(json));
        // The dialog is given the address of the playground, not a copy, so the record has to
        // outlive it. It is therefore dismissed, with a frame to finish, before the loop turn
        // ends.
        auto* dialog = shownOver(NinjaTeamDialog::create(root, &playground, ptc::game_entity(), false));
        cocos2d::ui::Widget* expected =
            c.focused < 0 ? static_cast<cocos2d::ui::Widget*>(dialog->getButtons()[1]) : dialog->getCard(c.focused);
        EXPECT_EQ(expected, FocusManager::getFocusedWidget());
        // Showing the dialog also writes to the profile whether a team with a lead exists. The
        // special-ninja page's tests use the same flag as one of the two conditions for showing
        // its guide.
        EXPECT_EQ(c.selected, UserProfile::getInstance()->getCustomIsSelectedNinaj());
        EXPECT_EQ("选择编队", titleOf(dialog)->getString());
        ASSERT_EQ(3u, dialog->getButtons().size());
        dialog->dismiss();
        pump.frames(1);
    }

    ptc::ninja_playground_entity playground;
    std::vector<int> chosen;
    auto* dialog = shownOver(NinjaTeamDialog::create(root, &playground, ptc::game_entity(), false));
    dialog->setCallback([&](int team) { chosen.push_back(team); });
    click(dialog->getCard(0));
    click(dialog->getCard(2));
    // The default playground has no teams, yet each click reports its card number, in order. The
    // callback leaves the dialog up, so two answers can come from the same one.
    EXPECT_EQ(std::vector<int>({0, 2}), chosen) << "a card without a lead still answers";
    EXPECT_EQ(dialog, standing<NinjaTeamDialog>()) << "the opener closes it";
    ASSERT_TRUE(pumpUntil([this] { return !reports().empty(); }));
    EXPECT_EQ(std::make_pair(118, std::string("lasttime")), reports().back());

    padStroke(1005);
    ASSERT_TRUE(pumpUntil([] { return standing<NinjaTeamDialog>() == nullptr; }));
    EXPECT_EQ(2u, chosen.size()) << "B closes it without an answer";
}

TEST_F(NinjaTeamDialogsTest, ReconfigureAndSpecialNinjaOpenTheirPagesAndCloseTheDialog) {
    serveSelection(Json::Value(Json::arrayValue));
    const struct {
        size_t button;
        // A null here only skips the report check for that button; the test doesn't prove that
        // nothing was sent. The id 12 set below is what shows that the dialog passes its game on
        // to either page.
        const char* report;  // null: not reported
        bool selection;
    } cases[] = {{1, "reset", true}, {2, nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ptc::ninja_playground_entity playground;
        ptc::game_entity game;
        game.set_game_id(12);
        auto* dialog = shownOver(NinjaTeamDialog::create(root, &playground, game, false));
        click(dialog->getButtons()[c.button]);
        ASSERT_TRUE(pumpUntil([] { return standing<NinjaTeamDialog>() == nullptr; }));
        if (c.selection) {
            auto* page = dynamic_cast<NinjaSelectRoleScene*>(runningPage());
            ASSERT_NE(nullptr, page);
            EXPECT_EQ(12, page->getGame().game_id());
            EXPECT_TRUE(pumpUntilNoWaiting());
        } else {
            auto* page = dynamic_cast<SelectSpecialNinjaScene*>(runningPage());
            ASSERT_NE(nullptr, page);
            EXPECT_EQ(12, page->getGame().game_id());
        }
        if (c.report) {
            EXPECT_TRUE(pumpUntil([&] {
                const auto sent = reports();
                // The report is searched for in the whole list, because opening a page may add
                // reports of its own and the order is not the point here.
                return std::find(sent.begin(), sent.end(), std::make_pair(118, std::string(c.report))) != sent.end();
            }));
        }
        director()->popScene();
        pump.frames(2);
    }
}

TEST_F(NinjaTeamDialogsTest, TheSetDefaultModeOffersTeamsAAndBAndCancel) {
    ptc::ninja_playground_entity playground;
    auto* dialog = shownOver(NinjaTeamDialog::create(root, &playground, ptc::game_entity(), true));
    EXPECT_EQ("保存为默认编队", titleOf(dialog)->getString());
    EXPECT_EQ(nullptr, dialog->getCard(0));
    // The two cards stand evenly around the Cancel button: (404.5 + 744.5) / 2 = 574.5. The
    // numbering stays that of the select mode, so the missing last-team card leaves a null at 0
    // and B still answers 2.
    EXPECT_FLOAT_EQ(404.5f, dialog->getCard(1)->getPositionX());
    EXPECT_FLOAT_EQ(744.5f, dialog->getCard(2)->getPositionX());
    ASSERT_EQ(1u, dialog->getButtons().size());
    EXPECT_FLOAT_EQ(574.5f, dialog->getButtons()[0]->getPositionX());
    EXPECT_EQ("取消", dialog->getButtons()[0]->getTitleText());
    EXPECT_EQ(dialog->getCard(1), FocusManager::getFocusedWidget());
    int chosen = -1;
    dialog->setCallback([&](int team) { chosen = team; });
    click(dialog->getCard(2));
    EXPECT_EQ(2, chosen);
    click(dialog->getButtons()[0]);
    ASSERT_TRUE(pumpUntil([] { return standing<NinjaTeamDialog>() == nullptr; }));
}

TEST_F(NinjaTeamDialogsTest, MoreSettingsOpensThePlaygroundDialogOnlyAfterASuccessfulLoad) {
    ptc::ninja_playground_entity playground;
    auto* dialog = shownOver(NinjaTeamDialog::create(root, &playground, ptc::game_entity(), false));
    // The first load is answered with code 3, which has to end in one toast carrying the code and
    // no settings dialog. The waiting sign must be gone too before the button is pressed again.
    serveSelection(Json::Value(Json::arrayValue), Json::Value(Json::objectValue), 3);
    click(dialog->getButtons()[0]);
    ASSERT_TRUE(pumpUntil([this] { return !toasts().empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(std::vector<std::string>({"no(3)"}), toasts());
    EXPECT_EQ(nullptr, standing<NinjaArenaSelectPlaygroudSubstituteDialog>());

    serveSelection(Json::Value(Json::arrayValue));
    click(dialog->getButtons()[0]);
    NinjaArenaSelectPlaygroudSubstituteDialog* settings = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (settings = standing<NinjaArenaSelectPlaygroudSubstituteDialog>()) != nullptr; }));
    EXPECT_TRUE(settings->getBackgrounds()->empty());
    // The settings dialog works on the same playground object the team dialog was opened with, so
    // this compares addresses and not contents.
    EXPECT_EQ(&playground, settings->getSetting());
    EXPECT_EQ(dialog, standing<NinjaTeamDialog>()) << "the team dialog stays under it";
    const auto sent = reports();
    // Both clicks are counted, the refused load included: the report belongs to the press and not
    // to its success.
    EXPECT_EQ(2, std::count(sent.begin(), sent.end(), std::make_pair(118, std::string("more"))));
}

TEST_F(NinjaTeamDialogsTest, ATeamCardShowsItsLeadAndHelpersOnTheLeadsFrames) {
    // Builds a helper whose worn skin carries the given picture address. The type is set
    // afterwards so that a case can use a value outside 0 to 2.
    const auto mate = [](int id, int attackType, const std::string& pic) {
        Json::Value ninja = roleJson(id, id, 1, 1, skinsOf(id, 1));
        ninja["AttackType"] = attackType;
        ninja["skin"] = skinJson(id * 10, 1, 0, 0);
        ninja["skin"]["pic"] = pic;
        return ninja;
    };
    const std::string pic = pictureUrl("helper", 300, 240);
    // Level 3 has a frame of its own, while 6 falls back to the default one. A lone helper moves
    // down from 221.5 to 174 and the second slot hides. Type 3 is none of the three known types
    // and gets the attack badge.
    const struct {
        const char* name;
        Json::Value team;
        const char* frame;        // of all three slots
        bool second;              // the second helper's frame
        Vec2 firstAt;             // the first helper
        const char* firstBadge;   // null: hidden
    } cases[] = {
        {"no lead", teamJson(0, 0), "ninja_add_icon.png", true, Vec2(265, 221.5f), nullptr},
        {"one helper", teamJson(4, 3, {mate(5, 1, pic)}), "image/ninja_background_level_3_200.png", false,
         Vec2(265, 174), "ninja_helper_defense_icon.png"},
        {"two, the second without a picture", teamJson(4, 6, {mate(5, 3, pic), mate(6, 2, "")}),
         "image/ninja_background_default_200.png", true, Vec2(265, 221.5f), "ninja_helper_attack_icon.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ptc::ninja_team_entity team;
        ASSERT_TRUE(team.decode(c.team));
        NinjaTeamDialogItem* card = NinjaTeamDialogItem::create(team, "A队");
        root->addChild(card);
        EXPECT_EQ(c.frame, card->getLeadFrame()->getFileName());
        EXPECT_EQ(c.frame, card->getHelperFrame(1)->getFileName());
        EXPECT_EQ(c.second, card->getHelperFrame(2)->isVisible());
        if (c.second) {
            EXPECT_EQ(c.frame, card->getHelperFrame(2)->getFileName());
        }
        EXPECT_EQ(c.firstAt, card->getHelperFrame(1)->getPosition());
        EXPECT_EQ(c.firstBadge != nullptr, card->getHelperBadge(1)->isVisible());
        // The file name is compared only when a badge is expected, as a null pointer can't be
        // compared with a std::string.
        if (c.firstBadge) {
            EXPECT_EQ(c.firstBadge, card->getHelperBadge(1)->getFileName());
        }
        EXPECT_EQ("A队", card->getLabelText()->getString());
        for (cocos2d::ui::ImageView* background : {card->getNormalBackground(), card->getPressedBackground()}) {
            EXPECT_EQ(cocos2d::Rect(36, 36, 25, 25), background->getCapInsets()) << "the background's nine slices";
        }
        // The name is wrapped in a std::string because comparing two C strings with == would
        // compare their addresses.
        if (std::string(c.name) == "one helper") {
            EXPECT_EQ(Vec2(307.5f, 216.5f), card->getHelperBadge(1)->getPosition());
            // The helper's picture arrives cropped and scaled.
            ASSERT_TRUE(pumpUntil([&] { return card->getHelperPicture(1)->getScale() < 0.5f; }));
            // The picture arrives some frames after the card is built, so the wait looks for the
            // scale dropping under 0.5 before the exact 0.41 is checked.
            EXPECT_FLOAT_EQ(0.41f, card->getHelperPicture(1)->getScale());
        }
        if (std::string(c.name).find("two") == 0) {
            // The badge and the picture are independent: a helper with an empty picture address
            // still shows its type, and only the picture is hidden.
            EXPECT_TRUE(card->getHelperBadge(2)->isVisible());
            EXPECT_EQ("ninaj_helper_balance_icon.png", card->getHelperBadge(2)->getFileName());
            EXPECT_FALSE(card->getHelperPicture(2)->isVisible());
        }
        // The card was added straight to the page, without a dialog to dismiss, so each case has
        // to take its own card away again.
        card->removeFromParent();
    }
}

}  // namespace
}  // namespace ninja_test
