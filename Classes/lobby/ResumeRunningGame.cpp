// Placeholder: the resume chain of a game the lobby reports running for the account.
#include "lobby/ResumeRunningGame.h"

#include <glog/logging.h>

void resumeRunningGame(const Tarnix::GlsRunningGames& games) {
    LOG(INFO) << "resumeRunningGame: game " << games.playing.gameId << ", watch " << games.watching.id
              << " (no resume chain yet)";
}
