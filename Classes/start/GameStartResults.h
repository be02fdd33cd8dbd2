#pragma once

#include <string>

#include "tarnix/lobby/GlsRecords.h"

class GameSceneParam;

// What every game-start chain's setter does with the results of the items
// that fill the start record: the game record, the saves, the battle
// positions, the lobby's stream advice; and at the start item a copy of the
// record goes to the UI thread, where the game scene opens with it. True
// when the key was one of these. Builders handle "PRECEDELIST_START" (the
// source of the start) and their own items themselves.
bool storeGameStartResult(GameSceneParam* record, const std::string& key, void* data);

// Posts the opening of the game scene with a copy of the record.
void openGameScene(const GameSceneParam& record);

// Whether a watch chain first asks the lobby for the account's running
// games, so an account that already plays or watches gets the move-game
// dialog instead of a second stream.
enum class RunningGamesCheck { Skip, First };

// Opens a watched game in the full-screen game scene: the game record and
// its control picture first, behind the chain's waiting dialog.
void watchGameFullScreen(const Tarnix::GlsObservableGameList::ObservableGame& game,
                         const Tarnix::GlsObserveGameResult::ObserveGsInfo& where,
                         RunningGamesCheck check = RunningGamesCheck::Skip);

// The debug start straight against a game server of the preferences: the
// game record, the save and the control picture, then the game scene,
// behind the chain's waiting dialog.
void startDirectGame(const Tarnix::GlsConnectGSInfo& server);
