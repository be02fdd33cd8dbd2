// The lobby's running-games records the suites of the account's other games
// build: nothing under way, a game that runs, a watch, queue and match
// entries, and a game moved here that may be resumed.
#pragma once

#include "tarnix/lobby/GlsRecords.h"

namespace lobby_test {

// A valid answer with nothing under way.
inline Tarnix::GlsRunningGames nothingRuns() {
    Tarnix::GlsRunningGames games;
    games.result = 0;
    games.starting = 0;
    games.stopping = 0;
    return games;
}

// Game `gameId` (mode 2 unless given) runs on server 40 of `region`, whose
// lobby ticket is "ticket-40".
inline Tarnix::GlsRunningGames playingOn(int region, int gameId = 1001, int mode = 2) {
    Tarnix::GlsRunningGames games = nothingRuns();
    games.playing.regionId = region;
    games.playing.roomId = 40;
    games.playing.gameId = gameId;
    games.playing.gameMode = Tarnix::Game_Mode(mode);
    games.playing.lobbyText = "ticket-40";
    return games;
}

// Watch 9 of game `gameId` in `region`, on the watch server 9 (no address).
inline Tarnix::GlsRunningGames watchingOn(int region, int gameId = 1002) {
    Tarnix::GlsRunningGames games = nothingRuns();
    games.watching.id = 9;
    games.watching.regionId = region;
    games.watching.game.gameId = gameId;
    games.watchServer.id = 9;
    return games;
}

inline Tarnix::GlsQueueEntry queueEntry(const char* name, int position, int region = 2) {
    Tarnix::GlsQueueEntry entry;
    entry.regionId = region;
    entry.name = name;
    entry.position = position;
    return entry;
}

inline Tarnix::GlsMatchEntry match(const char* name) {
    Tarnix::GlsMatchEntry entry;
    entry.name = name;
    return entry;
}

// Moved here and resumable: the running game holds no confirmation.
inline Tarnix::GlsRunningGames resumable(Tarnix::GlsRunningGames games) {
    games.moved = true;
    games.resumable = true;
    games.playing.svipConfirmSeconds = 0;
    games.playing.vipConfirmSeconds = 0;
    games.playing.confirmSeconds = 0;
    return games;
}

}  // namespace lobby_test
