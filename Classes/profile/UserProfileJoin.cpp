// The profile page's status item at work: joining the player's room or
// watching his running game, from the lobby's word on what he does.
#include <string>

#include <glog/logging.h>

#include "core/MyUser.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "lobby/LobbyHooks.h"
#include "profile/ProfileGames.h"
#include "profile/ProfileHooks.h"
#include "profile/UserProfileScene.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/ToastManager.h"
#include "ui/UIText.h"

using Tarnix::GlsObservableGameList;

namespace {

// The lobby's push of a purchase result.
constexpr int kSkinPurchasePush = 13;

}  // namespace

// Copies the lobby's observable record and fills its gaps from the playing record around it. A
// negative mode counts as not set: with -1 there and 3 in the playing record the result carries 3,
// while a mode of 0 is kept.
GlsObservableGameList::ObservableGame profile_games::makeObservableGame(const Tarnix::GlsAccountStatus& status) {
    GlsObservableGameList::ObservableGame game = status.playing.observable;
    if (game.gameMode < 0) game.gameMode = status.playing.gameMode;
    if (game.game.name.empty()) game.game.name = status.playing.name;
    return game;
}

// Until the lobby has answered, callers get one shared empty status and need no null check. Don't
// hold the reference across events: the next status replaces the object behind it.
const Tarnix::GlsAccountStatus& UserProfileScene::getAccountStatus() const {
    static const Tarnix::GlsAccountStatus none;
    return accountStatus ? *accountStatus : none;
}

// The code alone tells what type the data points to, so each branch must cast to the type that
// belongs to its code.
void UserProfileScene::onLobbyEvent(GLSEventData* event) {
    if (!event || !event->data) return;
    if (event->code == Tarnix::GlsEvent_AccountStatus) {
        const auto* list = static_cast<const Tarnix::GlsAccountStatusList*>(event->data);
        if (list->result != 0) return;
        for (const Tarnix::GlsAccountStatus& status : list->statuses) {
            // The status is copied, so it outlives the event. A list without this account leaves
            // the former status in place.
            if (status.accountId == accountId) accountStatus = std::make_shared<Tarnix::GlsAccountStatus>(status);
        }
    } else if (event->code == Tarnix::GlsEvent_Push) {
        const auto* push = static_cast<const Tarnix::GlsPush*>(event->data);
        if (push->type == kSkinPurchasePush) onSkinPurchased(push->content);
    } else if (event->code == Tarnix::GlsEvent_RoomInfo && lastCountItem == 2) {
        // A room answer counts only while a join click waits for it. The reset ends the wait after
        // a failed answer too, so a later room answer is not taken for this click.
        onRoomInfoResult(event);
        lastCountItem = 0;
    }
}

void UserProfileScene::onCountItemClicked(int action) {
    // Noted before the query goes out, because onLobbyEvent() drops a room answer unless it finds
    // 2 here.
    lastCountItem = action;
    if (action == 2) {
        const int sent = GLS::getInstance()->queryRoomInfo(getAccountStatus().playing.roomId);
        if (sent != 0) {
            // No answer will come: the lobby is out of reach.
            lastCountItem = 0;
            ToastManager::showText(Utils::formatLocalized("gls_fail", sent, std::string()));
        }
    } else if (action == 1) {
        watchRunningGame();
    }
}

void UserProfileScene::onRoomInfoResult(GLSEventData* event) {
    const auto* info = static_cast<const Tarnix::GlsRoomInfo*>(event->data);
    if (!info) return;
    if (info->result != 0) {
        ToastManager::showText(Utils::formatLocalized("gls_fail", info->result, info->message));
        return;
    }
    if (lobbyHooks().joinRoomChecked) lobbyHooks().joinRoomChecked(info->room, accountId);
}

void UserProfileScene::joinPlayerRoom(const Tarnix::GlsRoomRecord& room) {
    if (profileHooks().startJoinRoomChain) profileHooks().startJoinRoomChain(room, accountId);
}

void UserProfileScene::watchRunningGame() {
    const Tarnix::GlsAccountStatus& status = getAccountStatus();
    const GlsObservableGameList::ObservableGame game = profile_games::makeObservableGame(status);
    // The user does not watch himself.
    if (status.accountId == MyUser::getAccountId()) return;
    // A game id of 0 passes, but the inner game id must be at least 1.
    if (game.id < 0 || game.game.gameId < 1) {
        LOG(WARNING) << "no watchable game in the lobby's status of " << accountId;
        return;
    }
    LOG(INFO) << "watching the game of " << accountId;
    if (lobbyHooks().startWatchChain) {
        lobbyHooks().startWatchChain(game, pageTitle ? pageTitle->getString() : std::string());
    }
}
