#pragma once

#include <cstddef>
#include <functional>
#include <vector>

// What the shared floor asks of the lobby connection, which lives above it
// (lobby/GLS). The lobby installs its requests at launch; until then, and
// after the lobby has gone, each request does nothing. Any thread.
class LobbyLink {
public:
    struct Requests {
        // Asks the lobby server for the account's running game.
        std::function<void()> requestRunningGame;
        // Asks the lobby server whether these accounts are online.
        std::function<void(const std::vector<int>& accountIds)> queryAccountStatus;
    };

    // Replaces every request; empty Requests withdraw them.
    static void install(Requests requests);

    // A query names at most this many accounts: the partners of a busy
    // account are thousands, and one frame of all of them (and its
    // answer) would hold the link for the lot.
    static constexpr size_t kAccountsPerQuery = 200;

    static void requestRunningGame();
    // In queries of kAccountsPerQuery accounts at most.
    static void queryAccountStatus(const std::vector<int>& accountIds);
};
