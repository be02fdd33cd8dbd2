#pragma once
// The lobby glue signed in to a started test lobby, for suites whose pages
// queue, join or ask the lobby: the glue runs on `worker` (made here when
// empty) with what else `env` brings (a clock), the lobby services are
// registered, and the test authority is trusted. Failures are gtest
// failures; the glue is made all the same, for the caller's tear-down.

#include <chrono>
#include <functional>
#include <memory>

#include "LobbyTestServer.h"
#include "core/WorkThread.h"
#include "lobby/GLS.h"

namespace webapi_test {

using PumpUntil = std::function<bool(const std::function<bool()>&)>;

GLS* signInToTestLobby(lobbytest::LobbyTestServer& lobby, std::unique_ptr<WorkThread>& worker, GLS::Environment env,
                       const PumpUntil& pumpUntil, std::chrono::seconds signInWait = std::chrono::seconds(5));

} // namespace webapi_test
