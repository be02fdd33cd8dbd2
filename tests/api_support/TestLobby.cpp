/*
 * Sets up trust, the glue, its services and the lobby's address, then starts the glue on the
 * worker while the calling thread keeps pumping. The settings come before the start is posted, so
 * that it finds them in place.
 */
#include "api_support/TestLobby.h"

#include <gtest/gtest.h>

#include <atomic>

#include "core/CoreSettings.h"
#include "core/Global.h"
#include "lobby/LobbyServices.h"
#include "start/StartPages.h"

namespace webapi_test {

GLS* signInToTestLobby(lobbytest::LobbyTestServer& lobby, std::unique_ptr<WorkThread>& worker, GLS::Environment env,
                       const PumpUntil& pumpUntil, std::chrono::seconds signInWait) {
    if (!worker) worker = std::make_unique<WorkThread>();
    // The test lobby speaks TLS with the test authority.
    CoreSettings::setTlsCaFile(lobbytest::LobbyTestServer::caFile());
    // Only a raw pointer is handed over, so the caller's `worker` must outlive the glue's use of
    // it.
    env.worker = worker.get();
    GLS* gls = GLS::createInstance(std::move(env));
    registerLobbyServices();
    registerStartPages();
    Global::setGlsHost("127.0.0.1");
    Global::setGlsPort(lobby.port());
    // Shared with the posted task, which may still write its answer after a timed-out wait has
    // returned; -100 means no answer yet.
    auto result = std::make_shared<std::atomic<int>>(-100);
    worker->post([result] { *result = GLS::getInstance()->start(); });
    const bool answered = pumpUntil([result] { return *result != -100; });
    EXPECT_TRUE(answered) << "the glue's start never answered";
    EXPECT_EQ(*result, 0) << "the glue's start";
    // The lobby is waited for only after a start that answered 0, so a failed start does not cost
    // the sign-in wait too.
    const bool signedIn = answered && *result == 0 && lobby.waitForSignedIn(1, signInWait);
    EXPECT_TRUE(signedIn) << "the test lobby saw no sign-in";
    return gls;
}

} // namespace webapi_test
