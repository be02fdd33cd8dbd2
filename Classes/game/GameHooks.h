// What the game scene shows and does of the subsystems above it: the in-game
// menus and dialogs, the battle overlay and the play time bought over the
// game. Their owners fill these hooks once at launch; while one is empty the
// scene goes without it (no menu, no dialog), as a game scene with nothing
// registered does in tests.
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
class GameSceneParam;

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
};

GameHooks& gameHooks();
