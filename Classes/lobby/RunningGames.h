#pragma once

#include "lobby/GLS.h"

// The record tests of the pre-start chains, by the names those chains use;
// each is the lobby glue's predicate of the same meaning.
inline bool hasRunningGame(const Tarnix::GlsRunningGames* games) { return GLS::isPlaying(games); }
inline bool hasRunningBattleGame(const Tarnix::GlsRunningGames* games) { return GLS::isPlayingArena(games); }
inline bool hasWatchedGame(const Tarnix::GlsRunningGames* games) { return GLS::isWatching(games); }
inline bool isInArenaQueue(const Tarnix::GlsRunningGames* games) { return GLS::isArenaMatching(games); }
inline bool isQueued(const Tarnix::GlsRunningGames* games) { return GLS::isQueueing(games); }
inline bool hasOtherActiveGame(const Tarnix::GlsRunningGames* games) { return GLS::isStopping(games); }
inline bool isRunningGamesResumable(const Tarnix::GlsRunningGames* games) { return GLS::canResume(games); }
