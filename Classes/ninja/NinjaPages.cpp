#include "ninja/NinjaPages.h"

#include <functional>
#include <utility>

#include "arena/ArenaHooks.h"
#include "ninja/MyNinjaScene.h"
#include "ninja/NinjaSelectRoleScene.h"
#include "ninja/NinjaStorePrompts.h"
#include "ninja/NinjaStoreScene.h"
#include "ninja/NinjaTeamDialog.h"
#include "profile/ProfileHooks.h"
#include "ui/PageRegistry.h"

void registerNinjaPages() {
    // 46: the ninja store.
    registerPage(46, [](const PageParams&) { return NinjaStoreScene::create(); });
    // A profile's purchase refused for its balance offers the recharge.
    profileHooks().showRechargePrompt = ninja_store::showRechargePrompt;
    // The card arena's hall: its ninja selection, the user's ninjas and the
    // team choice before a match.
    ArenaHooks& arena = arenaHooks();
    arena.makeSelectRoleScene = [](const ptc::game_entity& game, int teamMode) -> cocos2d::ZervaVirtualScene* {
        return NinjaSelectRoleScene::create(game, teamMode);
    };
    arena.makeMyNinjaScene = [](int gameId, int fightGameId) -> cocos2d::ZervaVirtualScene* {
        return MyNinjaScene::create(gameId, fightGameId);
    };
    arena.makeTeamDialog = [](cocos2d::Node* owner, ptc::ninja_playground_entity* playground,
                              const ptc::game_entity& game, std::function<void(int)> onChosen) -> Dialog* {
        NinjaTeamDialog* dialog = NinjaTeamDialog::create(owner, playground, game, false);
        if (dialog) dialog->setCallback(std::move(onChosen));
        return dialog;
    };
}
