#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tarnix/lobby/GlsConnect.h"
#include "tarnix/lobby/GlsRecords.h"

class GLSEventData;
class GLSNotify;
class GLSTestAccess;
class WorkThread;
namespace cocos2d {
class EventListenerCustom;
}

// Process-wide owner of the one connection to the lobby and queue server.
//
// Every lobby request goes through one operation here that any thread may
// call: it returns -1 while the connection is down (and queues the
// background reconnect), -2 when there is no connection object, else the
// library's result (0: sent). Replies come later as lobby events: the
// library's notifications become the custom event "GLS_EventCuscomName" with
// a GLSEventData on the UI thread, in the order they arrived. Node listeners
// see them first, then the callbacks of addListener in id order, then the
// default reaction of this class.
//
// Threads: `start` and the reconnect block for up to 10 s and run on the
// lobby's own worker (`postToLink`), never on the delayed-task worker, whose
// turns write the preferences and the database: a lobby that is away never
// holds up what the user just set or wrote; `stop` may come from any thread and makes a blocked
// start return at once, in its connect, handshake or sign-in. What the
// connection needs of the signed-in user is read on the UI thread, the only
// thread allowed to touch it.
//
// A lobby that stops answering while the connection stays up (a frozen
// process) is found by the link's ticks, each second on the lobby's worker
// while connected: it is pinged, and one that leaves its ping
// unanswered is lost like any other loss (lobby event 0), and reached again
// after the reconnect's pause.
class GLS {
public:
    static constexpr const char* EventCuscomName = "GLS_EventCuscomName";
    // Results of the requests besides the library's own.
    static constexpr int kNotConnected = -1;
    static constexpr int kNoConnection = -2;
    // Reconnect pacing: the pause drawn between attempts and the time within
    // which a second attempt is refused.
    static constexpr int kRetryMinMs = 7000;
    static constexpr int kRetryMaxMs = 10000;
    static constexpr double kAttemptGapSeconds = 3.0;
    static constexpr unsigned kStartTimeoutMs = 10000;
    // How often the link's clock is read for its liveness while connected.
    static constexpr int kLinkTickMs = 1000;
    // Dispatched (no data) on the UI thread when the lobby, reached again
    // after a lost connection, no longer holds the queue the account waited
    // in; the player has been told once by then. The queue page leaves.
    static constexpr const char* QueueLostEventName = "GLS_QUEUE_LOST";

    // A listener gets every lobby event; the result is not used. It runs on
    // the UI thread without the lock held, so it may send requests and
    // remove listeners. A call that races removeListener may still arrive
    // once: keep the callback's state in a shared_ptr.
    using Listener = std::function<bool(GLSEventData*)>;
    using RunningGamesCallback = std::function<void(Tarnix::GlsRunningGames*)>;
    using Task = std::function<void()>;

    // What GLS uses of the world, replaceable in tests. Empty members take
    // the defaults named.
    struct Environment {
        // Where start and the reconnect run: a worker of the glue's own.
        WorkThread* worker = nullptr;
        // Runs the task on the worker after delayMs: WorkThread::postDelayed.
        std::function<void(Task, int delayMs)> postDelayed;
        // Seconds on a steady clock, for the gap between attempts.
        std::function<double()> clock;
        // A whole number from lo to hi, both included.
        std::function<int(int lo, int hi)> random;
        // Seconds on a steady clock for the link's liveness (its pings and
        // their deadline): the steady clock.
        std::function<double()> linkClock;
        // Runs the link's next tick on the worker after delayMs:
        // WorkThread::postDelayed.
        std::function<void(Task, int delayMs)> postLinkTick;
        // Runs on the start's thread as it enters the library's Start;
        // nothing by default (tests hold a start there).
        std::function<void()> startEntry;
    };

    static GLS* getInstance();
    // Replaces the instance with one of this environment (tests).
    static GLS* createInstance(Environment environment);
    static void destroyInstance();
    // shutdown() of the instance, when there is one.
    static void shutdownInstance();

    // On the UI thread, with the director's event dispatcher in place.
    GLS();
    explicit GLS(Environment environment);
    ~GLS();
    GLS(const GLS&) = delete;
    GLS& operator=(const GLS&) = delete;

    // Connects with the signed-in user's data and the lobby address of
    // Global; 0 when connected, else the library's failure code. Blocks:
    // call it on the lobby's worker (postToLink).
    int start();
    // Stops and starts the connection, at most kStartAttempts times, until
    // a start connects (after a sign-in or a registration); whether one did.
    // Blocks: on the lobby's worker.
    bool restart();
    static constexpr int kStartAttempts = 5;
    // Runs the task on the lobby's worker, where a blocking start belongs,
    // while the glue lives: one that comes after the glue began to go does
    // nothing, and the glue is not freed while one runs. Any thread.
    void postToLink(Task task);
    // Clears the connected flag and stops the connection (the object stays).
    void stop();
    void disconnect() { stop(); }
    // Queues the reconnect when down. No lock.
    bool isConnected();
    // Before the delayed-task worker stops at shutdown: the connection stops
    // and nothing starts or reconnects any more.
    void shutdown();

    // ---- Requests -----------------------------------------------------------
    int leaveQueue(std::vector<int> regionIds);
    int leaveQueue(int regionId);
    int tellResult(int regionId, int roomId, Tarnix::ConnectGSResult result, int code);
    // Whether `glue` is the instance now (UI thread): work that outlives a
    // request checks it before it touches the glue that asked.
    static bool isInstance(const GLS* glue);
    // tellResult through an instance kept by another thread (the game
    // layer's connection thread), only while it is still the instance;
    // kNoConnection once it has been replaced or destroyed.
    static int tellResultThrough(GLS* expected, int regionId, int roomId, Tarnix::ConnectGSResult result, int code);
    int requestRunningGame();
    int notifyRunningGame();
    int abandonGames(bool abandonGames, bool abandonWatches);
    int queryAccountStatus(std::vector<int> accountIds);
    int queryRoomInfo(int roomId);
    int requestRoomList(int regionId, int gameId, bool flag);
    int joinRoom(int roomId, int position, std::string password);
    int changeRoomName(int roomId, std::string name);
    int changeRoomPasswd(int roomId, std::string password);
    int chat(int roomId, bool flag, const std::string& text);
    int queryObservableGameList(int regionId, int gameId, int value);
    int requestObserveGame(int watchId, int gameId);
    int enterArenaHall(int gameId, int roomType);
    int quitArenaHall(int gameId, int roomType);
    int reportSpeedAndCPUScore(int ping, int kbps, int cpuScore, int screenWidth, int screenHeight, int gameId,
                               int roomId);
    int requestAllRegionStatus();
    int requestRegionDetail(int regionId);

    // UI thread. The callback runs once with the next running-games event
    // (a newer call replaces one that has not run); a request that does not
    // go out empties the slot again.
    void requestRunningGame(RunningGamesCallback callback);

    int addListener(Listener listener);
    void removeListener(int id);

    // Copies of the last assigned game server (event 5) and queue state
    // (event 8). UI thread.
    Tarnix::GlsConnectGSInfo getGsInfo() const { return assignedServer; }
    Tarnix::GlsQueueState getQueueState() const { return queueState; }
    // Set while the queue join talks to the lobby.
    bool isJoining() const { return joining; }
    void setJoining(bool value) { joining = value; }

    // ---- The account's state in a running-games record ----------------------
    // Each is false for a null record and for one whose result is not 0.
    static bool isPlaying(const Tarnix::GlsRunningGames* games);
    static bool isPlayingArena(const Tarnix::GlsRunningGames* games);
    static bool isStopping(const Tarnix::GlsRunningGames* games);
    static bool isWatching(const Tarnix::GlsRunningGames* games);
    static bool isArenaMatching(const Tarnix::GlsRunningGames* games);
    static bool isQueueing(const Tarnix::GlsRunningGames* games);
    static bool canResume(const Tarnix::GlsRunningGames* games);

    // The body of GLS's own listener: addListener callbacks, then the
    // default reaction to the event. UI thread.
    void onGlsEvent(GLSEventData* event);

    // ---- Game start and queue join (lobby/StartGameParam.h) --------------
    // UI thread. startGame: 0 after the direct debug start, else joinQueue's
    // result. joinQueue: -1 without a chosen server or a lobby connection
    // (nothing is shown then but the no-server prompt), 0 while the join
    // goes on (the bandwidth check or the lobby may still stop it).
    struct StartGameParam;
    struct JoinQueueParam;
    static constexpr const char* JoinQueueEventName = "GLS_JOINQUEUE_EVENTNAME";
    int startGame(StartGameParam param);
    int joinQueue(JoinQueueParam param);
    // joinQueue with the last join's parameters.
    int rejoinQueue();
    // The last join that got past the checks (game mode 2, other numbers 0
    // and empty texts before the first).
    JoinQueueParam getLastJoin() const;
    void setLastJoin(const JoinQueueParam& param);
    // The library's queue join with fields 2 to 15 of the parameters, under
    // the lock; like every request -1 while down. Any thread.
    int sendJoinQueue(const JoinQueueParam& param);

private:
    friend class GLSTestAccess;
    struct Identity;
    struct IdentityRequest;

    // What a start would send now for the user on screen. UI thread.
    static Tarnix::GlsConnect::Description currentDescription();
    WorkThread* worker() const;
    template <class Call>
    int request(Call call);

    // A task for the worker that runs `run` only while the glue lets its
    // tasks in (see TaskGate), clearing `pending` first.
    Task gatedTask(std::atomic<bool>& pending, void (GLS::*run)());
    // The link's liveness ticks (worker side), one pending at most.
    void postLinkTick();
    void tickLink();

    // Worker side of the reconnect.
    void postReconnect(int delayMs);
    void reconnect();
    void scheduleNextAttempt();
    int startWith(const Tarnix::GlsConnect::Description& description);
    bool readIdentity(Identity& out);
    void postToast(std::function<std::string()> text);
    // After a reconnect (UI thread): whether the lobby still holds what the
    // account waited in, asked only when it waited in something.
    void checkQueueAfterReconnect();
    void onQueueLost();
    bool onUiThread() const { return std::this_thread::get_id() == uiThread; }

    // The join past its checks: the waiting dialog, the library call and
    // the wait for the lobby's first word (GLSStartGame.cpp). UI thread.
    void runJoin(const JoinQueueParam& param);
    void joinAndWait(const JoinQueueParam& param, const std::shared_ptr<std::atomic<bool>>& waitEnded,
                     const std::function<double()>& clock);

    // Default reactions, by event (GLSEventHandling.cpp).
    void onConnectionLost();
    void onQueueJoined(const Tarnix::GlsReply& reply);
    void onServerAssigned(const Tarnix::GlsConnectGSInfo& info);
    void onQueueState(const Tarnix::GlsQueueState& state);
    void onRunningGames(const Tarnix::GlsRunningGames& games);

    Environment env;
    const std::thread::id uiThread;
    // The lobby's worker unless the environment names one; stopped (its
    // queue dropped) once no task of the glue runs any more.
    std::unique_ptr<WorkThread> ownWorker;

    std::unique_ptr<Tarnix::GlsConnect> connection;
    std::unique_ptr<GLSNotify> notify;
    std::atomic<bool> connected{false};
    std::atomic<bool> starting{false};
    // Retained: also ours, besides the dispatcher's.
    cocos2d::EventListenerCustom* eventListener = nullptr;
    // Guards the connection object, every library call but Start, the
    // listeners and their id counter. Not recursive, and never held while a
    // listener runs.
    mutable std::mutex lock;
    // Counts the stops, so a start that a stop overtook does not count as up.
    unsigned stopCount = 0;

    // Reconnect: at most one attempt is pending; attempts keep their gap.
    // An attempt asked for by a caller, and the next one of the retry loop:
    // apart, so a caller's attempt queued behind a failing one never keeps
    // the failing one from scheduling the next.
    std::atomic<bool> reconnectPending{false};
    std::atomic<bool> retryPending{false};
    std::atomic<bool> linkTickPending{false};
    std::atomic<double> lastAttempt{0};
    // Failed attempts since the lobby was last reached: only the first of an
    // outage is told, the retries go on quietly until one succeeds.
    std::atomic<int> failedAttempts{0};
    std::atomic<bool> closing{false};
    // Made with the glue, never replaced: see IdentityRequest.
    std::shared_ptr<IdentityRequest> identityRequest;
    std::mutex randomMutex;
    std::mt19937 generator;

    // Work that runs on another thread with this glue in hand (a queue
    // join's wait on a waiting dialog's thread, a reconnect on the
    // delayed-task worker) checks in before it starts, and the destructor
    // closes the gate and waits for what is under way (a wait ends within a
    // poll once `closing` is set, a start once it is stopped), so none
    // outlives the glue, whichever of the two goes first at the exit.
    struct TaskGate {
        std::mutex mutex;
        std::condition_variable idle;
        bool closed = false;
        int running = 0;
    };
    // Checked in at the gate for its own life; `entered` is false when the
    // gate was closed already, and nothing of the glue may be touched then.
    class GateVisit {
    public:
        explicit GateVisit(std::shared_ptr<TaskGate> gate);
        ~GateVisit();
        GateVisit(const GateVisit&) = delete;
        GateVisit& operator=(const GateVisit&) = delete;
        const bool entered;

    private:
        static bool checkIn(TaskGate& gate);
        std::shared_ptr<TaskGate> gate_;
    };
    std::shared_ptr<TaskGate> taskGate = std::make_shared<TaskGate>();

    // UI thread only.
    Tarnix::GlsQueueState queueState;
    // The account the lobby last reported waiting in a queue or an arena
    // match (events 8 and 17); -1 when it waits in none. A lobby started
    // again forgets its queues, and nothing tells the client but asking.
    int queuedAccount = -1;
    // Set while the question after a reconnect waits for its answer.
    bool askingAfterReconnect = false;
    std::atomic<bool> joining{false};
    Tarnix::GlsConnectGSInfo assignedServer;
    RunningGamesCallback runningGamesCallback;
    // Shared rather than unique: the record is complete only where the
    // start is built, and a shared pointer keeps its deleter.
    std::shared_ptr<JoinQueueParam> lastJoin;

    int nextListenerId = 0;
    std::map<int, Listener> listeners;
};
