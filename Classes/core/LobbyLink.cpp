#include "core/LobbyLink.h"

#include <mutex>
#include <utility>

namespace {

std::mutex& requestsMutex() {
    static std::mutex mutex;
    return mutex;
}

LobbyLink::Requests& installed() {
    static LobbyLink::Requests requests;
    return requests;
}

// A copy, so a request never runs under the lock.
LobbyLink::Requests current() {
    std::lock_guard<std::mutex> lock(requestsMutex());
    return installed();
}

} // namespace

void LobbyLink::install(Requests requests) {
    std::lock_guard<std::mutex> lock(requestsMutex());
    installed() = std::move(requests);
}

void LobbyLink::requestRunningGame() {
    const Requests requests = current();
    if (requests.requestRunningGame) requests.requestRunningGame();
}

void LobbyLink::queryAccountStatus(const std::vector<int>& accountIds) {
    const Requests requests = current();
    if (requests.queryAccountStatus) requests.queryAccountStatus(accountIds);
}
