// The start buttons' way into a game: the checks before a queue join, the
// join behind a waiting dialog and the wait for the lobby's first word.
#include <glog/logging.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/DialogClose.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyState.h"
#include "lobby/StartGameParam.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/ToastManager.h"
#include "ui/ZervaScene.h"

namespace {

constexpr int kArenaMode = 5;
// How long an accepted join waits for an assignment or a refusal before
// the queue scene opens.
constexpr double kQueueSceneAfterSeconds = 5.0;
constexpr std::chrono::milliseconds kPollInterval(50);

// What the join-event listener hears (the event's user data).
enum JoinOutcome : int { kJoinAssigned = 0, kJoinRefused = 1, kJoinWaitOver = 2 };

bool acceptedJoin(int code) { return code == 0 || code == -777 || code == -888; }

void dispatchJoinOutcome(int outcome) {
    ui_thread::dispatcher()->dispatchCustomEvent(GLS::JoinQueueEventName, &outcome);
}

// The library turned the join down before it reached the lobby. The user
// gets a way out: the sure button and the gamepad's B.
void showShortJoinError(int result) {
    auto* box = DialogMessage::create(nullptr);
    if (!box) return;
    box->setMessage(Utils::formatLocalized("gls_join_queue_error_short", result));
    box->addButton(Utils::getString("common_sure"), true);
    box->setDismissOnTouchOutside(false);
    box->setBackKeys({ZervaScene::kKeyB});
    box->show();
}

// The arena's waiting dialog for the servers the user chose.
void showArenaWait() {
    std::vector<std::string> pieces;
    Utils::split(UserProfile::getInstance()->getAccountArenaSelectServer(), ",", pieces);
    if (pieces.empty()) return;
    const auto& show = lobbyHooks().showArenaWait;
    if (!show) return;
    show(std::atoi(pieces.front().c_str()), static_cast<int>(pieces.size()), arenaGameRecord.short_game_name());
}

// The debug start straight against the game server of the preferences.
void startDirect(int gameId) {
    UserProfile* profile = UserProfile::getInstance();
    Tarnix::GlsConnectGSInfo info;
    info.gsAddress = profile->getOptionDirectGSIP();
    info.tcpPort = profile->getOptionDirectGSTCPPort();
    info.udpPort = profile->getOptionDirectGSUDPPort();
    info.gameId = profile->getOptionDirectGSGameID() > 0 ? profile->getOptionDirectGSGameID() : gameId;
    if (lobbyHooks().startDirect) lobbyHooks().startDirect(info);
}

// Lives as long as the waiting dialog: the lobby's word on this join. It
// keeps nothing of the glue, which may go before a word posted earlier
// is dispatched.
void listenForLobbyWord(DialogWaiting* waiting, int joinMode) {
    auto* lobbyListener = cocos2d::EventListenerCustom::create(GLS::EventCuscomName, [joinMode, waiting](cocos2d::EventCustom* e) {
        auto* event = static_cast<GLSEventData*>(e->getUserData());
        if (!event || !event->data) return;
        if (event->code == Tarnix::GlsEvent_JoinQueue) {
            const auto& reply = *static_cast<const Tarnix::GlsReply*>(event->data);
            if (!acceptedJoin(reply.code)) {
                dispatchJoinOutcome(kJoinRefused);
                return;
            }
            ToastManager::showKey("gls_join_queue_success");
            Utils::reportAction(65, "");
            if (joinMode == kArenaMode) {
                closeAfterThisHandler(waiting);
            } else {
                arenaGameRecord = ptc::game_entity();
            }
        } else if (event->code == Tarnix::GlsEvent_GameServerAssigned) {
            dispatchJoinOutcome(kJoinAssigned);
        }
    });
    ui_thread::dispatcher()->addEventListenerWithSceneGraphPriority(lobbyListener, waiting);
}

// The join's outcome, heard once: past the wait the queue scene (or the
// arena's waiting dialog) opens.
void listenForJoinOutcome(DialogWaiting* waiting, std::shared_ptr<std::atomic<bool>> waitEnded, int gameMode) {
    auto* outcomeListener = cocos2d::EventListenerCustom::create(GLS::JoinQueueEventName);
    outcomeListener->onCustomEvent = [outcomeListener, waitEnded, gameMode](cocos2d::EventCustom* e) {
        waitEnded->store(true);
        const int* outcome = static_cast<const int*>(e->getUserData());
        if (outcome && *outcome == kJoinWaitOver) {
            if (gameMode < kArenaMode) {
                if (lobbyHooks().openQueueScene) lobbyHooks().openQueueScene();
            } else {
                showArenaWait();
            }
        }
        // At most once per join.
        ui_thread::dispatcher()->removeEventListener(outcomeListener);
    };
    ui_thread::dispatcher()->addEventListenerWithSceneGraphPriority(outcomeListener, waiting);
}

} // namespace

GLS::JoinQueueParam GLS::JoinQueueParam::fromStart(const StartGameParam& start) {
    JoinQueueParam join;
    if (start.serverId >= 0) join.serverIds.push_back(start.serverId);
    join.gameId = start.gameId;
    join.singlePackId = start.singlePackId;
    join.gameMode = start.gameMode;
    join.gamePayment = start.gamePayment;
    join.inputDevice = start.inputDevice;
    join.saveId = start.saveId;
    join.serialId = start.serialId;
    join.extraFlag = start.extraFlag;
    join.text1 = start.text1;
    join.text2 = start.text2;
    join.fightGameId = start.fightGameId;
    join.text3 = start.text3;
    join.number = start.number;
    join.modId = start.modId;
    return join;
}

GLS::StartGameParam GLS::JoinQueueParam::toStart(int serverId) const {
    StartGameParam start;
    start.serverId = serverId;
    start.gameId = gameId;
    start.singlePackId = singlePackId;
    start.gameMode = gameMode;
    start.gamePayment = gamePayment;
    start.inputDevice = inputDevice;
    start.saveId = saveId;
    start.serialId = serialId;
    start.extraFlag = extraFlag;
    start.text1 = text1;
    start.text2 = text2;
    start.fightGameId = fightGameId;
    start.text3 = text3;
    start.number = number;
    start.modId = modId;
    return start;
}

GLS::JoinQueueParam GLS::getLastJoin() const { return lastJoin ? *lastJoin : JoinQueueParam(); }

void GLS::setLastJoin(const JoinQueueParam& param) { lastJoin = std::make_shared<JoinQueueParam>(param); }

int GLS::startGame(StartGameParam param) {
    if (UserProfile::getInstance()->isOptionDirectGSValid()) {
        LOG(INFO) << "direct start against the debug game server, game " << param.gameId;
        startDirect(param.gameId);
        return 0;
    }
    return joinQueue(JoinQueueParam::fromStart(param));
}

int GLS::rejoinQueue() { return joinQueue(getLastJoin()); }

int GLS::joinQueue(JoinQueueParam param) {
    const bool noServer = param.serverIds.empty() || (param.serverIds.size() == 1 && param.serverIds.front() == -1);
    if (noServer) {
        if (lobbyHooks().showNoServerDialog) lobbyHooks().showNoServerDialog(param);
        Utils::reportAction(76, "");
        return kNotConnected;
    }
    // isConnected queues the reconnect while the lobby is down.
    if (!isConnected()) return kNotConnected;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!connection) return kNotConnected;
    }
    if (param.gameMode == kArenaMode) {
        runJoin(param);
        return 0;
    }
    // Our own request rather than requestGameInfoWithPoint: a failed record
    // must reach the check too, which then lets the join go on.
    ptc::get_gameinfo::request request;
    fillRequestIdentity(request, "GameList", "game_info_with_point");
    request.set_gameid(std::to_string(param.gameId));
    requestWithWaiting(
        request,
        [this, param](int code, const std::string&, ptc::get_gameinfo::response* response) {
            // The glue that asked may have gone (or been replaced) meanwhile.
            if (!isInstance(this)) return;
            const bool usable = code == 0 && response && response->ret() == 0;
            if (!usable) LOG(WARNING) << "no game record for the bandwidth check (" << code << "); joining";
            const auto& bandwidthAllows = lobbyHooks().bandwidthAllowsJoin;
            if (!bandwidthAllows || bandwidthAllows(param, usable ? response : nullptr)) runJoin(param);
        },
        kRequestErrorSilent);
    return 0;
}

void GLS::runJoin(const JoinQueueParam& param) {
    setLastJoin(param);
    DialogWaiting* waiting = DialogWaiting::create(nullptr);
    if (!waiting) return;

    listenForLobbyWord(waiting, param.gameMode);
    auto waitEnded = std::make_shared<std::atomic<bool>>(false);
    listenForJoinOutcome(waiting, waitEnded, param.gameMode);

    std::function<double()> clock = env.clock;
    waiting->setTask([this, param, waitEnded, clock, gate = taskGate] {
        const GateVisit visit(gate);
        if (!visit.entered) return;
        joining = true;
        joinAndWait(param, waitEnded, clock);
        joining = false;
    });
    waiting->setDismissCallback([](Dialog*) { return true; });
    waiting->show();
}

// On the waiting dialog's worker: the library call, then (for a queue) the
// wait for the lobby's first word, past which the queue scene opens.
void GLS::joinAndWait(const JoinQueueParam& param, const std::shared_ptr<std::atomic<bool>>& waitEnded,
                      const std::function<double()>& clock) {
    // Timed from the request: the library returns at once, and a clock
    // read before it is one the lobby's answer can never overtake.
    const double started = clock();
    const int result = sendJoinQueue(param);
    if (result != 0) {
        LOG(WARNING) << "queue join not sent: " << result;
        ui_thread::post([result] { showShortJoinError(result); });
        return;
    }
    if (param.gameMode >= kArenaMode) return;
    bool posted = false;
    while (!waitEnded->load() && !closing) {
        if (!posted && clock() - started > kQueueSceneAfterSeconds) {
            // Once: the flag is set here as well, so the wait ends even
            // when the page under the dialog left and took the
            // listener with it.
            posted = true;
            ui_thread::post([waitEnded] {
                dispatchJoinOutcome(kJoinWaitOver);
                waitEnded->store(true);
            });
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    ui_thread::post([] { arenaGameRecord = ptc::game_entity(); });
}
