// The chains that take the user into a game the account already runs or
// watches at the lobby, and the detail page's check before a start.
#pragma once

#include <functional>

#include "api/records/calls_catalogue.h"
#include "api/records/calls_account.h"
#include "tarnix/lobby/GlsRecords.h"

namespace cocos2d {
class Node;
}
class PrecedeList;

// Builds and starts the chain that fetches the running game's record, asks
// the lobby again and offers the move-game dialog, from which the user
// continues the game here. A call while an earlier resume has not ended
// (the user has not answered its dialog yet) does nothing. UI thread.
void resumeRunningGame(const Tarnix::GlsRunningGames& games);
// Whether a lobby resume has started and its chain not yet ended.
bool resumeUnderWay();

// The user chose to continue the running (or watched) game of the record:
// opens the game scene on its server. UI thread.
void continueRunningGame(const Tarnix::GlsRunningGames& games, const ptc::get_gameinfo::response& gameInfo);

// Before a game of the detail page starts: when the account still runs or
// watches a game, resumes that one at once; otherwise asks for the game's
// last save (of the serial when above 0) and hands a good answer to
// `onLastSave`. `host` is not used.
void resumeOrRequestLastSave(int gameId, int serialId, cocos2d::Node* host,
                             std::function<void(ptc::get_last_save::serial)> onLastSave);

// The two resume chains, built and not started (the callers start them with
// the waiting dialog). The lobby's resume: game record, running games (a
// game required, a watch counted when there is one), save, battle position
// for an arena game, control picture, start after the H.265 check. The
// detail page's resume: game record, the save only when the running game
// names one, battle position for an arena game, control picture, start.
PrecedeList* makeResumeChain(const Tarnix::GlsRunningGames& games);
PrecedeList* makeLastSaveResumeChain(const Tarnix::GlsRunningGames& games);

// The game a resume is about: the running one's id when above 0, else the
// watched one's.
int resumedGameId(const Tarnix::GlsRunningGames& games);
