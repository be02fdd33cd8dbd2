// Placeholder: the resume chain of a game the lobby reports running for the account.
#pragma once

#include "tarnix/lobby/GlsRecords.h"

// Builds and starts the chain that takes the user into the running game of
// the record. UI thread.
void resumeRunningGame(const Tarnix::GlsRunningGames& games);
