#include "tarnix/lobby/GlsConnect.h"

#include "tarnix/lobby/GlsProtocol.h"
#include "tarnix/lobby/RecordJson.h"
#include "tarnix/transport/ConnectCancel.h"
#include "tarnix/transport/Connection.h"
#include "tarnix/transport/Json.h"

#include <glog/logging.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>

namespace Tarnix {

using transport::Connection;

namespace {

enum class SignIn { Waiting, Ok, Refused, Closed, Garbled, Stopped };

// What a tick finds of a signed-in session.
enum class Liveness { Fine, Ask, Silent };

// Codes the program reserves for itself, and 0, cannot be a refusal.
int refusalCode(int serverCode) {
    return (serverCode == 0 || serverCode == -1 || serverCode == -2) ? GlsResult_Refused : serverCode;
}

}  // namespace

struct GlsConnect::Session {
    std::unique_ptr<Connection> connection;
    std::atomic<bool> active{true};
    std::atomic<bool> lostReported{false};

    // The caller's notify object, called under `notifyMutex` and withdrawn
    // under it: once withdrawn, no call is running and none follows, so the
    // owner may destroy the object. Recursive, because a notify may stop
    // its own connection, which withdraws on the same thread.
    std::recursive_mutex notifyMutex;
    I_GlsNotify* notify = nullptr;

    void tell(int code, void* data) {
        std::lock_guard<std::recursive_mutex> lock(notifyMutex);
        if (active && notify) notify->notify(code, data);
    }

    void withdrawNotify() {
        std::lock_guard<std::recursive_mutex> lock(notifyMutex);
        notify = nullptr;
    }

    std::mutex mutex;
    std::condition_variable signedIn;
    SignIn state = SignIn::Waiting;
    int refusal = 0;

    // Liveness: the I/O thread marks what came, the owner's ticks judge it
    // on the owner's clock (which the I/O thread does not know).
    std::atomic<bool> heard{false};
    std::atomic<bool> asked{false};  // a request went out since the last ping
    std::atomic<int> answeredPing{0};
    std::mutex tickMutex;  // what follows
    double lastHeard = std::nan("");
    double pingSince = std::nan("");  // the ping that waits for its pong
    int pingSeq = 0;

    Liveness tick(double now, int& ping) {
        std::lock_guard<std::mutex> lock(tickMutex);
        if (heard.exchange(false) || std::isnan(lastHeard)) lastHeard = now;
        if (!std::isnan(pingSince) && answeredPing.load() == pingSeq) pingSince = std::nan("");
        if (!std::isnan(pingSince)) return now - pingSince >= kAnswerSeconds ? Liveness::Silent : Liveness::Fine;
        // After a request the ping follows at once: its pong says the
        // lobby read the request too.
        if (asked.exchange(false) || now - lastHeard >= kQuietBeforePingSeconds) {
            pingSince = now;
            ping = ++pingSeq;
            return Liveness::Ask;
        }
        return Liveness::Fine;
    }

    // The one place event 0 comes from: the I/O thread, or a tick once it
    // has closed the connection (no callback of that thread follows then).
    void reportLost(std::string reason) {
        if (!active || lostReported.exchange(true)) return;
        LOG(WARNING) << "lobby connection lost: " << reason;
        tell(GlsEvent_Disconnected, &reason);
    }

    void finishSignIn(SignIn result, int code = 0) {
        std::lock_guard<std::mutex> lock(mutex);
        if (state != SignIn::Waiting) return;
        state = result;
        refusal = code;
        signedIn.notify_all();
    }

    SignIn signInState() {
        std::lock_guard<std::mutex> lock(mutex);
        return state;
    }

    void onFrame(std::uint16_t type, const std::string& payload) {
        Json::Value message;
        const bool parsed = transport::parseJson(payload, message) && message.isObject();
        if (signInState() == SignIn::Waiting) {
            if (type != gls::Frame_Welcome || !parsed) {
                finishSignIn(SignIn::Garbled);
                return;
            }
            const auto welcome = record::fromJson<gls::Welcome>(message);
            if (welcome.result == 0) finishSignIn(SignIn::Ok);
            else finishSignIn(SignIn::Refused, welcome.result);
            return;
        }
        if (signInState() != SignIn::Ok) return;
        heard = true;
        if (type == gls::Frame_Pong) {
            if (parsed) answeredPing = record::fromJson<gls::Ping>(message).seq;
            return;
        }
        if (type != gls::Frame_Event) {
            LOG(WARNING) << "lobby sent unexpected frame type " << type;
            return;
        }
        static constexpr char kCode[] = "code";
        const Json::Value* code = parsed ? message.find(kCode, kCode + sizeof kCode - 1) : nullptr;
        if (!code || !code->isInt()) {
            // A lobby that sends what we cannot read is out of step with us:
            // end the session rather than act on a guess.
            connection->close();
            reportLost("malformed event from lobby");
            return;
        }
        const int eventCode = code->asInt();
        const Json::Value& data = message["data"];
        const bool known = withGlsPayloadType(eventCode, [&](auto tag) {
            using T = typename decltype(tag)::type;
            T payloadRecord{};
            record::fromJson(data, payloadRecord);
            if (eventCode == GlsEvent_Disconnected) return;  // only we decide that one
            tell(eventCode, &payloadRecord);
        });
        if (!known) LOG(WARNING) << "lobby sent unknown event " << eventCode;
    }

    void onClosed(const std::string& reason) {
        if (signInState() == SignIn::Waiting) {
            finishSignIn(SignIn::Closed);
            return;
        }
        if (signInState() == SignIn::Ok) reportLost(reason);
    }
};

GlsConnect::GlsConnect() = default;

GlsConnect::~GlsConnect() {
    Stop();
    reapRetired();
}

void GlsConnect::reapRetired() {
    std::vector<std::shared_ptr<Session>> retired;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        retired.swap(retired_);
    }
    // Waits for a notify still running on another thread; returns at once
    // for finished sessions and for the caller's own.
    for (auto& s : retired) s->connection->close();
}

GlsConnect::StopMark GlsConnect::CurrentStopMark() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stops_;
}

int GlsConnect::Start(Description description, I_GlsNotify* notify, unsigned int timeoutMs) {
    return Start(std::move(description), notify, timeoutMs, CurrentStopMark());
}

int GlsConnect::Start(Description description, I_GlsNotify* notify, unsigned int timeoutMs, StopMark since) {
    endSession();
    reapRetired();
    const unsigned stopsAtEntry = since;
    const auto timeout = std::chrono::milliseconds(timeoutMs ? timeoutMs : 10000u);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const bool viaProxy = !description.proxyHost.empty() && description.proxyPort > 0;
    const std::string host = viaProxy ? description.proxyHost : description.lobbyHost;
    const int port = viaProxy ? description.proxyPort : description.lobbyPort;
    if (host.empty() || port <= 0 || port > 65535) {
        LOG(WARNING) << "lobby start without a usable address";
        return GlsResult_BadDescription;
    }

    // Registered where Stop looks, in one step with the last look at the
    // count: a Stop either came before (and is seen here) or finds it.
    const auto cancel = std::make_shared<transport::ConnectCancel>();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stops_ != stopsAtEntry) {
            LOG(INFO) << "lobby start stopped before it connected";
            return GlsResult_Stopped;
        }
        connecting_.push_back(cancel);
    }
    std::string error;
    auto connection = Connection::connectTls(host, port, timeout, tls::ClientOptions{description.tlsCaFile}, &error,
                                             transport::kDefaultMaxPayload, nullptr, cancel.get());
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connecting_.erase(std::remove(connecting_.begin(), connecting_.end(), cancel), connecting_.end());
    }
    if (!connection) {
        if (cancel->cancelled()) {
            LOG(INFO) << "lobby start stopped while connecting";
            return GlsResult_Stopped;
        }
        LOG(WARNING) << "lobby connect to " << host << ":" << port << " failed: " << error;
        return std::chrono::steady_clock::now() >= deadline ? GlsResult_Timeout : GlsResult_ConnectFailed;
    }

    // The lobby is mostly quiet while we wait in a queue; without probes a
    // vanished server would never be reported as lost.
    connection->setKeepAlive(30, 10, 3);

    auto session = std::make_shared<Session>();
    session->notify = notify;
    session->connection = std::move(connection);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stops_ != stopsAtEntry) {
            session->connection->close();
            LOG(INFO) << "lobby start stopped while connecting";
            return GlsResult_Stopped;
        }
        signingIn_ = session;
    }
    std::weak_ptr<Session> weak = session;
    transport::ConnectionHandlers handlers;
    handlers.onFrame = [weak](std::uint16_t type, std::string& payload) {
        if (auto s = weak.lock()) s->onFrame(type, payload);
    };
    handlers.onClosed = [weak](const std::string& reason) {
        if (auto s = weak.lock()) s->onClosed(reason);
    };

    gls::Hello hello;
    hello.accountId = description.accountId;
    hello.nickname = description.nickname;
    hello.deviceId = description.deviceId;
    hello.deviceId2 = description.deviceId2;
    hello.loginToken = description.loginToken;
    hello.versionCode = description.versionCode;
    hello.channelKind = description.channelKind;
    hello.lobbyHost = description.lobbyHost;
    hello.lobbyPort = description.lobbyPort;
    Json::Value helloFrame(Json::objectValue);
    helloFrame["description"] = record::toJson(hello);
    session->connection->send(gls::Frame_Hello, transport::writeJson(helloFrame));
    session->connection->start(std::move(handlers));

    SignIn state;
    int refusal;
    {
        std::unique_lock<std::mutex> lock(session->mutex);
        session->signedIn.wait_until(lock, deadline, [&] { return session->state != SignIn::Waiting; });
        state = session->state;
        refusal = session->refusal;
    }
    // Events flow as soon as the sign-in is answered, so the session goes
    // from signingIn_ to session_ in one step: a Stop finds it in one or the
    // other and withdraws its notify, never in neither.
    std::shared_ptr<Session> previous;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (signingIn_ == session) signingIn_.reset();
        // A Stop between the answer and here still wins.
        if (state == SignIn::Ok && stops_ != stopsAtEntry) state = SignIn::Stopped;
        if (state == SignIn::Ok) {
            previous = std::move(session_);
            session_ = session;
        }
    }
    if (state != SignIn::Ok) {
        session->active = false;
        session->withdrawNotify();
        session->connection->close();
        switch (state) {
            case SignIn::Waiting:
                LOG(WARNING) << "lobby did not answer the sign-in in time";
                return GlsResult_Timeout;
            case SignIn::Refused:
                LOG(WARNING) << "lobby refused the sign-in: " << refusal;
                return refusalCode(refusal);
            case SignIn::Garbled:
                LOG(WARNING) << "lobby answered the sign-in with something unreadable";
                return GlsResult_ProtocolError;
            case SignIn::Stopped:
                LOG(INFO) << "lobby start stopped during sign-in";
                return GlsResult_Stopped;
            default:
                LOG(WARNING) << "lobby closed the connection during sign-in";
                return GlsResult_ConnectFailed;
        }
    }

    if (previous) {  // a Start on another thread won the race; its session goes
        previous->active = false;
        previous->withdrawNotify();
        previous->connection->close();
    }
    LOG(INFO) << "lobby signed in at " << host << ":" << port;
    return GlsResult_Ok;
}

void GlsConnect::Stop() {
    std::shared_ptr<Session> signingIn;
    std::vector<std::shared_ptr<transport::ConnectCancel>> connecting;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++stops_;
        signingIn = signingIn_;
        connecting = connecting_;
    }
    // A connect or handshake under way gives up at once.
    for (const auto& cancel : connecting) cancel->cancel();
    // The Start waiting on it wakes, closes it and returns; events that
    // came with an answer just before reach the notify no more.
    if (signingIn) {
        signingIn->finishSignIn(SignIn::Stopped);
        signingIn->withdrawNotify();
    }
    endSession();
}

void GlsConnect::endSession() {
    std::shared_ptr<Session> session;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        session = std::move(session_);
    }
    if (!session) return;
    session->active = false;
    // Waits for a notify under way on the connection's thread (unless this
    // is that thread), so the caller may let its notify object go.
    session->withdrawNotify();
    session->connection->close();
    std::lock_guard<std::mutex> lock(mutex_);
    retired_.push_back(std::move(session));
}

void GlsConnect::Tick(double nowSeconds) {
    std::shared_ptr<Session> session;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        session = session_;
    }
    if (!session || !session->active) return;
    int ping = 0;
    Liveness found = session->tick(nowSeconds, ping);
    if (found == Liveness::Ask) {
        gls::Ping frame;
        frame.seq = ping;
        // Refused only by a connection that ended (its loss comes from its
        // own thread) or by one whose peer left a whole queue unread.
        if (!session->connection->send(gls::Frame_Ping, transport::writeJson(record::toJson(frame))) &&
            session->connection->isOpen()) {
            found = Liveness::Silent;
        }
    }
    if (found != Liveness::Silent) return;
    LOG(WARNING) << "lobby did not answer for " << kAnswerSeconds << " s";
    // Closed first: its thread reports nothing more, so this report is the
    // only one and comes after every event that arrived.
    session->connection->close();
    session->reportLost("the lobby stopped answering");
}

bool GlsConnect::IsConnected() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return session_ && session_->connection->isOpen();
}

template <class Args>
int GlsConnect::sendRequest(const char* op, const Args& args) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!session_ || !session_->connection->isOpen()) return GlsResult_NotConnected;
    Json::Value frame(Json::objectValue);
    frame["op"] = op;
    frame["seq"] = ++seq_;
    frame["args"] = record::toJson(args);
    if (!session_->connection->send(gls::Frame_Request, transport::writeJson(frame))) return GlsResult_SendFailed;
    session_->asked = true;
    return GlsResult_Ok;
}

int GlsConnect::JoinQueue(std::vector<int> serverIds, int gameId, int singlePackId, Game_Mode gameMode,
                          Game_Payment gamePayment, Input_Device inputDevice, int saveId, int serialId,
                          bool extraFlag, std::string text1, std::string text2, int fightGameId,
                          std::string text3, int number, int modId) {
    gls::JoinQueueArgs a;
    a.serverIds = std::move(serverIds);
    a.gameId = gameId;
    a.singlePackId = singlePackId;
    a.gameMode = gameMode;
    a.gamePayment = gamePayment;
    a.inputDevice = inputDevice;
    a.saveId = saveId;
    a.serialId = serialId;
    a.extraFlag = extraFlag;
    a.text1 = std::move(text1);
    a.text2 = std::move(text2);
    a.fightGameId = fightGameId;
    a.text3 = std::move(text3);
    a.number = number;
    a.modId = modId;
    return sendRequest(gls::op::JoinQueue, a);
}

int GlsConnect::LeaveQueue(std::vector<int> regionIds) {
    gls::LeaveQueueArgs a;
    a.regionIds = std::move(regionIds);
    return sendRequest(gls::op::LeaveQueue, a);
}

int GlsConnect::TellResult(int regionId, int roomId, ConnectGSResult result, int code) {
    gls::TellResultArgs a;
    a.regionId = regionId;
    a.roomId = roomId;
    a.result = result;
    a.code = code;
    return sendRequest(gls::op::TellResult, a);
}

int GlsConnect::RequestRunningGame() {
    return sendRequest(gls::op::RequestRunningGame, gls::NoArgs{});
}

int GlsConnect::NotifyRunningGame() {
    return sendRequest(gls::op::NotifyRunningGame, gls::NoArgs{});
}

int GlsConnect::AbandonGames(bool abandonGames, bool abandonWatches) {
    gls::AbandonGamesArgs a;
    a.abandonGames = abandonGames;
    a.abandonWatches = abandonWatches;
    return sendRequest(gls::op::AbandonGames, a);
}

int GlsConnect::QueryAccountStatus(std::vector<int> accountIds) {
    gls::QueryAccountStatusArgs a;
    a.accountIds = std::move(accountIds);
    return sendRequest(gls::op::QueryAccountStatus, a);
}

int GlsConnect::QueryRoomInfo(int roomId) {
    gls::RoomIdArgs a;
    a.roomId = roomId;
    return sendRequest(gls::op::QueryRoomInfo, a);
}

int GlsConnect::RequestRoomList(int regionId, int gameId, bool flag) {
    gls::RequestRoomListArgs a;
    a.regionId = regionId;
    a.gameId = gameId;
    a.flag = flag;
    return sendRequest(gls::op::RequestRoomList, a);
}

int GlsConnect::JoinRoom(int roomId, int position, std::string password) {
    gls::JoinRoomArgs a;
    a.roomId = roomId;
    a.position = position;
    a.password = std::move(password);
    return sendRequest(gls::op::JoinRoom, a);
}

int GlsConnect::ChangeRoomName(int roomId, std::string name) {
    gls::ChangeRoomNameArgs a;
    a.roomId = roomId;
    a.name = std::move(name);
    return sendRequest(gls::op::ChangeRoomName, a);
}

int GlsConnect::ChangeRoomPasswd(int roomId, std::string password) {
    gls::ChangeRoomPasswdArgs a;
    a.roomId = roomId;
    a.password = std::move(password);
    return sendRequest(gls::op::ChangeRoomPasswd, a);
}

int GlsConnect::Chat(int roomId, bool flag, const std::string& text) {
    gls::ChatArgs a;
    a.roomId = roomId;
    a.flag = flag;
    a.text = text;
    return sendRequest(gls::op::Chat, a);
}

int GlsConnect::QueryObservableGameList(int regionId, int gameId, int value) {
    gls::QueryObservableGameListArgs a;
    a.regionId = regionId;
    a.gameId = gameId;
    a.value = value;
    return sendRequest(gls::op::QueryObservableGameList, a);
}

int GlsConnect::RequestObserveGame(int watchId, int gameId) {
    gls::RequestObserveGameArgs a;
    a.watchId = watchId;
    a.gameId = gameId;
    return sendRequest(gls::op::RequestObserveGame, a);
}

int GlsConnect::EnterArenaHall(int gameId, int roomType) {
    gls::ArenaHallArgs a;
    a.gameId = gameId;
    a.roomType = roomType;
    return sendRequest(gls::op::EnterArenaHall, a);
}

int GlsConnect::QuitArenaHall(int gameId, int roomType) {
    gls::ArenaHallArgs a;
    a.gameId = gameId;
    a.roomType = roomType;
    return sendRequest(gls::op::QuitArenaHall, a);
}

int GlsConnect::ReportSpeedAndCPUScore(int ping, int kbps, int cpuScore, int screenWidth,
                                       int screenHeight, int gameId, int roomId) {
    gls::ReportSpeedAndCPUScoreArgs a;
    a.ping = ping;
    a.kbps = kbps;
    a.cpuScore = cpuScore;
    a.screenWidth = screenWidth;
    a.screenHeight = screenHeight;
    a.gameId = gameId;
    a.roomId = roomId;
    return sendRequest(gls::op::ReportSpeedAndCPUScore, a);
}

int GlsConnect::RequestAllRegionStatus() {
    return sendRequest(gls::op::RequestAllRegionStatus, gls::NoArgs{});
}

int GlsConnect::RequestRegionDetail(int regionId) {
    gls::RegionIdArgs a;
    a.regionId = regionId;
    return sendRequest(gls::op::RequestRegionDetail, a);
}

}  // namespace Tarnix
