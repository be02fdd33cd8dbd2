/*
 * Connects shared code to the lobby by installing callbacks at three places: the lobby link, the
 * base scene's hooks and the page action services. Withdrawing puts empty ones in the same three
 * places, so the two functions must be kept in step when a callback is added.
 */
#include "lobby/LobbyServices.h"

#include "core/LobbyLink.h"
#include "lobby/GLS.h"
#include "lobby/LobbyHooks.h"
#include "lobby/WaitingRequests.h"
#include "net/localserver/PageActionServices.h"
#include "ui/ZervaScene.h"

namespace {

// The offer of the held assignment over the scene that enters; false when
// the lobby holds none.
bool showConnectPrompt(cocos2d::Node* scene) {
    const Tarnix::GlsConnectGSInfo info = GLS::getInstance()->getGsInfo();
    // Either a room id or an address is enough for an offer: room 0 with an address goes on, room
    // 0 without one ends here.
    if (info.roomId < 1 && info.gsAddress.empty()) return false;
    const auto& offer = lobbyHooks().offerGameServer;
    // An offer hook that is not installed counts as nothing shown.
    return offer && offer(scene, info);
}

void requestGameRecord(int gameId, cocos2d::Node* parent, PageActionServices::GameInfoCallback done) {
    requestGameInfoWithPoint(gameId, parent, [done](ptc::get_gameinfo::response* response) {
        // Without a response the callback is not called at all; with one it gets the return code
        // unchecked, so the caller must judge it before using the game.
        if (done && response) done(response->ret(), response->game());
    });
}

} // namespace

void registerLobbyServices() {
    LobbyLink::Requests requests;
    requests.requestRunningGame = [] { GLS::getInstance()->requestRunningGame(); };
    requests.queryAccountStatus = [](const std::vector<int>& accountIds) {
        GLS::getInstance()->queryAccountStatus(accountIds);
    };
    LobbyLink::install(std::move(requests));

    ZervaSceneHooks& hooks = ZervaScene::hooks();
    hooks.requestRunningGame = [] { GLS::getInstance()->requestRunningGame(); };
    hooks.showConnectPrompt = showConnectPrompt;
    PageActionServices::setGameInfoRequest(requestGameRecord);
}

void unregisterLobbyServices() {
    LobbyLink::install({});
    ZervaSceneHooks& hooks = ZervaScene::hooks();
    hooks.requestRunningGame = nullptr;
    hooks.showConnectPrompt = nullptr;
    PageActionServices::setGameInfoRequest(nullptr);
}
