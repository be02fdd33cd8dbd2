#include "lobby/LobbyServices.h"

#include "core/LobbyLink.h"
#include "lobby/GLS.h"

void registerLobbyServices() {
    LobbyLink::Requests requests;
    requests.requestRunningGame = [] { GLS::getInstance()->requestRunningGame(); };
    requests.queryAccountStatus = [](const std::vector<int>& accountIds) {
        GLS::getInstance()->queryAccountStatus(accountIds);
    };
    LobbyLink::install(std::move(requests));
}

void unregisterLobbyServices() { LobbyLink::install({}); }
