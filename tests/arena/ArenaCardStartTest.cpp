// The card arena hall's start as a user meets it: a first-time user without
// a team goes to the ninja selection, anyone else picks a team in the team
// dialog; the chosen team becomes the fight text the lobby's join carries,
// with room type 1.
#include <json/reader.h>

#include "ArenaStartSupport.h"
#include "arena/ArenaHooks.h"
#include "arena/GameCardArenaScene.h"
#include "detail/GameDetailMaskBtn.h"
#include "core/UserProfile.h"
#include "ninja/NinjaSelectRoleScene.h"
#include "ninja/NinjaTeamDialog.h"
#include "ui/UIButton.h"

namespace arena_test {
namespace {

// One ninja in the shape the arena record serves. ninja(30, 1, 0, 0, 1, 2) has star level 1, skin
// position 0, place (0, 1) and attack type 2; the fight text later names these fields differently,
// with RoleIndex 30 and AttackType 2.
Json::Value ninja(int id, int star, int skinPos, int x, int y, int attackType = 1) {
    Json::Value n;
    n["ninja_id"] = id;
    n["star_level"] = star;
    n["x"] = x;
    n["y"] = y;
    n["AttackType"] = attackType;
    n["skin"]["pos"] = skinPos;
    n["skins"] = Json::Value(Json::arrayValue);
    return n;
}

// A negative token leaves use_token out of the record altogether; the fight text then carries -1
// for it, as the second case of the join test expects.
Json::Value team(const Json::Value& lead, std::vector<Json::Value> mates, int token = -1) {
    Json::Value t;
    t["lead"] = lead;
    t["teammate"] = Json::Value(Json::arrayValue);
    for (const Json::Value& mate : mates) t["teammate"].append(mate);
    if (token >= 0) t["use_token"] = token;
    return t;
}

class ArenaCardStartTest : public ArenaStartFixture {
protected:
    // Sets what the hall is served, so it comes before openCardHall(), which expects a playground.
    // The indexes 1 and 4 match Substitution and Map in the expected fight texts.
    void servePlayground(const Json::Value& last, const Json::Value& a, const Json::Value& b) {
        // Held for the whole change, so a reader under the same lock cannot meet a record with
        // only some of its teams replaced.
        std::lock_guard<std::mutex> lock(serverMutex);
        Json::Value& setting = arenaInfoRecord["setting"];
        setting["sub_g_index"] = 1;
        setting["bg_g_index"] = 4;
        setting["last_team"] = last;
        setting["a_team"] = a;
        setting["b_team"] = b;
        Json::Value& game = arenaInfoRecord["myrecord"]["game_info"];
        game["expired"] = 0;
        game["short_game_name"] = "KOF";
    }
    GameCardArenaScene* openCardHall() {
        auto* hall = GameCardArenaScene::create(kGameId, kFightGameId);
        open(hall);
        EXPECT_NE(nullptr, hall->getPlayground());
        return hall;
    }
    template <class Scene>
    static Scene* running() {
        // Null when another kind of page runs or none does, so the tests use it both to find a
        // page and to show that it did not open.
        return dynamic_cast<Scene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
    }
    // Regions enough for a direct join on the stored "2".
    void readyToJoin() {
        connectPad();
        // These ids are the ones the stored choice names: 2 by itself, then 4, 9 and 5.
        setRegions({{2, 12000}, {4, 5000}, {9, 4000}, {5, 4000}});
        storeChoice("2", "4,9,5");
    }
};

TEST_F(ArenaCardStartTest, AFirstTimeUserWithoutATeamGoesToTheSelectionAndOthersToTheTeamDialog) {
    connectPad();
    // A lead with id 0 and no mates, served for all three teams, is how the record says that
    // nothing has been chosen.
    const Json::Value none = team(ninja(0, 0, 0, 0, 0), {});
    servePlayground(none, none, none);
    const struct {
        bool guide;
        bool selection;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guide);
        UserProfile::getInstance()->setCustomIsFirestEnterSelectNinjaDialog(c.guide);
        GameCardArenaScene* hall = openCardHall();
        webapi_test::touchCentre(pump, hall->getStartButton());
        pump.frames(2);
        EXPECT_EQ(c.selection, running<NinjaSelectRoleScene>() != nullptr);
        EXPECT_EQ(!c.selection, !onScreen<NinjaTeamDialog>().empty());
        if (!c.selection) {
            EXPECT_TRUE(pumpUntil([&] { return reported("117"); })) << "the team dialog reports its opening";
        } else {
            // Waiting for the hall's report 110 first gives the absence of 117 some weight, since
            // reports have been seen to arrive by then.
            EXPECT_TRUE(pumpUntil([&] { return reported("110"); })) << "the hall's own report arrived";
            EXPECT_FALSE(reported("117"));
        }
        for (NinjaTeamDialog* dialog : onScreen<NinjaTeamDialog>()) dialog->dismiss();
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
    // The profile is a singleton that outlives the test, so the flag is set back to true for the
    // cases that follow.
    UserProfile::getInstance()->setCustomIsFirestEnterSelectNinjaDialog(true);
}

// Without the ninja mode registered (the hall's hooks empty) the hall stays
// where it is: its start opens neither the selection nor the team dialog, and
// the team and my-ninjas buttons open nothing.
TEST_F(ArenaCardStartTest, WithoutTheNinjaModeRegisteredTheHallsNinjaButtonsOpenNothing) {
    // Emptied before a hall is created and put back when the test's scope ends, on an early return
    // too.
    webapi_test::EmptiedHooks<ArenaHooks> emptied(arenaHooks());
    connectPad();
    const Json::Value none = team(ninja(0, 0, 0, 0, 0), {});
    servePlayground(none, none, none);
    // Both values are tried because with the hooks registered they lead to different places, the
    // selection and the team dialog.
    for (bool guide : {true, false}) {
        SCOPED_TRACE(guide);
        UserProfile::getInstance()->setCustomIsFirestEnterSelectNinjaDialog(guide);
        GameCardArenaScene* hall = openCardHall();
        for (cocos2d::Node* button : {static_cast<cocos2d::Node*>(hall->getStartButton()),
                                      static_cast<cocos2d::Node*>(hall->getTeamButton()),
                                      static_cast<cocos2d::Node*>(hall->getMyNinjaButton())}) {
            webapi_test::touchCentre(pump, button);
            pump.frames(2);
            // Compares the very page, not only its type, so a second hall opened over the first
            // would fail too.
            EXPECT_EQ(hall, running<GameCardArenaScene>());
            EXPECT_TRUE(onScreen<NinjaTeamDialog>().empty());
        }
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
    UserProfile::getInstance()->setCustomIsFirestEnterSelectNinjaDialog(true);
}

TEST_F(ArenaCardStartTest, TheChosenTeamBecomesTheFightTextOfTheJoinWithRoomTypeOne) {
    readyToJoin();
    // With the flag off the start button opens the team dialog, where the choice is made.
    UserProfile::getInstance()->setCustomIsFirestEnterSelectNinjaDialog(false);
    const Json::Value lead = ninja(12, 3, 2, 1, 2);
    const Json::Value mate = ninja(30, 1, 0, 0, 1, 2);
    const Json::Value extra = ninja(31, 1, 1, 1, 1, 1);
    // The teams are the last one, a and b, in that order. Team a has three mates but its expected
    // text holds only 30 and 31, so the third, 32, must be dropped. Team b has a lead and no
    // mates, which is not enough to join with.
    servePlayground(team(lead, {mate}, 5), team(lead, {mate, extra, ninja(32, 1, 1, 1, 1)}), team(lead, {}));
    // The record's own writer: jsoncpp's compact form, members by name, with
    // its closing newline.
    const struct {
        // 0 takes last_team, 1 a_team and 2 b_team.
        int choice;
        const char* text;  // null: the selection of that team opens instead
    } cases[] = {
        {0,
         R"({"lead":{"Map":4,"RoleIndex":12,"RoleLevel":3,"Skin":2,"Substitution":1,"x":1,"y":2},)"
         R"("teammate":[{"AttackType":2,"RoleIndex":30,"Skin":0,"x":0,"y":1}],"use_token":5})"
         "\n"},
        {1,
         R"({"lead":{"Map":4,"RoleIndex":12,"RoleLevel":3,"Skin":2,"Substitution":1,"x":1,"y":2},)"
         R"("teammate":[{"AttackType":2,"RoleIndex":30,"Skin":0,"x":0,"y":1},)"
         R"({"AttackType":1,"RoleIndex":31,"Skin":1,"x":1,"y":1}],"use_token":-1})"
         "\n"},
        {2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        GameCardArenaScene* hall = openCardHall();
        webapi_test::touchCentre(pump, hall->getStartButton());
        pump.frames(1);
        // Fatal, because front() below needs a dialog to be there.
        ASSERT_EQ(1u, onScreen<NinjaTeamDialog>().size());
        // Counted before the choice, since joins of earlier cases stay in the list: the new one is
        // number before + 1 and stands at the back.
        const size_t before = joins().size();
        onScreen<NinjaTeamDialog>().front()->choose(c.choice);
        pump.frames(2);
        EXPECT_TRUE(onScreen<NinjaTeamDialog>().empty()) << "the choice closes the dialog";
        if (c.text) {
            ASSERT_TRUE(waitForJoins(before + 1));
            const Json::Value join = joins().back();
            EXPECT_EQ(c.text, join["text3"].asString());
            EXPECT_EQ(1, join["number"].asInt());
            EXPECT_EQ(kFightGameId, join["fightGameId"].asInt());
        } else {
            NinjaSelectRoleScene* selection = running<NinjaSelectRoleScene>();
            ASSERT_NE(nullptr, selection);
            // The selection opens for the team that was chosen, and no join goes out for it.
            EXPECT_EQ(2, selection->getTeam());
            EXPECT_EQ(before, joins().size());
        }
        clearScreen();
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
    UserProfile::getInstance()->setCustomIsFirestEnterSelectNinjaDialog(true);
}

}  // namespace
}  // namespace arena_test
