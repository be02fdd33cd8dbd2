// What the profile page makes of the lobby's word on a player's game.
#pragma once

#include "tarnix/lobby/GlsRecords.h"

namespace profile_games {

// The spectator's record of the game the status says the player plays:
// the lobby's own record of it, its mode and name filled from the status
// where the record lacks them.
Tarnix::GlsObservableGameList::ObservableGame makeObservableGame(const Tarnix::GlsAccountStatus& status);

}  // namespace profile_games
