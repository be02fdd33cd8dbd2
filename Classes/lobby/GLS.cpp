#include "lobby/GLS.h"
#include "core/UiThread.h"
#include "lobby/StartGameParam.h"

#include <glog/logging.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCScheduler.h"
#include "core/CoreSettings.h"
#include "core/GTimer.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/WorkThread.h"
#include "lobby/GLSEventData.h"
#include "lobby/GLSNotify.h"
#include "ui/ToastManager.h"

namespace {

std::unique_ptr<GLS>& instanceSlot() {
    static std::unique_ptr<GLS> instance;
    return instance;
}

// Held while the instance is put in or taken out, and while a thread of
// another subsystem reports through an instance it keeps (see
// tellResultThrough): taking the instance out waits for that report.
std::mutex& instanceGuard() {
    static std::mutex guard;
    return guard;
}

constexpr int kMorvishRelayPort = 10010;
// How long a worker waits for the UI thread to read the user's data. The UI
// thread answers within a frame; only a stopped main loop gets here.
constexpr std::chrono::seconds kIdentityDeadline(5);

double steadySeconds() { return static_cast<double>(GTimer::now()) / 10000000.0; }

} // namespace

// What a start needs of the signed-in user, read on the UI thread.
struct GLS::Identity {
    Tarnix::GlsConnect::Description description;
    bool signedIn = false;

    static Identity current() {
        Identity identity;
        auto& d = identity.description;
        UserProfile* profile = UserProfile::getInstance();
        d.lobbyHost = Global::getGlsHost();
        d.lobbyPort = Global::getGlsPort();
        d.tlsCaFile = CoreSettings::getTlsCaFile();
        d.accountId = MyUser::getAccountId();
        d.nickname = MyUser::getNickname();
        d.deviceId = profile->getDeviceId();
        d.deviceId2 = Global::getDeviceUuid2();
        d.loginToken = profile->getAccountLoginToken();
        d.versionCode = Global::getVersionCode();
        d.channelKind = (Utils::isPartnerChannel() || Utils::isEnglishChannel()) ? 2 : 0;
        const std::string relay = CoreSettings::getMorvishRelayHost();
        if (Global::getChannelName().find("morvish") != std::string::npos && !relay.empty()) {
            d.proxyHost = relay;
            d.proxyPort = kMorvishRelayPort;
        }
        identity.signedIn = d.accountId > 0 && !d.loginToken.empty();
        return identity;
    }
};

// Where the UI thread hands the user's data to a worker waiting for it.
// One for the glue's whole life, shared with the posted readings: an
// answer that comes after the worker gave up lands in memory that still
// exists, and carries the ticket of the wait it answers, so a late one is
// not taken for a later wait's.
struct GLS::IdentityRequest {
    std::mutex mutex;
    std::condition_variable answered;
    std::uint64_t ticket = 0;
    bool done = false;
    bool cancelled = false;
    Identity identity;
};

Tarnix::GlsConnect::Description GLS::currentDescription() { return Identity::current().description; }

GLS* GLS::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        auto made = std::make_unique<GLS>();
        std::lock_guard<std::mutex> guard(instanceGuard());
        slot = std::move(made);
    }
    return slot.get();
}

GLS* GLS::createInstance(Environment environment) {
    destroyInstance();
    auto made = std::make_unique<GLS>(std::move(environment));
    std::lock_guard<std::mutex> guard(instanceGuard());
    instanceSlot() = std::move(made);
    return instanceSlot().get();
}

void GLS::destroyInstance() {
    std::unique_ptr<GLS> gone;
    {
        std::lock_guard<std::mutex> guard(instanceGuard());
        gone = std::move(instanceSlot());
    }
    // Destroyed outside the guard: its destructor never waits on a thread
    // that waits for the guard.
}

bool GLS::isInstance(const GLS* glue) {
    std::lock_guard<std::mutex> guard(instanceGuard());
    return glue && instanceSlot().get() == glue;
}

int GLS::tellResultThrough(GLS* expected, int regionId, int roomId, Tarnix::ConnectGSResult result, int code) {
    std::lock_guard<std::mutex> guard(instanceGuard());
    if (!expected || instanceSlot().get() != expected) return kNoConnection;
    return expected->tellResult(regionId, roomId, result, code);
}

void GLS::shutdownInstance() {
    if (auto& slot = instanceSlot()) slot->shutdown();
}

GLS::GLS() : GLS(Environment()) {}

GLS::GLS(Environment environment)
    : env(std::move(environment)), uiThread(std::this_thread::get_id()), notify(std::make_unique<GLSNotify>()),
      generator(std::random_device{}()) {
    if (!env.worker) ownWorker = std::make_unique<WorkThread>();
    if (!env.clock) env.clock = steadySeconds;
    if (!env.linkClock) env.linkClock = steadySeconds;
    if (!env.random) {
        // Ours, not the engine's: the worker draws too, and a shared engine
        // generator is not safe across threads.
        env.random = [this](int lo, int hi) {
            std::lock_guard<std::mutex> guard(randomMutex);
            return std::uniform_int_distribution<int>(lo, hi)(generator);
        };
    }
    if (!env.postDelayed) {
        env.postDelayed = [this](Task task, int delayMs) { worker()->postDelayed(std::move(task), delayMs); };
    }
    if (!env.postLinkTick) {
        env.postLinkTick = [this](Task task, int delayMs) { worker()->postDelayed(std::move(task), delayMs); };
    }
    lastAttempt = env.clock();
    identityRequest = std::make_shared<IdentityRequest>();
    eventListener = cocos2d::EventListenerCustom::create(EventCuscomName, [this](cocos2d::EventCustom* event) {
        onGlsEvent(static_cast<GLSEventData*>(event->getUserData()));
    });
    // Held by us as well as by the dispatcher, so the destructor can tell
    // whether the dispatcher is still there (see ~GLS).
    eventListener->retain();
    // After the listeners of the nodes, which see each event first.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(eventListener, 1);
    LOG(INFO) << "GLS created";
}

GLS::~GLS() {
    shutdown();
    {
        // Waited for whatever it takes: each ends soon once stopped (a start
        // in its connect, handshake or sign-in at once, a join's wait within
        // a poll), and one let run on would run on a freed glue.
        std::unique_lock<std::mutex> gate(taskGate->mutex);
        taskGate->closed = true;
        const auto idle = [this] { return taskGate->running == 0; };
        if (!taskGate->idle.wait_for(gate, std::chrono::seconds(10), idle)) {
            LOG(ERROR) << "a queue join's wait or a reconnect is still running 10 s into the lobby glue's end";
            taskGate->idle.wait(gate, idle);
        }
    }
    // Nothing of ours runs on it now, and what it still holds finds the
    // gate closed.
    ownWorker.reset();
    std::unique_ptr<Tarnix::GlsConnect> ending;
    {
        std::lock_guard<std::mutex> guard(lock);
        ending = std::move(connection);
    }
    // Joins the library's threads; their last notify only posts.
    ending.reset();
    notify.reset();
    // A director torn down before us (a process ending in another order,
    // or a test's pumped director) took its dispatcher along, and the
    // dispatcher unregistered our listener on the way: then nothing of the
    // engine is left to touch, nor to start again.
    if (eventListener) {
        if (eventListener->isRegistered()) {
            cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(eventListener);
        }
        eventListener->release();
        eventListener = nullptr;
    }
    LOG(INFO) << "GLS destroyed";
}

GLS::GateVisit::GateVisit(std::shared_ptr<TaskGate> gate) : entered(checkIn(*gate)), gate_(std::move(gate)) {}

GLS::GateVisit::~GateVisit() {
    if (!entered) return;
    std::lock_guard<std::mutex> out(gate_->mutex);
    --gate_->running;
    gate_->idle.notify_all();
}

bool GLS::GateVisit::checkIn(TaskGate& gate) {
    std::lock_guard<std::mutex> in(gate.mutex);
    if (gate.closed) return false;
    ++gate.running;
    return true;
}

WorkThread* GLS::worker() const { return env.worker ? env.worker : ownWorker.get(); }

void GLS::postToLink(Task task) {
    if (closing) return;
    worker()->post([gate = taskGate, task = std::move(task)] {
        const GateVisit visit(gate);
        if (visit.entered) task();
    });
}

void GLS::shutdown() {
    closing = true;
    {
        std::lock_guard<std::mutex> waiting(identityRequest->mutex);
        identityRequest->cancelled = true;
        identityRequest->answered.notify_all();
    }
    stop();
}

// ---- Start and stop ------------------------------------------------------------

bool GLS::readIdentity(Identity& out) {
    if (onUiThread()) {
        out = Identity::current();
        return true;
    }
    const std::shared_ptr<IdentityRequest> channel = identityRequest;
    std::uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> guard(channel->mutex);
        if (closing || channel->cancelled) return false;
        ticket = ++channel->ticket;
        channel->done = false;
    }
    ui_thread::post([channel, ticket] {
        Identity identity = Identity::current();
        std::lock_guard<std::mutex> guard(channel->mutex);
        // A later wait, or none: this reading answers nobody.
        if (channel->ticket != ticket) return;
        channel->identity = std::move(identity);
        channel->done = true;
        channel->answered.notify_all();
    });
    std::unique_lock<std::mutex> waiting(channel->mutex);
    channel->answered.wait_for(waiting, kIdentityDeadline, [&] { return channel->done || channel->cancelled; });
    const bool done = channel->done && !channel->cancelled;
    // Taken, not copied: nothing the UI thread made stays shared with it.
    if (done) out = std::move(channel->identity);
    channel->done = false;
    // A reading still on its way finds a newer ticket and does nothing.
    ++channel->ticket;
    return done;
}

int GLS::start() {
    Identity identity;
    if (!readIdentity(identity)) {
        LOG(WARNING) << "lobby start without the user's data";
        return Tarnix::GlsResult_Stopped;
    }
    return startWith(identity.description);
}

bool GLS::restart() {
    for (int attempt = 1; attempt <= kStartAttempts; ++attempt) {
        stop();
        const int result = start();
        if (result == 0) return true;
        LOG(WARNING) << "lobby start " << attempt << " of " << kStartAttempts << " failed: " << result;
    }
    return false;
}

int GLS::startWith(const Tarnix::GlsConnect::Description& description) {
    Tarnix::GlsConnect* target;
    unsigned stopsBefore;
    Tarnix::GlsConnect::StopMark since;
    {
        // The shutdown sets `closing` before it stops under this lock: a
        // start either sees it here or is ended by that stop.
        std::lock_guard<std::mutex> guard(lock);
        if (closing) return Tarnix::GlsResult_Stopped;
        starting = true;
        if (!connection) connection = std::make_unique<Tarnix::GlsConnect>();
        target = connection.get();
        stopsBefore = stopCount;
        // Read with the lock that every stop takes: one that comes before
        // the library's Start has even begun still ends it.
        since = target->CurrentStopMark();
    }
    if (env.startEntry) env.startEntry();
    // Without the lock: it may take seconds, and a stop must get through.
    // Only this worker replaces the object, so it outlives the call.
    int result = target->Start(description, notify.get(), kStartTimeoutMs, since);
    {
        std::lock_guard<std::mutex> guard(lock);
        if (result == 0 && (stopCount != stopsBefore || closing)) {
            target->Stop();
            result = Tarnix::GlsResult_Stopped;
        }
        // A session lost right after its sign-in is not up.
        connected = result == 0 && target->IsConnected();
        starting = false;
    }
    if (connected) postLinkTick();
    LOG(INFO) << "lobby start: " << result;
    return result;
}

void GLS::stop() {
    std::lock_guard<std::mutex> guard(lock);
    connected = false;
    ++stopCount;
    if (connection) connection->Stop();
}

GLS::Task GLS::gatedTask(std::atomic<bool>& pending, void (GLS::*run)()) {
    return [this, gate = taskGate, &pending, run] {
        const GateVisit visit(gate);
        if (!visit.entered) return;
        pending = false;
        (this->*run)();
    };
}

void GLS::postLinkTick() {
    if (closing || linkTickPending.exchange(true)) return;
    env.postLinkTick(gatedTask(linkTickPending, &GLS::tickLink), kLinkTickMs);
}

void GLS::tickLink() {
    // The ticks end with the session; the next start that connects begins them again.
    if (closing || !connected) return;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Never waits for the lobby: at worst it closes a silent connection.
        if (connection) connection->Tick(env.linkClock());
    }
    postLinkTick();
}

bool GLS::isConnected() {
    const bool up = connected;
    if (!up) postReconnect(0);
    return up;
}

// ---- Reconnect -------------------------------------------------------------------

void GLS::postReconnect(int delayMs) {
    if (closing) return;
    if (delayMs > 0) {
        if (retryPending.exchange(true)) return;
        env.postDelayed(gatedTask(retryPending, &GLS::reconnect), delayMs);
        return;
    }
    // While the loop has its next attempt scheduled, callers wait for it.
    if (retryPending || reconnectPending.exchange(true)) return;
    worker()->post(gatedTask(reconnectPending, &GLS::reconnect));
}

void GLS::scheduleNextAttempt() { postReconnect(env.random(kRetryMinMs, kRetryMaxMs)); }

void GLS::reconnect() {
    if (closing || connected || starting) return;
    if (env.clock() - lastAttempt <= kAttemptGapSeconds) return;
    Identity identity;
    if (!readIdentity(identity)) return;  // shutting down
    if (!identity.signedIn) {
        scheduleNextAttempt();
        lastAttempt = env.clock();
        return;
    }
    stop();
    {
        std::lock_guard<std::mutex> guard(lock);
        connection = std::make_unique<Tarnix::GlsConnect>();
    }
    const int result = startWith(identity.description);
    if (closing) return;
    if (result == 0) {
        failedAttempts = 0;
        postToast([] { return Utils::getString("gls_restart_success"); });
        // After the return's toast: what the account waited in may be gone
        // with the lobby's last run. The glue may have been replaced by then.
        ui_thread::post([this] {
            if (isInstance(this)) checkQueueAfterReconnect();
        });
    } else {
        // A stop that overtook the attempt was meant: no error for it. A
        // lobby that stays away is told once, not at every retry.
        if (result != Tarnix::GlsResult_Stopped && failedAttempts++ == 0) {
            postToast([result] { return Utils::formatLocalized("gls_restart_error", result); });
        }
        scheduleNextAttempt();
    }
    lastAttempt = env.clock();
}

void GLS::postToast(std::function<std::string()> text) {
    // The string table is the UI thread's.
    ui_thread::post([text] { ToastManager::showText(text()); });
}

// ---- Requests ---------------------------------------------------------------------

template <class Call>
int GLS::request(Call call) {
    std::unique_lock<std::mutex> guard(lock);
    if (!connected) {
        guard.unlock();
        postReconnect(0);
        return kNotConnected;
    }
    if (!connection) return kNoConnection;
    return call(*connection);
}

int GLS::sendJoinQueue(const JoinQueueParam& p) {
    return request([&p](Tarnix::GlsConnect& c) {
        return c.JoinQueue(p.serverIds, p.gameId, p.singlePackId, p.gameMode, p.gamePayment, p.inputDevice, p.saveId,
                           p.serialId, p.extraFlag, p.text1, p.text2, p.fightGameId, p.text3, p.number, p.modId);
    });
}

int GLS::leaveQueue(std::vector<int> regionIds) {
    return request([&](Tarnix::GlsConnect& c) { return c.LeaveQueue(std::move(regionIds)); });
}

int GLS::leaveQueue(int regionId) { return leaveQueue(std::vector<int>{regionId}); }

int GLS::tellResult(int regionId, int roomId, Tarnix::ConnectGSResult result, int code) {
    return request([&](Tarnix::GlsConnect& c) { return c.TellResult(regionId, roomId, result, code); });
}

int GLS::requestRunningGame() {
    return request([](Tarnix::GlsConnect& c) { return c.RequestRunningGame(); });
}

int GLS::notifyRunningGame() {
    return request([](Tarnix::GlsConnect& c) { return c.NotifyRunningGame(); });
}

int GLS::abandonGames(bool games, bool watches) {
    return request([&](Tarnix::GlsConnect& c) { return c.AbandonGames(games, watches); });
}

int GLS::queryAccountStatus(std::vector<int> accountIds) {
    return request([&](Tarnix::GlsConnect& c) { return c.QueryAccountStatus(std::move(accountIds)); });
}

int GLS::queryRoomInfo(int roomId) {
    return request([&](Tarnix::GlsConnect& c) { return c.QueryRoomInfo(roomId); });
}

int GLS::requestRoomList(int regionId, int gameId, bool flag) {
    return request([&](Tarnix::GlsConnect& c) { return c.RequestRoomList(regionId, gameId, flag); });
}

int GLS::joinRoom(int roomId, int position, std::string password) {
    return request([&](Tarnix::GlsConnect& c) { return c.JoinRoom(roomId, position, std::move(password)); });
}

int GLS::changeRoomName(int roomId, std::string name) {
    return request([&](Tarnix::GlsConnect& c) { return c.ChangeRoomName(roomId, std::move(name)); });
}

int GLS::changeRoomPasswd(int roomId, std::string password) {
    return request([&](Tarnix::GlsConnect& c) { return c.ChangeRoomPasswd(roomId, std::move(password)); });
}

int GLS::chat(int roomId, bool flag, const std::string& text) {
    return request([&](Tarnix::GlsConnect& c) { return c.Chat(roomId, flag, text); });
}

int GLS::queryObservableGameList(int regionId, int gameId, int value) {
    return request([&](Tarnix::GlsConnect& c) { return c.QueryObservableGameList(regionId, gameId, value); });
}

int GLS::requestObserveGame(int watchId, int gameId) {
    return request([&](Tarnix::GlsConnect& c) { return c.RequestObserveGame(watchId, gameId); });
}

int GLS::enterArenaHall(int gameId, int roomType) {
    return request([&](Tarnix::GlsConnect& c) { return c.EnterArenaHall(gameId, roomType); });
}

int GLS::quitArenaHall(int gameId, int roomType) {
    return request([&](Tarnix::GlsConnect& c) { return c.QuitArenaHall(gameId, roomType); });
}

int GLS::reportSpeedAndCPUScore(int ping, int kbps, int cpuScore, int screenWidth, int screenHeight, int gameId,
                                int roomId) {
    return request([&](Tarnix::GlsConnect& c) {
        return c.ReportSpeedAndCPUScore(ping, kbps, cpuScore, screenWidth, screenHeight, gameId, roomId);
    });
}

int GLS::requestAllRegionStatus() {
    return request([](Tarnix::GlsConnect& c) { return c.RequestAllRegionStatus(); });
}

int GLS::requestRegionDetail(int regionId) {
    return request([&](Tarnix::GlsConnect& c) { return c.RequestRegionDetail(regionId); });
}

void GLS::requestRunningGame(RunningGamesCallback callback) {
    runningGamesCallback = std::move(callback);
    // Left in the slot, a callback whose request never went out would fire
    // on some later, unrelated answer.
    if (requestRunningGame() != 0) runningGamesCallback = nullptr;
}

// ---- Listeners ----------------------------------------------------------------------

int GLS::addListener(Listener listener) {
    std::lock_guard<std::mutex> guard(lock);
    const int id = nextListenerId++;
    listeners.emplace(id, std::move(listener));
    return id;
}

void GLS::removeListener(int id) {
    std::lock_guard<std::mutex> guard(lock);
    listeners.erase(id);
}

// ---- Running-games predicates -----------------------------------------------------

namespace {
bool valid(const Tarnix::GlsRunningGames* games) { return games && games->result == 0; }
} // namespace

bool GLS::isPlaying(const Tarnix::GlsRunningGames* games) {
    return valid(games) && games->playing.roomId >= 1 && games->playing.gameMode != 5;
}

bool GLS::isPlayingArena(const Tarnix::GlsRunningGames* games) {
    return valid(games) && games->playing.roomId >= 1 && games->playing.gameMode == 5;
}

bool GLS::isStopping(const Tarnix::GlsRunningGames* games) {
    return valid(games) && games->starting == 0 && games->stopping > 0;
}

bool GLS::isWatching(const Tarnix::GlsRunningGames* games) { return valid(games) && games->watching.id > 0; }

bool GLS::isArenaMatching(const Tarnix::GlsRunningGames* games) {
    return valid(games) && !games->queue.matches.empty();
}

bool GLS::isQueueing(const Tarnix::GlsRunningGames* games) {
    return valid(games) && (!games->queue.queues.empty() || !games->queue.otherQueues.empty());
}

bool GLS::canResume(const Tarnix::GlsRunningGames* games) {
    if (!valid(games) || !games->moved || !games->resumable) return false;
    const Tarnix::GlsConnectGSInfo& playing = games->playing;
    const bool playedGame = playing.gameId >= 1 && playing.svipConfirmSeconds == 0 &&
                            playing.vipConfirmSeconds == 0 && playing.confirmSeconds == 0;
    return playedGame || games->watching.game.gameId > 0;
}
