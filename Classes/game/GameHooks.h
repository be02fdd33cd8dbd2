// What the game scene shows and does of the subsystems above it: the in-game
// menus and dialogs, the battle overlay, the play time bought over the game
// and the search for another game to watch. Their owners fill these hooks
// once at launch; while one is empty the scene goes without it (no menu, no
// dialog, no search), as a game scene with nothing registered does in tests.
// UI thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/records/commerce.h"
#include "core/HookMaker.h"
#include "tarnix/lobby/GlsRecords.h"

namespace cocos2d {
class Node;
}
class Dialog;
class GameFindObserveGame;
class GameSceneParam;

// The outcome of a search for a game to watch: result 0 with the game and
// where to watch it, or the search's result code with a message to show.
using ObservedGameFound =
    std::function<void(int result, const std::string& message, const Tarnix::GlsObservableGameList::ObservableGame& game,
                       const Tarnix::GlsObserveGameResult::ObserveGsInfo& where)>;

struct GameHooks {
    // The overlays added over the stream; null when there is none.
    std::function<cocos2d::Node*(GameSceneParam* param)> makeGlobalMenu;
    std::function<cocos2d::Node*(GameSceneParam* param)> makeObserveMenu;
    std::function<cocos2d::Node*(GameSceneParam* param)> makeBattleLayer;
    // The battle overlay has shown the battle's result, which then stands in
    // for the scene's own end-of-game dialog.
    std::function<bool()> battleResultShown;

    // The dialogs the scene's commands open, made but not yet shown.
    std::function<Dialog*(GameSceneParam* param)> makeHackMagicDialog;
    std::function<Dialog*(cocos2d::Node* parent, GameSceneParam* param)> makeRoomChatDialog;
    std::function<Dialog*(GameSceneParam* param, bool canEdit)> makeRoomManageDialog;
    std::function<Dialog*(cocos2d::Node* parent, GameSceneParam* param)> makeKeyboard;

    // Buys the save serial's charge point over the running game.
    std::function<void(const ptc::chargepoint_entity& chargepoint)> buySerial;

    // The scene's finder of games to watch, made with the scene (and its
    // lobby listener with it). The scene keeps it, so a second switch goes on
    // with the next candidate of the search.
    std::function<std::shared_ptr<GameFindObserveGame>()> makeObserveFinder;
    // Searches the regions for any game to watch with that finder.
    std::function<void(GameFindObserveGame& finder, std::vector<int> regionIds, ObservedGameFound found)>
        findObservedGame;
};

GameHooks& gameHooks();
