// The ninja pages and the team dialog the card arena's hall opens, which the
// ninja mode fills at launch. While one is empty the hall's button does
// nothing.
#pragma once

#include <functional>

#include "api/records/catalogue.h"
#include "api/records/ninja.h"
#include "core/HookMaker.h"

namespace cocos2d {
class Node;
class ZervaVirtualScene;
}  // namespace cocos2d
class Dialog;

struct ArenaHooks {
    // The ninja selection for a card-arena match of the game: teamMode 0 the
    // team played last, 1 team A, 2 team B.
    std::function<cocos2d::ZervaVirtualScene*(const ptc::game_entity& game, int teamMode)> makeSelectRoleScene;
    // The user's ninjas of the game.
    std::function<cocos2d::ZervaVirtualScene*(int gameId, int fightGameId)> makeMyNinjaScene;
    // The choice of one of the stored teams (0 the last one, 1 A, 2 B),
    // made not shown, over `owner`; `playground` is the owner's record, alive
    // while the dialog is, and `onChosen` hears the choice.
    std::function<Dialog*(cocos2d::Node* owner, ptc::ninja_playground_entity* playground, const ptc::game_entity& game,
                          std::function<void(int)> onChosen)>
        makeTeamDialog;
};

ArenaHooks& arenaHooks();
