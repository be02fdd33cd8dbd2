// The connection and its handshake: connecting within the start's deadline,
// the hello and the server's accept, the frames' dispatch on the I/O thread,
// the end of a stream and the teardown. The other pieces of the class live
// beside this file: GsConnectNotify (the server's notifications),
// GsConnectMedia (video and audio), GsConnectTicker (pings and statistics),
// GsConnectInput (the input sender) and GsConnectCommands (control messages).
#include "tarnix/gs/GsConnect.h"

#include "tarnix/gs/GsClock.h"
#include "tarnix/gs/GsProtocol.h"
#include "tarnix/transport/Connection.h"
#include "tarnix/transport/Json.h"

#include <glog/logging.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace Tarnix {

using gs::Clock;
using gs::monotonicUs;

namespace {

// Pauses between attempts to reach a server that is not there: short at
// first (a server that restarts is back in moments), and never so long that
// one back within the time-out waits long for us.
constexpr std::chrono::milliseconds kFirstRetryPause{200};
constexpr std::chrono::milliseconds kLongestRetryPause{1000};

// A connect attempt that a start gave up on runs on by itself until its
// socket and handshake end. The program must not leave while one is inside
// OpenSSL: OpenSSL frees its global state as the program exits, and a thread
// still making its context would then run on freed locks. So OpenSSL's own
// exit waits for the attempts in flight, as long as a server that refuses or
// answers takes to end one; one stuck on a silent network is not waited for.
class ConnectsInFlight {
public:
    static ConnectsInFlight& get() {
        static ConnectsInFlight* const one = new ConnectsInFlight;  // never freed: OpenSSL's exit reads it
        return *one;
    }
    void enter() {
        std::call_once(registered_, [] { OPENSSL_atexit(&ConnectsInFlight::awaitAtExit); });
        std::lock_guard<std::mutex> lock(mutex_);
        ++count_;
    }
    void leave() {
        std::lock_guard<std::mutex> lock(mutex_);
        --count_;
        ended_.notify_all();
    }

private:
    static constexpr std::chrono::seconds kExitPatience{2};
    static void awaitAtExit() {
        ConnectsInFlight& self = get();
        std::unique_lock<std::mutex> lock(self.mutex_);
        self.ended_.wait_for(lock, kExitPatience, [&] { return self.count_ == 0; });
    }
    std::once_flag registered_;
    std::mutex mutex_;
    std::condition_variable ended_;
    int count_ = 0;
};

// Holds an attempt in flight from its first OpenSSL call to its last.
struct InFlight {
    InFlight() { ConnectsInFlight::get().enter(); }
    ~InFlight() { ConnectsInFlight::get().leave(); }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
};

Json::Value describe(const GsConnect::Description& d) {
    Json::Value v(Json::objectValue);
    v["address"] = d.address;
    v["tcpPort"] = d.tcpPort;
    v["udpPort"] = d.udpPort;
    v["width"] = d.width;
    v["height"] = d.height;
    v["bitrate"] = d.bitrate;
    v["fps"] = d.fps;
    v["audioBufferMs"] = d.audioBufferMs;
    v["audioEnabled"] = d.audioEnabled;
    v["capabilityFlags"] = d.capabilityFlags;
    v["connectOption"] = d.connectOption;
    v["gameId"] = d.gameId;
    v["saveId"] = d.saveId;
    v["roomId"] = d.roomId;
    v["gameMode"] = d.gameMode;
    v["clientKind"] = d.clientKind;
    v["startFlags"] = d.startFlags;
    v["accountId"] = d.accountId;
    v["deviceId"] = d.deviceId;
    v["inputDevice"] = d.inputDevice;
    v["loginToken"] = d.loginToken;
    v["spectating"] = d.spectating;
    v["nickname"] = d.nickname;
    v["operatorToken"] = d.operatorToken;
    v["versionCode"] = d.versionCode;
    v["debugLog"] = d.debugLog;
    v["videoDecodeFormat"] = d.videoDecodeFormat;
    v["channel"] = d.channel;
    v["chargepointId"] = d.chargepointId;
    v["lobbyText"] = d.lobbyText;
    v["lobbyValue2"] = d.lobbyValue2;
    v["lobbyText2"] = d.lobbyText2;
    v["lobbyValue5"] = d.lobbyValue5;
    return v;
}

}  // namespace

struct GsConnect::PendingConnect {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    std::unique_ptr<transport::Connection> connection;
    std::string error;
    transport::ConnectFailure failure = transport::ConnectFailure::None;
    // The try spent all the time it was given, the rest of the window: the
    // window's end cut it short, whatever the clocks read when it is looked at.
    bool spentItsTime = false;
};

GsConnect::GsConnect() = default;

GsConnect::~GsConnect() {
    lifeline_->gone = true;
    Stop(true);
    // Stop joined every worker but the one we may be running on, which
    // cannot join itself.
    for (std::thread* t : {&videoThread_, &audioThread_, &tickerThread_}) {
        if (t->joinable()) t->detach();
    }
}

ResultMessage GsConnect::Start(Description desc, I_GsNotify* notify, int timeoutMs) {
    {
        std::lock_guard<std::mutex> lock(startMutex_);
        if (notify_ || !notify) return {GsStart_BadCall, "Start needs a receiver and runs once"};
        notify_ = notify;
    }
    desc_ = desc;
    {
        std::lock_guard<std::mutex> lock(sizeMutex_);
        renderWidth_ = desc.width;
        renderHeight_ = desc.height;
    }
    const auto began = gs::deadlineNow();
    const auto deadline = began + std::chrono::milliseconds(std::max(1, timeoutMs));
    const auto reachBy = std::min(deadline, began + kReachWindow);
    if (stopping_) return {GsStart_Stopped, "stopped"};
    emit(GsNotify_Connecting, nullptr);

    // No thread for an address that cannot be reached: one still starting
    // its TLS when the process ends would race the library's clean-up.
    if (desc.address.empty() || desc.tcpPort <= 0 || desc.tcpPort > 65535) {
        return {GsStart_ConnectFailed, "connect failed: no game server address"};
    }
    ResultMessage failure;
    if (!connectWithin(desc, reachBy, failure)) return failure;
    emit(GsNotify_Connected, nullptr);
    lastReceiveUs_ = monotonicUs();
    if (!startReceiving()) return {GsStart_Stopped, "stopped"};
    Json::Value hello = describe(desc);
    hello["clientTime"] = static_cast<Json::Int64>(monotonicUs());
    send(gs::kHello, hello, true);

    const ResultMessage result = awaitAccept(deadline);
    if (result.s_Code != GsStart_Running) teardown();
    LOG(INFO) << "GsConnect Start " << desc.address << ':' << desc.tcpPort << " -> " << result.s_Code << ' '
              << result.s_Desc;
    return result;
}

bool GsConnect::connectWithin(const Description& desc, Clock::time_point reachBy, ResultMessage& failure) {
    // A server that is not there (restarting, the network gone for a moment)
    // is tried again until `reachBy`; one that answers but fails its proof is
    // not asked again. A failure says what the server did last: a try cut
    // short by the window's end adds nothing to the failure before it.
    std::chrono::milliseconds pause = kFirstRetryPause;
    bool failedBefore = false;
    for (int attempt = 1;; ++attempt) {
        auto pending = std::make_shared<PendingConnect>();
        {
            std::lock_guard<std::mutex> lock(startMutex_);
            if (stopping_) {
                failure = {GsStart_Stopped, "stopped"};
                return false;
            }
            pendingConnect_ = pending;
        }
        launchConnect(desc, reachBy, pending);
        // The connect may take until the window's end; Stop must not wait for it.
        std::unique_lock<std::mutex> lock(pending->mutex);
        pending->done.wait_until(lock, gs::steadyTimeOf(reachBy),
                                 [&] { return pending->finished || pending->abandoned; });
        if (!pending->finished) {
            pending->abandoned = true;
            if (stopping_) {
                failure = {GsStart_Stopped, "stopped"};
            } else if (!failedBefore) {
                failure = {GsStart_TimedOut, "connect timed out"};
            }
            return false;
        }
        if (pending->connection) {
            std::lock_guard<std::mutex> connectionLock(connectionMutex_);
            connection_ = std::move(pending->connection);
            link_ = connection_.get();
            return true;
        }
        const bool notReached = pending->failure == transport::ConnectFailure::NotReached;
        const bool windowOver = gs::deadlineNow() >= reachBy || pending->spentItsTime;
        if (!(notReached && windowOver && failedBefore)) {
            failure = {GsStart_ConnectFailed, "connect failed: " + pending->error};
        }
        if (!notReached || windowOver) return false;
        failedBefore = true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(reachBy - gs::deadlineNow());
        LOG(INFO) << "GsConnect " << desc.address << ':' << desc.tcpPort << " not reached (" << pending->error
                  << "), attempt " << attempt << ", trying again in " << std::min(pause, left).count() << " ms";
        // Stop ends the pause at once.
        pending->done.wait_for(lock, std::min(pause, left), [&] { return pending->abandoned; });
        if (pending->abandoned) {
            failure = {GsStart_Stopped, "stopped"};
            return false;
        }
        if (gs::deadlineNow() >= reachBy) return false;
        pause = std::min(pause * 2, kLongestRetryPause);
    }
}

void GsConnect::launchConnect(const Description& desc, Clock::time_point reachBy,
                              const std::shared_ptr<PendingConnect>& pending) {
    const auto budget = std::chrono::duration_cast<std::chrono::milliseconds>(reachBy - gs::deadlineNow());
    std::thread([pending, host = desc.address, port = desc.tcpPort, trust = tls::ClientOptions{desc.tlsCaFile},
                 budget, inFlight = std::make_shared<InFlight>()] {
        std::string error;
        transport::ConnectFailure failure = transport::ConnectFailure::None;
        const auto given = std::max(budget, std::chrono::milliseconds(1));
        const auto began = std::chrono::steady_clock::now();
        auto connection =
            transport::Connection::connectTls(host, port, given, trust, &error, transport::kDefaultMaxPayload, &failure);
        const bool spentItsTime = !connection && std::chrono::steady_clock::now() - began >= given;
        {
            std::lock_guard<std::mutex> lock(pending->mutex);
            if (pending->abandoned) {
                if (connection) connection->close();
            } else {
                pending->connection = std::move(connection);
                pending->error = error;
                pending->failure = failure;
                pending->spentItsTime = spentItsTime;
                pending->finished = true;
                pending->done.notify_all();
            }
        }
        // What OpenSSL keeps for this thread goes now, while the attempt
        // still counts as in flight, rather than at the thread's exit after
        // it, when the program may be freeing OpenSSL's locks.
        connection.reset();
        OPENSSL_thread_stop();
    }).detach();
}

bool GsConnect::startReceiving() {
    // Under the start lock, so a Stop either comes before (and we leave) or
    // tears down threads that exist.
    std::lock_guard<std::mutex> lock(startMutex_);
    if (stopping_) {
        std::lock_guard<std::mutex> connectionLock(connectionMutex_);
        connection_->close();
        return false;
    }
    startWorkers();
    std::lock_guard<std::mutex> connectionLock(connectionMutex_);
    connection_->start({[this](std::uint16_t type, std::string& payload) { onFrame(type, payload); },
                        [this](const std::string& reason) { onClosed(reason); }});
    return true;
}

ResultMessage GsConnect::awaitAccept(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(startMutex_);
    startChanged_.wait_until(lock, gs::steadyTimeOf(deadline), [&] { return startDone_ || stopping_; });
    // An accept being handled right at the deadline finishes first, so a
    // failed Start is never followed by notifications of a running stream.
    startChanged_.wait(lock, [&] { return startDone_ || stopping_ || !accepting_; });
    if (!startDone_) {
        startDone_ = true;
        startResult_ = stopping_ ? ResultMessage{GsStart_Stopped, "stopped"}
                                 : ResultMessage{GsStart_TimedOut, "server did not answer in time"};
    }
    return startResult_;
}

void GsConnect::Stop(bool immediate) {
    {
        std::lock_guard<std::mutex> lock(startMutex_);
        stopping_ = true;
        if (pendingConnect_) {
            std::lock_guard<std::mutex> pendingLock(pendingConnect_->mutex);
            pendingConnect_->abandoned = true;
            pendingConnect_->done.notify_all();
        }
        startChanged_.notify_all();
    }
    if (!immediate && running_) {
        // The lock only guards the pointer: input calls must not wait for
        // the flush.
        transport::Connection* connection = nullptr;
        {
            std::lock_guard<std::mutex> lock(connectionMutex_);
            connection = connection_.get();
        }
        if (connection && connection->isOpen()) {
            connection->send(gs::kBye, "{}", transport::Lane::Priority);
            connection->flush(std::chrono::milliseconds(200));
        }
    }
    teardown();
}

void GsConnect::teardown() {
    std::lock_guard<std::mutex> lock(teardownMutex_);
    transport::Connection* connection = nullptr;
    {
        std::lock_guard<std::mutex> connectionLock(connectionMutex_);
        connection = connection_.get();
    }
    // The object itself lives until our destructor, so input calls racing
    // with the stop only find it closed.
    if (connection) connection->close();
    running_ = false;
    stopWorkers();
}

void GsConnect::startWorkers() {
    workersStop_ = false;
    videoThread_ = std::thread([this, life = lifeline_] { videoLoop(*life); });
    audioThread_ = std::thread([this, life = lifeline_] { audioLoop(*life); });
    tickerThread_ = std::thread([this] { tickerLoop(); });
}

void GsConnect::stopWorkers() {
    workersStop_ = true;
    {
        std::lock_guard<std::mutex> lock(videoMutex_);
        videoReady_.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(audioMutex_);
        audioReady_.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(tickerMutex_);
        tickerWake_.notify_all();
    }
    for (std::thread* t : {&videoThread_, &audioThread_, &tickerThread_}) {
        // A device or receiver that calls Stop from one of our own threads:
        // that thread ends by itself on its way back; a later Stop on
        // another thread (the destructor's) joins it.
        if (t->joinable() && t->get_id() != std::this_thread::get_id()) t->join();
    }
}

bool GsConnect::emit(int code, void* data) {
    if (!notify_) return true;
    // Ours for the call: the receiver may drop the last owner inside it.
    const std::shared_ptr<Lifeline> life = lifeline_;
    notify_->notify(code, data);
    return !life->gone;
}

void GsConnect::finishStart(int code, const std::string& desc) {
    std::lock_guard<std::mutex> lock(startMutex_);
    if (startDone_) {
        accepting_ = false;
        startChanged_.notify_all();
        return;
    }
    accepting_ = false;
    startDone_ = true;
    startResult_ = {code, desc};
    startChanged_.notify_all();
}

bool GsConnect::endStream(int reason, int value, const std::string& text) {
    if (ended_.exchange(true)) return true;
    running_ = false;
    GsKickInfo info{reason, value, text};
    LOG(INFO) << "GsConnect stream ended, reason " << reason << ' ' << text;
    return emit(GsNotify_Kicked, &info);
}

// ---- receiving (I/O thread) -------------------------------------------------

void GsConnect::onFrame(std::uint16_t type, std::string& payload) {
    bytesReceived_ += payload.size() + transport::kFrameHeaderSize;
    lastReceiveUs_ = monotonicUs();
    if (type == gs::kVideo) return onVideo(payload);
    if (type == gs::kAudio) return onAudio(payload);
    Json::Value message;
    std::string error;
    if (!transport::parseJson(payload, message, &error) || !message.isObject()) {
        LOG(WARNING) << "GsConnect dropped a malformed frame of type " << type << ": " << error;
        return;
    }
    switch (type) {
    case gs::kAccept: onAccept(message); break;
    case gs::kNotify: onNotify(message); break;
    case gs::kPong: onPong(message); break;
    case gs::kKick:
        endStream(message["reason"].isInt() ? message["reason"].asInt() : 0,
                  message["value"].isInt() ? message["value"].asInt() : 0,
                  message["text"].isString() ? message["text"].asString() : std::string());
        break;
    default: break;
    }
}

void GsConnect::onClosed(const std::string& reason) {
    LOG(INFO) << "GsConnect connection closed: " << reason;
    bool wasStarted;
    {
        std::lock_guard<std::mutex> lock(startMutex_);
        wasStarted = startDone_ && startResult_.s_Code == GsStart_Running;
    }
    if (!wasStarted) {
        finishStart(GsStart_Lost, "connection lost: " + reason);
        return;
    }
    if (!stopping_) endStream(GsKick_Disconnected, 0, reason);
}

void GsConnect::onAccept(const Json::Value& message) {
    const int code = message["code"].isInt() ? message["code"].asInt() : GsStart_Lost;
    const std::string desc = message["desc"].isString() ? message["desc"].asString() : std::string();
    {
        std::lock_guard<std::mutex> lock(startMutex_);
        if (startDone_) return;  // Start already gave up
        accepting_ = true;
    }
    if (code != GsStart_Running) {
        finishStart(code, desc);
        return;
    }
    int decodeType = message["decodeType"].isInt() ? message["decodeType"].asInt() : desc_.videoDecodeFormat;
    running_ = true;
    if (!emit(GsNotify_DecodeType, &decodeType) || !emit(GsNotify_Running, nullptr)) return;
    finishStart(GsStart_Running, desc);
}

}  // namespace Tarnix
