// Placeholder: what the user is shown when the lobby refuses a queue join.
#include "lobby/RefusedJoin.h"

#include <glog/logging.h>

void onQueueJoinRefused(int code, const std::string& message, const Tarnix::GlsRunningGames* games) {
    LOG(WARNING) << "queue join refused: " << code << " " << message << ", running games answer "
                 << (games ? games->result : -1);
}
