#pragma once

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

    static void requestRunningGame();
    static void queryAccountStatus(const std::vector<int>& accountIds);
};
