/*
 * Keeps one process-wide set of request functions behind a mutex and forwards each call to the one
 * installed. A caller works on its own copy, so a request may itself call install without a
 * deadlock. The price is that a request copied just before install replaces it can still run
 * afterwards, so what it captures must outlive that.
 */
#include "core/LobbyLink.h"

#include <algorithm>
#include <cstddef>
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
    if (!requests.queryAccountStatus) return;
    if (accountIds.size() <= kAccountsPerQuery) {
        // An empty list also goes this way, as one query that names no account.
        requests.queryAccountStatus(accountIds);
        return;
    }
    // 450 accounts go out as three queries in list order, of 200, 200 and 50.
    for (size_t from = 0; from < accountIds.size(); from += kAccountsPerQuery) {
        const size_t to = std::min(accountIds.size(), from + kAccountsPerQuery);
        requests.queryAccountStatus(std::vector<int>(accountIds.begin() + static_cast<std::ptrdiff_t>(from),
                                                     accountIds.begin() + static_cast<std::ptrdiff_t>(to)));
    }
}
