/*
 * Runs a lobby in the test's own process: it listens on the loopback address over TLS, reads JSON
 * frames from clients and answers them with events, partly from what the test has scripted and
 * partly from queues, rooms and accounts it simulates. A connection goes from the acceptor to
 * State::accept, and its frames then reach onFrame on the connection's own thread, which passes
 * them to handleHello or handleRequest. A ticker thread lapses unstarted servers, lets waiting
 * others leave and assigns servers by itself. Those threads and the test's public calls share one
 * State under its mutex, while connections are closed only with that mutex released. The setup
 * calls work before or after start(); stop() joins the threads and the destructor calls it.
 */
#include "LobbyTestServer.h"

#include "tarnix/lobby/GlsProtocol.h"
#include "http/TestCertificates.h"
#include "tarnix/transport/Acceptor.h"
#include "tarnix/transport/Json.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace lobbytest {

using namespace Tarnix;
using transport::Connection;

namespace {

// How long past the longest confirmation time an unstarted assignment holds.
// How often a lobby that assigns nothing by itself still looks for lapsed servers.
constexpr int kLapseCheckMs = 200;
// The game mode of a start that makes a room of its own.
constexpr int kRoomGameMode = 4;
// The game mode of an arena match, played by two.
constexpr int kArenaGameMode = 5;
// The stage of an arena match whose fight is on (event 28).
constexpr int kArenaStageFight = 2;

// One accepted connection. accountId stays -1 until a Hello is accepted. A closed client keeps its
// entry in State::clients until stop(), so a late callback still finds it and sees from the flag
// that it is done.
struct Client {
    int id = 0;
    std::unique_ptr<Connection> connection;
    int accountId = -1;
    std::string nickname;
    bool signedIn = false;
    bool closed = false;
};

// A room as the lobby keeps it. The seats are in record.players, while members holds the accounts
// that hear its chat. A room added by the test starts with no members, even when its record lists
// players.
struct Room {
    GlsRoomRecord record;
    std::string password;
    std::set<int> members;
    bool madeByStart = false;
    // Who made it by his start; the room is his game, open while he is in it.
    int host = -1;

    // A room added by the test always counts as hosted. One made by a start does so only while its
    // maker is a member: once endGame takes him out, the others may remain, but the room leaves
    // the list and joins are answered with code 4.
    bool hostIn() const { return !madeByStart || members.count(host) > 0; }
};

// A game to watch: the first part is what the list shows, the second is the server to connect to,
// given out only when a watch is granted.
struct Watchable {
    GlsObservableGameList::ObservableGame game;
    GlsObserveGameResult::ObserveGsInfo where;
};

// What the lobby knows of one account. Entries come into being on first mention through
// accounts[id], so an untouched one must mean "nothing held": the code reads playing.roomId >= 1
// as holding a server and watching.id > 0 as watching a game.
struct Account {
    GlsQueueJoinInfo join;
    GlsConnectGSInfo playing;
    // An assigned game server that nobody started lapses, as a real lobby
    // gives the seat away: by then the account plays nothing.
    bool started = false;
    // The region whose queue offered the server not yet started: the offer
    // took the account out of that queue, yet a player who gives the server
    // up leaves "the queue" for it, and that leave is his to make.
    int offeredFrom = -1;
    // Means something only while a server is held and not started; assignFrontLocked sets it anew
    // with each offer.
    std::chrono::steady_clock::time_point lapsesAt{};
    GlsObservableGameList::ObservableGame watching;
    GlsObserveGameResult::ObserveGsInfo watchServer;
};

Json::Value eventFrame(int code, const Json::Value& data) {
    Json::Value frame(Json::objectValue);
    frame["code"] = code;
    frame["data"] = data;
    return frame;
}

}  // namespace

// All state behind the public class. `mutex` guards the lobby's data, freezeMutex guards `held`
// and each change of `frozen`, and tickMutex is for the ticker's sleep and its end. The ticker
// takes `mutex` while holding tickMutex, so nothing may take them the other way round.
struct LobbyTestServer::State {
    Options options;
    std::unique_ptr<transport::Acceptor> acceptor = std::make_unique<transport::Acceptor>();
    bool listening = false;

    mutable std::mutex mutex;
    // Signalled with `mutex` for each logged request, sign-in, answered ping and closing; the
    // waitFor methods sleep on it and count again at each wake.
    mutable std::condition_variable changed;
    int nextClientId = 1;
    std::map<int, std::shared_ptr<Client>> clients;
    // A second sign-in of an account overwrites its entry. The older connection stays open, but
    // events go to the newer one.
    std::map<int, int> clientOfAccount;  // account id -> latest signed-in client
    std::size_t closed = 0;
    std::vector<RequestLogEntry> log;

    std::vector<GlsRegionStatus> regions;
    std::map<int, std::pair<std::string, std::string>> games;
    // Each JoinQueue uses up one entry, front first; when none is left the lobby decides by
    // itself.
    std::deque<GlsReply> joinResults;
    // An account may stand in several regions' queues at once. A queue that has run empty keeps
    // its entry.
    std::map<int, std::deque<int>> queues;  // region id -> account ids, front first
    LobbyTestServer::QueueWatcher queueWatcher;
    LobbyTestServer::RoomWatcher roomWatcher;
    std::map<int, GlsGameBrief> briefs;
    LobbyTestServer::JoinWatcher joinWatcher;
    std::map<int, Account> accounts;
    // A scripted answer replaces the whole computed one for its account and stays until it is set
    // again.
    std::map<int, GlsRunningGames> runningOverrides;
    std::map<int, GlsRegionDetail> detailOverrides;
    std::set<int> detailsListingJoiners;  // regions whose scripted detail lists who joins behind it
    std::map<int, std::array<int, 3>> countOverrides;
    std::map<int, GlsAccountStatus> statuses;
    std::map<int, Room> rooms;
    std::vector<Watchable> watchables;
    std::map<int, std::pair<int, std::string>> observeRefusals;  // watch id -> code, message
    // Keyed by game id and room type; the set is who has entered that hall and not quit it.
    std::map<std::pair<int, int>, std::set<int>> arenaHalls;
    GlsScoreReportResult scoreReport;
    std::vector<GlsArenaHallEntry> arenaHallEntries;
    // Who an arena match may meet (setArenaOpponents), and each match's two
    // seats by the account that was given its server.
    std::vector<GlsPlayerEntry> arenaOpponents;
    std::map<int, std::vector<GlsPlayerEntry>> arenaMatches;
    bool silent = false;
    std::set<std::string> ignoredOps;
    std::map<std::string, std::deque<GlsReply>> failures;  // op -> the next answers' results
    int signInRefusal = 0;
    // Starts at 1 because a roomId below 1 is read as holding no server.
    int nextAssignment = 1;
    int nextJoinId = 1;
    // Others who wait ahead of a joiner (setWaitingAhead), and when the one
    // at the front of each region's queue leaves it.
    std::vector<GlsQueueMember> waitingAhead;
    std::map<int, GlsQueueMember> queueLooks;  // account id -> its row while it queues
    // At zero or less the others never leave by time, only when the test calls letWaitingLeave.
    int waitingStepMs = 0;
    std::map<int, std::chrono::steady_clock::time_point> nextLeaves;

    std::size_t pings = 0;

    // A frozen server (setFrozen): the connections' threads wait here in
    // their next frame, and connections accepted meanwhile wait unstarted.
    std::atomic<bool> frozen{false};
    mutable std::mutex freezeMutex;
    std::condition_variable thawed;
    std::vector<std::pair<Connection*, transport::ConnectionHandlers>> held;

    std::atomic<bool> ticking{false};
    // The ticker's copy of autoAssignMs, fixed when it starts.
    int assignEveryMs = 0;
    std::thread ticker;
    std::mutex tickMutex;
    std::condition_variable tickWake;

    // The advice that answers a speed report until setScoreReportResult replaces it, so a test
    // that does not care about it gets a successful result.
    State() {
        scoreReport.result = 0;
        scoreReport.message = "ok";
        scoreReport.h264 = GlsCodecAdvice{};
        scoreReport.h264.enabled = 1;
        scoreReport.h264.width = 1280;
        scoreReport.h264.height = 720;
        scoreReport.h264.frameRate = 30;
        scoreReport.h264.bitrate = 4000;
    }

    // ---- helpers, all with `mutex` held ----

    // The scripted failure for the next request of that name, if any.
    std::optional<GlsReply> takeFailure(const std::string& op) {
        // A deque that was used up stays in the map, so finding the op is not enough. Only the
        // branches for LeaveQueue, RequestRoomList and QueryObservableGameList ask here.
        auto it = failures.find(op);
        if (it == failures.end() || it->second.empty()) return std::nullopt;
        GlsReply reply = it->second.front();
        it->second.pop_front();
        return reply;
    }

    // Gives shared ownership, for kick and drop, which go on using the client after they have
    // released `mutex`. Null when the account is not signed in or its connection has closed.
    std::shared_ptr<Client> clientPtr(int accountId) {
        auto it = clientOfAccount.find(accountId);
        if (it == clientOfAccount.end()) return nullptr;
        auto c = clients.find(it->second);
        if (c == clients.end() || c->second->closed) return nullptr;
        return c->second;
    }

    // The plain pointer is for use while `mutex` stays held; past that, take clientPtr instead.
    Client* clientFor(int accountId) {
        auto it = clientOfAccount.find(accountId);
        if (it == clientOfAccount.end()) return nullptr;
        auto c = clients.find(it->second);
        if (c == clients.end() || c->second->closed) return nullptr;
        return c->second.get();
    }

    // False when the server is frozen, the account has no open connection or the send fails. An
    // event lost this way is not kept for later: a thaw does not bring it back.
    bool sendEvent(int accountId, int code, const Json::Value& data) {
        if (frozen) return false;
        Client* c = clientFor(accountId);
        return c && c->connection->send(gls::Frame_Event, transport::writeJson(eventFrame(code, data)));
    }

    template <class T>
    bool sendRecord(int accountId, int code, const T& payload) {
        return sendEvent(accountId, code, record::toJson(payload));
    }

    // The first region with that id, or null. The pointer leads into the vector, which addRegion
    // may move, so it must not outlive the lock.
    const GlsRegionStatus* region(int regionId) const {
        for (const auto& r : regions)
            if (r.regionId == regionId) return &r;
        return nullptr;
    }

    // Tells the scripted others from real accounts: non-null means the account is one of those set
    // by setWaitingAhead. It decides whether the front of a queue leaves by time or is assigned a
    // server by the ticker.
    const GlsQueueMember* waiting(int accountId) const {
        for (const auto& other : waitingAhead)
            if (other.accountId == accountId) return &other;
        return nullptr;
    }

    // The row of a queued account: an other who waits as he was given, a
    // signed-in account with its look and the nickname it signed in with.
    GlsQueueMember memberRow(int accountId, int position) {
        GlsQueueMember member;
        // The scripted other's row wins over a look set for the same account. Position and account
        // id are then overwritten in any case, so what the script put there does not matter.
        if (const GlsQueueMember* other = waiting(accountId)) {
            member = *other;
        } else if (const auto look = queueLooks.find(accountId); look != queueLooks.end()) {
            member = look->second;
        }
        member.position = position;
        member.accountId = accountId;
        if (Client* client = clientFor(accountId)) {
            // A client that signed in with an empty nickname keeps the one its row already has.
            if (!client->nickname.empty()) member.nickname = client->nickname;
        }
        return member;
    }

    // The level a queue serves an account by: 0 SVIP, 1 VIP, 2 the rest,
    // as the rows the queue shows of it say.
    int levelOf(int accountId) {
        const GlsQueueMember row = memberRow(accountId, 0);
        // With both flags set, SVIP wins.
        return row.svipFlag != 0 ? 0 : row.vipFlag != 0 ? 1 : 2;
    }

    // A queue serves SVIP members first, then VIP members, then the rest,
    // each level in the order its members came.
    void placeInQueue(std::deque<int>& queue, int accountId) {
        // An account already in the queue keeps its place, so joining again neither doubles it nor
        // moves it.
        if (std::find(queue.begin(), queue.end(), accountId) != queue.end()) return;
        const int level = levelOf(accountId);
        // Finds the first member of a lower rank, which has the higher number. In a queue with
        // levels 0, 1, 2, 2 a VIP goes in at index 2, behind the other VIP and before both of the
        // rest. When nobody ranks lower, the iterator is the end and he is appended.
        auto after = std::find_if(queue.begin(), queue.end(), [&](int other) { return levelOf(other) > level; });
        queue.insert(after, accountId);
    }

    // Collects one entry for each queue the account stands in; an empty list is how the callers
    // know it is not queued.
    GlsQueueState queueStateOf(int accountId) {
        GlsQueueState state;
        for (const auto& [regionId, queue] : queues) {
            auto it = std::find(queue.begin(), queue.end(), accountId);
            if (it == queue.end()) continue;
            GlsQueueEntry entry;
            entry.regionId = regionId;
            if (const auto* r = region(regionId)) entry.name = r->name;
            // The place and the counts are of the whole queue, the account
            // among them: a client takes the members ahead of his level
            // from the place for what it shows.
            entry.position = static_cast<int>(it - queue.begin());
            entry.total = static_cast<int>(queue.size());
            for (int id : queue) {
                const int level = levelOf(id);
                // The comparison adds 1 or 0, so these become the numbers of SVIP and VIP members
                // in the whole queue, the account included.
                entry.svipValue += level == 0;
                entry.vipValue += level == 1;
            }
            state.queues.push_back(entry);
        }
        // The last accepted join, which stays after the account has left its queues. An account
        // not known until now gets an empty entry here.
        state.request = accounts[accountId].join;
        return state;
    }

    // Sends each listed account its own view of the queues. Scripted others may be in the set:
    // they have no connection, so the send for them just returns false. Call it once the queues
    // are in their final shape.
    void sendQueueStates(const std::set<int>& accountIds) {
        for (int id : accountIds) sendRecord(id, GlsEvent_QueueState, queueStateOf(id));
        // Every change of a queue ends here: the watcher sees the queues as they now stand.
        if (queueWatcher) {
            // The copy also holds queues that are empty, so a watcher can see one run out. It is
            // called with `mutex` held and must not call back into methods of this server that
            // lock it, or it would wait for itself.
            std::map<int, std::vector<int>> now;
            for (const auto& [regionId, queue] : queues) now[regionId].assign(queue.begin(), queue.end());
            queueWatcher(now);
        }
    }

    // Takes the account out of every queue (of the listed regions, or of
    // the one region); returns who else must hear of it.
    std::set<int> removeFromQueues(int accountId, const std::vector<int>* only = nullptr, int onlyRegion = -1) {
        // The result is a set because somebody may share several queues with the leaver and should
        // hear of it once. The leaver is not in it; callers add him when he is to be told too.
        std::set<int> affected;
        for (auto& [regionId, queue] : queues) {
            if (only && std::find(only->begin(), only->end(), regionId) == only->end()) continue;
            if (onlyRegion >= 0 && regionId != onlyRegion) continue;
            auto it = std::find(queue.begin(), queue.end(), accountId);
            if (it == queue.end()) continue;
            // Those behind the leaver move up, and everyone counts one
            // fewer in the queue.
            for (int other : queue) {
                if (other != accountId) affected.insert(other);
            }
            // Erased only after the loop over the queue, since erasing from a deque invalidates
            // the iterators the loop uses.
            queue.erase(it);
        }
        return affected;
    }

    // Fills an empty queue with the scripted others just before a real account joins it. Both go
    // in by level, so an SVIP joiner still lands before others who are VIP or ordinary.
    void putWaitingAhead(int regionId) {
        if (waitingAhead.empty()) return;
        auto& queue = queues[regionId];
        for (const auto& other : waitingAhead) placeInQueue(queue, other.accountId);
        // Starts the wait anew from the moment the queue is filled, so the first other leaves one
        // full step after the join.
        nextLeaves[regionId] = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitingStepMs);
    }

    bool letFrontLeaveLocked(int regionId) {
        auto& queue = queues[regionId];
        // Only a scripted other may leave this way. With a real account at the front nothing
        // happens, as that one waits for a server.
        if (queue.empty() || !waiting(queue.front())) return false;
        // The removal is an argument and so is done before the states are sent; everybody hears of
        // the queue without the leaver.
        sendQueueStates(removeFromQueues(queue.front(), nullptr, regionId));
        return true;
    }

    // The other at the front of each queue leaves it once its time has
    // come (when they leave by themselves).
    void letWaitingLeaveLocked() {
        if (waitingStepMs <= 0) return;
        const auto now = std::chrono::steady_clock::now();
        for (auto& [regionId, due] : nextLeaves) {
            if (now < due) continue;
            // The next time is set only when somebody did leave. While a real account is at the
            // front the region stays due, so an other who comes to the front behind it leaves at
            // the next check. The step counts from now, so a late check does not make several
            // leave at once.
            if (letFrontLeaveLocked(regionId)) due = now + std::chrono::milliseconds(waitingStepMs);
        }
    }

    // Gives the account at the front a game server. False when the region has no queue or an empty
    // one. It does not look at whether the front is a scripted other; the ticker sorts those out
    // beforehand.
    bool assignFrontLocked(int regionId) {
        auto q = queues.find(regionId);
        if (q == queues.end() || q->second.empty()) return false;
        const int accountId = q->second.front();
        // Takes the account out of the queues of every region, not just this one, since one offer
        // ends all its waiting. The id was copied out before this, as the front changes here.
        std::set<int> affected = removeFromQueues(accountId);
        Account& account = accounts[accountId];
        GlsConnectGSInfo info;
        info.regionId = regionId;
        info.roomId = nextAssignment++;
        info.gsAddress = options.gsAddress;
        info.tcpPort = options.gsTcpPort;
        info.udpPort = options.gsUdpPort;
        info.confirmSeconds = options.confirmSeconds;
        // A level without a time of its own gets the common one.
        info.svipConfirmSeconds = options.svipConfirmSeconds.value_or(options.confirmSeconds);
        info.vipConfirmSeconds = options.vipConfirmSeconds.value_or(options.confirmSeconds);
        info.gameId = account.join.gameId;
        info.gameMode = account.join.gameMode;
        info.saveId = account.join.saveId;
        account.playing = info;
        account.started = false;
        account.offeredFrom = regionId;
        // The room and the match are made before the event goes out, so a room watcher has already
        // run when the client hears of its server.
        if (account.join.gameMode == kRoomGameMode) makeRoomLocked(accountId, info);
        if (account.join.gameMode == kArenaGameMode) makeArenaMatchLocked(accountId);
        const int confirm = std::max({info.confirmSeconds, info.svipConfirmSeconds, info.vipConfirmSeconds});
        // Counts from the longest of the three times, whatever the account's level. With times of
        // 30, 60 and 45 seconds and a margin of 5, the offer lapses 65 seconds from now.
        account.lapsesAt = std::chrono::steady_clock::now() + std::chrono::seconds(confirm + options.lapseMarginSeconds);
        sendRecord(accountId, GlsEvent_GameServerAssigned, info);
        // The account is told as well: its state now lists no queue.
        affected.insert(accountId);
        sendQueueStates(affected);
        return true;
    }

    // A room game's start makes its room, its maker on the first seat: the
    // room list shows it, locked when the start gave it a password, and
    // others join it with that password.
    void makeRoomLocked(int accountId, const GlsConnectGSInfo& info) {
        // A room with that number, such as one the test added, is left as it is.
        if (rooms.count(info.roomId)) return;
        const GlsQueueJoinInfo& join = accounts[accountId].join;
        Room room;
        room.record.roomId = info.roomId;
        const auto brief = briefs.find(join.gameId);
        if (brief != briefs.end()) room.record.game = brief->second;
        // Set after the brief is copied, so the id is right even when no brief was given for the
        // game.
        room.record.game.gameId = join.gameId;
        room.record.regionId = info.regionId;
        if (const auto* r = region(info.regionId)) room.record.regionName = r->name;
        GlsPlayerEntry maker;
        maker.position = 0;
        maker.accountId = accountId;
        if (Client* c = clientFor(accountId)) maker.nickname = c->nickname;
        room.record.players.push_back(maker);
        // For a room game the join's text1 serves as the room's name and text2 as its password; an
        // empty text2 leaves the room open.
        room.record.roomName = join.text1;
        room.password = join.text2;
        room.record.hasPassword = !join.text2.empty();
        room.record.playSeconds = 0;
        room.record.roomStatus = 1;
        // Needed for hostIn: without the membership the new room would be missing from the list
        // and refuse joins from the start.
        room.members.insert(accountId);
        room.madeByStart = true;
        room.host = accountId;
        rooms[info.roomId] = room;
        // Runs with `mutex` held, like the queue watcher, so the same ban on calling back holds.
        if (roomWatcher) roomWatcher(room.record, room.password);
    }

    // An arena match's two seats: the account on the first, the opponent on
    // the second, as the game server names them to both.
    // The opponent is the first of the candidates who is not the joiner
    // himself, so every player meets someone.
    void makeArenaMatchLocked(int accountId) {
        const auto other = std::find_if(arenaOpponents.begin(), arenaOpponents.end(),
                                        [accountId](const GlsPlayerEntry& p) { return p.accountId != accountId; });
        // With no candidates, or only the joiner himself, no match is made. He still gets his
        // server, but no fight event when he starts.
        if (other == arenaOpponents.end()) return;
        GlsPlayerEntry me;
        me.position = 0;
        me.accountId = accountId;
        if (Client* c = clientFor(accountId)) me.nickname = c->nickname;
        // A copy, so the seat number is set for this match alone and the candidate list stays as
        // the test gave it.
        GlsPlayerEntry opponent = *other;
        opponent.position = 1;
        // Kept under the joiner's account only; the opponent gets no entry by this.
        arenaMatches[accountId] = {me, opponent};
    }

    // The account no longer holds its game server: its client hears that its
    // state changed, as from the real lobby, and asks for it again. The room
    // its start made goes with the server: nobody would meet him there.
    void releaseAssignment(int accountId, const char* why) {
        // Read before `playing` is cleared below, as it is the key to the room.
        const int roomId = accounts[accountId].playing.roomId;
        const auto made = rooms.find(roomId);
        // All three conditions count: a room the test added, or one another account hosts,
        // outlives the release even with the same number.
        if (made != rooms.end() && made->second.madeByStart && made->second.host == accountId) rooms.erase(made);
        // offeredFrom is left to the callers. A player who turns a server down through TellResult
        // keeps it, so the leave he sends next is still answered as a success.
        accounts[accountId].playing = GlsConnectGSInfo{};
        arenaMatches.erase(accountId);
        sendRecord(accountId, GlsEvent_AccountStatusText, std::string(why));
    }

    // Servers offered and never started go back to the lobby once their
    // time (and a margin) is over.
    void lapseAssignmentsLocked(bool everyOne = false) {
        const auto now = std::chrono::steady_clock::now();
        for (auto& [id, account] : accounts) {
            // With everyOne the time no longer matters, but a started server is still spared.
            if (account.playing.roomId >= 1 && !account.started && (everyOne || now > account.lapsesAt)) {
                account.offeredFrom = -1;
                releaseAssignment(id, "lapsed");
            }
        }
    }

    GlsRunningGames runningGamesOf(int accountId) {
        auto over = runningOverrides.find(accountId);
        // The scripted answer goes out as it is, without a look at lapses or queues.
        if (over != runningOverrides.end()) return over->second;
        GlsRunningGames games;
        games.result = 0;
        games.message = "ok";
        Account& account = accounts[accountId];
        // A question that comes past the lapse, before the ticker has seen
        // it, lapses the server as the ticker would, notice and all: else
        // the ticker finds nothing left to lapse and the notice never goes.
        if (account.playing.roomId >= 1 && !account.started && std::chrono::steady_clock::now() > account.lapsesAt) {
            releaseAssignment(accountId, "lapsed");
        }
        games.playing = account.playing;
        games.watching = account.watching;
        games.watchServer = account.watchServer;
        games.queue = queueStateOf(accountId);
        games.starting = 0;
        games.stopping = 0;
        return games;
    }

    // Requests are logged before they are handled, so ignored and refused ones count too. As
    // onFrame holds `mutex` throughout, a test woken by this gets the lock only after the handling
    // is over and finds its effects in place.
    void logRequest(int accountId, const std::string& op, const Json::Value& args) {
        log.push_back(RequestLogEntry{accountId, op, args});
        changed.notify_all();
    }

    // ---- requests ----

    void handleHello(Client& c, const Json::Value& message) {
        const auto hello = record::fromJson<gls::Hello>(message["description"]);
        logRequest(hello.accountId, "Hello", record::toJson(hello));
        // The Hello is in the log by now, so a test can wait for it although the client gets no
        // answer.
        if (silent) return;
        gls::Welcome welcome;
        if (signInRefusal != 0 || hello.accountId <= 0 || hello.loginToken.empty()) {
            // A scripted code wins; otherwise an account id of zero or less, or an empty token, is
            // refused with 401. The client stays unsigned and may send another Hello on the same
            // connection.
            welcome.result = signInRefusal != 0 ? signInRefusal : 401;
            welcome.message = kSignInRefused;
            // The client hangs up after reading the refusal; closing here
            // could lose the answer.
            c.connection->send(gls::Frame_Welcome, transport::writeJson(record::toJson(welcome)));
            return;
        }
        c.accountId = hello.accountId;
        c.nickname = hello.nickname;
        c.signedIn = true;
        // From here events for the account go to this connection, even if an older one is still
        // open.
        clientOfAccount[c.accountId] = c.id;
        welcome.result = 0;
        welcome.message = "welcome";
        c.connection->send(gls::Frame_Welcome, transport::writeJson(record::toJson(welcome)));
        changed.notify_all();
    }

    // Answers one request of a signed-in account. The op picks the branch, the arguments are read
    // into that op's record, and the answer goes back as an event to the same account. `mutex` is
    // held throughout, so a request sees and leaves a consistent state.
    void handleRequest(Client& c, const std::string& op, const Json::Value& args) {
        const int me = c.accountId;
        logRequest(me, op, args);
        // Comes after the log entry: an ignored request can still be waited for and counted,
        // though it is neither answered nor carried out.
        if (ignoredOps.count(op)) return;
        // This reference stays good while other calls add accounts, since a std::map does not move
        // its elements.
        Account& account = accounts[me];
        if (op == gls::op::JoinQueue) {
            const auto a = record::fromJson<gls::JoinQueueArgs>(args);
            GlsReply reply{0, "ok"};
            if (!joinResults.empty()) {
                // A scripted result stands in place of the check below for an account already
                // queued, so a scripted 0 lets a waiting account join again. It then keeps its
                // place in queues it already stands in.
                reply = joinResults.front();
                joinResults.pop_front();
            } else if (!queueStateOf(me).queues.empty()) {
                // As the service's lobby: one join an account at a time. The
                // one it waits in stays as it was, record and place alike;
                // the client asks what the account holds and explains.
                reply = GlsReply{kAlreadyQueuedCode, kAlreadyQueued};
            }
            // A join that names no region counts as one with an unknown region, and one unknown id
            // among several fails the whole join.
            bool regionsKnown = !a.serverIds.empty();
            for (int id : a.serverIds) regionsKnown = regionsKnown && region(id);
            // Only a reply that would let the account in gives way to 404; a scripted refusal goes
            // out with its own code and message. The codes 0, -777 and -888 all count as accepted.
            if (!regionsKnown && (reply.code == 0 || reply.code == -777 || reply.code == -888))
                reply = GlsReply{404, kNoSuchRegion};
            const bool accepted = reply.code == 0 || reply.code == -777 || reply.code == -888;
            // Queued again, the account gives up the server it was offered
            // and never started.
            if (accepted && account.playing.roomId >= 1 && !account.started) releaseAssignment(me, "requeued");
            if (accepted) {
                account.offeredFrom = -1;
                GlsQueueJoinInfo& join = account.join;
                // Emptied first, so nothing of an earlier join remains. For a game that addGame
                // never named, the names stay at their defaults instead of those of the last game.
                join = GlsQueueJoinInfo{};
                join.regionIds = a.serverIds;
                join.gameId = a.gameId;
                auto g = games.find(a.gameId);
                if (g != games.end()) {
                    join.gameName = g->second.first;
                    join.shortGameName = g->second.second;
                }
                join.gameMode = a.gameMode;
                join.gamePayment = a.gamePayment;
                join.saveId = a.saveId;
                join.serialId = a.serialId;
                join.extraFlag = a.extraFlag;
                join.singlePackId = a.singlePackId;
                join.inputDevice = a.inputDevice;
                join.text1 = a.text1;
                join.text2 = a.text2;
                join.fightGameId = a.fightGameId;
                join.text3 = a.text3;
                join.number = a.number;
                join.modId = a.modId;
                // The watcher sees the complete join before the client gets its reply and before
                // the account is placed in the queue. It runs with `mutex` held.
                if (joinWatcher) joinWatcher(me, join);
            }
            // The reply goes out before any queue state, so the client learns that it was accepted
            // before it hears its place.
            sendRecord(me, GlsEvent_JoinQueue, reply);
            if (accepted) {
                // Everyone in the queue counts him, and those he goes
                // before move back.
                std::set<int> told{me};
                for (int id : a.serverIds) {
                    auto& queue = queues[id];
                    // The others are put in only when the joiner finds the queue empty, and before
                    // he is placed, so he comes behind those of his own level.
                    if (queue.empty()) putWaitingAhead(id);
                    placeInQueue(queue, me);
                    // Gathered in a set over all regions, so somebody who shares two queues with
                    // the joiner is told once, after the last queue has changed.
                    told.insert(queue.begin(), queue.end());
                }
                sendQueueStates(told);
            }
        } else if (op == gls::op::LeaveQueue) {
            // A scripted refusal leaves the account where it waits.
            if (auto failure = takeFailure(op)) {
                sendRecord(me, GlsEvent_LeaveQueue, *failure);
                return;
            }
            const auto a = record::fromJson<gls::LeaveQueueArgs>(args);
            const bool offered = account.offeredFrom >= 0 &&
                                 (a.regionIds.empty() || std::find(a.regionIds.begin(), a.regionIds.end(),
                                                                   account.offeredFrom) != a.regionIds.end());
            // Must be read before the removal below, which would make every account look unqueued.
            // An offer not yet started counts as queued, though the account stands in no queue by
            // then.
            const bool wasQueued = !queueStateOf(me).queues.empty() || offered;
            // The offer is good for one leave; the next one, with no queue left, is answered as
            // not queued.
            if (offered) account.offeredFrom = -1;
            std::set<int> affected = removeFromQueues(me, &a.regionIds);
            sendRecord(me, GlsEvent_LeaveQueue, wasQueued ? GlsReply{0, "ok"} : GlsReply{1, kNotQueued});
            affected.insert(me);
            sendQueueStates(affected);
        } else if (op == gls::op::TellResult) {
            const auto a = record::fromJson<gls::TellResultArgs>(args);
            // A result for another room number is passed over, such as a late one for a server
            // that has already lapsed. Nothing is sent back for it.
            if (a.roomId == account.playing.roomId) {
                if (a.result == ConnectGS_Started) {
                    account.started = true;
                    account.offeredFrom = -1;
                    // The demo's match has no choosing before it: the lobby
                    // tells the player the fight is on as his game starts.
                    if (arenaMatches.count(me)) sendRecord(me, GlsEvent_Value, kArenaStageFight);
                } else {
                    releaseAssignment(me, "released");
                }
            }
        } else if (op == gls::op::RequestRunningGame) {
            // When the offer has just run out, the client gets the notice of the lapse first and
            // then this answer, which no longer lists the server.
            sendRecord(me, GlsEvent_RunningGames, runningGamesOf(me));
        } else if (op == gls::op::AbandonGames) {
            const auto a = record::fromJson<gls::AbandonGamesArgs>(args);
            // The first number tells whether a game was given up, the second whether a watch was:
            // 1 when there was one, 0 when not.
            GlsIntPair result{0, 0};
            if (a.abandonGames && account.playing.roomId >= 1) {
                account.playing = GlsConnectGSInfo{};
                arenaMatches.erase(me);
                result.first = 1;
            }
            if (a.abandonWatches && account.watching.id > 0) {
                account.watching = GlsObservableGameList::ObservableGame{};
                account.watchServer = GlsObserveGameResult::ObserveGsInfo{};
                result.second = 1;
            }
            // A scripted answer to RequestRunningGame loses what was abandoned too.
            auto over = runningOverrides.find(me);
            if (over != runningOverrides.end()) {
                if (a.abandonGames && over->second.playing.roomId >= 1) {
                    over->second.playing = GlsConnectGSInfo{};
                    result.first = 1;
                }
                if (a.abandonWatches && over->second.watching.id > 0) {
                    over->second.watching = GlsObservableGameList::ObservableGame{};
                    over->second.watchServer = GlsObserveGameResult::ObserveGsInfo{};
                    result.second = 1;
                }
            }
            sendRecord(me, GlsEvent_AbandonGames, result);
        } else if (op == gls::op::QueryAccountStatus) {
            const auto a = record::fromJson<gls::QueryAccountStatusArgs>(args);
            GlsAccountStatusList list;
            list.result = 0;
            for (int id : a.accountIds) {
                auto s = statuses.find(id);
                GlsAccountStatus status = s != statuses.end() ? s->second : GlsAccountStatus{};
                // The id asked for is written in either case, so each row can be told apart even
                // when no status was scripted for it.
                status.accountId = id;
                // Without a scripted status, having an open signed-in connection is what makes an
                // account online.
                if (s == statuses.end()) status.online = clientFor(id) ? 1 : 0;
                list.statuses.push_back(status);
            }
            sendRecord(me, GlsEvent_AccountStatus, list);
        } else if (op == gls::op::QueryRoomInfo) {
            const auto a = record::fromJson<gls::RoomIdArgs>(args);
            GlsRoomInfo info;
            info.roomId = a.roomId;
            auto r = rooms.find(a.roomId);
            if (r == rooms.end()) {
                info.result = 1;
                info.message = kNoSuchRoom;
            } else {
                info.result = 0;
                info.password = r->second.password;
                info.room = r->second.record;
            }
            sendRecord(me, GlsEvent_RoomInfo, info);
        } else if (op == gls::op::RequestRoomList) {
            const auto a = record::fromJson<gls::RequestRoomListArgs>(args);
            GlsRoomList list;
            list.result = 0;
            if (auto failure = takeFailure(op)) {
                list.result = failure->code;
                list.message = failure->message;
            }
            for (const auto& [id, room] : rooms) {
                // A scripted failure sends its code and message with an empty list.
                if (list.result != 0) break;
                if (!room.hostIn()) continue;
                // A region or game id of zero or less in the request means no filter on it.
                if (a.regionId > 0 && room.record.regionId != a.regionId) continue;
                if (a.gameId > 0 && room.record.game.gameId != a.gameId) continue;
                list.rooms.push_back(room.record);
            }
            sendRecord(me, GlsEvent_RoomList, list);
        } else if (op == gls::op::JoinRoom) {
            const auto a = record::fromJson<gls::JoinRoomArgs>(args);
            GlsJoinRoomResult result;
            // The checks run in a fixed order and the first that fails gives the answer: no such
            // room, host away, wrong password, seat taken. A wrong password for a taken seat is
            // therefore answered with 2, not 3.
            auto r = rooms.find(a.roomId);
            // The lobby's reasons are in the players' language, as the
            // service's own lobby gives them.
            if (r == rooms.end()) {
                result = GlsJoinRoomResult{1, kNoSuchRoom, {}};
            } else if (!r->second.hostIn()) {
                // A room is its host's game: without him a player would play alone.
                result = GlsJoinRoomResult{4, kRoomHostAway, {}};
            } else if (r->second.password != a.password) {
                result = GlsJoinRoomResult{2, kWrongRoomPassword, {}};
            } else if (std::any_of(r->second.record.players.begin(), r->second.record.players.end(),
                                   [&](const GlsPlayerEntry& p) { return p.position == a.position; })) {
                result = GlsJoinRoomResult{3, kSeatTaken, {}};
            } else {
                GlsPlayerEntry player;
                player.position = a.position;
                player.accountId = me;
                player.nickname = c.nickname;
                r->second.record.players.push_back(player);
                // Membership makes the joiner a hearer of the room's chat, and endGame later takes
                // both the seat and the membership away. The account's own `playing` is not
                // touched by a join.
                r->second.members.insert(me);
                result.result = 0;
                result.message = "ok";
                result.room.roomId = a.roomId;
                result.room.position = a.position;
                // Counts up over all rooms, so no two joins on this server share a number.
                result.room.joinId = nextJoinId++;
                result.room.gsAddress = options.gsAddress;
                result.room.tcpPort = options.gsTcpPort;
                result.room.udpPort = options.gsUdpPort;
                result.room.gameId = r->second.record.game.gameId;
            }
            sendRecord(me, GlsEvent_JoinRoom, result);
        } else if (op == gls::op::ChangeRoomName) {
            const auto a = record::fromJson<gls::ChangeRoomNameArgs>(args);
            auto r = rooms.find(a.roomId);
            if (r != rooms.end()) r->second.record.roomName = a.name;
            sendRecord(me, GlsEvent_RoomNameChanged,
                       r != rooms.end() ? GlsReply{0, "ok"} : GlsReply{1, kNoSuchRoom});
        } else if (op == gls::op::ChangeRoomPasswd) {
            const auto a = record::fromJson<gls::ChangeRoomPasswdArgs>(args);
            auto r = rooms.find(a.roomId);
            if (r != rooms.end()) {
                r->second.password = a.password;
                // The record carries only this flag, so it must follow the password: setting an
                // empty one shows the room as unlocked.
                r->second.record.hasPassword = !a.password.empty();
            }
            sendRecord(me, GlsEvent_RoomPasswdChanged,
                       r != rooms.end() ? GlsReply{0, "ok"} : GlsReply{1, kNoSuchRoom});
        } else if (op == gls::op::Chat) {
            const auto a = record::fromJson<gls::ChatArgs>(args);
            GlsRoomChat chat{a.roomId, me, a.flag ? 1 : 0, a.text};
            // The speaker hears himself even if he is not a member or the room does not exist. The
            // set keeps a speaker who is also a member from hearing it twice.
            std::set<int> hearers{me};
            auto r = rooms.find(a.roomId);
            if (r != rooms.end()) hearers.insert(r->second.members.begin(), r->second.members.end());
            for (int id : hearers) sendRecord(id, GlsEvent_RoomChat, chat);
        } else if (op == gls::op::QueryObservableGameList) {
            const auto a = record::fromJson<gls::QueryObservableGameListArgs>(args);
            GlsObservableGameList list;
            list.result = 0;
            if (auto failure = takeFailure(op)) {
                list.result = failure->code;
                list.message = failure->message;
            }
            for (const auto& w : watchables) {
                if (list.result != 0) break;
                if (a.regionId > 0 && w.game.regionId != a.regionId) continue;
                if (a.gameId > 0 && w.game.game.gameId != a.gameId) continue;
                list.games.push_back(w.game);
            }
            sendRecord(me, GlsEvent_ObservableGames, list);
        } else if (op == gls::op::RequestObserveGame) {
            const auto a = record::fromJson<gls::RequestObserveGameArgs>(args);
            GlsObserveGameResult result;
            // Starts as a refusal, which stands when no game in the list has the id.
            result.result = 1;
            result.message = kNoSuchGame;
            const auto refusal = observeRefusals.find(a.watchId);
            for (const auto& w : watchables) {
                if (w.game.id != a.watchId) continue;
                // A scripted refusal takes effect only for a game that is in the list; for an
                // unknown id the answer stays "no such game". The account's watch is left
                // unchanged by a refusal.
                if (refusal != observeRefusals.end()) {
                    result.result = refusal->second.first;
                    result.message = refusal->second.second;
                    break;
                }
                result.result = 0;
                result.message = "ok";
                result.gsInfo = w.where;
                // Remembered for later: RequestRunningGame reports it, and seatsAround takes the
                // watched game's players from it.
                account.watching = w.game;
                account.watchServer = w.where;
            }
            sendRecord(me, GlsEvent_ObserveGame, result);
        } else if (op == gls::op::EnterArenaHall || op == gls::op::QuitArenaHall) {
            const auto a = record::fromJson<gls::ArenaHallArgs>(args);
            auto& hall = arenaHalls[{a.gameId, a.roomType}];
            // The hall is a set, so entering twice counts once and quitting without having entered
            // changes nothing. The count sent below already includes the change.
            if (op == gls::op::EnterArenaHall) hall.insert(me);
            else hall.erase(me);
            GlsArenaHallStatus status;
            status.gameId = a.gameId;
            status.roomType = a.roomType;
            status.playerCount = static_cast<int>(hall.size());
            status.entries = arenaHallEntries;
            sendRecord(me, GlsEvent_ArenaHallStatus, status);
        } else if (op == gls::op::ReportSpeedAndCPUScore) {
            sendRecord(me, GlsEvent_ScoreReport, scoreReport);
        } else if (op == gls::op::RequestAllRegionStatus) {
            // A copy, so the counters worked out here go into this answer only and the regions
            // stay as the test gave them.
            std::vector<GlsRegionStatus> list = regions;
            for (auto& r : list) {
                const auto counts = countOverrides.find(r.regionId);
                if (counts == countOverrides.end()) {
                    // Without scripted counts, counter3 and counter5 both carry the present length
                    // of the queue and counter4 keeps the value the region was added with.
                    r.counter3 = r.counter5 = static_cast<int>(queues[r.regionId].size());
                } else {
                    r.counter3 = counts->second[0];
                    r.counter4 = counts->second[1];
                    r.counter5 = counts->second[2];
                }
            }
            sendRecord(me, GlsEvent_AllRegionStatus, list);
        } else if (op == gls::op::RequestRegionDetail) {
            const auto a = record::fromJson<gls::RegionIdArgs>(args);
            GlsRegionDetail detail;
            const auto* r = region(a.regionId);
            const auto scripted = detailOverrides.find(a.regionId);
            if (scripted != detailOverrides.end()) {
                detail = scripted->second;
                // Others who wait are listed only while they do.
                const auto& queue = queues[a.regionId];
                detail.members.erase(std::remove_if(detail.members.begin(), detail.members.end(),
                                                    [&](const GlsQueueMember& m) {
                                                        // Drops a scripted row only if its account is one of
                                                        // the waiting others and is no longer in the queue.
                                                        // Rows of accounts that are not among the others
                                                        // stay even when they do not queue.
                                                        return waiting(m.accountId) &&
                                                               std::find(queue.begin(), queue.end(), m.accountId) ==
                                                                   queue.end();
                                                    }),
                                     detail.members.end());
                if (detailsListingJoiners.count(a.regionId)) {
                    // The rows of those who do not queue stay on top; the
                    // queue follows in its order, a scripted row standing
                    // for its account where there is one.
                    std::vector<GlsQueueMember> rows;
                    for (const GlsQueueMember& m : detail.members) {
                        if (std::find(queue.begin(), queue.end(), m.accountId) == queue.end()) rows.push_back(m);
                    }
                    int position = 0;
                    for (int id : queue) {
                        auto scriptedRow = std::find_if(detail.members.begin(), detail.members.end(),
                                                        [&](const GlsQueueMember& m) { return m.accountId == id; });
                        rows.push_back(scriptedRow != detail.members.end() ? *scriptedRow : memberRow(id, position));
                        // Numbered by the queue, whatever position the scripted row held. With
                        // scripted rows for A and B, and a queue of X then B, the list becomes A
                        // unchanged, X at 0 and B at 1.
                        rows.back().position = position++;
                    }
                    detail.members = std::move(rows);
                }
            } else {
                detail.result = r ? 0 : 1;
                detail.message = r ? "ok" : kNoSuchRegion;
                if (r) {
                    detail.status = *r;
                    int position = 0;
                    for (int id : queues[a.regionId]) detail.members.push_back(memberRow(id, position++));
                }
            }
            sendRecord(me, GlsEvent_RegionDetail, detail);
        }
        // NotifyRunningGame and unknown operations: logged only.
    }

    // Handles one frame on its connection's own thread. While the server is frozen the thread
    // stops before anything is logged or answered, and the frame is handled after the thaw.
    void onFrame(int clientId, std::uint16_t type, const std::string& payload) {
        {
            // Without `mutex`: the test thaws and asks the server meanwhile.
            std::unique_lock<std::mutex> cold(freezeMutex);
            thawed.wait(cold, [&] { return !frozen; });
        }
        // Filled under the lock and closed after it, because closeClient takes `mutex` itself.
        std::vector<Client*> toClose;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto it = clients.find(clientId);
            if (it == clients.end()) return;
            Client& c = *it->second;
            Json::Value message;
            if (!transport::parseJson(payload, message) || !message.isObject()) {
                // The log keeps at most the first 200 bytes of what could not be read, and the
                // connection is closed.
                logRequest(c.accountId, "<malformed>", Json::Value(payload.substr(0, 200)));
                toClose.push_back(&c);
            } else if (type == gls::Frame_Hello && !c.signedIn) {
                handleHello(c, message);
            } else if (type == gls::Frame_Request && c.signedIn && message["op"].isString()) {
                handleRequest(c, message["op"].asString(), message["args"]);
            } else if (type == gls::Frame_Ping && c.signedIn) {
                // The ping's own number goes back.
                c.connection->send(gls::Frame_Pong, payload);
                ++pings;
                changed.notify_all();
            } else {
                // Covers a second Hello after sign-in, a request or ping before it, a request
                // whose op is not a string and unknown frame types. They are logged without an
                // answer, and the connection stays open.
                logRequest(c.accountId, "<unexpected>", message);
            }
        }
        for (Client* c : toClose) closeClient(c);
    }

    // The connection reports its end here. Like closeClient it looks at the flag first, so a
    // closing that passes through both is counted once.
    void onClosed(int clientId) {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = clients.find(clientId);
        if (it == clients.end() || it->second->closed) return;
        markClosed(*it->second);
    }

    void markClosed(Client& c) {
        c.closed = true;
        ++closed;
        auto a = clientOfAccount.find(c.accountId);
        // Only when the entry still names this client: an account that has signed in again on a
        // newer connection must stay signed in when the old one goes.
        if (a != clientOfAccount.end() && a->second == c.id) clientOfAccount.erase(a);
        changed.notify_all();
    }

    // Without `mutex`: closing joins the connection's thread, which may be
    // waiting for it.
    void closeClient(Client* c, bool flushFirst = false) {
        // Waits up to a second for what was sent last to go out; kick needs this so that its event
        // is not lost with the connection.
        if (flushFirst) c->connection->flush(std::chrono::milliseconds(1000));
        c->connection->close();
        std::lock_guard<std::mutex> lock(mutex);
        // The close may already have brought onClosed here from the connection's thread, hence the
        // test.
        if (!c->closed) markClosed(*c);
    }

    // Takes ownership of a new connection. The client must be in the map before the connection
    // starts, because its first frame looks the client up by id.
    void accept(std::unique_ptr<Connection> connection) {
        auto client = std::make_shared<Client>();
        Connection* raw = connection.get();
        int id;
        {
            std::lock_guard<std::mutex> lock(mutex);
            id = nextClientId++;
            client->id = id;
            client->connection = std::move(connection);
            clients[id] = client;
        }
        transport::ConnectionHandlers handlers;
        handlers.onFrame = [this, id](std::uint16_t type, std::string& payload) { onFrame(id, type, payload); };
        handlers.onClosed = [this, id](const std::string&) { onClosed(id); };
        {
            // Its TLS handshake is the connection's thread's first work.
            std::lock_guard<std::mutex> cold(freezeMutex);
            // Read under the same lock in which thaw clears the flag and empties the list.
            // Otherwise a connection could be added just after the thaw had taken the list, and
            // would never start.
            if (frozen) {
                held.emplace_back(raw, std::move(handlers));
                changed.notify_all();
                return;
            }
        }
        raw->start(std::move(handlers));
    }

    // Thaws; with `startHeld` the connections accepted meanwhile begin.
    void thaw(bool startHeld) {
        std::vector<std::pair<Connection*, transport::ConnectionHandlers>> waiting;
        {
            std::lock_guard<std::mutex> cold(freezeMutex);
            frozen = false;
            // Taken out under the lock and started after it is released, so starting a connection
            // does not hold up threads that are waking from the freeze.
            waiting.swap(held);
        }
        thawed.notify_all();
        if (!startHeld) return;
        for (auto& [connection, handlers] : waiting) connection->start(std::move(handlers));
    }

    // The ticker's loop. It holds tickMutex except while it sleeps, and takes `mutex` only for the
    // work of one round.
    void tick() {
        std::unique_lock<std::mutex> lock(tickMutex);
        // Awake at least every kLapseCheckMs (lapses, others leaving), and
        // assigning every assignEveryMs.
        const int period = assignEveryMs > 0 ? std::min(assignEveryMs, kLapseCheckMs) : kLapseCheckMs;
        auto nextAssign = std::chrono::steady_clock::now() + std::chrono::milliseconds(assignEveryMs);
        while (ticking) {
            tickWake.wait_for(lock, std::chrono::milliseconds(period), [&] { return !ticking; });
            if (!ticking) break;
            // In a freeze nothing lapses, leaves or is assigned, though the clocks run on: what
            // fell due meanwhile happens in the first round after the thaw.
            if (frozen) continue;
            std::lock_guard<std::mutex> stateLock(mutex);
            // The order matters for the assignments below: when a waiting other leaves here, the
            // real account behind him can get its server in the same round.
            lapseAssignmentsLocked();
            letWaitingLeaveLocked();
            const auto now = std::chrono::steady_clock::now();
            if (assignEveryMs <= 0 || now < nextAssign) continue;
            nextAssign = now + std::chrono::milliseconds(assignEveryMs);
            std::vector<int> ids;
            for (const auto& [regionId, queue] : queues)
                if (!queue.empty() && !waiting(queue.front())) ids.push_back(regionId);
            for (int id : ids) assignFrontLocked(id);
        }
    }
};

LobbyTestServer::LobbyTestServer() : LobbyTestServer(Options{}) {}

// Nothing listens yet; the test can set up regions, games and rooms before start().
LobbyTestServer::LobbyTestServer(Options options) : state_(std::make_unique<State>()) {
    state_->options = std::move(options);
}

LobbyTestServer::~LobbyTestServer() {
    stop();
}

// Calling it while already listening does nothing and succeeds. When the port cannot be had it
// returns false, leaving `listening` unset and no ticker running.
bool LobbyTestServer::start(std::string* error) {
    if (state_->listening) return true;
    // Started again after a stop: a new listener, at the port of the first.
    if (state_->acceptor->port() != 0) {
        state_->options.port = state_->acceptor->port();
        state_->acceptor = std::make_unique<transport::Acceptor>();
    }
    if (!state_->acceptor->listen("127.0.0.1", state_->options.port, error)) return false;
    state_->acceptor->setTls(testserver::sharedServerTls());
    state_->listening = true;
    // The threads get a plain pointer to State. It stays good because stop(), which the destructor
    // calls, ends them before State is destroyed.
    State* s = state_.get();
    state_->acceptor->start([s](std::unique_ptr<Connection> c) { s->accept(std::move(c)); });
    // The ticker assigns (when asked to) and gives lapsed servers back.
    state_->assignEveryMs = state_->options.autoAssignMs;
    // Set before the thread begins, as the loop would otherwise end at its first test. The
    // interval above is also set first, so the ticker can read it without a lock.
    state_->ticking = true;
    state_->ticker = std::thread([s] { s->tick(); });
    return true;
}

// The order counts: first no new connections, then the thaw, then the ticker, and last the
// connections. It may be called again or without a start.
void LobbyTestServer::stop() {
    State& s = *state_;
    s.acceptor->stop();
    // Closing joins the connections' threads, which a freeze holds; those
    // never started are closed as they are.
    s.thaw(false);
    s.listening = false;
    {
        std::lock_guard<std::mutex> lock(s.tickMutex);
        // Set under the ticker's lock, so the change cannot fall between its test and its sleep
        // and leave the wake unheard.
        s.ticking = false;
    }
    s.tickWake.notify_all();
    if (s.ticker.joinable()) s.ticker.join();
    std::map<int, std::shared_ptr<Client>> clients;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // The clients are copied so that they can be closed with `mutex` released: a connection's
        // thread may need it in onFrame or onClosed before it can end.
        clients = s.clients;
    }
    for (auto& [id, c] : clients) c->connection->close();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Only the connections are forgotten. Log, queues, rooms and accounts remain, so a test can
    // still read them, and a later start() goes on from them.
    s.clients.clear();
    s.clientOfAccount.clear();
}

std::string LobbyTestServer::caFile() { return testserver::sharedTestTls().caFile; }

int LobbyTestServer::port() const {
    return state_->acceptor->port();
}

// Regions are listed in the order they were added. Adding the same id again does not replace the
// first, which is the one lookups find.
void LobbyTestServer::addRegion(const GlsRegionStatus& region) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->regions.push_back(region);
}

void LobbyTestServer::addGame(int gameId, const std::string& name, const std::string& shortName) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->games[gameId] = {name, shortName};
}

// Used for the record of a room that a start makes; without one the room carries just the game's
// id.
void LobbyTestServer::setGameBrief(const GlsGameBrief& brief) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->briefs[brief.gameId] = brief;
}

// Each call answers one JoinQueue, in the order of the calls. A code of 0, -777 or -888 still puts
// the account in the queue, provided its regions are known.
void LobbyTestServer::queueJoinResult(int code, const std::string& message) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->joinResults.push_back(GlsReply{code, message});
}

void LobbyTestServer::addRoom(const GlsRoomRecord& room, const std::string& password) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    Room r;
    r.record = room;
    // Follows the password given here, whatever the record said. A room already held under the
    // same number is replaced.
    r.record.hasPassword = !password.empty();
    r.password = password;
    state_->rooms[room.roomId] = r;
}

// Looks for the account's own arena match first, then for a room where it has a seat, and last for
// a game it watches. The result is a copy, and is empty when none of these applies.
std::optional<std::vector<GlsPlayerEntry>> LobbyTestServer::seatsAround(int accountId) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const auto match = state_->arenaMatches.find(accountId);
    if (match != state_->arenaMatches.end()) return match->second;
    for (const auto& [id, room] : state_->rooms) {
        for (const GlsPlayerEntry& player : room.record.players) {
            if (player.accountId == accountId) return room.record.players;
        }
    }
    const auto account = state_->accounts.find(accountId);
    if (account != state_->accounts.end() && account->second.watching.id > 0) return account->second.watching.players;
    return std::nullopt;
}

void LobbyTestServer::addObservableGame(const GlsObservableGameList::ObservableGame& game,
                                        const GlsObserveGameResult::ObserveGsInfo& where) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->watchables.push_back(Watchable{game, where});
}

void LobbyTestServer::refuseObserve(int watchId, int code, const std::string& message) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Code 0 takes a refusal back; any other code stays in force for every request until then.
    if (code == 0) {
        state_->observeRefusals.erase(watchId);
    } else {
        state_->observeRefusals[watchId] = {code, message};
    }
}

void LobbyTestServer::setRunningGames(int accountId, const GlsRunningGames& games) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->runningOverrides[accountId] = games;
}

// With Joiners::Listed the scripted detail is merged with the present queue at each request;
// otherwise its rows are shown as given, less the others who have left.
void LobbyTestServer::setRegionDetail(int regionId, const GlsRegionDetail& detail, Joiners joiners) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->detailOverrides[regionId] = detail;
    if (joiners == Joiners::Listed) {
        state_->detailsListingJoiners.insert(regionId);
    } else {
        state_->detailsListingJoiners.erase(regionId);
    }
}

void LobbyTestServer::setRegionCounts(int regionId, int counter3, int counter4, int counter5) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->countOverrides[regionId] = {counter3, counter4, counter5};
}

void LobbyTestServer::setAccountStatus(const GlsAccountStatus& status) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->statuses[status.accountId] = status;
}

void LobbyTestServer::setScoreReportResult(const GlsScoreReportResult& result) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->scoreReport = result;
}

void LobbyTestServer::setArenaHallEntries(const std::vector<GlsArenaHallEntry>& entries) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->arenaHallEntries = entries;
}

void LobbyTestServer::setArenaOpponents(const std::vector<GlsPlayerEntry>& candidates) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->arenaOpponents = candidates;
}

// Stays in force until it is switched off, unlike failNext, which serves one request for each
// call.
void LobbyTestServer::ignoreRequests(const std::string& op, bool ignore) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (ignore) {
        state_->ignoredOps.insert(op);
    } else {
        state_->ignoredOps.erase(op);
    }
}

void LobbyTestServer::failNext(const std::string& op, int code, const std::string& message) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->failures[op].push_back(GlsReply{code, message});
}

// Affects the answer to Hello only: accounts already signed in are served as before.
void LobbyTestServer::setSilent(bool silent) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->silent = silent;
}

void LobbyTestServer::setFrozen(bool frozen) {
    if (!frozen) {
        state_->thaw(true);
        return;
    }
    // The flag changes under freezeMutex, so accept either sees the freeze and holds the
    // connection or has passed the check before it began.
    std::lock_guard<std::mutex> cold(state_->freezeMutex);
    state_->frozen = true;
}

void LobbyTestServer::setSignInRefusal(int code) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->signInRefusal = code;
}

// Ends the offers nobody has started at once, without waiting for their time; each account that
// had one is told.
void LobbyTestServer::lapseOffers() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->lapseAssignmentsLocked(true);
}

bool LobbyTestServer::assignFront(int regionId) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->assignFrontLocked(regionId);
}

// Puts accounts in by level without a join request, so there is no reply and no join record. The
// whole queue is told once, after the last of them is placed, and the scripted others are not
// brought in.
void LobbyTestServer::enqueue(int regionId, const std::vector<int>& accountIds) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    auto& queue = state_->queues[regionId];
    std::set<int> affected;
    for (int id : accountIds) state_->placeInQueue(queue, id);
    affected.insert(queue.begin(), queue.end());
    state_->sendQueueStates(affected);
}

// The others are placed when an account next joins an empty queue; one that already has members is
// not filled up.
void LobbyTestServer::setWaitingAhead(const std::vector<GlsQueueMember>& others, int stepMs) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->waitingAhead = others;
    state_->waitingStepMs = stepMs;
}

// The look also carries the flags by which the queue ranks the account, so it should be set before
// the account joins: an account already placed is not moved.
void LobbyTestServer::setQueueLook(const GlsQueueMember& look) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->queueLooks[look.accountId] = look;
}

void LobbyTestServer::setQueueWatcher(QueueWatcher watcher) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->queueWatcher = std::move(watcher);
}

void LobbyTestServer::setRoomWatcher(RoomWatcher watcher) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->roomWatcher = std::move(watcher);
}

void LobbyTestServer::setJoinWatcher(JoinWatcher watcher) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->joinWatcher = std::move(watcher);
}

bool LobbyTestServer::letWaitingLeave(int regionId) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->letFrontLeaveLocked(regionId);
}

void LobbyTestServer::setAssignment(const Options& options) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // The interval set at construction is kept. The ticker works from its own copy made in
    // start(), so a different value here could not reach it while it runs.
    const int autoAssignMs = state_->options.autoAssignMs;
    state_->options = options;
    state_->options.autoAssignMs = autoAssignMs;
}

std::vector<int> LobbyTestServer::queueOf(int regionId) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    auto it = state_->queues.find(regionId);
    if (it == state_->queues.end()) return {};
    return std::vector<int>(it->second.begin(), it->second.end());
}

bool LobbyTestServer::push(int accountId, int code, const Json::Value& data) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->sendEvent(accountId, code, data);
}

// Sends any frame type and payload as given, so a test can send what a client does not expect.
// Unlike push it does not look at whether the server is frozen.
bool LobbyTestServer::pushRaw(int accountId, std::uint16_t frameType, const std::string& payload) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    Client* c = state_->clientFor(accountId);
    return c && c->connection->send(frameType, payload);
}

// Sends the reason under the lock, then closes without it. The shared pointer keeps the client
// alive in between. False when the account has no open connection.
bool LobbyTestServer::kick(int accountId, int code, const std::string& message) {
    std::shared_ptr<Client> c;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        c = state_->clientPtr(accountId);
        if (!c) return false;
        state_->sendRecord(accountId, GlsEvent_Kicked, GlsReply{code, message});
    }
    state_->closeClient(c.get(), true);
    return true;
}

// Ends either the watch or the game, leaving the other alone, and tells the account that its state
// changed.
void LobbyTestServer::endGame(int accountId, bool watched) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    Account& account = state_->accounts[accountId];
    if (watched) {
        account.watching = GlsObservableGameList::ObservableGame{};
        account.watchServer = GlsObserveGameResult::ObserveGsInfo{};
    } else {
        account.playing = GlsConnectGSInfo{};
        state_->arenaMatches.erase(accountId);
        // A player who left a room game gives his seat up.
        for (auto& [id, room] : state_->rooms) {
            auto& players = room.record.players;
            players.erase(std::remove_if(players.begin(), players.end(),
                                         [&](const GlsPlayerEntry& p) { return p.accountId == accountId; }),
                          players.end());
            // Goes through every room, since an account may have joined rooms besides the one made
            // by its own start.
            room.members.erase(accountId);
        }
        // A room made by a start closes with its last player.
        for (auto r = state_->rooms.begin(); r != state_->rooms.end();) {
            // Erasing returns the next element, so the loop never steps from one that is gone.
            // Rooms the test added stay even when nobody is in them.
            r = r->second.madeByStart && r->second.members.empty() ? state_->rooms.erase(r) : std::next(r);
        }
    }
    state_->sendRecord(accountId, GlsEvent_AccountStatusText, std::string(watched ? "watch over" : "game over"));
}

// Closes the connection without any event before it and without flushing, unlike kick.
bool LobbyTestServer::drop(int accountId) {
    std::shared_ptr<Client> c;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        c = state_->clientPtr(accountId);
        if (!c) return false;
    }
    state_->closeClient(c.get());
    return true;
}

std::vector<RequestLogEntry> LobbyTestServer::requests() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->log;
}

std::vector<RequestLogEntry> LobbyTestServer::requests(const std::string& op) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    std::vector<RequestLogEntry> out;
    for (const auto& e : state_->log)
        if (e.op == op) out.push_back(e);
    return out;
}

// Counts over the whole log, not just what comes after the call: with two such requests already
// logged, a count of 3 waits for the next one. It returns at once when enough are there.
bool LobbyTestServer::waitForRequests(const std::string& op, std::size_t count,
                                      std::chrono::milliseconds timeout, RequestLogEntry* last) const {
    std::unique_lock<std::mutex> lock(state_->mutex);
    const RequestLogEntry* found = nullptr;
    const bool ok = state_->changed.wait_for(lock, timeout, [&] {
        std::size_t n = 0;
        for (const auto& e : state_->log)
            if (e.op == op) {
                ++n;
                found = &e;
            }
        return n >= count;
    });
    // Copied while the lock is still held, because the pointer leads into the log, which may move
    // when it grows. It is the newest request of that name; after a timeout the caller's entry is
    // left untouched.
    if (ok && last && found) *last = *found;
    return ok;
}

// Counts accounts, not connections, so one account signed in twice counts once. Accounts whose
// connection has closed no longer count.
bool LobbyTestServer::waitForSignedIn(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->changed.wait_for(lock, timeout, [&] { return state_->clientOfAccount.size() >= count; });
}

std::size_t LobbyTestServer::signedInCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->clientOfAccount.size();
}

// A running total that is never set back, not even by stop().
std::size_t LobbyTestServer::closedCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->closed;
}

// Connections accepted during a freeze and not yet started; they are guarded by freezeMutex, not
// by `mutex`.
std::size_t LobbyTestServer::heldConnections() const {
    std::lock_guard<std::mutex> cold(state_->freezeMutex);
    return state_->held.size();
}

std::size_t LobbyTestServer::pingsAnswered() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->pings;
}

}  // namespace lobbytest
