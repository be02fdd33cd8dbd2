// The card arena hall's match start: the operator prompt, the choice of one
// of the user's ninja teams, and the arena's match checks and join with the
// chosen team's fight text and room type 1.
#include "arena/GameCardArenaScene.h"

#include "api/social/NinjaTeamWriter.h"
#include "arena/ArenaHooks.h"
#include "arena/ArenaParts.h"
#include "base/CCDirector.h"
#include "core/UserProfile.h"
#include "core/Utils.h"

namespace {

constexpr int kTeamDialogAction = 117;

bool hasLead(const ptc::ninja_team_entity& team) { return team.lead().ninja_id() > 0; }

bool hasFirstTeammate(const ptc::ninja_team_entity& team) {
    return !team.teammate().empty() && team.teammate().front().ninja_id() > 0;
}

void pushSelection(const ptc::game_entity& game, int teamMode) {
    if (auto* scene = madeBy(arenaHooks().makeSelectRoleScene, game, teamMode)) {
        cocos2d::Director::getInstance()->pushScene(scene);
    }
}

}  // namespace

void GameCardArenaScene::onStartClicked() {
    matchStart.askOperatorMode([this](Dialog* prompt) {
        chooseTeam();
        if (prompt) prompt->dismiss();
    });
}

void GameCardArenaScene::chooseTeam() {
    if (!playgroundRef) return;
    const bool anyLead =
        hasLead(playground.last_team()) || hasLead(playground.a_team()) || hasLead(playground.b_team());
    if (!anyLead && UserProfile::getInstance()->getCustomIsFirestEnterSelectNinjaDialog()) {
        pushSelection(game, 0);
        return;
    }
    Utils::reportAction(kTeamDialogAction, "");
    Dialog* dialog =
        madeBy(arenaHooks().makeTeamDialog, this, &playground, game, [this](int choice) { onTeamChosen(choice); });
    if (!dialog) return;
    teamDialog = cocos2d::RefPtr<Dialog>(dialog);
    dialog->show();
}

void GameCardArenaScene::onTeamChosen(int choice) {
    using Writer = ptc::NinjaTeamWriter;
    if (choice < 0 || choice > 2) return;
    const ptc::ninja_team_entity& team =
        choice == 0 ? playground.last_team() : choice == 1 ? playground.a_team() : playground.b_team();
    const bool complete = choice == 0 ? hasLead(team) : hasFirstTeammate(team);
    if (complete) {
        const Writer::Token token = choice == 0 ? Writer::Token::Keep : Writer::Token::Omit;
        matchStart.setFightTeam(Writer::fightTeam(team, playground, token).toJsonString());
        matchStart.checkAndStart(nullptr);
    } else {
        pushSelection(game, choice);
    }
    // The dialog called in from one of its own handlers: it lives on to the
    // end of the frame.
    if (cocos2d::RefPtr<Dialog> shown = std::move(teamDialog)) {
        arena_parts::holdUntilFrameEnd(shown.get());
        shown->dismiss();
    }
}

void GameCardArenaScene::onReselectClicked() {
    matchStart.setFightTeam("");
    matchStart.onReselectClicked();
}

void GameCardArenaScene::onJoinResult(int result) { matchStart.onJoinResult(result); }
