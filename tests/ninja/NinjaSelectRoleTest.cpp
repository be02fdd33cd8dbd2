// The role selection as a user meets it: the table of his ninjas, filled
// team slot by team slot through touches on the cards, the skin and helper
// type dialogs on the roads the ninja's skins decide, the right-hand panel
// and step panel, the reselect button, the first-enter guide's steps, and
// storing the team as team A or B against the test web API.
#include <json/reader.h>

#include "NinjaTeamTestSupport.h"
#include "2d/CCProgressTimer.h"
#include "core/NodeUtils.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "detail/GameDetailMaskBtn.h"
#include "extension/CCTableViewCell.h"
#include "ninja/FirestEnterSelectNinjaDialog.h"
#include "ninja/NinjaListItemLayout.h"
#include "ninja/NinjaSelectRoleScene.h"
#include "ninja/NinjaSelectSkinDialog.h"
#include "ninja/NinjaTeamDialog.h"
#include "ninja/SelectNinjaHelperTypeDialog.h"
#include "ninja/SelectSpecialNinjaScene.h"
#include "ninja/NinjaTeamDialogItem.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace ninja_test {
namespace {

using cocos2d::Vec2;
using webapi_test::buttonTitles;
using webapi_test::messageOf;
using webapi_test::touchCentre;

// The parser's verdict is dropped here, so text that fails to parse shows up as a mismatch in
// whatever comparison uses the value.
Json::Value parsed(const std::string& text) {
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

// Tests here act through real clicks and read the scene's state afterwards. Dialogs come up and go
// over several frames, so the helpers pump until a dialog stands or has gone before they touch it.
class NinjaSelectRoleTest : public NinjaTeamFixture {
protected:
    // Mains 1 (group 1), 2 (group 2), 6 (group 6); supports 3 (group 3),
    // 4 (group 1, the main's), 5 (no group); each with one usable skin.
    static Json::Value roster() {
        // The arguments run id, group, kind (0 main, 1 support), level, skins. skinsOf takes the
        // ninja's id, the number of usable skins and, optionally, of unusable ones; skin ids
        // follow as ten times the ninja's id plus the index, so ninja 1 here owns 10, 11 and 12
        // with just 10 usable.
        Json::Value ninjas(Json::arrayValue);
        ninjas.append(roleJson(1, 1, 0, 3, skinsOf(1, 1, 2)));
        ninjas.append(roleJson(2, 2, 0, 2, skinsOf(2, 1)));
        ninjas.append(roleJson(3, 3, 1, 1, skinsOf(3, 1)));
        ninjas.append(roleJson(4, 1, 1, 1, skinsOf(4, 1)));
        ninjas.append(roleJson(5, -1, 1, 1, skinsOf(5, 1)));
        ninjas.append(roleJson(6, 6, 0, 4, skinsOf(6, 1)));
        return ninjas;
    }
    // The two values are unlike anything else in the roster so that they can be recognised in the
    // saved team, where 7 returns as the lead's Substitution and 8 as its Map.
    static Json::Value setting() {
        Json::Value s;
        s["sub_g_index"] = 7;
        s["bg_g_index"] = 8;
        return s;
    }
    template <class D>
    D* waitFor() {
        // The predicate stores what it finds, so the pointer returned is the one that ended the
        // wait. A wait that runs out records a failure but still returns null; callers therefore
        // assert on the pointer before using it.
        D* found = nullptr;
        EXPECT_TRUE(pumpUntil([&] { return (found = standing<D>()) != nullptr; }));
        return found;
    }
    // Confirms the helper type dialog with the type's tile.
    void pickType(int type) {
        // A failed ASSERT leaves this helper alone, not the test that called it, so the test's own
        // checks still run afterwards. The last wait matters as well: the next card can be clicked
        // only once this dialog no longer lies over the table.
        auto* dialog = waitFor<SelectNinjaHelperTypeDialog>();
        ASSERT_NE(nullptr, dialog);
        click(dialog->getItem(type));
        click(dialog->getNextButton());
        ASSERT_TRUE(pumpUntil([] { return standing<SelectNinjaHelperTypeDialog>() == nullptr; }));
    }
    // The skin dialog's card at i clicked, then Next.
    void pickSkin(int index) {
        // Unlike pickType this returns without waiting for the dialog to go, because what follows
        // depends on the slot: for a main ninja the dialog just closes, for a helper the type
        // dialog comes next. The caller waits for the one it expects.
        auto* dialog = waitFor<NinjaSelectSkinDialog>();
        ASSERT_NE(nullptr, dialog);
        click(dialog->getListView()->getItem(index));
        click(dialog->getNextButton());
    }
    // A step's state is read from its icon's file name. Icons are numbered from 1 and the vector
    // from 0, and done must hold three entries, since it is indexed without a check.
    static bool stepsAre(NinjaSelectRoleScene* scene, std::vector<bool> done) {
        for (int i = 0; i < 3; ++i) {
            const bool selected = scene->getStepIcon(i + 1)->getFileName() == "ninja_select_step_select_icon.png";
            if (selected != done[static_cast<size_t>(i)]) return false;
        }
        return true;
    }
};

TEST_F(NinjaSelectRoleTest, TheTableListsMainsFirstThenEveryNinjaOfAGroupNotInTheTeam) {
    // An empty roster still gives one cell, so the cell count is the number of listed ninjas plus
    // one. The roster served further down lists three mains and counts four.
    serveSelection(Json::Value(Json::arrayValue));
    NinjaSelectRoleScene* empty = openSelection();
    EXPECT_EQ(1, empty->numberOfCellsInTableView(empty->getTable())) << "only the special-ninja cell";
    auto* special = dynamic_cast<NinjaListItemLayout*>(
        empty->getTable()->cellAtIndex(0)->getChildByTag(NinjaSelectRoleScene::kCardTag));
    ASSERT_NE(nullptr, special);
    click(special);
    ASSERT_TRUE(pumpUntil([this] { return dynamic_cast<SelectSpecialNinjaScene*>(runningPage()) != nullptr; }));
    // Two scenes have to go: the first pop leaves the special-ninja page, the second the empty
    // selection. The frames after each pop let the director carry out the change before the next
    // step, so the second selection opens on its own.
    director()->popScene();
    pump.frames(2);
    director()->popScene();
    pump.frames(2);

    serveSelection(roster(), setting());
    NinjaSelectRoleScene* scene = openSelection();
    EXPECT_EQ(std::vector<int>({1, 2, 6}), tableIds(scene)) << "supports wait for a main ninja";
    EXPECT_EQ(4, scene->numberOfCellsInTableView(scene->getTable()));
    auto* first = dynamic_cast<NinjaListItemLayout*>(
        scene->getTable()->cellAtIndex(0)->getChildByTag(NinjaSelectRoleScene::kCardTag));
    EXPECT_EQ(first, FocusManager::getFocusedWidget()) << "the first card takes the focus";

    // Choosing main 1 takes it off the list and lets supports in, filtered by group. Support 3
    // (group 3) appears; support 4 has group 1 like the main; support 5 has group -1, which equals
    // the group of the still empty helper slots and so counts as taken.
    clickNinja(scene, 1);
    EXPECT_EQ(std::vector<int>({2, 3, 6}), tableIds(scene))
        << "support 4 shares the main's group; 5 has none, like the free helper slots";
    // Ninja 3 takes the first helper slot and leaves the table, while 4 and 5 stay out for the
    // same reasons as before, so 2 and 6 remain.
    clickNinja(scene, 3);
    pickType(0);
    EXPECT_EQ(std::vector<int>({2, 6}), tableIds(scene));
    // Both selections and the special-ninja scene between them count their
    // opening.
    const std::vector<std::pair<int, std::string>> opened = {{113, ""}, {113, ""}, {113, ""}};
    EXPECT_EQ(opened, reports());
}

TEST_F(NinjaSelectRoleTest, ThePanelShowsTheChosenNinjaOnTheBackgroundOfItsLevel) {
    // Levels on both sides of the valid range are tried: 0, -1 and 6 must fall back to the
    // no-person picture without stars, while 3 and 5 get the picture of their own level and as
    // many stars as the level says.
    const struct {
        int level;
        const char* background;
        size_t stars;
    } cases[] = {{0, "image/ninja_no_person.png", 0},
                 {-1, "image/ninja_no_person.png", 0},
                 {6, "image/ninja_no_person.png", 0},
                 {3, "image/ninja_background_level_3.png", 3},
                 {5, "image/ninja_background_level_5.png", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Json::Value ninjas(Json::arrayValue);
        ninjas.append(roleJson(1, 1, 0, c.level, skinsOf(1, 1)));
        serveSelection(ninjas);
        NinjaSelectRoleScene* scene = openSelection();
        // Before a main ninja is chosen the panel shows no portrait and the tip line asks for one.
        // Both are checked in each round, since every case opens a scene of its own.
        EXPECT_FALSE(scene->getPortrait()->isVisible());
        EXPECT_EQ("请选择一名主忍者", scene->getTipLine()->getString());
        clickNinja(scene, 1);
        EXPECT_EQ(c.background, scene->getPortraitFrame()->getFileName());
        ASSERT_EQ(c.stars, scene->getStarRow()->getChildrenCount());
        for (size_t i = 0; i < c.stars; ++i) {
            // Stars stand 37 apart starting at 0, so the third star of a level 3 ninja is at 74.
            EXPECT_FLOAT_EQ(37.0f * static_cast<float>(i), scene->getStarRow()->getChildren().at(i)->getPositionX());
        }
        EXPECT_TRUE(scene->getPortrait()->isVisible());
        EXPECT_EQ("皮肤10", scene->getSkinName()->getString());
        EXPECT_EQ("技能10", scene->getSkillText()->getString());
        EXPECT_TRUE(scene->getSkillLabel()->isVisible());
        // The scene is popped inside the loop so that the next case does not open its selection on
        // top of this one.
        director()->popScene();
        pump.frames(2);
    }
}

TEST_F(NinjaSelectRoleTest, TheDirectRoadFillsTheSlotsAndReselectUndoesThemOneByOne) {
    serveSelection(roster(), setting());
    NinjaSelectRoleScene* scene = openSelection();
    // With an empty team there is nothing to undo and nobody to play, so both buttons start
    // masked.
    EXPECT_TRUE(scene->getReselectButton()->isMasked());
    EXPECT_TRUE(scene->getStartButton()->isMasked());

    // Exactly one usable skin means there is nothing to choose: the ninja goes into its slot
    // without the skin dialog. skins() then still holds all three entries while skin() is the
    // usable one, id 10. The skin road differs here, as it narrows the list to the chosen skin.
    clickNinja(scene, 1);  // one usable skin among three
    EXPECT_EQ(3u, scene->getMainNinja().skins().size()) << "the direct road keeps the whole list";
    EXPECT_EQ(10, scene->getMainNinja().skin().skin_id());
    EXPECT_FLOAT_EQ(33, scene->getProgressBar()->getPercentage());
    EXPECT_TRUE(stepsAre(scene, {true, false, false}));
    EXPECT_TRUE(scene->getStartButton()->isMasked());
    EXPECT_TRUE(scene->getSetDefaultButton()->isMasked());
    EXPECT_FALSE(scene->getReselectButton()->isMasked());

    // A helper goes through the type dialog even on the direct road. The type picked there becomes
    // its AttackType and decides its badge: 1 gives the defense icon, and 2, picked for the next
    // helper, the balance icon.
    clickNinja(scene, 3);
    pickType(1);
    EXPECT_EQ(1, scene->getHelperNinja(1).AttackType());
    EXPECT_FALSE(scene->getStartButton()->isMasked()) << "a main ninja and one helper can play";
    EXPECT_FALSE(scene->getSetDefaultButton()->isMasked());
    EXPECT_TRUE(scene->getHelperPicture(1)->isVisible());
    // Ninja 3 is level 1 itself, so a frame of level 3 can come only from main ninja 1.
    EXPECT_EQ("image/ninja_background_level_3_200.png", scene->getHelperFrame(1)->getFileName())
        << "helper frames take the main ninja's level";
    EXPECT_EQ("ninja_helper_defense_icon.png", scene->getHelperBadge(1)->getFileName());

    // Ninja 2 is a main by kind and still may fill a helper slot; a ninja's kind limits who can
    // lead, not who can help.
    clickNinja(scene, 2);
    pickType(2);
    EXPECT_FLOAT_EQ(100, scene->getProgressBar()->getPercentage());
    EXPECT_TRUE(stepsAre(scene, {true, true, true}));
    EXPECT_TRUE(scene->getDoneStamp()->isVisible());
    EXPECT_EQ("ninaj_helper_balance_icon.png", scene->getHelperBadge(2)->getFileName());
    // The guide's steps on the direct road: 3 once the main ninja is in, 5 and 6 for helper 1's
    // type dialog opening and being confirmed, 8 and 9 for helper 2's. Steps 2, 4 and 7 belong to
    // the skin dialogs, which do not open here.
    EXPECT_EQ(std::vector<int>({3, 5, 6, 8, 9}), steps);

    clickNinja(scene, 6);
    ASSERT_EQ(1u, messages().size()) << "a complete team takes no one more";
    EXPECT_EQ("编队已满，可点击重新选择更换忍者", messageOf(messages().front()));
    EXPECT_EQ(std::vector<std::string>({"确定"}), buttonTitles(messages().front()));
    // The prompt has to be gone before the reselect clicks below, or it would stand between them
    // and the button.
    click(messages().front()->getButton(0));
    ASSERT_TRUE(pumpUntil([this] { return messages().empty(); }));
    EXPECT_EQ(2, scene->getHelperNinja(2).ninja_id()) << "the team is unchanged";

    // Each click frees the slot filled last: 100 percent falls to 76 without helper 2, to 33
    // without helper 1 and to 0 without the main ninja. The fourth click meets an empty team and
    // must change nothing. A slot counts as filled while its ninja_id is above 0.
    const struct {
        float percent;
        bool main, helper1, helper2;
    } undo[] = {{76, true, true, false}, {33, true, false, false}, {0, false, false, false}, {0, false, false, false}};
    for (const auto& u : undo) {
        SCOPED_TRACE(u.percent);
        click(scene->getReselectButton());
        EXPECT_FLOAT_EQ(u.percent, scene->getProgressBar()->getPercentage());
        EXPECT_EQ(u.main, scene->getMainNinja().ninja_id() > 0);
        EXPECT_EQ(u.helper1, scene->getHelperNinja(1).ninja_id() > 0);
        EXPECT_EQ(u.helper2, scene->getHelperNinja(2).ninja_id() > 0);
    }
    EXPECT_TRUE(scene->getReselectButton()->isMasked());
    EXPECT_FALSE(scene->getDoneStamp()->isVisible());
    // With the main ninja gone the supports leave the table again, which gives the same list as on
    // opening.
    EXPECT_EQ(std::vector<int>({1, 2, 6}), tableIds(scene));
    EXPECT_FALSE(scene->getPortrait()->isVisible());
}

TEST_F(NinjaSelectRoleTest, TheSkinRoadHandsTheChosenSkinOnAndSendsTheGuideItsSteps) {
    // Ninjas 1, 2 and 4 have several usable skins and ninja 3 has none; both situations lead
    // through the skin dialog, since only a single usable skin is taken without asking. Ninja 1's
    // fourth skin is unusable, to show that the dialog leaves it out.
    Json::Value ninjas(Json::arrayValue);
    ninjas.append(roleJson(1, 1, 0, 2, skinsOf(1, 3, 1)));
    ninjas.append(roleJson(2, 2, 1, 1, skinsOf(2, 2)));
    ninjas.append(roleJson(3, 3, 1, 1, skinsOf(3, 0, 2)));
    ninjas.append(roleJson(4, 4, 1, 1, skinsOf(4, 2)));
    serveSelection(ninjas, setting());
    NinjaSelectRoleScene* scene = openSelection();

    clickNinja(scene, 1);
    auto* skins = waitFor<NinjaSelectSkinDialog>();
    ASSERT_NE(nullptr, skins);
    EXPECT_FALSE(skins->isHelperMode());
    EXPECT_EQ(3u, skins->getListView()->getItems().size()) << "only the usable skins are offered";
    click(skins->getNextButton());
    ASSERT_TRUE(pumpUntil([this] { return !toasts().empty(); }));
    EXPECT_EQ(std::vector<std::string>({"请先选择一款皮肤"}), toasts());
    EXPECT_EQ(skins, standing<NinjaSelectSkinDialog>()) << "Next without a pick keeps the dialog";
    clearToasts();
    // The card at index 2 carries skin 12 (10 for ninja 1 plus 2). After Next the ninja's skin
    // list is cut down to that one entry, so skins() and skin() agree on it.
    pickSkin(2);
    ASSERT_TRUE(pumpUntil([] { return standing<NinjaSelectSkinDialog>() == nullptr; }));
    ASSERT_EQ(1u, scene->getMainNinja().skins().size());
    EXPECT_EQ(12, scene->getMainNinja().skin().skin_id());
    EXPECT_EQ(12, scene->getMainNinja().skins().front().skin_id());
    EXPECT_EQ("皮肤12", scene->getSkinName()->getString()) << "the panel shows the chosen skin";
    EXPECT_EQ(1, scene->getShownNinja().ninja_id());

    // The main slot is taken, so the same dialog now opens in helper mode, and confirming it leads
    // on to the type dialog instead of back to the page.
    clickNinja(scene, 2);
    skins = waitFor<NinjaSelectSkinDialog>();
    ASSERT_NE(nullptr, skins);
    EXPECT_TRUE(skins->isHelperMode());
    pickSkin(1);
    pickType(2);
    EXPECT_EQ(21, scene->getHelperNinja(1).skin().skin_id());
    EXPECT_EQ(2, scene->getHelperNinja(1).AttackType());

    // Helper 2's type dialog closed with B: the guide still moves on, the
    // slot stays free.
    clickNinja(scene, 4);
    pickSkin(0);
    // pickSkin comes back before the type dialog is up, so it has to be awaited, or the stroke for
    // B could reach the wrong dialog.
    ASSERT_NE(nullptr, waitFor<SelectNinjaHelperTypeDialog>());
    padStroke(1005);
    ASSERT_TRUE(pumpUntil([] { return standing<SelectNinjaHelperTypeDialog>() == nullptr; }));
    // A free slot is recognised by an id that is not positive, which is why this is not compared
    // with one fixed number.
    EXPECT_LE(scene->getHelperNinja(2).ninja_id(), 0);
    EXPECT_EQ(std::vector<int>({2, 3, 4, 5, 6, 7, 8, 9}), steps)
        << "handing a helper on to its type dialog does not send the guide back to step 3";

    // A ninja without a usable skin: no card, Next only says so, B leaves.
    steps.clear();
    // Helper 2's slot is still free after the cancelled type dialog, so ninja 3 is tried for that
    // slot and the guide hears step 7. Leaving by B adds no further step.
    clickNinja(scene, 3);
    skins = waitFor<NinjaSelectSkinDialog>();
    ASSERT_NE(nullptr, skins);
    EXPECT_TRUE(skins->getListView()->getItems().empty());
    padStroke(1005);
    ASSERT_TRUE(pumpUntil([] { return standing<NinjaSelectSkinDialog>() == nullptr; }));
    EXPECT_EQ(std::vector<int>({7}), steps);
}

// A stray touch keeps the guide's choice (Escape and B leave the guide with
// it: the team dialogs' suite walks those).
TEST_F(NinjaSelectRoleTest, WhileTheGuideRunsATouchOutsideKeepsAChoiceDialogUnlessItOffersNothing) {
    // This flag brings up the guide when the selection opens; without it the wait for the guide
    // below would fail.
    UserProfile::getInstance()->setCustomIsFirestEnterSelectNinjaDialog(true);
    Json::Value ninjas(Json::arrayValue);
    ninjas.append(roleJson(1, 1, 0, 2, skinsOf(1, 2)));
    ninjas.append(roleJson(2, 2, 1, 1, skinsOf(2, 1)));
    ninjas.append(roleJson(3, 3, 1, 1, skinsOf(3, 0, 1)));
    serveSelection(ninjas);
    NinjaSelectRoleScene* scene = openSelection();
    auto* guide = waitFor<FirestEnterSelectNinjaDialog>();
    ASSERT_NE(nullptr, guide);

    // The guide's first cell stands for the table's first card, ninja 1, whose two usable skins
    // open the skin dialog.
    click(guide->getFirstCellButton());
    auto* skins = waitFor<NinjaSelectSkinDialog>();
    ASSERT_NE(nullptr, skins);
    EXPECT_EQ(Dialog::kShadeNone, skins->getShadeType());
    touchCentre(pump, scene->getStartButton());  // outside the dialog
    pump.frames(2);
    // Comparing pointers shows that the dialog survived the touch, rather than having been closed
    // and opened anew.
    EXPECT_EQ(skins, standing<NinjaSelectSkinDialog>());
    pickSkin(0);
    ASSERT_TRUE(pumpUntil([] { return standing<NinjaSelectSkinDialog>() == nullptr; }));
    // The guide moves on to its second cell once the main ninja is in. By then ninja 1 has left
    // the table, which lists 2 and 3, so the second cell is ninja 3.
    ASSERT_TRUE(guide->getSecondCellButton()->isVisible());

    // The second cell is ninja 3, without a usable skin.
    click(guide->getSecondCellButton());
    skins = waitFor<NinjaSelectSkinDialog>();
    ASSERT_NE(nullptr, skins);
    ASSERT_TRUE(skins->getListView()->getItems().empty());
    padStroke(1005);
    ASSERT_TRUE(pumpUntil([] { return standing<NinjaSelectSkinDialog>() == nullptr; }))
        << "a dialog without a card never locks the user in";
    EXPECT_EQ(guide, standing<FirestEnterSelectNinjaDialog>());
    // The steps in order: 2 as the main's skin dialog opens, 3 as its skin is confirmed, 4 as
    // helper 1's skin dialog opens, then 3 again because that dialog closed without a choice.
    EXPECT_EQ(std::vector<int>({2, 3, 4, 3}), steps) << "closing the empty dialog hands the guide back to helper 1";
}

TEST_F(NinjaSelectRoleTest, SetDefaultSavesTheTeamAsTheChosenTeamAndLeaves) {
    Json::Value ninjas(Json::arrayValue);
    ninjas.append(roleJson(1, 1, 0, 3, skinsOf(1, 1)));
    // Support 3 is served without its x field to show what the team text does with a gap: it
    // writes -1 instead of leaving the key out.
    Json::Value noX = roleJson(3, 3, 1, 1, skinsOf(3, 1));
    noX.removeMember("x");
    ninjas.append(noX);
    serveSelection(ninjas, setting());
    // The save is first answered with code 3, which the toast below repeats as no(3). The later
    // serveSave(0) lets the second attempt through.
    serveSave(3);
    NinjaSelectRoleScene* scene = openSelection();
    clickNinja(scene, 1);
    clickNinja(scene, 3);
    pickType(1);

    // The text is built before the save is sent, so that it can be compared with what the server
    // receives.
    const Json::Value team = parsed(scene->buildTeamJson());
    EXPECT_EQ(-1, team["use_token"].asInt());
    ASSERT_EQ(1u, team["teammate"].size()) << "no second helper, no second teammate";
    EXPECT_EQ(-1, team["teammate"][0]["x"].asInt()) << "a missing field is written as -1";
    EXPECT_EQ(15, team["teammate"][0]["y"].asInt());
    EXPECT_EQ(1, team["teammate"][0]["AttackType"].asInt());
    EXPECT_EQ(0, team["lead"]["Skin"].asInt());
    EXPECT_EQ(7, team["lead"]["Substitution"].asInt());
    EXPECT_EQ(8, team["lead"]["Map"].asInt());
    EXPECT_EQ(3, team["lead"]["RoleLevel"].asInt());

    click(scene->getSetDefaultButton());
    auto* teams = waitFor<NinjaTeamDialog>();
    ASSERT_NE(nullptr, teams);
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_TRUE(teams->isSetDefaultMode());
    click(teams->getCard(2));
    // The server records the request before the page has its answer, so both the save and the
    // toast are awaited.
    ASSERT_TRUE(pumpUntil([this] { return !saves().empty() && !toasts().empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(std::vector<std::string>({"no(3)"}), toasts());
    EXPECT_EQ(teams, standing<NinjaTeamDialog>()) << "a refused save keeps the dialog";
    EXPECT_EQ(scene, runningPage());
    const webapitest::WebApiRequest refused = saves().back();
    EXPECT_EQ("b_team", refused.param("team"));
    // The address carries the text percent-encoded.
    const size_t from = refused.query.find("content=");
    ASSERT_NE(std::string::npos, from);
    // The 8 is the length of "content=". Should no & follow, find returns npos, and npos less the
    // offsets is still far beyond the text's end, so substr takes everything that is left.
    const std::string content = refused.query.substr(from + 8, refused.query.find('&', from) - from - 8);
    for (const char* encoded : {"%7B", "%22", "%3A", "%2C"}) {
        EXPECT_NE(std::string::npos, content.find(encoded)) << encoded << " in " << content;
    }
    // Parsed values are compared, not texts, so key order and spacing do not matter.
    EXPECT_EQ(team, parsed(UrlCodec::urlDecode(content)));

    clearToasts();
    serveSave(0);
    click(teams->getCard(1));
    ASSERT_TRUE(pumpUntil([this, scene] { return runningPage() != scene; }));
    EXPECT_EQ("a_team", saves().back().param("team"));
    EXPECT_EQ(std::vector<std::string>({"编队保存成功"}), toasts());
    // Reports may reach the server later than the page changes, so the whole list is searched, and
    // polled until the three are there. The refused save is counted too: 118 is expected for
    // b_team as well as for a_team.
    const auto reported = [this](int action, const std::string& text) {
        const auto sent = reports();
        return std::find(sent.begin(), sent.end(), std::make_pair(action, text)) != sent.end();
    };
    EXPECT_TRUE(pumpUntil([&] { return reported(133, "") && reported(118, "b_team") && reported(118, "a_team"); }));
}

TEST_F(NinjaSelectRoleTest, AFocusedCardIsScrolledIntoTheTablesBand) {
    Json::Value ninjas(Json::arrayValue);
    for (int id = 1; id <= 15; ++id) ninjas.append(roleJson(id, id, 0, 1, skinsOf(id, 1)));
    serveSelection(ninjas);
    NinjaSelectRoleScene* scene = openSelection();
    GridView* table = scene->getTable();
    const float start = table->getContentOffset().y;

    FocusManager::setFocus(scene->getStartButton());
    pump.frames(2);
    EXPECT_FLOAT_EQ(start, table->getContentOffset().y) << "another widget's focus moves nothing";

    // The third row stands mostly below the table.
    cocos2d::extension::TableViewCell* cell = table->cellAtIndex(8);
    ASSERT_NE(nullptr, cell);
    auto* card = dynamic_cast<cocos2d::ui::Widget*>(cell->getChildByTag(NinjaSelectRoleScene::kCardTag));
    // This guards the test itself: if the card already stood inside the band, the scroll below
    // would prove nothing.
    ASSERT_LT(NodeUtils::getWorldFrame(card).bottom, 125);
    FocusManager::setFocus(card);
    // The scroll takes several frames, so the end state is awaited: the card's bottom edge at 124
    // or higher, its top at 922 or lower, and a content offset above the one at the start.
    ASSERT_TRUE(pumpUntil([&] {
        const WorldFrame frame = NodeUtils::getWorldFrame(card);
        return frame.bottom >= 124 && frame.top <= 922 && table->getContentOffset().y > start;
    })) << "the card rises into the band";
}

}  // namespace
}  // namespace ninja_test
