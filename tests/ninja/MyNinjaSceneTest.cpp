// The my-ninjas page as a user meets it: the rows of owned and not-owned
// ninjas, the panel of the chosen one with its buttons, recruiting and
// levelling up against the roster of the test web API, the reloads, the
// failures and the first-visit guide.
#include "NinjaTestSupport.h"

#include <json/reader.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "2d/CCProgressTimer.h"
#include "base/CCController.h"
#include "base/CCEventKeyboard.h"
#include "api_support/PictureWords.h"
#include "renderer/CCImage.h"
#include "core/Utils.h"
#include "core/UserProfile.h"
#include "ninja/FirestEnterMyNinjaDialog.h"
#include "ninja/LevelUpDialog.h"
#include "ninja/MyNinjaScene.h"
#include "ninja/NinjaListHorItemLayout.h"
#include "ninja/NinjaListItemLayout.h"
#include "ninja/NinjaSkinItem.h"
#include "extension/CCTableViewCell.h"
#include "ninja/NinjaStoreScene.h"
#include "ninja/RecruitDialog.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace ninja_test {
namespace {

using cocos2d::Vec2;
using cocos2d::ui::Button;

// Runs the my-ninjas page against a roster built as JSON in each test: serveRoster must hand the
// ninjas to the test web API before openMyNinjas loads them. The tests then act by click, focus
// press, key or pad stroke and read the result from the page's widgets, the standing dialog, the
// toasts, the recorded API calls and the reports. Replies arrive some frames later, so a test
// pumps until a condition holds before it checks what a reply changes. The page, the roster and
// the profile's guide flag carry state from step to step, so the order of steps within a test
// matters.
class MyNinjaSceneTest : public NinjaFixture {
protected:
    // The rows of the list: the row layouts (null for the line and the tip).
    std::vector<NinjaListHorItemLayout*> rowsOf(MyNinjaScene* page) {
        std::vector<NinjaListHorItemLayout*> rows;
        for (cocos2d::ui::Widget* item : page->getNinjaListView()->getItems()) {
            // An item that is no row is kept as null and not skipped, so an index into this vector
            // is also the index into getItems().
            rows.push_back(dynamic_cast<NinjaListHorItemLayout*>(item));
        }
        return rows;
    }
    // Cards carry the tags 1 to kCards. A row holds its unused cards hidden, so visibility is
    // counted and not the number of children. The row must not be null.
    static int visibleCards(NinjaListHorItemLayout* row) {
        int shown = 0;
        for (int tag = 1; tag <= NinjaListHorItemLayout::kCards; ++tag) shown += row->cardAt(tag)->isVisible() ? 1 : 0;
        return shown;
    }
    // A touch on the ninja's card, as a user chooses a ninja.
    void choose(MyNinjaScene* page, int ninjaId) {
        // The cards need their final places before a click can land on them, so the layout is
        // forced and one frame is run first.
        page->getNinjaListView()->forceDoLayout();
        pump.frames(1);
        for (NinjaListHorItemLayout* row : rowsOf(page)) {
            // The null test sits in the loop condition, so the line and the tip are passed over
            // without a card being read.
            for (int tag = 1; row && tag <= NinjaListHorItemLayout::kCards; ++tag) {
                NinjaListItemLayout* card = row->cardAt(tag);
                // Visibility is tested before the ninja's id, so an unused card cannot be taken
                // for a match. The first match ends the search.
                if (card->isVisible() && card->getNinja().ninja_id() == ninjaId) return click(card);
            }
        }
        // This only records a failure and the test goes on, with the earlier ninja still chosen.
        // Callers that depend on the choice check getCurrentNinja() afterwards.
        ADD_FAILURE() << "no card of ninja " << ninjaId;
    }
    // The buttons come in this fixed order, whatever their places on the screen, and expected
    // title lists have to follow it.
    std::vector<Button*> shownButtons(MyNinjaScene* page) {
        std::vector<Button*> shown;
        for (Button* b : {page->getBuySkinButton(), page->getGetSoulButton(), page->getLevelUpButton(),
                          page->getCompoundButton()}) {
            if (b->isVisible()) shown.push_back(b);
        }
        return shown;
    }
};

TEST_F(MyNinjaSceneTest, OwnedNinjasComeInRowsOfFourAboveTheLineAndTheOthersBelowIt) {
    Json::Value ninjas(Json::arrayValue);
    // The stars are 1 + id % 5, so ids 1 to 9 get 2, 3, 4, 5, 1, 2, 3, 4, 5. None is zero, which
    // makes all nine owned.
    for (int id = 1; id <= 9; ++id) ninjas.append(ninjaJson(id, 1 + id % 5));
    // Index 3 puts ninja 20 between 3 and 4. If the page kept the served order, it would stand as
    // the fourth card of the first row.
    ninjas.insert(3, ninjaJson(20, 0));  // server order mixes them
    ninjas.append(ninjaJson(21, 0, 0));
    serveRoster(ninjas);
    MyNinjaScene* page = openMyNinjas();

    const auto rows = rowsOf(page);
    // Nine owned ninjas at four a row need 4 + 4 + 1, so three rows. The two others share one row,
    // and the line and the tip bring the items to six. The assert guards the fixed indexes used
    // below.
    ASSERT_EQ(6u, rows.size()) << "three owned rows, the line, one not-owned row, the tip";
    for (int r = 0; r < 3; ++r) {
        ASSERT_NE(nullptr, rows[r]);
        EXPECT_EQ(r, rows[r]->getTag());
    }
    EXPECT_EQ(4, visibleCards(rows[0]));
    EXPECT_EQ(4, visibleCards(rows[1]));
    EXPECT_EQ(1, visibleCards(rows[2])) << "the other three cards of the last row stay hidden";
    EXPECT_EQ(nullptr, rows[3]);
    auto* line = dynamic_cast<cocos2d::ui::ImageView*>(page->getNinjaListView()->getItems().at(3));
    ASSERT_NE(nullptr, line);
    EXPECT_EQ("ninjalist_scene_unexist_line.png", line->getFileName());
    ASSERT_NE(nullptr, rows[4]);
    EXPECT_EQ(3, rows[4]->getTag()) << "not-owned rows are numbered on from the owned ones";
    EXPECT_EQ(2, visibleCards(rows[4]));
    // Ninja 20 comes before 21 in the roster, and the group of not-owned ninjas keeps that order.
    EXPECT_EQ(20, rows[4]->cardAt(1)->getNinja().ninja_id());
    auto* tip = dynamic_cast<cocos2d::ui::Text*>(page->getNinjaListView()->getItems().at(5));
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ("更多忍者敬请期待", tip->getString());

    EXPECT_EQ(1, page->getCurrentNinja().ninja_id()) << "the first owned ninja is shown on the first load";
    // The whole list of reports is compared, so a second report of the opening would fail as well
    // as a wrong one.
    const std::vector<std::pair<int, std::string>> opened = {{111, ""}};
    // The report is on its way to the service: waited for, not assumed in.
    EXPECT_TRUE(pumpUntil([this] { return !reports().empty(); }));
    EXPECT_EQ(opened, reports()) << "the page was opened once";
}

// The empty roster is an explicit JSON array. The line and the tip are still built, which gives
// two items that are both null in rowsOf, and with no ninja to show there is neither a button to
// focus nor a star.
TEST_F(MyNinjaSceneTest, AnAccountWithoutNinjasGetsOnlyTheLineTheTipAndNoButtons) {
    serveRoster(Json::Value(Json::arrayValue));
    MyNinjaScene* page = openMyNinjas();
    const auto rows = rowsOf(page);
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ(nullptr, rows[0]);
    EXPECT_TRUE(shownButtons(page).empty());
    EXPECT_EQ(nullptr, page->getFocusTarget());
    EXPECT_EQ(0u, page->getStarBox()->getChildrenCount());
}

// One roster of a single ninja and the panel expected for it. getSoulAt and getSoulAnchor are
// checked even when the get-souls button is hidden, as in the case with enough pieces, where it
// keeps the place 1533, 268.
struct PanelCase {
    const char* name;
    Json::Value ninja;
    std::vector<const char*> buttons;  // the shown ones, by title
    const char* focused;
    Vec2 getSoulAt;
    Vec2 getSoulAnchor;
};

TEST_F(MyNinjaSceneTest, ThePanelShowsTheButtonsThatFitTheChosenNinja) {
    // The arguments of skinJson after the id are the default mark, the permanent mark and the time
    // left. Skin 31 is owned for good, so nothing is left to buy. Skin 41 has time left but is not
    // permanent, so the buy button still shows.
    Json::Value defaultAndPermanent(Json::arrayValue);
    defaultAndPermanent.append(skinJson(30, 1, 0, 0));
    defaultAndPermanent.append(skinJson(31, 0, 1, 0));
    Json::Value defaultAndTimed(Json::arrayValue);
    defaultAndTimed.append(skinJson(40, 1, 0, 0));
    defaultAndTimed.append(skinJson(41, 0, 0, 3600));
    const std::vector<PanelCase> cases = {
        {"not owned, too few pieces", ninjaJson(5, 0, 12, 30, 0), {"获取忍魂"}, "获取忍魂", Vec2(1503, 268),
         Vec2(0.5f, 0)},
        {"not owned, enough pieces", ninjaJson(5, 0, 30, 30, 1), {"招募"}, "招募", Vec2(1533, 268), Vec2::ZERO},
        {"owned, nothing to buy, can step up", ninjaJson(3, 3, 40, 40, 1, defaultAndPermanent), {"获取忍魂", "升星"},
         "升星", Vec2(1176, 268), Vec2::ZERO},
        {"owned, a timed skin to buy", ninjaJson(4, 2, 1, 40, 0, defaultAndTimed), {"购买皮肤", "获取忍魂"},
         "购买皮肤", Vec2(1533, 268), Vec2::ZERO},
    };
    // Each case serves its own roster and opens a new page, which is popped at the end, so no
    // choice or focus is carried over.
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value ninjas(Json::arrayValue);
        ninjas.append(c.ninja);
        serveRoster(ninjas);
        MyNinjaScene* page = openMyNinjas();
        // A ninja with no stars is not owned and has to be clicked to be chosen. An owned one is
        // already shown by the load.
        if (c.ninja["star_level"].asInt() == 0) choose(page, c.ninja["ninja_id"].asInt());
        ASSERT_EQ(c.ninja["ninja_id"].asInt(), page->getCurrentNinja().ninja_id());

        std::vector<std::string> titles;
        for (Button* b : shownButtons(page)) titles.push_back(b->getTitleText());
        // The expected titles are turned into std::string first, since comparing const char*
        // values would compare addresses and not text.
        EXPECT_EQ(std::vector<std::string>(c.buttons.begin(), c.buttons.end()), titles);
        // The focus is read from FocusManager and not from the page, so this checks where a press
        // would really go. A focused widget that is no button gives null and stops the case.
        auto* focused = dynamic_cast<Button*>(FocusManager::getFocusedWidget());
        ASSERT_NE(nullptr, focused);
        EXPECT_EQ(c.focused, focused->getTitleText());
        EXPECT_EQ(c.getSoulAt, page->getGetSoulButton()->getPosition());
        EXPECT_EQ(c.getSoulAnchor, page->getGetSoulButton()->getAnchorPoint());

        const int stars = c.ninja["star_level"].asInt();
        EXPECT_EQ(static_cast<size_t>(stars), page->getStarBox()->getChildrenCount());
        EXPECT_EQ(stars > 0, page->getLevelTitleLabel()->isVisible());
        // Three stars give "image/ninja_background_level_3.png". Zero stars give the no-person
        // picture, since there is no level 0 background to name.
        EXPECT_EQ(stars > 0 ? "image/ninja_background_level_" + std::to_string(stars) + ".png"
                            : std::string("image/ninja_no_person.png"),
                  page->getPortraitBackground()->getFileName());
        EXPECT_EQ(Utils::format("忍魂 %d/%d", c.ninja["pieces"].asInt(), c.ninja["up_pieces"].asInt()),
                  page->getPiecesLabel()->getString());
        // The float factor comes first so that the division is not done in integers: 12 of 30
        // pieces give 40, and 1 of 40 gives 2.5, which integers would cut to 2.
        EXPECT_FLOAT_EQ(100.0f * c.ninja["pieces"].asInt() / c.ninja["up_pieces"].asInt(),
                        page->getLevelProgress()->getPercentage());
        // The page is popped before the next case opens another, and two frames let the change of
        // scene take place.
        director()->popScene();
        pump.frames(2);
    }
}

// The demo player's ninjas as the page shows them: under each heading the
// ninja's own skill, never the heading's word again; his stars as stars, the
// mark of a ninja that can step up as an arrow; and no disc on the panel's
// ground that says nothing.
TEST_F(MyNinjaSceneTest, TheDemosNinjasShowTheirOwnSkillsUnderTheHeadingsAndStarsAsStars) {
    std::ifstream file(ZERVA_DEMO_DATA_DIR "/ninja.json");
    Json::Value demo;
    // A file that cannot be opened reads as empty text, which does not parse, so a wrong path
    // stops the test here.
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), file, &demo, nullptr));
    // This is a copy, so the pictures can be blanked below without touching demo. A missing key
    // gives a null value of size 0, which the size check that follows catches.
    Json::Value ninjas = demo["ninjas"]["10001"];
    ASSERT_GE(ninjas.size(), 3u);
    for (Json::Value& ninja : ninjas) {
        for (Json::Value& skin : ninja["skins"]) skin["pic"] = "";  // no picture server here
    }
    serveRoster(ninjas);
    MyNinjaScene* page = openMyNinjas();
    // The headings come from the string table by key, so the test follows a change of their
    // wording. An empty heading would fail the find checks below, because an empty string is found
    // at position 0.
    const std::string ultraHeading = Utils::getString("my_ninja_ultra_skill_lab");
    const std::string skillHeading = Utils::getString("my_ninja_skill_lab");
    int stars = 0;
    for (const Json::Value& ninja : ninjas) {
        SCOPED_TRACE(ninja["name"].asString());
        choose(page, ninja["ninja_id"].asInt());
        const std::string ultra = page->getUltraSkillLabel()->getString();
        const std::string skill = page->getSkillLabel()->getString();
        EXPECT_FALSE(ultra.empty());
        EXPECT_FALSE(skill.empty());
        EXPECT_EQ(ultra.find(ultraHeading), std::string::npos) << ultra;
        EXPECT_EQ(skill.find(skillHeading), std::string::npos) << skill;
        EXPECT_NE(ultra, skill);
        const std::vector<std::string> words = webapi_test::wordsWrittenOn(page);
        // The heading has to be written exactly once on the whole page: none means the heading is
        // gone, two means that another label repeats it.
        EXPECT_EQ(std::count(words.begin(), words.end(), ultraHeading), 1);
        EXPECT_EQ(std::count(words.begin(), words.end(), skillHeading), 1);
        // A ninja that is not owned has an empty star box, so this loop may not run at all. The
        // total in stars, checked after the loop, keeps the test from passing without having seen
        // a star.
        for (auto* star : webapi_test::childrenOf<cocos2d::ui::ImageView>(page->getStarBox())) {
            EXPECT_EQ(webapi_test::describedPicture(star->getFileName()).icon, "star") << star->getFileName();
            ++stars;
        }
    }
    EXPECT_GT(stars, 0) << "the demo's owned ninjas show their stars";
    // A card whose ninja can be recruited or step up says so with a sign.
    int marks = 0;
    for (NinjaListHorItemLayout* row : rowsOf(page)) {
        for (int tag = 1; row && tag <= NinjaListHorItemLayout::kCards; ++tag) {
            cocos2d::ui::ImageView* mark = row->cardAt(tag)->getUpgradeMark();
            // Hidden cards and hidden marks are left out before the picture is described, so marks
            // counts only the signs a user can see.
            if (!row->cardAt(tag)->isVisible() || !mark->isVisible()) continue;
            EXPECT_EQ(webapi_test::describedPicture(mark->getFileName()).icon, "arrow-up") << mark->getFileName();
            ++marks;
        }
    }
    EXPECT_GT(marks, 0) << "the demo holds a ninja that can step up";
    // The panel's ground: one colour along a row near its top, where a disc stood.
    cocos2d::Image ground;
    ASSERT_TRUE(ground.initWithImageFile("image/ninja_scene_bk.webp"));
    const auto brightness = [&](int x, int y) {
        // The offset counts four bytes a pixel, rows first: the point 1180, 200 lies at (200 *
        // width + 1180) * 4. The picture must decode to that format for the three bytes to be its
        // colours.
        const unsigned char* p = ground.getData() + (static_cast<size_t>(y) * ground.getWidth() + x) * 4;
        return p[0] + p[1] + p[2];
    };
    // Seventy points from 1180 to 1870 are each compared with the first one, so a slow drift along
    // the row fails as well as a sharp edge. The tolerance of 6 is for the sum of three channels,
    // which runs from 0 to 765.
    for (int x = 1180; x < 1880; x += 10) EXPECT_NEAR(brightness(x, 200), brightness(1180, 200), 6) << x;
}

TEST_F(MyNinjaSceneTest, TheSkinStripListsTheDefaultThenPermanentThenTheLongestTimeLeft) {
    Json::Value skins(Json::arrayValue);
    // The served order is wrong in both respects: the permanent skin stands before the default,
    // and 500 of time left before 900. An unsorted strip would give 61, 60, 62, 63.
    skins.append(skinJson(61, 0, 1, 0));
    skins.append(skinJson(60, 1, 0, 0));
    skins.append(skinJson(62, 0, 0, 500));
    skins.append(skinJson(63, 0, 0, 900));
    Json::Value ninjas(Json::arrayValue);
    ninjas.append(ninjaJson(6, 2, 1, 10, 0, skins));
    serveRoster(ninjas);
    MyNinjaScene* page = openMyNinjas();
    std::vector<int> order;
    for (const auto& skin : page->getSkinList()) order.push_back(skin.skin_id());
    EXPECT_EQ(std::vector<int>({60, 61, 63, 62}), order);
    EXPECT_EQ("皮肤60", page->getNameLabel()->getString()) << "the panel shows the default skin";
    EXPECT_EQ("奥义60", page->getUltraSkillLabel()->getString());
}

TEST_F(MyNinjaSceneTest, AFocusedSkinTileScrollsIntoTheStripAndAClickedOneIsShown) {
    Json::Value skins(Json::arrayValue);
    skins.append(skinJson(60, 1, 0, 0));
    // Skins 61 to 66 are neither default, permanent nor timed, so nothing ranks one above another
    // and they keep the served order. Tile 2 is therefore skin 62.
    for (int i = 1; i < 7; ++i) skins.append(skinJson(60 + i, 0, 0, 0));
    Json::Value ninjas(Json::arrayValue);
    ninjas.append(ninjaJson(6, 2, 1, 10, 0, skins));
    serveRoster(ninjas);
    MyNinjaScene* page = openMyNinjas();
    cocos2d::extension::TableView* strip = page->getSkinTable();
    // The tile is looked up anew at each use and not stored, because a TableView reuses its cells
    // as it scrolls and returns null for an index that has no cell at the moment.
    auto tileAt = [strip](ssize_t index) {
        cocos2d::extension::TableViewCell* cell = strip->cellAtIndex(index);
        return cell ? dynamic_cast<NinjaSkinItem*>(cell->getChildByTag(MyNinjaScene::kSkinItemTag)) : nullptr;
    };
    // The sixth tile stands half past the screen's right edge.
    ASSERT_NE(nullptr, tileAt(5));
    FocusManager::setFocus(tileAt(5));
    // The strip moves over time, so half a second is run before the offset is read. The offset is
    // negative because the content has moved to the left.
    pump.advance(0.5);
    EXPECT_FLOAT_EQ(-132, strip->getContentOffset().x) << "its right edge 30 pixels inside the screen";
    FocusManager::setFocus(tileAt(0));
    pump.advance(0.5);
    EXPECT_FLOAT_EQ(0, strip->getContentOffset().x) << "back to the start, no further";

    // This works only after the strip is back at its start, where the third tile is in full view.
    click(tileAt(2));
    EXPECT_EQ("皮肤62", page->getNameLabel()->getString());
    EXPECT_EQ("技能62", page->getSkillLabel()->getString());
}

TEST_F(MyNinjaSceneTest, RecruitingOpensTheCelebrationAndClosingItShowsTheNinjaOwned) {
    Json::Value ninjas(Json::arrayValue);
    ninjas.append(ninjaJson(5, 0, 30, 30, 1));
    serveRoster(ninjas);
    MyNinjaScene* page = openMyNinjas();
    // The only ninja is not owned, so it has to be chosen before the panel offers to recruit it.
    choose(page, 5);
    ASSERT_TRUE(page->getCompoundButton()->isVisible());
    pressFocused(page->getCompoundButton());
    ASSERT_TRUE(pumpUntil([] { return standing<RecruitDialog>() != nullptr; }));
    // Exactly one call is asserted before the first is indexed, so a press that is sent twice
    // fails here.
    ASSERT_EQ(1u, callsOf("G16", "upgrade_ninja").size());
    EXPECT_EQ("5", callsOf("G16", "upgrade_ninja")[0].param("ninja_id"));
    // The first report is the opening of the page and the second the recruiting. It may arrive
    // after the dialog, so it is waited for.
    EXPECT_TRUE(pumpUntil([this] { return reports().size() == 2; }));
    EXPECT_EQ((std::pair<int, std::string>(123, "ninjaid=5")), reports().back());
    // The dialog's card already shows one star, while the page behind it has not yet loaded its
    // list again.
    EXPECT_EQ(1, standing<RecruitDialog>()->getCard()->getNinja().star_level());

    // The loads so far are counted before the dialog is closed. The reload is then seen as growth,
    // however many calls the opening took.
    const size_t loads = callsOf("G16", "my_ninja").size();
    pressFocused(standing<RecruitDialog>()->getOkButton());
    ASSERT_TRUE(pumpUntil([&] { return callsOf("G16", "my_ninja").size() > loads && standing<RecruitDialog>() == nullptr; }));
    // The call being recorded does not mean that its reply has been used. The page is read only
    // once the waiting dialog is gone.
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(1, page->getCurrentNinja().star_level()) << "the reload keeps the chosen ninja, now owned";
    EXPECT_TRUE(page->getGetSoulButton()->isVisible());
}

// The level-up result shows one panel: the row of stars carries no second
// copy of the panel's picture beside it.
TEST_F(MyNinjaSceneTest, TheLevelUpResultShowsOnePanel) {
    // The second argument is the number of stars before the step, so 2 puts two stars in the row.
    LevelUpDialog* dialog = LevelUpDialog::create(nullptr, 2);
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    pump.frames(2);
    EXPECT_EQ(dialog->getStarRow()->getBackGroundImageRenderer(), nullptr);
    EXPECT_EQ(2u, dialog->getStarRow()->getChildrenCount());
    // The dialog is closed again, so it does not stay standing after the test.
    padStroke(1005);
    pump.frames(1);
}

TEST_F(MyNinjaSceneTest, LevellingUpMovesGetSoulsAsideAndOpensTheDialogWithTheOldStars) {
    Json::Value skins(Json::arrayValue);
    skins.append(skinJson(10, 1, 0, 0));
    skins.append(skinJson(11, 0, 1, 0));
    Json::Value ninjas(Json::arrayValue);
    ninjas.append(ninjaJson(1, 3, 40, 40, 1, skins));
    serveRoster(ninjas);
    MyNinjaScene* page = openMyNinjas();
    // Beside the level-up button get-souls stands at 1176, the place that the panel test expects
    // for a ninja that can step up.
    EXPECT_EQ(Vec2(1176, 268), page->getGetSoulButton()->getPosition());
    pressFocused(page->getLevelUpButton());
    ASSERT_TRUE(pumpUntil([] { return standing<LevelUpDialog>() != nullptr; }));
    // The row holds the three stars from before the step, while the text and the report name the
    // level reached, 3 + 1 = 4.
    EXPECT_EQ(3u, standing<LevelUpDialog>()->getStarRow()->getChildrenCount());
    ASSERT_NE(standing<LevelUpDialog>()->getResultText(), nullptr) << "the result in words";
    EXPECT_EQ(standing<LevelUpDialog>()->getResultText()->getString(), "升星成功！忍者升到4星");
    EXPECT_TRUE(pumpUntil([this] { return reports().size() == 2; }));
    EXPECT_EQ((std::pair<int, std::string>(123, "ninjaid=1-level=4")), reports().back());

    padStroke(1005);  // B closes it
    ASSERT_TRUE(pumpUntil([] { return standing<LevelUpDialog>() == nullptr; }));
    // The stars are waited for and not the call, because they change only when the reloaded roster
    // has been shown.
    ASSERT_TRUE(pumpUntil([page] { return page->getStarBox()->getChildrenCount() == 4; })) << "reloaded: four stars";
    EXPECT_FALSE(page->getLevelUpButton()->isVisible());
}

TEST_F(MyNinjaSceneTest, ARefusedStepUpOrAFailedReloadShowsOneToastAndKeepsThePage) {
    Json::Value ninjas(Json::arrayValue);
    // Ten of forty pieces are too few, but the last argument marks the ninja as able to step up.
    // The page goes by that mark, so the button can be pressed and the refusal comes from the
    // service.
    ninjas.append(ninjaJson(1, 2, 10, 40, 1));
    ninjas.append(ninjaJson(2, 1));
    serveRoster(ninjas);
    MyNinjaScene* page = openMyNinjas();
    // The failure replaces one reply only and must be set before the press. The roster answers the
    // later calls again.
    api.answerOnce("G16", "upgrade_ninja", webapitest::WebApiReply::failure(-3, "忍魂不足"));
    pressFocused(page->getLevelUpButton());
    ASSERT_TRUE(pumpUntil([this] { return !toasts().empty(); }));
    // The toast can come up before the request's waiting dialog is gone,
    // which takes the touches until then.
    ASSERT_TRUE(pumpUntilNoWaiting());
    // The toast joins the message and the code in brackets. Comparing the whole list also shows
    // that only one came up.
    EXPECT_EQ(std::vector<std::string>({"忍魂不足(-3)"}), toasts());
    EXPECT_EQ(nullptr, standing<LevelUpDialog>());
    // Without this the wait for the second toast would be met at once by the first one.
    clearToasts();

    // To the store and back: the list loads again, and fails.
    const size_t rowsBefore = page->getNinjaListView()->getItems().size();
    // The failure is set before leaving for the store, since the list is loaded as soon as the
    // page is back.
    api.answerOnce("G16", "my_ninja", webapitest::WebApiReply::failure(-5, "服务繁忙"));
    // Ninja 2 has no step-up mark, so its panel has no level-up button to take the focus from
    // get-souls.
    choose(page, 2);
    ASSERT_EQ(2, page->getCurrentNinja().ninja_id());
    pressFocused(page->getGetSoulButton());
    ASSERT_TRUE(pumpUntil([this] { return dynamic_cast<NinjaStoreScene*>(director()->getRunningVirtualScene()); }));
    director()->popScene();  // the store stands in empty for now: back by hand
    // Both conditions are needed: the page runs again before the reply to its reload has arrived.
    ASSERT_TRUE(pumpUntil([this, page] { return page->isRunning() && !toasts().empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(std::vector<std::string>({"服务繁忙(-5)"}), toasts());
    EXPECT_EQ(rowsBefore, page->getNinjaListView()->getItems().size()) << "the rows stay";
    EXPECT_EQ(page->getGetSoulButton(), FocusManager::getFocusedWidget()) << "back from the store on get souls";
}

TEST_F(MyNinjaSceneTest, TheGuideShowsOnTheFirstVisitUntilItHasBeenClosed) {
    serveRoster(Json::Value(Json::arrayValue));
    // True in the profile means that the guide is still to be shown. It has to be set before the
    // page opens, and closing the guide sets it to false.
    UserProfile::getInstance()->setCustomIsFirestEnterMyNinjaDialog(true);
    openMyNinjas();
    FirestEnterMyNinjaDialog* guide = standing<FirestEnterMyNinjaDialog>();
    ASSERT_NE(nullptr, guide);
    EXPECT_EQ(guide->getPage(0), FocusManager::getFocusedWidget());
    pressFocused(guide->getPage(0));
    // The first press only hides the first picture and hands the focus to the second. The guide
    // closes on the second press.
    EXPECT_FALSE(guide->getPage(0)->isVisible());
    EXPECT_EQ(guide->getPage(1), FocusManager::getFocusedWidget());
    pressFocused(guide->getPage(1));
    ASSERT_TRUE(pumpUntil([] { return standing<FirestEnterMyNinjaDialog>() == nullptr; }));
    EXPECT_FALSE(UserProfile::getInstance()->getCustomIsFirestEnterMyNinjaDialog());
    director()->popScene();
    pump.frames(2);

    // B on the first page closes it as well.
    UserProfile::getInstance()->setCustomIsFirestEnterMyNinjaDialog(true);
    openMyNinjas();
    ASSERT_NE(nullptr, standing<FirestEnterMyNinjaDialog>());
    padStroke(1005);
    ASSERT_TRUE(pumpUntil([] { return standing<FirestEnterMyNinjaDialog>() == nullptr; }));
    EXPECT_FALSE(UserProfile::getInstance()->getCustomIsFirestEnterMyNinjaDialog());
    director()->popScene();
    pump.frames(2);

    // The flag is not set again here, so this opening depends on the false left by the closing
    // above.
    openMyNinjas();
    EXPECT_EQ(nullptr, standing<FirestEnterMyNinjaDialog>()) << "once closed, the guide stays away";
}

// The guide's pictures say 按任意键继续 and 按任意键开始: each stroke of any
// key, button or a click turns one picture, and Escape leaves from either.
TEST_F(MyNinjaSceneTest, TheGuidesPicturesGoOnByAnyKeyOneAStrokeAndEscapeLeavesThem) {
    serveRoster(Json::Value(Json::arrayValue));
    const struct {
        const char* way;
        // The second argument is the index of the picture in front. Only the click needs it to
        // find its target; the keys and pad buttons are sent without naming a widget.
        std::function<void(FirestEnterMyNinjaDialog*, int)> press;
    } ways[] = {
        {"click", [this](FirestEnterMyNinjaDialog* guide, int page) { click(guide->getPage(page)); }},
        {"Return", [this](FirestEnterMyNinjaDialog*, int) { stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER); }},
        {"Space", [this](FirestEnterMyNinjaDialog*, int) { stroke(cocos2d::EventKeyboard::KeyCode::KEY_SPACE); }},
        {"A", [this](FirestEnterMyNinjaDialog*, int) { padStroke(1004); }},
        {"Y", [this](FirestEnterMyNinjaDialog*, int) { padStroke(cocos2d::Controller::Key::BUTTON_Y); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        UserProfile::getInstance()->setCustomIsFirestEnterMyNinjaDialog(true);
        openMyNinjas();
        FirestEnterMyNinjaDialog* guide = standing<FirestEnterMyNinjaDialog>();
        ASSERT_NE(nullptr, guide);
        w.press(guide, 0);
        // One frame is run before looking, so that a stroke wrongly taken by both pictures would
        // show as the second one being turned too.
        pump.frames(1);
        EXPECT_FALSE(guide->getPage(0)->isVisible());
        EXPECT_TRUE(guide->getPage(1)->isVisible()) << "one stroke, one picture";
        EXPECT_EQ(guide, standing<FirestEnterMyNinjaDialog>());
        w.press(guide, 1);
        EXPECT_TRUE(pumpUntil([] { return standing<FirestEnterMyNinjaDialog>() == nullptr; }));
        EXPECT_FALSE(UserProfile::getInstance()->getCustomIsFirestEnterMyNinjaDialog());
        director()->popScene();
        pump.frames(2);
    }
    // With 0 Escape meets the first picture; with 1 a click turns that one first, so Escape meets
    // the second.
    for (const int turned : {0, 1}) {
        SCOPED_TRACE(turned ? "Escape on the second picture" : "Escape on the first picture");
        UserProfile::getInstance()->setCustomIsFirestEnterMyNinjaDialog(true);
        MyNinjaScene* page = openMyNinjas();
        FirestEnterMyNinjaDialog* guide = standing<FirestEnterMyNinjaDialog>();
        ASSERT_NE(nullptr, guide);
        if (turned) click(guide->getPage(0));
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
        EXPECT_TRUE(pumpUntil([] { return standing<FirestEnterMyNinjaDialog>() == nullptr; }));
        EXPECT_FALSE(UserProfile::getInstance()->getCustomIsFirestEnterMyNinjaDialog());
        // The page must still be the running scene, which shows that the one stroke was not passed
        // on to the page behind the guide as well.
        EXPECT_EQ(page, director()->getRunningVirtualScene()) << "Escape left the guide, not the page";
        director()->popScene();
        pump.frames(2);
    }
}

}  // namespace
}  // namespace ninja_test
