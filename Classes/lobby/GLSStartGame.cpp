// Placeholder: the game start through the lobby queue; until the queue join is built a start is only logged.
#include <glog/logging.h>

#include "lobby/GLS.h"
#include "lobby/StartGameParam.h"

int GLS::startGame(StartGameParam param) {
    // The room password is the user's secret: never in the log.
    LOG(INFO) << "GLS::startGame (not joined: no queue yet) server " << param.serverId << " game " << param.gameId
              << " mode " << static_cast<int>(param.gameMode);
    return -1;
}
