// Placeholder: what the user is shown when the lobby refuses a queue join.
#pragma once

#include <string>

#include "tarnix/lobby/GlsRecords.h"

// The lobby refused the last join with `code` and `message`; `games` is the
// account's running-games answer asked for right after. UI thread.
void onQueueJoinRefused(int code, const std::string& message, const Tarnix::GlsRunningGames* games);
