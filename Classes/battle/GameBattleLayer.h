// The invisible controller of a battle (a game of start mode 5): it owns the
// two players' head panels and the countdown, follows the lobby's battle
// events and the game server's end notice, moves the panels through the
// battle's phases and opens the battle's notices and its result. The battle
// goes on under a page pushed over the game, and so does all of that: its
// notices and its result stand over the page.
#pragma once

#include "2d/CCLayer.h"
#include "core/CreateNode.h"
#include "core/LivenessToken.h"
#include "game/WhileOnStack.h"

class GameSceneParam;
class GameBattleHeadInfo;
namespace Tarnix {
struct GsKickInfo;
}

class GameBattleLayer : public cocos2d::Layer {
public:
    // The timer that waits for a result before offering to leave.
    static constexpr const char* kExitTimer = "GAME_BATTLE_EXIT_FUNC_NAME";
    static constexpr float kExitWaitSeconds = 8.0f;
    // The pause between a pushed result and its dialog.
    static constexpr int kResultDelayMs = 1000;

    static GameBattleLayer* create(GameSceneParam* param);
    ~GameBattleLayer() override;

    bool init() override;

    // Set once a battle's result has been accepted or shown; a new overlay
    // clears it. While set, end notices offer nothing.
    static bool s_resultShown;

private:
    friend struct ::CreateNodeAccess;
    explicit GameBattleLayer(GameSceneParam* param);

    void setPhase(int phase);
    void onLobbyEvent(int code, const void* data);
    void onResultPushed(const std::string& text);
    void onEndNotice(const Tarnix::GsKickInfo& notice);
    // The offer to leave or fight again after the game server ended the
    // game without a result.
    void offerExitOrRematch(const Tarnix::GsKickInfo& notice);

    GameSceneParam* param;
    GameBattleHeadInfo* heads[2] = {nullptr, nullptr};
    LivenessToken alive;
    // The lobby's and the game server's news and the wait for the result.
    WhileOnStack onStack;
};
