#pragma once
// A scripted lobby and queue server for tests, speaking our lobby protocol
// (tarnix/lobby/GlsProtocol.h) over TLS with the test process's authority,
// on 127.0.0.1 at a system-chosen port.
//
// Scripting: regions, games, rooms, watchable games, account statuses, the
// score-report answer and the results of the next joins. Each region's
// queue serves SVIP members first, then VIP members, then the rest, each
// level in the order it came (an account's level is that of its row,
// setQueueLook); every change sends each queued account its place and the
// counts of the whole queue (event 8); `assignFront` (or the automatic
// tick) gives the front account a game server (event 5). Control: push any event, kick, drop, freeze, or
// send raw frames. Every request that arrives is logged with its arguments; pings are answered at once
// and only counted.
//
// All callbacks run on the connections' own threads; every public call is
// thread-safe.

#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/lobby/GlsRecords.h"
#include "tarnix/lobby/RecordJson.h"

#include <json/json.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lobbytest {

// The lobby's refusals, in the players' language as the service's own lobby
// gives them (a client shows them after its own words).
inline constexpr char kSignInRefused[] = "登录验证失败，请重新登录";
inline constexpr char kNoSuchRegion[] = "该服务器区域不存在";
inline constexpr char kNotQueued[] = "你当前不在排队中";
// A join while the account already waits in a queue: the lobby holds one
// join an account and keeps it.
inline constexpr int kAlreadyQueuedCode = 100010001;
inline constexpr char kAlreadyQueued[] = "你已在排队中";
inline constexpr char kNoSuchRoom[] = "房间不存在或已关闭";
inline constexpr char kRoomHostAway[] = "房主已离开房间";
inline constexpr char kWrongRoomPassword[] = "房间密码错误";
inline constexpr char kSeatTaken[] = "该座位已有玩家";
inline constexpr char kNoSuchGame[] = "该游戏已结束，无法观战";

struct RequestLogEntry {
    int accountId = -1;
    std::string op;  // "Hello" for the sign-in, else the request's name
    Json::Value args;
};

class LobbyTestServer {
public:
    struct Options {
        int port = 0;  // where it listens; 0: a port the system picks
        // When above 0, every `autoAssignMs` the front account of each
        // non-empty queue is assigned a game server.
        int autoAssignMs = 0;
        std::string gsAddress = "127.0.0.1";
        int gsTcpPort = 0;
        int gsUdpPort = 0;
        int confirmSeconds = 30;
        // The times granted to SVIP and VIP members; unset: confirmSeconds.
        std::optional<int> svipConfirmSeconds;
        std::optional<int> vipConfirmSeconds;
        // A server nobody started lapses this long after its confirmation
        // time; the account's client is told its state changed.
        int lapseMarginSeconds = 5;
    };

    LobbyTestServer();
    explicit LobbyTestServer(Options options);
    ~LobbyTestServer();
    LobbyTestServer(const LobbyTestServer&) = delete;
    LobbyTestServer& operator=(const LobbyTestServer&) = delete;

    // Listens (again after stop(): at the same port, as a lobby back from
    // an outage, with its script and log kept).
    bool start(std::string* error = nullptr);
    // Ends every client's connection and stops listening.
    void stop();
    int port() const;
    // Clients trust this authority to reach the server (it speaks TLS only).
    static std::string caFile();

    // ---- Script -----------------------------------------------------------
    void addRegion(const Tarnix::GlsRegionStatus& region);
    void addGame(int gameId, const std::string& name, const std::string& shortName);
    // The next joins get these results, one each, in order; once used up,
    // joins succeed with 0, except that an account already waiting in a
    // queue is refused (kAlreadyQueuedCode) and keeps its queue and join.
    // 0, -777 and -888 put the account in the queue.
    void queueJoinResult(int code, const std::string& message);
    void addRoom(const Tarnix::GlsRoomRecord& room, const std::string& password);
    // What a room made by a start names of its game (seats, kind, levels).
    void setGameBrief(const Tarnix::GlsGameBrief& brief);
    void addObservableGame(const Tarnix::GlsObservableGameList::ObservableGame& game,
                           const Tarnix::GlsObserveGameResult::ObserveGsInfo& where);
    // Watch requests for that watchable game are refused with this code and
    // message (code 0 grants them again).
    void refuseObserve(int watchId, int code, const std::string& message);
    // Replaces the built answer to RequestRegionDetail for that region (its
    // result, message, status and both member lists). With Joiners::Listed
    // the accounts that join its queue are listed behind the scripted rows,
    // each as its look (setQueueLook) gives it.
    enum class Joiners { Hidden, Listed };
    void setRegionDetail(int regionId, const Tarnix::GlsRegionDetail& detail, Joiners joiners = Joiners::Hidden);
    // The all-region status then reports these counts for the region instead
    // of its queue's length: users without membership, VIP and SVIP users.
    void setRegionCounts(int regionId, int counter3, int counter4, int counter5);
    // Replaces the built answer to RequestRunningGame for that account.
    void setRunningGames(int accountId, const Tarnix::GlsRunningGames& games);
    void setAccountStatus(const Tarnix::GlsAccountStatus& status);
    void setScoreReportResult(const Tarnix::GlsScoreReportResult& result);
    // The region entries that every arena hall answer carries from now on.
    void setArenaHallEntries(const std::vector<Tarnix::GlsArenaHallEntry>& entries);
    // Who an arena match (a join of game mode 5) meets once its server is
    // assigned: the first of the candidates who is not its joiner. The
    // match's seats (seatsAround) hold the joiner on the first and that
    // player on the second, until the game ends or is given up. None (or
    // every candidate the joiner): an arena match seats its joiner alone.
    void setArenaOpponents(const std::vector<Tarnix::GlsPlayerEntry>& candidates);
    // Sign-in behaviour: a silent server accepts the connection and never
    // answers; a refusal code answers every sign-in with that code.
    void setSilent(bool silent);
    // Requests of that name (gls::op) are logged and never answered.
    void ignoreRequests(const std::string& op, bool ignore = true);
    // The next request of that name (the room list, the watchable games or
    // a queue leave) is answered with this result and message and no
    // entries, and changes nothing; one answer per call, in order.
    void failNext(const std::string& op, int code, const std::string& message);
    void setSignInRefusal(int code);
    // As a stopped process (SIGSTOP): every connection stays up in the
    // kernel, but the server reads nothing more (a frame that arrives holds
    // its connection's thread), answers and sends nothing, and one who
    // connects meanwhile is accepted and gets no TLS handshake. Thawed, it
    // goes on where it stood.
    void setFrozen(bool frozen);

    // ---- Queues -----------------------------------------------------------
    // The front account of the region's queue gets a game server; false when
    // the queue is empty.
    bool assignFront(int regionId);
    // Every offered server that nobody started lapses now, as it does by
    // itself once its confirmation time and margin are over.
    void lapseOffers();
    // What later assignments carry: the game server and the confirmation
    // times of `options` (its autoAssignMs is not changed).
    void setAssignment(const Options& options);
    std::vector<int> queueOf(int regionId) const;
    // Puts the accounts in the region's queue as if they had joined it, each
    // behind those of its level (no join record); every queued account hears
    // its position.
    void enqueue(int regionId, const std::vector<int>& accountIds);
    // Others who wait: an account that joins a region's empty queue finds
    // them in it, placed by their levels (vipFlag, svipFlag) as every joiner
    // is, and the one at the front leaves it one at a time: with a step
    // above 0 by itself, the first `stepMs` after the join and each next one
    // `stepMs` later; with a step of 0 or less only when letWaitingLeave
    // says so. Nobody is assigned while one of them stands at the front.
    // Their levels count in the VIP and SVIP figures of the queue, and the
    // region's member list shows them while they wait. An empty list:
    // nobody waits there.
    void setWaitingAhead(const std::vector<Tarnix::GlsQueueMember>& others, int stepMs);
    // How a signed-in account looks in a region's member list while it
    // queues (avatar, cover, levels, caption), as the service's own record of
    // the account gives it; without one its row has only the nickname and
    // the account queues with no membership. A later look replaces it.
    void setQueueLook(const Tarnix::GlsQueueMember& look);
    // The other at the front of the region's queue leaves it now (those
    // behind hear their new place); false when none stands there.
    bool letWaitingLeave(int regionId);
    // Called, with the server's lock held, after every change of a queue
    // (a join, a leave, an assignment, one of the others served) with every
    // region's queue, front first; it must not call back into the server.
    using QueueWatcher = std::function<void(const std::map<int, std::vector<int>>&)>;
    void setQueueWatcher(QueueWatcher watcher);
    // Called, with the server's lock held, when a room game's start makes its
    // room (its maker on seat 0, the start's room name and password); it must
    // not call back into the server. Such a room is its maker's game: it goes
    // with the server he gives up, lets lapse or leaves for another queue, and
    // while he is not in it the list leaves it out and a join is refused
    // (kRoomHostAway).
    using RoomWatcher = std::function<void(const Tarnix::GlsRoomRecord&, const std::string& password)>;
    void setRoomWatcher(RoomWatcher watcher);

    // Called, with the server's lock held, for every join the server
    // accepts, with the account and what it asked for (game, mode, save);
    // it must not call back into the server.
    using JoinWatcher = std::function<void(int accountId, const Tarnix::GlsQueueJoinInfo&)>;
    void setJoinWatcher(JoinWatcher watcher);

    // ---- Control ------------------------------------------------------------
    bool push(int accountId, int code, const Json::Value& data);
    template <class T>
    bool pushRecord(int accountId, int code, const T& payload) {
        return push(accountId, code, Tarnix::record::toJson(payload));
    }
    bool pushRaw(int accountId, std::uint16_t frameType, const std::string& payload);
    bool kick(int accountId, int code, const std::string& message);
    // The account's game (or the game it watched) has ended on its game
    // server, as a real lobby learns from there: the account's running
    // games no longer hold it, nor a room its seat, and a signed-in account
    // hears of it with the account status text (event 27), which makes a
    // client ask again.
    void endGame(int accountId, bool watched);
    bool drop(int accountId);

    // ---- Observation --------------------------------------------------------
    std::vector<RequestLogEntry> requests() const;
    std::vector<RequestLogEntry> requests(const std::string& op) const;
    // Waits until at least `count` requests named `op` have arrived; copies
    // the last of them to `last` when given.
    bool waitForRequests(const std::string& op, std::size_t count, std::chrono::milliseconds timeout,
                         RequestLogEntry* last = nullptr) const;
    bool waitForSignedIn(std::size_t count, std::chrono::milliseconds timeout) const;
    std::size_t signedInCount() const;
    // Connections the server has seen end (either side).
    std::size_t closedCount() const;
    // Connections accepted while frozen, their handshake held.
    std::size_t heldConnections() const;
    // Pings answered with their pong.
    std::size_t pingsAnswered() const;
    // Who sits where in the game the account plays in a room (the room's
    // players, the account among them) or an arena match (the account and
    // its opponent), or else watches (the watched game's players); none when
    // it does neither. A game server asks it of the
    // lobby to name a room's seats.
    std::optional<std::vector<Tarnix::GlsPlayerEntry>> seatsAround(int accountId) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace lobbytest
