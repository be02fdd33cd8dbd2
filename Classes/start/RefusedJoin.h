// What the user is shown when the lobby refuses a queue join.
#pragma once

#include <string>

#include "tarnix/lobby/GlsRecords.h"

// The custom event on which an open queue scene closes.
constexpr const char* kGameQueueSceneExitEvent = "GAMEQUEUESCENE_EXIT";

// The lobby refused the last join with `code` and `message`; `games` is the
// account's running-games answer asked for right after (null: none). What
// the account already has at the lobby decides first: a queue (back to it,
// or leave it and join again), an arena queue, a running game (resume);
// only then the refusal code. UI thread.
void onQueueJoinRefused(int code, const std::string& message, const Tarnix::GlsRunningGames* games);

// The ban notice over the running scene with the appeal form of that kind.
void showBanNotice(const std::string& message, int appealType);
