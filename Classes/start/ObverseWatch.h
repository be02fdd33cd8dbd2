// The watch of another player's running game, from the spectate list and
// from a profile: its pre-start chain behind the waiting dialog.
#pragma once

#include <optional>
#include <string>

#include "tarnix/lobby/GlsRecords.h"

// Watches the game: the game record, the account's running games, where
// the lobby lets it be watched, the save and the controls, then the game
// scene, behind the chain's waiting dialog. Watching a named player's game
// (from his profile) also tests the speed to the game's region and shows the
// observe tips with his name.
void startWatchChain(const Tarnix::GlsObservableGameList::ObservableGame& game,
                     const std::optional<std::string>& playerName = std::nullopt);
