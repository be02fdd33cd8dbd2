// The role selection's start button as a user meets it: a complete team
// built by touches, the offer to store it when the page was opened for team
// A or B, the arena's play-time, region and server checks, and the join the
// lobby receives with the team as its fight text before the page leaves for
// the hall.
#include <json/reader.h>

#include "ArenaStartSupport.h"
#include "arena/ArenaServerDialog.h"
#include "core/UserProfile.h"
#include "detail/GameDetailMaskBtn.h"
#include "extension/CCTableViewCell.h"
#include "ninja/NinjaSelectRoleScene.h"
#include "ninja/SelectNinjaHelperTypeDialog.h"
#include "ui/DialogMessage.h"
#include "ui/GridView.h"

namespace arena_test {
namespace {

using webapi_test::touchCentre;

// Builds one entry of the select_ninjas answer, with values derived from the id so that they can
// be traced into the join: role 2 gets skin_id 20, pos 6, x 6 and y 10. The join's Skin is
// expected to be the pos, not the skin_id, hence 5 for ninja 1 and 6 for ninja 2.
Json::Value role(int id, int group, int support) {
    Json::Value skin;
    skin["skin_id"] = id * 10;
    skin["pos"] = id + 4;
    skin["default"] = 1;
    Json::Value ninja;
    ninja["ninja_id"] = id;
    ninja["self_group"] = group;
    ninja["is_support"] = support;
    ninja["star_level"] = 2;
    ninja["x"] = id * 3;
    ninja["y"] = id * 5;
    ninja["skins"].append(skin);
    return ninja;
}

// Keeps the list's order, so comparing the result also checks the order of the servers. A missing
// list gives an empty vector and fails the comparison.
std::vector<int> idsOf(const Json::Value& list) {
    std::vector<int> ids;
    for (const Json::Value& id : list) ids.push_back(id.asInt());
    return ids;
}

class NinjaRoleStartTest : public ArenaStartFixture {
protected:
    void SetUp() override {
        ArenaStartFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the set-up would go on over a broken fixture.
        if (HasFatalFailure()) return;
        UserProfile::getInstance()->setCustomIsFirestEnterSelectNinjaDialog(false);
        Json::Value answer;
        answer["ret"] = 0;
        answer["msg"] = "ok";
        answer["info"]["ninjas"].append(role(1, 1, 0));
        answer["info"]["ninjas"].append(role(2, 2, 1));
        // These two indexes come back in the join as the lead's Substitution (3) and Map (6).
        answer["info"]["setting"]["sub_g_index"] = 3;
        answer["info"]["setting"]["bg_g_index"] = 6;
        Json::StreamWriterBuilder writer;
        api.answer("G16", "select_ninjas", Json::writeString(writer, answer));
        api.answer("G16", "save_team", webapitest::WebApiReply::ok());
        connectPad();
    }
    // The page opened for the arena game with a main ninja and helper 1
    // chosen (helper 1 a defender).
    NinjaSelectRoleScene* openWithTeam(int teamMode, int expired = 0) {
        ptc::game_entity game;
        game.set_game_id(kGameId);
        game.set_fight_game_id(kFightGameId);
        game.set_room_type(1);
        game.set_expired(expired);
        game.set_short_game_name("KOF");
        NinjaSelectRoleScene* scene = NinjaSelectRoleScene::create(game, teamMode);
        open(scene);
        // Both presses use index 0 because the table's content changes after the main ninja is
        // chosen; the order of the two presses decides who leads.
        pressCard(scene, 0);
        pressCard(scene, 0);  // the support, now first in the table
        SelectNinjaHelperTypeDialog* type = nullptr;
        // EXPECT is used here since ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(pumpUntil([&] { return !(onScreen<SelectNinjaHelperTypeDialog>().empty()); }));
        type = onScreen<SelectNinjaHelperTypeDialog>().front();
        // Item 1 is what the join later reports as the helper's AttackType 1.
        touchCentre(pump, type->getItem(1));
        touchCentre(pump, type->getNextButton());
        EXPECT_TRUE(pumpUntil([] { return onScreen<SelectNinjaHelperTypeDialog>().empty(); }));
        EXPECT_FALSE(scene->getStartButton()->isMasked());
        return scene;
    }
    // cellAtIndex gives null for a row that isn't laid out at the moment, so the index must be
    // that of a visible card.
    void pressCard(NinjaSelectRoleScene* scene, int index) {
        cocos2d::extension::TableViewCell* cell = scene->getTable()->cellAtIndex(index);
        ASSERT_NE(nullptr, cell);
        touchCentre(pump, cell->getChildByTag(NinjaSelectRoleScene::kCardTag));
    }
    // Matches the whole message, so other message boxes on the screen are passed over. Null means
    // the offer isn't shown, which the tests use both to wait for it to close and to check that it
    // isn't made again.
    DialogMessage* teamTip(const char* team) const {
        const std::string wanted = std::string("是否将当前编队保存为") + team + "队？";
        for (DialogMessage* box : onScreen<DialogMessage>()) {
            if (webapi_test::messageOf(box) == wanted) return box;
        }
        return nullptr;
    }
    size_t saves() const { return callsOf("save_team").size(); }
    // Only compares the pointer and never reads through it, so it can still be asked once the page
    // has left.
    static bool isRunning(NinjaSelectRoleScene* scene) {
        return cocos2d::Director::getInstance()->getRunningVirtualScene() == scene;
    }
};

TEST_F(NinjaRoleStartTest, TheJoinCarriesTheTeamWithItsCurrentSkinsAndThePageLeaves) {
    // Four regions keep the few-servers prompt away, which would otherwise stand between the touch
    // and the join.
    setRegions({{2, 12000}, {4, 5000}, {9, 4000}, {5, 4000}});
    // The first list holds the selected servers, the second the unselected ones; only the first
    // may reach serverIds.
    storeChoice("2", "4,9,5");
    NinjaSelectRoleScene* scene = openWithTeam(0);
    touchCentre(pump, scene->getStartButton());
    ASSERT_TRUE(waitForJoins(1));
    const Json::Value join = joins().back();
    EXPECT_EQ(std::vector<int>({2}), idsOf(join["serverIds"]));
    EXPECT_EQ(1, join["number"].asInt()) << "the game's room type";
    EXPECT_EQ(kFightGameId, join["fightGameId"].asInt());
    Json::Value team;
    // text3 is itself JSON kept as a string inside the join, so it needs a second parse.
    ASSERT_TRUE(Json::Reader().parse(join["text3"].asString(), team)) << join["text3"].asString();
    EXPECT_EQ(0, team["use_token"].asInt());
    EXPECT_EQ(1, team["lead"]["RoleIndex"].asInt());
    EXPECT_EQ(5, team["lead"]["Skin"].asInt());
    EXPECT_EQ(3, team["lead"]["Substitution"].asInt());
    EXPECT_EQ(6, team["lead"]["Map"].asInt());
    ASSERT_EQ(1u, team["teammate"].size()) << "no second helper chosen";
    EXPECT_EQ(2, team["teammate"][0]["RoleIndex"].asInt());
    EXPECT_EQ(6, team["teammate"][0]["Skin"].asInt());
    EXPECT_EQ(1, team["teammate"][0]["AttackType"].asInt());
    ASSERT_TRUE(pumpUntil([&] { return !isRunning(scene); })) << "the page leaves for the hall";
    // Team mode 0 makes no offer, so nothing is stored.
    EXPECT_EQ(0u, saves());
}

TEST_F(NinjaRoleStartTest, ATeamPageOffersToStoreTheTeamOnceWhicheverWayTheOfferCloses) {
    setRegions({{2, 12000}, {4, 5000}, {9, 4000}, {5, 4000}});
    storeChoice("2", "");
    const struct {
        int teamMode;
        const char* team;
        const char* press;  // null: B
        size_t saved;
        bool joined;
    } cases[] = {{1, "A", "common_cancel", 0, true}, {2, "B", "common_sure", 1, true}, {1, "A", nullptr, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.team);
        // Recorded calls add up over the cases, so each case counts from where the previous one
        // ended.
        const size_t joinsBefore = joins().size();
        const size_t savesBefore = saves();
        NinjaSelectRoleScene* scene = openWithTeam(c.teamMode);
        touchCentre(pump, scene->getStartButton());
        DialogMessage* tip = teamTip(c.team);
        ASSERT_NE(nullptr, tip);
        if (c.press) {
            pressTitled(tip, c.press);
        } else {
            padKey(1005);
        }
        // Only the accepted offer is expected to send a save; the other cases have nothing to wait
        // for here.
        if (c.saved) {
            ASSERT_TRUE(pumpUntil([&] { return saves() == savesBefore + c.saved; }));
        }
        if (c.joined) {
            ASSERT_TRUE(waitForJoins(joinsBefore + 1));
            ASSERT_TRUE(pumpUntil([&] { return !isRunning(scene); }));
        } else {
            ASSERT_TRUE(pumpUntil([&] { return teamTip(c.team) == nullptr; }));
            EXPECT_EQ(0, scene->getTeamMode()) << "back clears the team mode";
            EXPECT_EQ(joinsBefore, joins().size());
            // With the team mode now 0, the same button goes straight to the join.
            touchCentre(pump, scene->getStartButton());
            ASSERT_TRUE(waitForJoins(joinsBefore + 1)) << "the next start asks no more";
            EXPECT_EQ(nullptr, teamTip(c.team));
        }
        // Checked after the join, so a save sent by a declined or dismissed offer would show up
        // here too.
        EXPECT_EQ(savesBefore + c.saved, saves());
        if (c.saved) {
            EXPECT_EQ("b_team", callsOf("save_team").back().param("team"));
        }
        ASSERT_TRUE(pumpUntil([&] { return !isRunning(scene); }));
        // The next case finds its dialogs by type among those on screen, so nothing may be left
        // over from this one.
        closeWaits();
        clearScreen();
    }
}

TEST_F(NinjaRoleStartTest, TheStoredChoiceIsRefreshedAndChecksStopTheJoinWhereTheServersAreInDoubt) {
    setRegions({{10, 8000}, {11, 3072}, {12, 3071}, {13, 9000}});
    storeChoice("10", "11");
    NinjaSelectRoleScene* scene = openWithTeam(0);
    touchCentre(pump, scene->getStartButton());
    ASSERT_TRUE(waitForJoins(1));
    // 13 is new and joins the selection ahead of 10, 11 with 3072 stays unselected, and 12 with
    // 3071, one less, appears in neither list.
    EXPECT_EQ("13,10", selectedText());
    EXPECT_EQ("11", unselectedText());
    EXPECT_EQ(std::vector<int>({13, 10}), idsOf(joins().back()["serverIds"]));
    ASSERT_TRUE(pumpUntil([&] { return !isRunning(scene); }));
    closeWaits();

    // Three regions: the few-servers prompt every time.
    setRegions({{10, 8000}, {11, 5000}, {13, 9000}});
    storeChoice("13", "");
    scene = openWithTeam(0);
    // The first round dismisses the prompt with the pad, and the second shows that it comes back
    // and that its start button lets the join through.
    for (int press = 0; press < 2; ++press) {
        touchCentre(pump, scene->getStartButton());
        DialogMessage* few = prompt("arena_testserver_less_tips");
        ASSERT_NE(nullptr, few);
        if (press == 0) {
            padKey(1005);
            ASSERT_TRUE(pumpUntil([this] { return prompt("arena_testserver_less_tips") == nullptr; }));
        } else {
            pressTitled(few, "arena_testless_start_lab");
        }
    }
    // The count includes the join from the first part of the test.
    ASSERT_TRUE(waitForJoins(2));
    ASSERT_TRUE(pumpUntil([&] { return !isRunning(scene); }));
    closeWaits();

    // A stored region that is gone: the server choice instead of a join.
    setRegions({{10, 8000}, {11, 5000}, {12, 4000}, {13, 9000}});
    // 77 isn't among the regions set above, while 13 still is: one missing server is enough to
    // stop the join.
    storeChoice("13,77", "");
    scene = openWithTeam(0);
    touchCentre(pump, scene->getStartButton());
    ASSERT_TRUE(pumpUntil([] { return !onScreen<ArenaServerDialog>().empty(); }));
    // Still the two joins from the earlier parts, which also shows that the dismissed prompt sent
    // none.
    EXPECT_EQ(2u, joins().size());
    EXPECT_TRUE(isRunning(scene));
    clearScreen();
}

TEST_F(NinjaRoleStartTest, WithoutPlayTimeTheStartOffersToBuyItAndJoinsNothing) {
    setRegions({{2, 12000}, {4, 5000}, {9, 4000}, {5, 4000}});
    storeChoice("2", "");
    // The regions and the stored choice are in order, so the expired flag of 1 is all that keeps
    // this start from joining.
    NinjaSelectRoleScene* scene = openWithTeam(0, 1);
    touchCentre(pump, scene->getStartButton());
    DialogMessage* time = prompt("arena_start_game_time_less_tips");
    ASSERT_NE(nullptr, time);
    EXPECT_EQ((std::vector<std::string>{Utils::getString("common_cancel"), Utils::getString("game_trail_buy_buy_buy")}),
              webapi_test::buttonTitles(time));
    // Gives a join or a change of page that comes a little late the time to show before both are
    // ruled out.
    pump.frames(2);
    EXPECT_TRUE(joins().empty());
    EXPECT_TRUE(isRunning(scene));
    clearScreen();
}

}  // namespace
}  // namespace arena_test
