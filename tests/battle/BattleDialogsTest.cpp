// The battle's head panels and dialogs over a battle record whose seats the
// test web API completed: what they show, how they close, and the roads
// from the result to the rewards, a rematch, the saved video or leaving.
#include "BattleOverlayTestSupport.h"
#include "testing/Patience.h"

#include <cmath>
#include <string>
#include <vector>

#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCSprite.h"
#include "api_support/UnlitQuestion.h"
#include "api_support/WebApiTestSupport.h"
#include "battle/GameBattleGroupDialog.h"
#include "battle/GameBattleHeadInfo.h"
#include "battle/GameBattleLayer.h"
#include "battle/GameBattleResultDialog.h"
#include "battle/GameBattleRewardDialog.h"
#include "battle/GameBattleRoleChooseFinishDialog.h"
#include "battle/SaveVideoDialog.h"
#include "core/Utils.h"
#include "ingame/GameUserHeaderImage.h"
#include "ingame/NinjaPictures.h"
#include "renderer/CCTextureCache.h"
#include "ui/UIImageView.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "core/NodeUtils.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/FaithIconTable.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

using namespace cocos2d;
using namespace battle_test;
using webapitest::WebApiReply;

namespace {

// Collects the two kinds of text in turn: the strings of the Label descendants come first, those
// of the ui::Text descendants after them. The result therefore doesn't follow the order on screen.
// Tests look a string up with has(), or compare the whole vector where the subtree holds a single
// text, such as the price badge.
std::vector<std::string> labelsOf(Node* root) {
    std::vector<std::string> texts;
    for (auto* label : webapi_test::descendantsOf<Label>(root)) texts.push_back(label->getString());
    for (auto* text : webapi_test::descendantsOf<ui::Text>(root)) texts.push_back(text->getString());
    return texts;
}

// Matches a whole string, not a part of one: "120" is not found in a label reading "120 gold".
bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::vector<ui::Button*> buttonsOf(Dialog* dialog) { return webapi_test::descendantsOf<ui::Button>(dialog); }

// Finds a button by its localized title, so a test names the string key and not the words. The
// first match wins. When no button carries the title the result is nullptr, and callers hand it
// straight on to click() or isFocused(), so the dialog has to be in the form that shows that
// button.
ui::Button* buttonTitled(Dialog* dialog, const std::string& key) {
    for (auto* button : buttonsOf(dialog)) {
        if (button->getTitleText() == Utils::getString(key)) return button;
    }
    return nullptr;
}

// ---- head panels -----------------------------------------------------------

class BattleHeadInfoTest : public BattleTest {};

// With no one seated the avatar is not built at all: getAvatar() is null, where a seated player
// whose portrait is held back has an avatar that exists but is invisible. Tests for the two states
// must not be mixed up.
TEST_F(BattleHeadInfoTest, AnEmptySeatBlinksThePlaceholderOnly) {
    addLayer();
    pump.advance(1.05);
    GameBattleHeadInfo* panel = head(1);
    EXPECT_FALSE(panel->isPresent());
    ASSERT_NE(panel->getDefaultHeader(), nullptr);
    EXPECT_TRUE(panel->getDefaultHeader()->isVisible());
    // Exactly one action: the fading in and out has to run as one combined action, and starting it
    // a second time on a later refresh would raise the count to 2.
    EXPECT_EQ(panel->getDefaultHeader()->getNumberOfRunningActions(), 1) << "fading in and out";
    EXPECT_EQ(panel->getAvatar(), nullptr);
}

// Compares the two seats in one go because they mirror each other. Each panel works out its text
// direction from where the name stands relative to the portrait, so the anchor, the position and
// the colour differ between head(0) and head(1).
TEST_F(BattleHeadInfoTest, CompletedSeatsBuildTheirPartsOnTheirSide) {
    seatBothAndComplete();
    addLayer();
    pump.advance(1.05);
    GameBattleHeadInfo* own = head(0);
    GameBattleHeadInfo* other = head(1);
    ASSERT_NE(own->getAvatar(), nullptr);
    ASSERT_NE(other->getAvatar(), nullptr);
    EXPECT_TRUE(own->isSelfPanel());
    EXPECT_FALSE(other->isSelfPanel());

    // Name right of the portrait (300 against 200): texts grow to the right.
    ASSERT_NE(own->getVipIcon(), nullptr) << "SVIP 2 with VIP 3 shows the SVIP badge";
    // Anchor x 0 pins the left edge, so a longer nickname extends away from the portrait. The
    // opponent's texts have anchor x 1 for the same reason on the other side.
    EXPECT_EQ(own->getVipIcon()->getAnchorPoint().x, 0.0f);
    EXPECT_EQ(own->getNameLabel()->getAnchorPoint().x, 0.0f);
    const float badge = own->getVipIcon()->getContentSize().width;
    // The name follows the badge with a gap of 10, rounded down to a whole unit. A badge 56.5
    // wide, for example, would put the name at floor(300 + 56.5 + 10) = 366. The width is read
    // from the badge itself, so the test doesn't depend on the picture's size.
    EXPECT_EQ(own->getNameLabel()->getPositionX(), std::floor(300 + badge + 10));
    EXPECT_EQ(own->getNameLabel()->getColor(), Color3B(255, 244, 66));
    // Name left of the portrait (1620 against 1720), no badge: white, to the left.
    EXPECT_EQ(other->getVipIcon(), nullptr);
    EXPECT_EQ(other->getNameLabel()->getAnchorPoint().x, 1.0f);
    // Without a badge there is neither a width nor a gap to add, so the name stands exactly at its
    // own start.
    EXPECT_EQ(other->getNameLabel()->getPositionX(), 1620.0f);
    EXPECT_EQ(other->getNameLabel()->getColor(), Color3B::WHITE);
    EXPECT_EQ(other->getScoreLabel()->getString(), "900");

    // Phase 0: the own panel without stars, the opponent only his placeholder.
    EXPECT_TRUE(own->getAvatar()->isVisible());
    EXPECT_FALSE(own->getStarsBox()->isVisible());
    EXPECT_FALSE(other->getAvatar()->isVisible());
    EXPECT_TRUE(other->getDefaultHeader()->isVisible());

    // Phase 4: stars at -23, -67, -111 under the token.
    other->setState(4);
    EXPECT_TRUE(other->getStarsBox()->isVisible());
    std::vector<float> ys;
    for (Node* child : other->getStarsBox()->getChildren()) ys.push_back(child->getPositionY());
    // The comparison depends on the order of the children: the token at 25 comes first, then the
    // stars from the top down, 44 apart (-23 - 44 = -67, -67 - 44 = -111). Adding the parts in
    // another order fails the test even if the picture looks the same.
    EXPECT_EQ(ys, (std::vector<float>{25, -23, -67, -111}));
    EXPECT_EQ(own->getStarsBox()->getChildrenCount(), 0) << "no token, no star";
}

// The opponent's game may close (his seat emptied) before this side hears
// that the match ended: once the fight is on his panel keeps him, under the
// result too; before it, an emptied seat waits for a player again.
TEST_F(BattleHeadInfoTest, AnOpponentWhoLeavesOnceTheFightIsOnKeepsHisPanel) {
    const struct {
        const char* name;
        // Stage 2 also decides more than the event's value: those cases get a result, before or
        // after he leaves, and are checked for the result dialog at the end.
        int stage;       // lobby event 28's value before he leaves (0: before the fight)
        bool resultAfter;  // the result comes once he has gone
        bool kept;
    } cases[] = {
        {"before the fight", 0, false, false},
        {"fighting, the result after he left", 2, true, true},
        {"under the result", 2, false, true},
    };
    // Every case starts from a new game record and a new layer, because a panel that has once
    // entered the fight can't serve the case in which it never did.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        battleGame(0);
        seatBothAndComplete();
        addLayer();
        pump.advance(1.05);
        lobbyInt(28, c.stage);
        // The "under the result" case: the result is pushed while the opponent is still seated, so
        // his panel is already in the result phase when the seat empties.
        if (c.stage == 2 && !c.resultAfter) pushResult(resultJson(1));
        GameBattleHeadInfo* other = head(1);
        ASSERT_NE(other->getAvatar(), nullptr);

        // Type 1 at position 1 with the opponent's account empties his seat in the record. The
        // assertion after the call makes sure of that; without it the kept cases would pass simply
        // because nobody had left.
        GamePlayerEvent left;
        left.type = 1;
        left.position = 1;
        left.accountId = kOpponent;
        param->onPlayerEvent(left);
        ASSERT_FALSE(param->getPlayer(1).isValid());
        // Time passes between the leaving and the result, so the panel meets the emptied seat
        // while the fight is still on. Pushing the result at once would leave that moment
        // untested.
        pump.advance(1.05);
        if (c.resultAfter) pushResult(resultJson(1));
        pump.advance(1.05);

        // One flag answers for all parts: the avatar, name and score go or stay together, and the
        // placeholder blinks exactly when they are gone. The parts are still there when hidden, so
        // the getters can be used without a null check in the case that isn't kept.
        EXPECT_EQ(other->isPresent(), c.kept);
        EXPECT_EQ(other->getAvatar()->isVisible(), c.kept);
        EXPECT_EQ(other->getNameLabel()->isVisible(), c.kept);
        EXPECT_EQ(other->getScoreLabel()->isVisible(), c.kept);
        EXPECT_EQ(other->getDefaultHeader()->getNumberOfRunningActions() > 0, !c.kept) << "the blinking placeholder";
        if (c.stage == 2) {
            ASSERT_TRUE(waitFor([&] { return only<GameBattleResultDialog>() != nullptr; }));
            EXPECT_EQ(other->getState(), 5);
        }
        closeDialogs();
        // The fixture's pointer doesn't clear itself when the layer leaves the scene, so it is set
        // to null before the next case builds its own layer.
        layer->removeFromParent();
        layer = nullptr;
        // This flag is static and outlives the layer. The result dialog sets it, so it has to be
        // put back or the next case would begin as if its result had already been shown.
        GameBattleLayer::s_resultShown = false;
    }
}

TEST_F(BattleHeadInfoTest, TheFlyInStartsBesideTheScreenCentreAndEndsInPhaseFour) {
    seatBothAndComplete();
    addLayer();
    pump.advance(1.05);
    GameBattleHeadInfo* other = head(1);
    // Phase 2 places the panel at the start of its flight at once, so the start values are read
    // before the pump moves. The opponent starts left of the centre and the own panel right of it.
    other->setState(2);
    EXPECT_EQ(other->getAvatar()->getPosition(),
              Vec2(GameBattleHeadInfo::kFlyInLeftX, GameBattleHeadInfo::kFlyInY));
    // The portrait flies in 180 units wide: the scale is that width divided by the header image's
    // own side, and it grows or shrinks to 1 by the time it lands.
    EXPECT_FLOAT_EQ(other->getAvatar()->getScale(), 180.0f / GameUserHeaderImage::kSide);
    EXPECT_EQ(other->getNameLabel()->getOpacity(), 0);
    head(0)->setState(2);
    EXPECT_EQ(head(0)->getAvatar()->getPosition(),
              Vec2(GameBattleHeadInfo::kFlyInRightX, GameBattleHeadInfo::kFlyInY));
    // Slightly more than the flight needs. No further setState() call follows, so the change to
    // phase 4, the final position, the full scale and the opaque name all come from the end of the
    // flight.
    pump.advance(1.1);
    EXPECT_EQ(other->getState(), 4);
    EXPECT_EQ(other->getAvatar()->getPosition(), Vec2(kPortraitX[1], kPortraitY));
    EXPECT_FLOAT_EQ(other->getAvatar()->getScale(), 1.0f);
    EXPECT_EQ(other->getNameLabel()->getOpacity(), 255);
}

// The answer takes 3 seconds and lists no users, so the information stays missing throughout.
// During the 4.05 seconds pumped here a panel that asked again on each refresh would pile up
// requests. The check is an upper bound, so one request shared by both panels would pass as well.
TEST_F(BattleHeadInfoTest, MissingInformationIsAskedForWithOneRequestInFlight) {
    seat({ingame_test::kMe, kOpponent});
    api.answer("User", "get_users_info", WebApiReply::json(R"({"ret":0,"users_info":[]})").delayed(3000));
    addLayer();
    pump.advance(4.05);
    EXPECT_LE(api.requests().size(), 2u) << "two panels, each one request while the first is slow";
}

// The opponent's information in pieces: the head shows each piece as it
// comes, in the fight's phase, and the pieces still missing once they come.
TEST_F(BattleHeadInfoTest, ASeatShowsWhatHasComeOfItsPlayerAndFillsInTheRest) {
    const std::string avatar = api.baseUrl() + "/avatar.png";
    const std::string me = R"({"id":10001,"nickname":"Mia","avatar":")" + avatar + R"("})";
    const std::string rex = R"({"id":10002,"nickname":"Rex","avatar":")" + avatar + R"("})";
    const std::string myFight = R"({"account_id":10001,"score":1200,"fight_count":30})";
    const std::string rexFight =
        R"({"account_id":10002,"score":900,"fight_count":12,"team_info":{"use_token":1,"lead":{"star_level":2}}})";
    // Wraps a comma-separated list of user objects in a successful reply. Leaving a player out of
    // the list is how a case says that the service answered but knows nothing of him.
    const auto users = [](const std::string& list) {
        return R"({"ret":0,"msg":"","users_info":[)" + list + "]}";
    };
    const auto fights = [](const std::string& list) {
        return R"({"ret":0,"msg":"","fight_info":[)" + list + "]}";
    };
    // A refusal, unlike a reply with a player left out, carries no list at all. The cases use
    // both, since a panel has to cope with either.
    const std::string refused = R"({"ret":1,"msg":"busy"})";
    // One step of a case: the two replies the service gives from now on, and what the opponent's
    // panel must show once they have been worked through. The empty strings stand for a part that
    // is absent or hidden, which the test treats alike.
    struct Piece {
        std::string users, fights;
        bool avatar;
        const char* name;   // "": none
        const char* score;  // "": none
    };
    const struct {
        const char* what;
        // The nickname the lobby supplies with the seat. With it the panel can show a name even
        // when both requests are refused, as the third case does.
        std::string lobbyName;
        Piece first, then;
    } cases[] = {
        {"the name before the score", "",
         {users(me + "," + rex), refused, true, "Rex", ""},
         {users(me + "," + rex), fights(myFight + "," + rexFight), true, "Rex", "900"}},
        {"the score before the name", "",
         {users(me), fights(myFight + "," + rexFight), false, "", "900"},
         {users(me + "," + rex), fights(myFight + "," + rexFight), true, "Rex", "900"}},
        {"the lobby's name, the rest never", "Rex",
         {refused, refused, false, "Rex", ""},
         {refused, refused, false, "Rex", ""}},
        {"no battle record of him", "",
         {users(me + "," + rex), fights(myFight), true, "Rex", ""},
         {users(me + "," + rex), fights(myFight), true, "Rex", ""}},
    };
    // Both steps of a case run on the same layer and the same panel. That is the point of the
    // test: the second step must fill in the parts missing from the panel the first one built, not
    // show them on a fresh one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        battleGame(0);
        GameRoomMember mine, his;
        mine.position = 0;
        mine.accountId = ingame_test::kMe;
        mine.nickname = "Mia";
        mine.present = 1;
        his.position = 1;
        his.accountId = kOpponent;
        his.nickname = c.lobbyName;
        his.present = 1;
        // Both seats are set in one call, with accounts and lobby names only. Portraits and battle
        // records have to come through the two web requests answered below.
        param->updateRoomPlayers({mine, his});
        for (const Piece* piece : {&c.first, &c.then}) {
            // The replies are set before the layer exists, so in the first step even the panel's
            // very first request gets them. In the second step they replace the earlier ones for
            // the requests still to come.
            api.answer("User", "get_users_info", piece->users);
            api.answer("Fight", "get_users_fight_info", piece->fights);
            if (!layer) {
                addLayer();
                lobbyInt(28, 2);  // the fight is on: every part that is there shows
            }
            GameBattleHeadInfo* other = head(1);
            // A part that was never built counts as hidden, so the checks hold whether the panel
            // creates a part late or creates it early and hides it.
            const auto shows = [](Node* part) { return part && part->isVisible(); };
            const auto text = [&](Label* label) { return shows(label) ? label->getString() : std::string(); };
            // The panel asks again only after a request's time-out: a case's
            // second answer may take that long of the pump's clock.
            EXPECT_TRUE(pump.runUntil(
                [&] {
                    // All three parts have to match in the same frame; a name that shows for a
                    // moment without its score doesn't satisfy a step that expects both. Where the
                    // two steps of a case are equal, the second can match immediately, and then
                    // confirms just that the panel hasn't changed.
                    return shows(other->getAvatar()) == piece->avatar && text(other->getNameLabel()) == piece->name &&
                           text(other->getScoreLabel()) == piece->score;
                },
                std::chrono::seconds(20)))
                << "avatar " << shows(other->getAvatar()) << ", name '" << text(other->getNameLabel())
                << "', score '" << text(other->getScoreLabel()) << "'";
            EXPECT_EQ(other->getDefaultHeader()->isVisible(), !piece->avatar) << "the placeholder holds his place";
            // Reads the first character of the expected score: it is the terminating zero for ""
            // and a digit for "900". The icon and the stars box are thus expected exactly when a
            // score is.
            EXPECT_EQ(shows(other->getScoreIcon()), *piece->score != 0);
            EXPECT_EQ(shows(other->getStarsBox()), *piece->score != 0) << "the stars come with the battle record";
        }
        EXPECT_TRUE(settled());
        layer->removeFromParent();
        layer = nullptr;
    }
}

// ---- the group dialog ------------------------------------------------------

class BattleGroupDialogTest : public BattleTest {
protected:
    // The dialog gets a plain pointer to the record, which stays with the fixture. One frame is
    // pumped so that the dialog is laid out and on the screen before a test looks at it. The
    // caller doesn't own the result and must not use it after closeDialogs().
    GameBattleGroupDialog* open() {
        auto* dialog = GameBattleGroupDialog::create(param.get());
        dialog->show();
        pump.frames(1);
        return dialog;
    }
};

// The first and second values are the helpers of the two slots, with -1 for an empty one; 0 is a
// helper like another. A helper keeps his own slot: in the case {0, -1, 2} the second still stands
// at 320 and doesn't move up to the free place at 180.
TEST_F(BattleGroupDialogTest, FramesFollowTheLeadsStarLevelAndHelpersTheirSlots) {
    struct Case {
        int stars, first, second;
        // The level of the frame behind the lead. Star level 3 has a frame of its own, while 0, -1
        // and 6 all take frame 5.
        int frameLevel;
        std::vector<std::string> parts;
    } cases[] = {{3, 0, -1, 3, {"lead", "token", "helper 180"}},
                 {0, -1, 2, 5, {"lead", "token", "helper 320"}},
                 {-1, 1, 2, 5, {"lead", "token", "helper 180", "helper 320"}},
                 {6, -1, -1, 5, {"lead", "token"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        battleGame(1);
        seatBothAndComplete(c.stars, c.first, c.second);
        auto* dialog = open();
        std::vector<std::string> parts;
        Sprite* lead = nullptr;
        for (Node* sprite : dialog->getContent()->getChildren()) {
            // Parts are told apart by position alone. They are gathered in the order of the
            // children, so the expected lists also fix the order lead, token, upper slot, lower
            // slot.
            if (sprite->getPosition() == Vec2(815, 340)) {
                parts.push_back("lead");
                lead = dynamic_cast<Sprite*>(sprite);
            }
            if (sprite->getPosition() == Vec2(680, 95)) parts.push_back("token");
            if (sprite->getPosition() == Vec2(1050, 180)) parts.push_back("helper 180");
            if (sprite->getPosition() == Vec2(1050, 320)) parts.push_back("helper 320");
        }
        EXPECT_EQ(parts, c.parts);
        ASSERT_NE(lead, nullptr);
        // Comparing texture pointers is enough, as the cache hands out the same texture object for
        // a path it has already loaded.
        EXPECT_EQ(lead->getTexture(), TextureCache::getInstance()->addImage(
                                          NinjaPictures::backgroundForLevel(c.frameLevel, 0)));
        int stars = 0;
        for (auto* star : webapi_test::childrenOf<Sprite>(lead)) {
            // Counts a star if it stands at the next expected place, 37 above the last: three
            // stars have to be at 0, 37 and 74. A gap or a star out of order stops the count, so
            // the total also proves the spacing.
            if (star->getPosition() == Vec2(0, 37.0f * static_cast<float>(stars))) ++stars;
        }
        // A star level below zero shows no star, so -1 expects 0. There is no upper limit here:
        // level 6 expects six stars, although its frame stays at 5.
        EXPECT_EQ(stars, std::max(c.stars, 0));
        closeDialogs();
    }
}

// Each way of closing is tried on a dialog of its own. The ones that must not close it matter as
// much as the others, since they show that the dialog reacts to one lobby event and one command
// and not to whatever passes by.
TEST_F(BattleGroupDialogTest, ClosesAfterTenSecondsOnGroupEventsAndOnTheExitCommandOnly) {
    enum Way { kTimer, kGroupEvent, kOtherEvent, kExit, kLongerKey, kEscape };
    struct Case {
        Way way;
        bool closes;
    } cases[] = {{kTimer, true},  {kGroupEvent, true}, {kOtherEvent, false},
                 {kExit, true},   {kLongerKey, false}, {kEscape, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.way));
        open();
        switch (c.way) {
            case kTimer: pump.advance(10.05); break;
            // Event 29 closes the dialog whatever its value; 7 here has no special role, and the
            // role-choice dialog below is closed with 1.
            case kGroupEvent: lobbyInt(29, 7); break;
            case kOtherEvent: lobbyInt(28, 1); break;
            case kExit: sceneKey("GAMESCENE_STANDARD_EXITSCENE"); break;
            // The longer key begins with the exit command's whole name, so a comparison by prefix
            // would wrongly close the dialog.
            case kLongerKey: sceneKey("GAMESCENE_STANDARD_EXITSCENE_NOW"); break;
            // Escape, the pad's B and a tap near the screen's corner are given one after the other
            // to the same dialog. It has to outlast all three, and any one of them closing it
            // fails the case.
            case kEscape:
                stroke(KeyCode::KEY_ESCAPE);
                padStroke(ingame_test::kPadB);
                tap(20, 20);
                break;
        }
        pump.frames(1);
        EXPECT_EQ(only<GameBattleGroupDialog>() == nullptr, c.closes);
        closeDialogs();
    }
}

// ---- the role-choice dialog --------------------------------------------------

TEST_F(BattleGroupDialogTest, RoleDialogRowsAndItsCloseEventBeforeRemoval) {
    seatBothAndComplete();
    auto* dialog = GameBattleRoleChooseFinishDialog::create(param.get());
    dialog->show();
    pump.frames(1);
    const auto texts = labelsOf(dialog);
    EXPECT_TRUE(has(texts, Utils::formatLocalized("game_battle_score", 1200)));
    EXPECT_TRUE(has(texts, Utils::formatLocalized("game_battle_times", 12)));
    EXPECT_TRUE(has(texts, "Rex"));
    // Stays false if the event never comes, so the one expectation after the event covers two
    // things: the close event is sent, and the dialog can still be found at that moment. A
    // listener may therefore still rely on the dialog being there.
    bool announcedWhileShown = false;
    auto* listener = EventListenerCustom::create("GAME_BATTLE_ROLE_CHOOSE_FINISH_CLOSE", [&](EventCustom*) {
        announcedWhileShown = only<GameBattleRoleChooseFinishDialog>() != nullptr;
    });
    // A listener with a fixed priority belongs to no node, so nothing removes it along with the
    // scene. It holds a reference to a local variable, and has to be taken off by hand before the
    // test ends.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    lobbyInt(29, 1);
    pump.frames(1);
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    EXPECT_TRUE(announcedWhileShown);
    EXPECT_EQ(only<GameBattleRoleChooseFinishDialog>(), nullptr);
}

// ---- the result and its roads ----------------------------------------------

class BattleResultTest : public BattleTest {
protected:
    // Uses EXPECT_TRUE for the parsing because a fatal assertion can't stand in a function that
    // returns a value. A malformed text is therefore reported, but the dialog still opens with
    // whatever was read.
    GameBattleResultDialog* open(const std::string& json) {
        ptc::arena_score_entity result;
        EXPECT_TRUE(result.parse(json));
        auto* dialog = GameBattleResultDialog::create(result, param.get());
        dialog->show();
        pump.frames(1);
        return dialog;
    }
    // The message is put into the JSON as it is, without escaping, so it must not contain quotes
    // or backslashes.
    void answerSave(int ret, const std::string& msg) {
        api.answer("Fight", "save_battle_video",
                   "{\"ret\":" + std::to_string(ret) + ",\"msg\":\"" + msg + "\"}");
    }
    // The names of all save requests since the test began, not just the latest. Tests that save
    // twice have to count both.
    std::vector<std::string> savedNames() const { return requested("save_battle_video", "video_name"); }
};

// Outcome -1 is a result without a title and a picture, yet its score lines are there and count as
// a loss. A draw, 3, uses the same wording for the change as a win.
TEST_F(BattleResultTest, TitlePictureAndScoreLinesByOutcome) {
    struct Case {
        int outcome;
        const char* title;
        const char* changeKey;
        int change;
    } cases[] = {{1, "game_battle_result_win", "game_battle_get_score", 25},
                 {2, "game_battle_result_lose", "game_battle_sub_score", 25},
                 {3, "game_battle_result_equal", "game_battle_get_score", 25},
                 {-1, nullptr, "game_battle_sub_score", 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        // Reset in every round, or the flag left by the round before would make the check after
        // open() pass without the dialog having set it.
        GameBattleLayer::s_resultShown = false;
        auto* dialog = open(resultJson(c.outcome));
        EXPECT_TRUE(GameBattleLayer::s_resultShown);
        const auto texts = labelsOf(dialog);
        if (c.title) {
            EXPECT_TRUE(has(texts, Utils::getString(c.title)));
        }
        EXPECT_EQ(has(texts, Utils::getString("game_battle_result_win")), c.outcome == 1);
        EXPECT_TRUE(has(texts, Utils::formatLocalized(c.changeKey, c.change)));
        EXPECT_TRUE(has(texts, Utils::formatLocalized("game_battle_now_score", 1200)));
        bool picture = false;
        for (auto* sprite : webapi_test::descendantsOf<Sprite>(dialog->getContent())) {
            // The picture is recognised by its place in the dialog. The loop goes over all sprites
            // and keeps a hit once found, so the order of the sprites doesn't matter.
            picture = picture || sprite->getPosition() == Vec2(575, 470);
        }
        EXPECT_EQ(picture, c.title != nullptr);
        closeDialogs();
    }
}

// Both conditions are needed. A reward entry with an empty list, 0, is treated like no entry at
// all, -1, and three items don't help when the group flag is 0.
TEST_F(BattleResultTest, NextOnlyWithTheGroupFlagAndRewardItems) {
    struct Case {
        int flag;
        int items;  // -1: no card_reward
        bool next;
    } cases[] = {{1, 3, true}, {1, 0, false}, {1, -1, false}, {0, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flag) + "/" + std::to_string(c.items));
        battleGame(c.flag);
        auto* dialog = open(resultJson(1, c.items));
        // The dialog has two forms: the next button by itself, leading to the rewards, or three
        // buttons with the save button focused. Tests that look for the rematch or save button
        // need the second form.
        EXPECT_EQ(buttonsOf(dialog).size(), c.next ? 1u : 3u);
        if (c.next) {
            click(buttonTitled(dialog, "game_battle_next"));
            pump.frames(1);
            EXPECT_EQ(only<GameBattleResultDialog>(), nullptr);
            EXPECT_NE(only<GameBattleRewardDialog>(), nullptr);
        } else {
            EXPECT_TRUE(buttonTitled(dialog, "game_battle_save_video_lab")->isFocused());
        }
        closeDialogs();
    }
}

TEST_F(BattleResultTest, BackKeysKeepTheResultAndRematchTwiceAsksTwice) {
    auto* dialog = open(resultJson(2));
    stroke(KeyCode::KEY_ESCAPE);
    padStroke(ingame_test::kPadB);
    tap(20, 20);
    pump.frames(1);
    ASSERT_EQ(only<GameBattleResultDialog>(), dialog);
    click(buttonTitled(dialog, "game_battle_rematch"));
    ASSERT_TRUE(waitFor([&] { return requested("fight_game_record", "game_id").size() == 1; }));
    // The first request has to be over before the second press. The test is about asking again
    // after an answer, not about two presses while one request is under way.
    ASSERT_TRUE(settled());
    click(buttonTitled(dialog, "game_battle_rematch"));
    ASSERT_TRUE(waitFor([&] { return requested("fight_game_record", "game_id").size() == 2; }));
    EXPECT_EQ(only<GameBattleResultDialog>(), dialog);
}

// The result stands over every page and may outlive the game's record (a
// sign-out takes every page): its buttons that need the record then only
// close it, and nothing is asked of the service for a game that is gone.
TEST_F(BattleResultTest, AResultThatOutlivesItsGamesRecordOnlyCloses) {
    // A copy by value, taken while the record is still alive. Each round destroys the fixture's
    // record under an open dialog and makes a new one from this copy, so the second round starts
    // like the first.
    const GameSceneParam record = *param;
    for (const char* title : {"game_battle_rematch", "game_battle_save_video_lab"}) {
        SCOPED_TRACE(title);
        auto* dialog = open(resultJson(2));
        // The record goes after the dialog was created with a pointer to it and before the button
        // is pressed. The press must notice that the record is gone instead of following the old
        // pointer.
        param.reset();
        click(buttonTitled(dialog, title));
        pump.frames(1);
        EXPECT_EQ(only<GameBattleResultDialog>(), nullptr);
        EXPECT_EQ(only<SaveVideoDialog>(), nullptr);
        param = std::make_unique<GameSceneParam>(record);
    }
    pump.frames(2);
    EXPECT_TRUE(requested("fight_game_record", "game_id").empty());
}

TEST_F(BattleResultTest, SaveOpensTheNamedDialogAndItsAnswersDecideWhatFollows) {
    auto* dialog = open(resultJson(1));
    click(buttonTitled(dialog, "game_battle_save_video_lab"));
    pump.frames(1);
    EXPECT_EQ(only<GameBattleResultDialog>(), nullptr);
    auto* save = only<SaveVideoDialog>();
    ASSERT_NE(save, nullptr);
    // The suggested name is built from the player's nickname and the game's name, and placed in
    // the input as ordinary text that can be replaced.
    const std::string name = Utils::formatLocalized("save_fight_video_name_default", "Mia", "Duel");
    EXPECT_EQ(save->getNameInput()->getString(), name);
    // Looked up with has(), since the button's subtree may hold its title besides the price.
    EXPECT_TRUE(has(labelsOf(save->getSaveButton()), "120"));

    // Only spaces: refused with a toast, nothing sent.
    save->getNameInput()->setString("   ");
    click(save->getSaveButton());
    EXPECT_EQ(toasts(), (std::vector<std::string>{Utils::getString("gamevideo_joinselection_tips")}));
    clearToasts();

    // -108: the not-enough-money dialog over the save dialog, which stays.
    answerSave(-108, "gold short");
    save->getNameInput()->setString("my  best fight");
    click(save->getSaveButton());
    ASSERT_TRUE(waitFor([&] { return only<GameNoEnoughMoneyDialog>() != nullptr; }));
    // Every space is dropped from the name that is sent, those inside it too, so "my  best fight"
    // goes out as "mybestfight". The list has one entry, which also proves that the attempt with
    // nothing but spaces sent no request.
    EXPECT_EQ(savedNames(), (std::vector<std::string>{"mybestfight"}));
    EXPECT_EQ(save->getNameInput()->getString(), "my  best fight") << "the input keeps what was typed";
    EXPECT_EQ(only<SaveVideoDialog>(), save);
    only<GameNoEnoughMoneyDialog>()->removeFromParent();
    // The first request must have ended before the next press, because the button ignores presses
    // while an answer is outstanding.
    ASSERT_TRUE(settled());

    // Any other answer: its message, the dialog closed, the game left.
    answerSave(3, "saved as mybestfight");
    click(save->getSaveButton());
    ASSERT_TRUE(waitFor([&] { return only<SaveVideoDialog>() == nullptr; }));
    EXPECT_EQ(toasts(), (std::vector<std::string>{"saved as mybestfight"}));
    EXPECT_EQ(sentOf("GAMESCENE_STANDARD_EXITSCENE").size(), 1u);
}

TEST_F(BattleResultTest, TwoPressesOfSaveInOneFrameSendOneRequestUntilItsAnswer) {
    auto* dialog = open(resultJson(1));
    click(buttonTitled(dialog, "game_battle_save_video_lab"));
    pump.frames(1);
    auto* save = only<SaveVideoDialog>();
    ASSERT_NE(save, nullptr);
    // A slow answer: both presses land before it.
    api.answer("Fight", "save_battle_video", WebApiReply::json(R"({"ret":-108,"msg":"gold short"})").delayed(600));
    // The button's centre is worked out once, before the presses, so both hit the same point
    // whatever the first one changes.
    const WorldFrame frame = NodeUtils::getWorldFrame(save->getSaveButton());
    const Vec2 centre(frame.centerX, frame.centerY);
    for (int press = 0; press < 2; ++press) {
        // Began and ended are injected twice with no frame between them. The guard has to be set
        // by the press itself; a button that is disabled in the next frame would let the second
        // press through.
        InputInjector::getInstance()->touchBegan(0, centre);
        InputInjector::getInstance()->touchEnded(0, centre);
    }
    pump.frames(1);
    // A third press, one frame later and still ahead of the delayed answer. It has to be ignored
    // as well.
    click(save->getSaveButton());
    ASSERT_TRUE(waitFor([&] { return only<GameNoEnoughMoneyDialog>() != nullptr; }));
    // Gives a wrongly sent extra request another second to turn up before the requests are
    // counted.
    pump.advance(1);
    EXPECT_EQ(savedNames().size(), 1u) << "keeping the video costs gold: one request per dialog";
    only<GameNoEnoughMoneyDialog>()->removeFromParent();
    ASSERT_TRUE(settled());

    // Answered, the button takes the next press.
    answerSave(3, "saved");
    click(save->getSaveButton());
    ASSERT_TRUE(waitFor([&] { return only<SaveVideoDialog>() == nullptr; }));
    // Two in total: the one that came back with -108 and this one. The guard lifts with the
    // answer, so a player who has got the money can try again in the same dialog.
    EXPECT_EQ(savedNames().size(), 2u);
}

TEST_F(BattleResultTest, AnAnswerAfterCancelTouchesNothing) {
    auto* dialog = open(resultJson(1));
    click(buttonTitled(dialog, "game_battle_save_video_lab"));
    auto* save = only<SaveVideoDialog>();
    ASSERT_NE(save, nullptr);
    api.answer("Fight", "save_battle_video", WebApiReply::json(R"({"ret":0,"msg":"saved"})").delayed(600));
    click(save->getSaveButton());
    // Cancelled while the answer is still 600 milliseconds away. Opened from the result, the save
    // dialog closes as soon as the question is asked, so the answer arrives when its dialog is
    // gone.
    click(save->getCancelButton());
    pump.frames(1);
    EXPECT_EQ(only<SaveVideoDialog>(), nullptr);
    ASSERT_EQ(messages().size(), 1u) << "the give-up question";
    // First makes sure that the request has reached the test service, then lets 1.5 seconds pass,
    // well beyond the delay. Without the wait the checks below could pass simply because no answer
    // had come yet.
    ASSERT_TRUE(api.waitForQueries(1, cocos2d::testing::kPatience));
    pump.advance(1.5);
    pump.frames(30);
    // An answer that was still acted on would show itself here in two ways: its message "saved" as
    // a toast, and the command to leave the game.
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(sentOf("GAMESCENE_STANDARD_EXITSCENE").empty());
}

TEST_F(BattleResultTest, GivingUpFromTheResultLeavesOrReturnsToTheRewards) {
    for (bool giveUp : {true, false}) {
        SCOPED_TRACE(giveUp);
        // The list of sent commands grows over the rounds. Uncleared, the exit command of the
        // first round would be counted in the second, which expects none.
        sent.clear();
        // The -1 leaves the reward entry out, which gives the result its three-button form, where
        // the save button can be pressed directly.
        auto* dialog = open(resultJson(1, -1));
        click(buttonTitled(dialog, "game_battle_save_video_lab"));
        click(only<SaveVideoDialog>()->getCancelButton());
        pump.frames(1);
        EXPECT_EQ(only<SaveVideoDialog>(), nullptr);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(webapi_test::messageOf(messages().front()), Utils::getString("save_fight_video_cancel_tip"));
        // Button 0 gives the video up and leaves the game, button 1 goes back. The later tests of
        // this question use the same numbering.
        click(messages().front()->getButton(giveUp ? 0 : 1));
        pump.frames(1);
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(sentOf("GAMESCENE_STANDARD_EXITSCENE").size(), giveUp ? 1u : 0u);
        // Going back leads to the reward dialog even though this result brought no rewards; it
        // then stands there with no cards.
        EXPECT_EQ(only<GameBattleRewardDialog>() != nullptr, !giveUp) << "an empty reward row";
        closeDialogs();
    }
}

// Giving the match's video up for good is the player's choice: the question
// the save dialog's 取消 asks, by a key or a click, lights neither answer, so
// Return and A neither leave the game nor go back until an arrow lights one:
// 返回, the answer that keeps the video.
TEST_F(BattleResultTest, TheGiveUpQuestionLightsNoAnswerUntilAnArrow) {
    // Hands the fixture's own keyboard and pad strokes to the shared helper, so that the helper
    // can try both kinds of input on the question.
    const webapi_test::QuestionInput input{[this](KeyCode key) { stroke(key); }, [this](int key) { padStroke(key); }};
    for (const bool byKeys : {true, false}) {
        SCOPED_TRACE(byKeys ? "asked by a key" : "asked by a click");
        sent.clear();
        auto* dialog = open(resultJson(1, -1));
        click(buttonTitled(dialog, "game_battle_save_video_lab"));
        SaveVideoDialog* save = only<SaveVideoDialog>();
        ASSERT_NE(save, nullptr);
        // Both ways of asking are tried because a dialog opened from the keyboard could well light
        // a button for the keyboard's next press. Here the cancel button is focused and Return
        // pressed, and the question must still open with nothing lit.
        if (byKeys) {
            FocusManager::setFocus(save->getCancelButton());
            stroke(KeyCode::KEY_ENTER);
        } else {
            click(save->getCancelButton());
        }
        pump.frames(1);
        ASSERT_EQ(messages().size(), 1u);
        DialogMessage* question = messages().front();
        // True as long as neither answer has taken effect: no exit command was sent and the
        // rewards haven't opened. The helper gets it as a function, so it can be asked again after
        // each input.
        const auto nothingDone = [&] {
            return sentOf("GAMESCENE_STANDARD_EXITSCENE").empty() && only<GameBattleRewardDialog>() == nullptr;
        };
        cocos2d::ui::Button* lit = webapi_test::expectNoButtonLitUntilAnArrow(question, input, nothingDone);
        ASSERT_NE(lit, nullptr);
        EXPECT_EQ(lit->getTitleText(), Utils::getString("common_return"));
        // Return presses 返回: back to the rewards.
        ASSERT_EQ(FocusManager::getFocusedWidget(), question->getButton(1));
        stroke(KeyCode::KEY_ENTER);
        pump.frames(1);
        EXPECT_TRUE(messages().empty());
        EXPECT_TRUE(sentOf("GAMESCENE_STANDARD_EXITSCENE").empty());
        EXPECT_NE(only<GameBattleRewardDialog>(), nullptr);
        closeDialogs();
    }
}

// The give-up question opened with nothing lit: the first arrow or D-pad
// press lights 返回 whatever its direction (a Right, the way to 返回 from
// the left, lit 放弃 before), and Escape or B answer 返回; the video is
// given up only by a press of 放弃 itself.
TEST_F(BattleResultTest, TheGiveUpQuestionsFirstArrowLightsReturnAndEscapeAnswersIt) {
    const webapi_test::QuestionInput input{[this](KeyCode key) { stroke(key); }, [this](int key) { padStroke(key); }};
    for (const webapi_test::FirstInput& hand : webapi_test::firstInputsOfAnUnlitQuestion()) {
        SCOPED_TRACE(hand.name);
        sent.clear();
        auto* dialog = open(resultJson(1, -1));
        click(buttonTitled(dialog, "game_battle_save_video_lab"));
        ASSERT_NE(only<SaveVideoDialog>(), nullptr);
        click(only<SaveVideoDialog>()->getCancelButton());
        pump.frames(1);
        ASSERT_EQ(messages().size(), 1u);
        DialogMessage* question = messages().front();
        // Some of the inputs close the question at once. The extra reference keeps the object
        // alive until the end of the round, so the plain pointer stays valid.
        const RefPtr<DialogMessage> held(question);
        ASSERT_EQ(FocusManager::getFocusedWidget(), nullptr) << "the question opened with an answer lit";
        hand.give(input);
        pump.frames(1);
        // Inputs that merely light a button need Return to finish. Those that answer by themselves
        // have already closed the question, and another Return would land on the reward dialog.
        // Both kinds must end in the same place, which the three checks below confirm.
        if (!hand.answers) {
            ASSERT_TRUE(webapi_test::litAlone(question, 1, Utils::getString("common_return")));
            stroke(KeyCode::KEY_ENTER);
            pump.frames(1);
        }
        EXPECT_TRUE(messages().empty()) << "the question still stands";
        EXPECT_TRUE(sentOf("GAMESCENE_STANDARD_EXITSCENE").empty()) << "the video was given up";
        EXPECT_NE(only<GameBattleRewardDialog>(), nullptr) << "not back at the rewards";
        closeDialogs();
    }
}

// The way back differs with the opener. Reached from the rewards, the save dialog stays open under
// the question, and going back uncovers it again; reached from the result, it closes at once and
// going back opens the rewards.
TEST_F(BattleResultTest, GivingUpFromTheRewardsReturnsToTheSaveDialog) {
    ptc::arena_score_entity result;
    ASSERT_TRUE(result.parse(resultJson(1, 2)));
    auto* rewards = GameBattleRewardDialog::create(result, param.get());
    rewards->show();
    pump.frames(1);
    click(buttonTitled(rewards, "game_battle_save_video_lab"));
    auto* save = only<SaveVideoDialog>();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(only<GameBattleRewardDialog>(), nullptr);
    click(save->getCancelButton());
    pump.frames(1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(only<SaveVideoDialog>(), save) << "still open under the question";
    click(messages().front()->getButton(1));
    pump.frames(1);
    EXPECT_EQ(only<SaveVideoDialog>(), save);
    // The question is asked a second time on the same dialog, so turning it down once must not
    // stop the cancel button from asking again.
    click(save->getCancelButton());
    pump.frames(1);
    click(messages().front()->getButton(0));
    pump.frames(1);
    EXPECT_EQ(only<SaveVideoDialog>(), nullptr);
    EXPECT_EQ(sentOf("GAMESCENE_STANDARD_EXITSCENE").size(), 1u);
}

TEST_F(BattleResultTest, OneExitCommandClosesEveryBattleDialog) {
    seatBothAndComplete();
    ptc::arena_score_entity result;
    ASSERT_TRUE(result.parse(resultJson(1, 1)));
    GameBattleGroupDialog::create(param.get())->show();
    GameBattleRoleChooseFinishDialog::create(param.get())->show();
    GameBattleResultDialog::create(result, param.get())->show();
    GameBattleRewardDialog::create(result, param.get())->show();
    pump.frames(1);
    // All four have to be open together first; were one to replace another on opening, the empty
    // list at the end would prove less than it seems to.
    EXPECT_EQ(shownOf<Dialog>().size(), 4u);
    sceneKey("GAMESCENE_STANDARD_EXITSCENE");
    pump.frames(1);
    EXPECT_TRUE(shownOf<Dialog>().empty());
}

// ---- the reward cards -------------------------------------------------------

TEST(BattleRewardCards, CardsSpread244ApartAroundTheCentre) {
    struct Case {
        int count;
        std::vector<float> xs;
    } cases[] = {{1, {575}},
                 {2, {453, 697}},
                 {3, {331, 575, 819}},
                 {5, {87, 331, 575, 819, 1063}},
                 {6, {-35, 209, 453, 697, 941, 1185}}};
    for (const Case& c : cases) {
        std::vector<float> xs;
        for (int i = 0; i < c.count; ++i) xs.push_back(GameBattleRewardDialog::cardX(c.count, i));
        EXPECT_EQ(xs, c.xs) << c.count;
    }
}

// For type 1 the stars decide first: level 3 keeps its own background although the item has chips
// too. Chips count at star 0 only, and with neither there is no background, an empty path. Levels
// outside the known ones, 7 and -1, take background 5, even with chips present. The other types
// ignore stars and chips.
TEST(BattleRewardCards, BackgroundByTypeStarAndChips) {
    struct Case {
        int type, star, chip;
        std::string background;
    } cases[] = {{1, 3, 5, "image/ninja_background_level_3_172.png"},
                 {1, 0, 12, "image/ninja_background_chip_172.png"},
                 {1, 0, 0, ""},
                 {1, 7, 0, "image/ninja_background_level_5_172.png"},
                 {1, -1, 4, "image/ninja_background_level_5_172.png"},
                 {2, 0, 0, "image/ninja_background_clothes_172.png"},
                 {3, 2, 0, "general_empty.png"}};
    for (const Case& c : cases) {
        ptc::card_item_entity item;
        item.set_type(c.type);
        item.set_star(c.star);
        item.set_chip(c.chip);
        EXPECT_EQ(GameBattleRewardDialog::cardBackground(item), c.background)
            << c.type << "/" << c.star << "/" << c.chip;
    }
}

}  // namespace

namespace {

// The laid-out parts of one side's name row of the role-choice dialog.
struct NameRow {
    ui::Layout* row = nullptr;
    Sprite* icon = nullptr;
    AnyImageView* badge = nullptr;
    LabelAtlas* level = nullptr;
    Label* name = nullptr;
};

// Finds the row by its exact position, x choosing the side and y being 340 for both, and then
// sorts the children by type. The level is not a child of the row but of the badge, so it is
// looked for there. If no row stands at that place, every field is null.
NameRow nameRowAt(Dialog* dialog, float x) {
    NameRow found;
    for (Node* child : dialog->getContent()->getChildren()) {
        auto* row = dynamic_cast<ui::Layout*>(child);
        if (row && row->getPosition() == Vec2(x, 340)) found.row = row;
    }
    if (!found.row) return found;
    for (Node* part : found.row->getChildren()) {
        if (auto* sprite = dynamic_cast<Sprite*>(part)) found.icon = sprite;
        if (auto* label = dynamic_cast<Label*>(part)) found.name = label;
        if (auto* badge = dynamic_cast<AnyImageView*>(part)) {
            found.badge = badge;
            for (auto* level : webapi_test::childrenOf<LabelAtlas>(badge)) found.level = level;
        }
    }
    return found;
}

TEST_F(BattleGroupDialogTest, RoleRowsPutIconBadgeAndNameSideBySideWithTheirGaps) {
    // The badge's size has to be known before the dialog is built, because the layout of the row
    // uses it for the name's position.
    knowFaithIconSize(40, 30);
    seatBothAndComplete();
    auto* dialog = GameBattleRoleChooseFinishDialog::create(param.get());
    dialog->show();
    pump.frames(1);

    // Left: an SVIP who is also a VIP, no faith badge.
    const NameRow left = nameRowAt(dialog, 295);
    ASSERT_NE(left.row, nullptr);
    ASSERT_NE(left.icon, nullptr);
    ASSERT_NE(left.name, nullptr);
    const float icon = left.icon->getContentSize().width;
    EXPECT_EQ(left.icon->getPosition(), Vec2(0, 18));
    // The name starts 8 after the icon. The left row has a badge too, but it is hidden and takes
    // up no room, neither here nor in the row's total width below.
    EXPECT_EQ(left.name->getPosition(), Vec2(icon + 8, 18));
    EXPECT_EQ(left.name->getColor(), Color3B(255, 244, 66));
    EXPECT_FALSE(left.badge->isVisible());
    EXPECT_FLOAT_EQ(left.row->getContentSize().width, icon + 8 + left.name->getContentSize().width);

    // Right: no membership, a faith badge whose size sign-in gave.
    const NameRow right = nameRowAt(dialog, 855);
    ASSERT_NE(right.badge, nullptr);
    EXPECT_EQ(right.icon, nullptr);
    EXPECT_EQ(right.name->getColor(), Color3B::WHITE);
    EXPECT_TRUE(right.badge->isVisible());
    EXPECT_EQ(right.badge->getContentSize(), Size(40, 30));
    ASSERT_NE(right.level, nullptr);
    EXPECT_TRUE(right.level->isVisible());
    EXPECT_EQ(right.level->getString(), "12");
    // The middle of the badge: half of 40 and half of 30.
    EXPECT_EQ(right.level->getPosition(), Vec2(20, 15));
    // Without an icon the badge begins the row at 0, so the name comes at 40 + 8 = 48. The row's
    // width is that plus the name's own width.
    EXPECT_EQ(right.name->getPosition(), Vec2(48, 18));
    EXPECT_FLOAT_EQ(right.row->getContentSize().width, 48 + right.name->getContentSize().width);
}

TEST_F(BattleHeadInfoTest, AKnownFaithBadgeShowsItsLevelAndMovesTheNicknameAwayFromThePortrait) {
    knowFaithIconSize(40, 30);
    seatBothAndComplete();
    addLayer();
    pump.advance(1.05);
    GameBattleHeadInfo* other = head(1);
    ASSERT_NE(other->getFaithImage(), nullptr);
    EXPECT_EQ(other->getFaithImage()->getPosition(), Vec2(1620, 990)) << "where the nickname starts";
    EXPECT_EQ(other->getFaithImage()->getAnchorPoint().x, 1.0f);
    // The badge takes the place where the nickname would start, and the nickname moves on by the
    // badge's width and a gap of 8, to 1620 - 40 - 8 = 1572. On this side, moving away from the
    // portrait means a smaller x.
    EXPECT_EQ(other->getNameLabel()->getPositionX(), 1620 - 48.0f);
    EXPECT_TRUE(other->getFaithLevelLabel()->isVisible());
    EXPECT_EQ(other->getFaithLevelLabel()->getPosition(), Vec2(20, 15));
    EXPECT_EQ(head(0)->getFaithImage(), nullptr) << "faith level 0: no badge";
}

// ---- the reward cards' decorations and crop ----------------------------------

class BattleRewardCardTest : public BattleTest {
protected:
    // The one card of a reward of one item, and the picture on it.
    AnyImageView* open(const std::string& item) {
        ptc::arena_score_entity result;
        EXPECT_TRUE(result.parse(R"({"result":1,"card_reward":{"desc":"won","item":[)" + item + "]}}"));
        auto* dialog = GameBattleRewardDialog::create(result, param.get());
        dialog->show();
        pump.frames(1);
        for (Node* child : dialog->getContent()->getChildren()) {
            auto* card = dynamic_cast<AnyImageView*>(child);
            // The dialog may hold other pictures of the same type. The card is the first one with
            // children, as its picture and decorations hang on it. Null means that no card was
            // built.
            if (card && card->getChildrenCount() > 0) return card;
        }
        return nullptr;
    }
    // Turns the children into short texts that can be compared as a list, in the order in which
    // they were added. Fractions of a position are cut off, and a count is described by its x
    // alone. The card's picture is of neither type and is left out.
    static std::vector<std::string> decorationsOf(AnyImageView* card) {
        std::vector<std::string> found;
        for (Node* child : card->getChildren()) {
            const Vec2 at = child->getPosition();
            if (dynamic_cast<LabelAtlas*>(child)) {
                found.push_back("count " + static_cast<LabelAtlas*>(child)->getString() + " at " +
                                std::to_string(static_cast<int>(at.x)));
            } else if (dynamic_cast<Sprite*>(child)) {
                found.push_back("sprite " + std::to_string(static_cast<int>(at.x)) + "," +
                                std::to_string(static_cast<int>(at.y)));
            }
        }
        return found;
    }
    static AnyImageView* pictureOf(AnyImageView* card) {
        for (auto* picture : webapi_test::childrenOf<AnyImageView>(card)) return picture;
        return nullptr;
    }
};

// The decorations don't follow the background in one case: at star -1 with chips the card shows
// the chip sign and the count, while its background is that of level 5. Three stars stand 30 apart
// at 20, 50 and 80, and chips beside stars are not shown. Type 3 has no decorations whatever its
// values.
TEST_F(BattleRewardCardTest, DecorationsByTypeStarAndChips) {
    struct Case {
        std::string item;
        std::vector<std::string> decorations;
    } cases[] = {
        {R"({"type":1,"star":3,"chip":9})", {"sprite 20,125", "sprite 50,125", "sprite 80,125"}},
        {R"({"type":1,"star":0,"chip":12})", {"sprite 30,120", "count 12 at 56"}},
        {R"({"type":1,"star":-1,"chip":4})", {"sprite 30,120", "count 4 at 56"}},
        {R"({"type":1,"star":0,"chip":0})", {}},
        {R"({"type":2,"star":0,"chip":0})", {"sprite 30,115"}},
        {R"({"type":3,"star":2,"chip":2})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        AnyImageView* card = open(c.item);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(decorationsOf(card), c.decorations);
        closeDialogs();
    }
}

TEST_F(BattleRewardCardTest, NinjaAndClothesPicturesAreCroppedToTheCardOthersKeepTheirScale) {
    for (int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        AnyImageView* card = open(R"({"type":)" + std::to_string(type) + R"(,"star":1,"chip":0})");
        ASSERT_NE(card, nullptr);
        AnyImageView* picture = pictureOf(card);
        ASSERT_NE(picture, nullptr);
        // A known local picture is loaded so that the expected scale doesn't depend on what the
        // item's own picture would be.
        picture->loadTexture("image/ninja_background_level_1.png");
        if (type == 3) {
            EXPECT_FLOAT_EQ(picture->getScaleX(), 1.0f);
        } else {
            // Width and height are fitted separately: 164 / 200 = 0.82 across and 142 / 172, about
            // 0.826, up. The two factors differ slightly, so a single common scale would fail one
            // of the checks.
            EXPECT_FLOAT_EQ(picture->getScaleX(), 164.0f / 200.0f);
            EXPECT_FLOAT_EQ(picture->getScaleY(), 142.0f / 172.0f);
        }
        closeDialogs();
    }
}

// ---- the save dialog on its own ------------------------------------------------

TEST_F(BattleResultTest, TheSaveDialogFocusesTheNameAndShowsThePriceOnItsButton) {
    // Created without a record and with a ready name and price, which shows that the dialog can
    // stand without a game behind it.
    auto* save = SaveVideoDialog::create(nullptr, "Mia Duel", 120);
    // Both ways of dismissing are switched off here by the opener, which is why Escape and B leave
    // the dialog standing below.
    save->setDismissOnBack(false);
    save->setDismissOnTouchOutside(false);
    std::vector<std::string> names;
    save->setSaveCallback([&](std::string name) { names.push_back(name); });
    save->show();
    pump.frames(2);
    EXPECT_EQ(FocusManager::getFocusedWidget(), save->getNameInput());
    stroke(KeyCode::KEY_ESCAPE);
    padStroke(ingame_test::kPadB);
    pump.frames(1);
    ASSERT_EQ(only<SaveVideoDialog>(), save);
    ui::Button* button = save->getSaveButton();
    ui::Layout* badge = webapi_test::childrenOf<ui::Layout>(button).front();
    EXPECT_EQ(labelsOf(badge), (std::vector<std::string>{"120"}));
    click(button);
    // The callback gets the name with its spaces already removed, so an opener needn't clean it
    // again. The dialog does nothing further after the call and stays open until its opener closes
    // it.
    EXPECT_EQ(names, (std::vector<std::string>{"MiaDuel"}));
    EXPECT_EQ(only<SaveVideoDialog>(), save) << "the opener decides what follows";
}

// The price, its number and the gold sign, stands inside the save button
// over its title, centred on it, whatever the number's width; the title
// stays level with the cancel button's.
TEST_F(BattleResultTest, ThePriceStandsInsideTheSaveButtonOverItsTitle) {
    // Two, three and five digits: the badge's width changes with the number, and the centring and
    // the limits of the button must hold for the narrowest and the widest.
    for (int price : {20, 120, 99999}) {
        SCOPED_TRACE(price);
        auto* save = SaveVideoDialog::create(nullptr, "Mia Duel", price);
        save->show();
        pump.frames(2);
        ui::Button* button = save->getSaveButton();
        ui::Layout* badge = webapi_test::childrenOf<ui::Layout>(button).front();
        ASSERT_EQ(labelsOf(badge), (std::vector<std::string>{std::to_string(price)}));
        const WorldFrame plate = NodeUtils::getWorldFrame(button);
        const WorldFrame shown = NodeUtils::getWorldFrame(badge);
        const WorldFrame title = NodeUtils::getWorldFrame(button->getTitleRenderer());
        const WorldFrame cancelTitle = NodeUtils::getWorldFrame(save->getCancelButton()->getTitleRenderer());
        EXPECT_GE(shown.left, plate.left);
        EXPECT_LE(shown.right, plate.right);
        // World coordinates grow upwards, so a top is the larger value, and 20 under the edge is a
        // subtraction. For the same reason "over the title" means that the badge's bottom is not
        // below the title's top.
        EXPECT_FLOAT_EQ(shown.top, plate.top - 20) << "20 under the button's top edge";
        EXPECT_FLOAT_EQ(shown.centerX, plate.centerX);
        EXPECT_GE(shown.bottom, title.top) << "over the title, not across it";
        EXPECT_GE(title.bottom, plate.bottom);
        // Adding the price must not push the title out of its place, so it is compared with the
        // cancel button, which has no badge. The bottoms of the two buttons are compared too, as
        // titles could be level on buttons that are not.
        EXPECT_FLOAT_EQ(title.centerY, cancelTitle.centerY);
        EXPECT_FLOAT_EQ(plate.bottom, NodeUtils::getWorldFrame(save->getCancelButton()).bottom);
        // The number and the sign side by side, both inside the badge.
        auto* number = webapi_test::childrenOf<Label>(badge).front();
        auto* sign = webapi_test::childrenOf<Sprite>(badge).front();
        const WorldFrame digits = NodeUtils::getWorldFrame(number);
        const WorldFrame gold = NodeUtils::getWorldFrame(sign);
        // The number starts at the badge's left edge and the sign ends at its right one, so the
        // badge is exactly as wide as its contents. That makes centring the badge the same as
        // centring what the player sees.
        EXPECT_FLOAT_EQ(digits.left, shown.left);
        EXPECT_FLOAT_EQ(gold.right, shown.right);
        // Half a unit of overlap is allowed, which leaves room for rounding in the text's width.
        EXPECT_LE(digits.right, gold.left + 0.5f);
        save->dismiss();
        pump.frames(2);
    }
}

}  // namespace
