// The process-wide reaction to each lobby event, after the listeners.
#include "core/UiThread.h"
#include "lobby/GLS.h"

#include <glog/logging.h>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/ChatStore.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "lobby/GLSEventData.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyPushes.h"
#include "lobby/LobbyState.h"
#include "lobby/RunningGames.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/ToastManager.h"
#include "ui/ZervaScene.h"

namespace {

using namespace Tarnix;

// Has to equal the constant of the same name in GLSStartGame.cpp, which decides there whether a
// join waits for the queue scene.
constexpr int kArenaMode = 5;

// States 1 and 2 block a new server offer; 0 is the idle state that onQueueLeft restores and
// onRunningGames requires before resuming.
bool gameStarting() {
    const int state = Global::getGameState();
    return state == 1 || state == 2;
}

// Empty when no scene runs or the running one is no ZervaScene; callers compare with fixed names,
// so empty simply matches none of them.
std::string runningPageName() {
    auto* page = dynamic_cast<ZervaScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
    return page ? page->getSceneClassName() : std::string();
}

// The cast is unchecked: the event code alone vouches for T, so each case in onGlsEvent must name
// the record type that belongs to its code. Data must not be null.
template <class T>
const T& payload(GLSEventData* event) {
    return *static_cast<const T*>(event->data);
}

// A refused leave returns early and keeps the game state, since the account still counts as
// queued; only code 0 resets it to 0.
void onQueueLeft(const GlsReply& reply) {
    if (reply.code != 0) {
        ToastManager::showText(Utils::formatLocalized("gls_leave_queue_error", reply.code, reply.message));
        return;
    }
    Utils::reportAction(66, "");
    Global::setGameState(0);
    ToastManager::showKey("gls_leave_queue_success");
}

void onRoomPasswordChanged(const GlsReply& reply) {
    if (reply.code == 0) {
        ToastManager::showKey("gls_change_room_passwd_success");
    } else {
        ToastManager::showText(Utils::formatLocalized("gls_change_room_passwd_error", reply.code, reply.message));
    }
}

// The first count wins over the second: (1, 3) reports the abandoned game, (0, 2) the abandoned
// observing, and (0, 0) the failure.
void onGamesAbandoned(const GlsIntPair& counts) {
    if (counts.first > 0) {
        ToastManager::showKey("gls_move_game_abandon_game_success");
    } else if (counts.second > 0) {
        ToastManager::showKey("gls_move_game_abandon_obverse_success");
    } else {
        ToastManager::showKey("gls_move_game_abandon_game_failure");
    }
}

// What a friend does in the lobby, as the friend lists show it.
std::string gameStatusText(const GlsAccountStatus& status) {
    // Playing outranks watching, and an id of 0 means neither. The arena test has to precede the
    // wider one: mode 5 also satisfies mode >= 3, while 3 and 4 get the multiplayer text and 2 the
    // plain one.
    if (status.playing.id > 0) {
        const int mode = status.playing.gameMode;
        const std::string& name = status.playing.name;
        if (mode == kArenaMode) return Utils::formatLocalized("friend_fighting_lab", name);
        if (mode >= 3) return Utils::formatLocalized("friend_mulitgame_lab", name);
        return Utils::formatLocalized("friend_gameing_lab", name);
    }
    if (status.watching.id > 0) return Utils::getString("friend_observering_lab");
    return std::string();
}

void onAccountStatuses(GlsAccountStatusList& list) {
    if (list.result != 0) return;
    auto& states = ChatStore::get().onlineStates;
    for (const GlsAccountStatus& status : list.statuses) {
        // Indexing creates a default entry for an account not seen before; for a known one, the
        // fields not set below keep their values.
        FriendOnlineStatus value = states[status.accountId];
        value.gameStatus = gameStatusText(status);
        value.online = status.online != 0 ? 1 : 0;
        states[status.accountId] = value;
    }
    // Sent after the loop, so listeners find every status of this answer in the store. The list
    // pointer is good only during the dispatch.
    ui_thread::dispatch("update_friend_online_status", &list);
}

} // namespace

// Registered callbacks run first and therefore still see queueState, queuedAccount and
// assignedServer as they were before this event; the switch then updates them.
void GLS::onGlsEvent(GLSEventData* event) {
    if (!event) return;
    std::vector<Listener> callbacks;
    {
        // Called outside the lock, so that a callback may send a request or
        // remove itself.
        std::lock_guard<std::mutex> guard(lock);
        // Working on a snapshot also means that a callback removed by an earlier one is still
        // called for this event.
        callbacks.reserve(listeners.size());
        for (const auto& entry : listeners) callbacks.push_back(entry.second);
    }
    for (const Listener& callback : callbacks) {
        if (callback) callback(event);
    }
    // Callbacks hear of an event without payload too, but the handlers below dereference it.
    if (!event->data) return;

    switch (event->code) {
        case GlsEvent_Disconnected: onConnectionLost(); break;
        case GlsEvent_JoinQueue: onQueueJoined(payload<GlsReply>(event)); break;
        case GlsEvent_LeaveQueue: onQueueLeft(payload<GlsReply>(event)); break;
        case GlsEvent_GameServerAssigned: onServerAssigned(payload<GlsConnectGSInfo>(event)); break;
        case GlsEvent_Push: handleLobbyPush(payload<GlsPush>(event)); break;
        case GlsEvent_Kicked: Utils::reportAction(189, "ServerKick"); break;
        case GlsEvent_QueueState: onQueueState(payload<GlsQueueState>(event)); break;
        case GlsEvent_RoomPasswdChanged: onRoomPasswordChanged(payload<GlsReply>(event)); break;
        case GlsEvent_RunningGames: onRunningGames(payload<GlsRunningGames>(event)); break;
        case GlsEvent_AbandonGames: onGamesAbandoned(payload<GlsIntPair>(event)); break;
        case GlsEvent_AccountStatus: onAccountStatuses(*static_cast<GlsAccountStatusList*>(event->data)); break;
        default: break;
    }
}

// The lock covers only the check and the flag; it is released before the next attempt is
// scheduled.
void GLS::onConnectionLost() {
    {
        std::lock_guard<std::mutex> guard(lock);
        // A loss of a session that a newer start has already replaced.
        if (connection && connection->IsConnected()) {
            LOG(INFO) << "lobby loss of an earlier session ignored";
            return;
        }
        connected = false;
    }
    LOG(WARNING) << "lobby connection lost; reconnecting later";
    scheduleNextAttempt();
}

// Codes -777 and -888 count as accepted, just as in acceptedJoin of GLSStartGame.cpp; the two
// lists must stay alike.
void GLS::onQueueJoined(const GlsReply& reply) {
    if (reply.code == 0 || reply.code == -777 || reply.code == -888) return;
    // Copied because the reply dies with the dispatch, while the running games arrive in a later
    // event.
    const int code = reply.code;
    const std::string message = reply.message;
    requestRunningGame([code, message](GlsRunningGames* games) {
        if (lobbyHooks().onQueueJoinRefused) lobbyHooks().onQueueJoinRefused(code, message, games);
    });
}

void GLS::onServerAssigned(const GlsConnectGSInfo& info) {
    // Stored before the checks, so the newest assignment is kept even when its offer is ignored.
    assignedServer = info;
    if (ZervaScene::connectPromptOpen) {
        LOG(WARNING) << "DialogConnectGS is showing, ignore this request";
        return;
    }
    if (gameStarting()) {
        LOG(WARNING) << "Game is running, ignore this request";
        return;
    }
    if (info.gameMode == kArenaMode) arenaGameRecord = ptc::game_entity();
    if (runningPageName() == "WebViewScene") {
        // The page beneath shows the offer when it enters (ZervaScene's
        // entry requests read the flag and getGsInfo).
        ZervaScene::connectPromptOpen = true;
        cocos2d::Director::getInstance()->popScene();
        return;
    }
    if (lobbyHooks().offerGameServer) lobbyHooks().offerGameServer(nullptr, info);
}

void GLS::onQueueState(const GlsQueueState& state) {
    queueState = state;
    const bool waits = !state.queues.empty() || !state.otherQueues.empty() || !state.matches.empty();
    // Remembers whose queue it is, -1 for none, so that checkQueueAfterReconnect asks only for the
    // same account.
    queuedAccount = waits ? MyUser::getAccountId() : -1;
    // Goes on only with a match and no queue of its own: the arena record is then rebuilt from the
    // request, unless a queue or game page is up or a join is still running.
    if (!state.queues.empty() || state.matches.empty()) return;
    const std::string page = runningPageName();
    if (page == "GameQueueScene" || page == "GameScene" || page == "GameArenaScene") return;
    if (joining || state.request.gameMode != kArenaMode) return;
    ptc::game_entity game;
    game.set_game_id(state.request.gameId);
    game.set_game_name(state.request.gameName);
    game.set_short_game_name(state.request.shortGameName);
    arenaGameRecord = game;
}

void GLS::onRunningGames(const GlsRunningGames& record) {
    // The helpers and the callback take a non-const pointer, so they work on a copy.
    GlsRunningGames games = record;
    if (games.result == 0) {
        // Any answer after the return tells it, whoever asked.
        const bool waits = isQueueing(&games) || isArenaMatching(&games);
        // A failed answer leaves the flag set, and the next good one decides. No queue, no match
        // and roomId 0 mean the queue is lost; roomId 7 means a server was assigned.
        if (askingAfterReconnect) {
            askingAfterReconnect = false;
            // A server offered meanwhile took the account out of its queue:
            // its offer follows, nothing was lost.
            if (!waits && games.playing.roomId < 1) onQueueLost();
        }
        queuedAccount = waits ? MyUser::getAccountId() : -1;
    }
    const bool idle = Global::getGameState() == 0 && Global::getOvserveState() == 0;
    const auto& resume = lobbyHooks().resumeRunningGame;
    if (idle && isRunningGamesResumable(&games) && resume) resume(games);
    if (gameStarting() && games.moved) {
        ToastManager::showKey(games.moveResult == 1 ? "gls_move_game_failure" : "gls_move_game_success");
    }
    // Taken out first: the callback may ask again and fill the slot anew.
    RunningGamesCallback callback = std::move(runningGamesCallback);
    // A moved-from std::function has an unspecified value, so the slot is emptied explicitly.
    runningGamesCallback = nullptr;
    if (callback) callback(&games);
}

void GLS::checkQueueAfterReconnect() {
    const int account = MyUser::getAccountId();
    if (account <= 0 || queuedAccount != account) return;
    // The flag is raised only if the request went out (0); onRunningGames lowers it.
    askingAfterReconnect = requestRunningGame() == 0;
}

void GLS::onQueueLost() {
    LOG(WARNING) << "the lobby, reached again, holds no queue of the account any more";
    // Cleared before the dispatch, so pages reacting to it no longer find the old queue.
    queueState = GlsQueueState();
    queuedAccount = -1;
    // Once, whatever page is up; the pages that showed the queue leave.
    ToastManager::showKey("gls_queue_lost");
    ui_thread::dispatch(QueueLostEventName);
}
