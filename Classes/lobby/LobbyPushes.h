#pragma once

#include "tarnix/lobby/GlsRecords.h"

// The default reaction to a lobby push (event 6), by its type: 1 the
// account's record, 3 a notice, 5 a finished recharge, 9 a converted video,
// 11 a relation change, 12 a new system message. UI thread.
void handleLobbyPush(const Tarnix::GlsPush& push);
