#include "tarnix/gs/GsConnect.h"

#include "tarnix/gs/GsProtocol.h"
#include "tarnix/transport/Connection.h"
#include "tarnix/transport/Json.h"
#include "tarnix/transport/JsonText.h"

#include <glog/logging.h>

#include <algorithm>

namespace Tarnix {

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t monotonicUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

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

// Reads the "ints" and "texts" arrays of a notify frame; anything missing or
// of the wrong kind reads as 0 or empty, so a short frame never overruns.
class NotifyReader {
public:
    explicit NotifyReader(const Json::Value& m) : ints_(m["ints"]), texts_(m["texts"]), lists_(m["lists"]) {}
    int i() { return intAt(ints_, ni_++); }
    std::string s() { return textAt(texts_, ns_++); }
    template <int N>
    void fill(int (&out)[N]) {
        for (int k = 0; k < N; ++k) out[k] = i();
    }
    const Json::Value& list(Json::ArrayIndex index) const {
        static const Json::Value empty(Json::arrayValue);
        return lists_.isArray() && index < lists_.size() && lists_[index].isArray() ? lists_[index] : empty;
    }
    static int intAt(const Json::Value& a, Json::ArrayIndex k) {
        return a.isArray() && k < a.size() && a[k].isInt() ? a[k].asInt() : 0;
    }
    static std::string textAt(const Json::Value& a, Json::ArrayIndex k) {
        return a.isArray() && k < a.size() && a[k].isString() ? a[k].asString() : std::string();
    }

private:
    const Json::Value& ints_;
    const Json::Value& texts_;
    const Json::Value& lists_;
    Json::ArrayIndex ni_ = 0;
    Json::ArrayIndex ns_ = 0;
};

// A list element is an object with its own "ints" and "texts".
template <typename Record, typename Fill>
std::vector<Record> readRecords(const Json::Value& list, Fill fill) {
    std::vector<Record> out;
    for (const auto& item : list) {
        if (!item.isObject()) continue;
        NotifyReader r(item);
        Record record;
        fill(r, record);
        out.push_back(std::move(record));
    }
    return out;
}

void fillPlayer(NotifyReader& r, GsPlayerRecord& p) {
    r.fill(p.ids);
    p.name = r.s();
    r.fill(p.values);
}

}  // namespace

struct GsConnect::PendingConnect {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    std::unique_ptr<transport::Connection> connection;
    std::string error;
};

GsConnect::GsConnect() = default;

GsConnect::~GsConnect() { Stop(true); }

ResultMessage GsConnect::Start(Description desc, I_GsNotify* notify, int timeoutMs) {
    {
        std::lock_guard<std::mutex> lock(startMutex_);
        if (notify_ || !notify) return {GsStart_BadCall, "Start needs a receiver and runs once"};
        notify_ = notify;
    }
    desc_ = desc;
    {
        std::lock_guard<std::mutex> lock(videoDeviceMutex_);
        renderWidth_ = desc.width;
        renderHeight_ = desc.height;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(1, timeoutMs));
    if (stopping_) return {GsStart_Stopped, "stopped"};
    emit(GsNotify_Connecting, nullptr);

    // No thread for an address that cannot be reached: one still starting
    // its TLS when the process ends would race the library's clean-up.
    if (desc.address.empty() || desc.tcpPort <= 0 || desc.tcpPort > 65535) {
        return {GsStart_ConnectFailed, "connect failed: no game server address"};
    }
    // The connect may take until the deadline; Stop must not wait for it.
    auto pending = std::make_shared<PendingConnect>();
    {
        std::lock_guard<std::mutex> lock(startMutex_);
        pendingConnect_ = pending;
    }
    const auto budget = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    std::thread([pending, host = desc.address, port = desc.tcpPort, trust = tls::ClientOptions{desc.tlsCaFile},
                 budget] {
        std::string error;
        auto connection = transport::Connection::connectTls(
            host, port, std::max(budget, std::chrono::milliseconds(1)), trust, &error);
        std::lock_guard<std::mutex> lock(pending->mutex);
        if (pending->abandoned) {
            if (connection) connection->close();
            return;
        }
        pending->connection = std::move(connection);
        pending->error = error;
        pending->finished = true;
        pending->done.notify_all();
    }).detach();
    {
        std::unique_lock<std::mutex> lock(pending->mutex);
        pending->done.wait_until(lock, deadline, [&] { return pending->finished || pending->abandoned; });
        if (!pending->finished) {
            pending->abandoned = true;
            return stopping_ ? ResultMessage{GsStart_Stopped, "stopped"}
                             : ResultMessage{GsStart_TimedOut, "connect timed out"};
        }
        if (!pending->connection) {
            return {GsStart_ConnectFailed, "connect failed: " + pending->error};
        }
        std::lock_guard<std::mutex> connectionLock(connectionMutex_);
        connection_ = std::move(pending->connection);
        link_ = connection_.get();
    }
    emit(GsNotify_Connected, nullptr);
    lastReceiveUs_ = monotonicUs();
    {
        // Under the start lock, so a Stop either comes before (and we leave)
        // or tears down threads that exist.
        std::lock_guard<std::mutex> lock(startMutex_);
        if (stopping_) {
            std::lock_guard<std::mutex> connectionLock(connectionMutex_);
            connection_->close();
            return {GsStart_Stopped, "stopped"};
        }
        startWorkers();
        std::lock_guard<std::mutex> connectionLock(connectionMutex_);
        connection_->start({[this](std::uint16_t type, std::string& payload) { onFrame(type, payload); },
                            [this](const std::string& reason) { onClosed(reason); }});
    }
    Json::Value hello = describe(desc);
    hello["clientTime"] = static_cast<Json::Int64>(monotonicUs());
    send(gs::kHello, hello, true);

    ResultMessage result;
    {
        std::unique_lock<std::mutex> lock(startMutex_);
        startChanged_.wait_until(lock, deadline, [&] { return startDone_ || stopping_; });
        // An accept being handled right at the deadline finishes first, so a
        // failed Start is never followed by notifications of a running stream.
        startChanged_.wait(lock, [&] { return startDone_ || stopping_ || !accepting_; });
        if (!startDone_) {
            startDone_ = true;
            startResult_ = stopping_ ? ResultMessage{GsStart_Stopped, "stopped"}
                                     : ResultMessage{GsStart_TimedOut, "server did not answer in time"};
        }
        result = startResult_;
    }
    if (result.s_Code != GsStart_Running) teardown();
    LOG(INFO) << "GsConnect Start " << desc.address << ':' << desc.tcpPort << " -> " << result.s_Code << ' '
              << result.s_Desc;
    return result;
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
    videoThread_ = std::thread([this] { videoLoop(); });
    audioThread_ = std::thread([this] { audioLoop(); });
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
        if (!t->joinable()) continue;
        // A device or receiver that calls Stop from one of our own threads.
        if (t->get_id() == std::this_thread::get_id()) {
            t->detach();
        } else {
            t->join();
        }
    }
}

void GsConnect::emit(int code, void* data) {
    if (notify_) notify_->notify(code, data);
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

void GsConnect::endStream(int reason, int value, const std::string& text) {
    if (ended_.exchange(true)) return;
    running_ = false;
    GsKickInfo info{reason, value, text};
    LOG(INFO) << "GsConnect stream ended, reason " << reason << ' ' << text;
    emit(GsNotify_Kicked, &info);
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
    emit(GsNotify_DecodeType, &decodeType);
    emit(GsNotify_Running, nullptr);
    finishStart(GsStart_Running, desc);
}

void GsConnect::onNotify(const Json::Value& m) {
    if (!m["code"].isInt()) return;
    const int code = m["code"].asInt();
    NotifyReader r(m);
    switch (code) {
    case GsNotify_Kicked: {
        int reason = r.i(), value = r.i();
        endStream(reason, value, r.s());
        break;
    }
    case GsNotify_Connecting:
    case GsNotify_Connected:
    case GsNotify_Running:
        emit(code, nullptr);
        break;
    case GsNotify_StartStep:
    case GsNotify_NetworkDelay:
    case GsNotify_DecodeType: {
        int value = r.i();
        emit(code, &value);
        break;
    }
    case GsNotify_InsertCoin: {
        GsIntsRecord<6> v;
        r.fill(v.values);
        emit(code, &v);
        break;
    }
    case GsNotify_Players: {
        GsPlayerLists lists;
        lists.players = readRecords<GsPlayerRecord>(r.list(0), fillPlayer);
        lists.spectators = readRecords<GsPlayerRecord>(r.list(1), fillPlayer);
        emit(code, &lists);
        break;
    }
    case GsNotify_Rumble: {
        GsIntsRecord<3> v;
        r.fill(v.values);
        emit(code, &v);
        break;
    }
    case 10: case 11: case 12: case 13: {
        GsTextRecord t{r.s()};
        emit(code, &t);
        break;
    }
    case GsNotify_Byte: {
        std::uint8_t b = static_cast<std::uint8_t>(r.i());
        emit(code, &b);
        break;
    }
    case GsNotify_FourInts: {
        GsIntsRecord<4> v;
        r.fill(v.values);
        emit(code, &v);
        break;
    }
    case GsNotify_KickResult: {
        GsIntsRecord<2> v;
        r.fill(v.values);
        emit(code, &v);
        break;
    }
    case GsNotify_PositionResult: {
        GsPositionResult v;
        r.fill(v.values);
        v.text = r.s();
        emit(code, &v);
        break;
    }
    case GsNotify_RoomMember: {
        GsRoomMember v;
        r.fill(v.head);
        v.name = r.s();
        r.fill(v.values);
        r.fill(v.change);
        v.otherName = r.s();
        r.fill(v.otherValues);
        emit(code, &v);
        break;
    }
    case 19: case 20: {
        GsMemberRecord v;
        v.id = r.i();
        v.name = r.s();
        r.fill(v.values);
        emit(code, &v);
        break;
    }
    case GsNotify_ItemResult: {
        GsItemResult v;
        r.fill(v.values);
        v.text = r.s();
        v.last = r.i();
        emit(code, &v);
        break;
    }
    case GsNotify_VideoSaved: {
        GsVideoSaved v;
        v.result = r.i();
        v.name = r.s();
        v.length = r.i();
        v.url = r.s();
        v.last = r.i();
        emit(code, &v);
        break;
    }
    case GsNotify_IntList: {
        GsIntList v;
        r.fill(v.values);
        for (const auto& item : r.list(0)) v.list.push_back(item.isInt() ? item.asInt() : 0);
        emit(code, &v);
        break;
    }
    case GsNotify_TwoTexts: {
        GsTwoTexts v;
        v.first = r.s();
        v.second = r.s();
        emit(code, &v);
        break;
    }
    case GsNotify_Records27: {
        auto records = readRecords<GsRecord27>(r.list(0), [](NotifyReader& item, GsRecord27& rec) {
            rec.id = item.i();
            rec.text = item.s();
            item.fill(rec.values);
            for (auto& n : rec.numbers) n = static_cast<std::uint8_t>(item.i());
        });
        emit(code, &records);
        break;
    }
    case GsNotify_Resolution: {
        GsIntsRecord<4> v;
        r.fill(v.values);
        if (v.values[2] > 0 && v.values[3] > 0 && v.values[2] <= 8192 && v.values[3] <= 8192) {
            std::lock_guard<std::mutex> lock(videoDeviceMutex_);
            pendingWidth_ = v.values[2];
            pendingHeight_ = v.values[3];
        }
        emit(code, &v);
        break;
    }
    default:
        // Codes we have no payload shape for (9, 24, future ones) stay inside.
        break;
    }
}

void GsConnect::onVideo(std::string& payload) {
    gs::VideoHeader header;
    if (!gs::decodeVideoHeader(payload, header)) return;
    ++unitsReceived_;
    std::lock_guard<std::mutex> lock(videoMutex_);
    if (videoQueue_.full()) {
        // The decoder fell behind: everything queued is late already. Drop it
        // and start again clean at the next key frame.
        framesDropped_ += static_cast<std::uint32_t>(videoQueue_.size());
        videoQueue_.clear();
        waitForKey_ = true;
    }
    Unit& unit = videoQueue_.pushSlot();
    unit.payload.swap(payload);
    unit.pts = header.pts;
    unit.key = header.key;
    unit.width = header.width;
    unit.height = header.height;
    videoReady_.notify_one();
}

void GsConnect::onAudio(std::string& payload) {
    if (payload.size() <= gs::kAudioHeaderSize) return;
    std::lock_guard<std::mutex> lock(audioMutex_);
    Unit dropped;
    // Late sound is worse than a gap: keep only the newest.
    if (audioQueue_.full()) audioQueue_.popInto(dropped);
    Unit& unit = audioQueue_.pushSlot();
    unit.payload.swap(payload);
    // The dropped frame's buffer goes back to the reader for a later frame.
    if (!dropped.payload.empty()) payload.swap(dropped.payload);
    unit.pts = gs::getU64(reinterpret_cast<const unsigned char*>(unit.payload.data()));
    audioReady_.notify_one();
}

void GsConnect::onPong(const Json::Value& message) {
    if (!message["t"].isInt64()) return;
    const std::int64_t sent = message["t"].asInt64();
    const std::int64_t now = monotonicUs();
    if (sent <= 0 || sent > now) return;
    int rtt = static_cast<int>((now - sent) / 1000);
    roundTripMs_ = static_cast<std::uint32_t>(rtt);
    emit(GsNotify_NetworkDelay, &rtt);
    GsStreamStatistics stats;
    {
        std::lock_guard<std::mutex> lock(statsMutex_);
        if (!statsPending_) return;
        statsPending_ = false;
        stats = pendingStats_;
    }
    stats.roundTripMs = static_cast<std::uint32_t>(rtt);
    emit(GsNotify_Statistics, &stats);
}

// ---- workers --------------------------------------------------------------

void GsConnect::videoLoop() {
    int sizeGiven[2] = {-1, -1};
    I_VideoDecoder* lastDecoder = nullptr;
    Unit unit;
    while (!workersStop_) {
        bool waitForKey;
        {
            std::unique_lock<std::mutex> lock(videoMutex_);
            videoReady_.wait(lock, [&] { return workersStop_ || !videoQueue_.empty(); });
            if (workersStop_) break;
            videoQueue_.popInto(unit);
            if (waitForKey_ && unit.key) waitForKey_ = false;
            waitForKey = waitForKey_;
        }
        bool askForKey = false;
        {
            std::lock_guard<std::mutex> devices(videoDeviceMutex_);
            if (videoDecoder_ != lastDecoder) {
                lastDecoder = videoDecoder_;
                sizeGiven[0] = sizeGiven[1] = -1;
                if (!unit.key && !waitForKey) {
                    // A new decoder cannot start in the middle of a picture group.
                    std::lock_guard<std::mutex> lock(videoMutex_);
                    waitForKey_ = waitForKey = true;
                }
            }
            if (!videoDecoder_ || waitForKey) {
                ++framesDropped_;
                askForKey = videoDecoder_ != nullptr;
            } else {
                if (sizeGiven[0] != renderWidth_ || sizeGiven[1] != renderHeight_) {
                    videoDecoder_->SetOutputSize(renderWidth_, renderHeight_);
                    sizeGiven[0] = renderWidth_;
                    sizeGiven[1] = renderHeight_;
                }
                Video_DATA_IN in;
                in.pData = reinterpret_cast<const std::uint8_t*>(unit.payload.data()) + gs::kVideoHeaderSize;
                in.nDataLen = static_cast<int>(unit.payload.size() - gs::kVideoHeaderSize);
                in.pts = static_cast<std::int64_t>(unit.pts);
                in.keyFrame = unit.key;
                Video_DATA_OUT out;
                // The devices are the program's: a picture one of them
                // cannot take is dropped, and the stream goes on.
                try {
                    const int result = videoDecoder_->DecodeVideo(&in, &out);
                    ++framesDecoded_;
                    if (result == 0) {
                        if (videoRender_) videoRender_->render(&out);
                        ++framesShown_;
                    } else if (result < 0) {
                        ++framesDropped_;
                    }
                } catch (const std::exception& e) {
                    ++framesDropped_;
                    LOG(ERROR) << "video frame dropped: " << e.what();
                }
            }
        }
        if (askForKey) {
            const auto now = Clock::now();
            std::unique_lock<std::mutex> lock(videoMutex_);
            // One request per half second is enough; the server answers with
            // the next picture it sends.
            if (now - lastKeyRequest_ > std::chrono::milliseconds(500)) {
                lastKeyRequest_ = now;
                lock.unlock();
                RequestKeyFrame();
            }
        }
    }
}

void GsConnect::audioLoop() {
    Unit unit;
    while (!workersStop_) {
        {
            std::unique_lock<std::mutex> lock(audioMutex_);
            audioReady_.wait(lock, [&] { return workersStop_ || !audioQueue_.empty(); });
            if (workersStop_) break;
            audioQueue_.popInto(unit);
        }
        {
            std::lock_guard<std::mutex> devices(audioDeviceMutex_);
            if (audioDecoder_) {
                Audio_DATA_IN in;
                in.pData = reinterpret_cast<const std::uint8_t*>(unit.payload.data()) + gs::kAudioHeaderSize;
                in.nDataLen = static_cast<int>(unit.payload.size() - gs::kAudioHeaderSize);
                in.pts = static_cast<std::int64_t>(unit.pts);
                try {
                    audioDecoder_->DecodeAudio(&in);
                    Audio_DATA_OUT block;
                    while (audioDecoder_->ReadBlock(&block)) {
                        if (audioPlayer_) audioPlayer_->PlayAudio(&block);
                        ++audioBlocks_;
                    }
                } catch (const std::exception& e) {
                    LOG(ERROR) << "audio block dropped: " << e.what();
                }
            }
        }
    }
}

void GsConnect::tickerLoop() {
    auto next = Clock::now() + std::chrono::seconds(1);
    auto lastTick = Clock::now();
    std::uint64_t lastSent = bytesSent_, lastReceived = bytesReceived_;
    while (!workersStop_) {
        {
            std::unique_lock<std::mutex> lock(tickerMutex_);
            // Short waits so a silent server is noticed well within its time-out.
            tickerWake_.wait_until(lock, std::min(next, Clock::now() + std::chrono::milliseconds(100)),
                                   [&] { return workersStop_.load(); });
        }
        if (workersStop_) break;
        const auto now = Clock::now();
        if (running_ && !ended_ && monotonicUs() - lastReceiveUs_ > silenceTimeoutMs_.load() * 1000LL) {
            // Closing first ends the I/O thread, so this report cannot cross
            // one of its notifications.
            transport::Connection* connection = nullptr;
            {
                std::lock_guard<std::mutex> lock(connectionMutex_);
                connection = connection_.get();
            }
            // Outside the lock: a notify still running on the I/O thread may
            // send input, and close waits for it.
            if (connection) connection->close();
            endStream(GsKick_RemoteSilent, 0, "server silent");
            continue;
        }
        if (now < next) continue;
        next += std::chrono::seconds(1);
        if (next < now) next = now + std::chrono::seconds(1);
        if (!running_) continue;
        const auto intervalMs = std::max<std::int64_t>(
            1, std::chrono::duration_cast<std::chrono::milliseconds>(now - lastTick).count());
        lastTick = now;
        const std::uint64_t sent = bytesSent_, received = bytesReceived_;
        GsStreamStatistics stats;
        stats.intervalMs = static_cast<std::uint32_t>(intervalMs);
        {
            std::lock_guard<std::mutex> lock(videoDeviceMutex_);
            stats.videoWidth = static_cast<std::uint32_t>(renderWidth_);
            stats.videoHeight = static_cast<std::uint32_t>(renderHeight_);
        }
        stats.bytesSentPerSecond = static_cast<std::uint32_t>((sent - lastSent) * 1000 / intervalMs);
        stats.bytesReceivedPerSecond = static_cast<std::uint32_t>((received - lastReceived) * 1000 / intervalMs);
        lastSent = sent;
        lastReceived = received;
        stats.videoUnitsReceived = unitsReceived_.exchange(0);
        stats.audioBlocksPlayed = audioBlocks_.exchange(0);
        stats.roundTripMs = roundTripMs_;
        stats.framesShown = framesShown_.exchange(0);
        stats.framesDecoded = framesDecoded_.exchange(0);
        stats.framesDropped = framesDropped_.exchange(0);
        stats.keyFrameRequests = keyRequests_;
        {
            std::lock_guard<std::mutex> lock(statsMutex_);
            stats.framesShownTotal = pendingStats_.framesShownTotal + stats.framesShown;
            stats.framesDroppedTotal = pendingStats_.framesDroppedTotal + stats.framesDropped;
            pendingStats_ = stats;
            statsPending_ = true;
        }
        Json::Value ping(Json::objectValue);
        ping["t"] = static_cast<Json::Int64>(monotonicUs());
        send(gs::kPing, ping, true);
    }
}

// ---- sending --------------------------------------------------------------

bool GsConnect::send(std::uint16_t type, const Json::Value& message, bool priority) {
    return sendText(type, transport::writeJson(message), priority);
}

bool GsConnect::sendText(std::uint16_t type, std::string_view text, bool priority, int coalesceKey,
                         std::uint64_t tag) {
    // No lock of ours around the write: the ticker, the video thread's key
    // frame requests and the input never wait for one another here.
    transport::Connection* link = link_.load(std::memory_order_acquire);
    if (!link || !link->send(type, text, priority ? transport::Lane::Priority : transport::Lane::Normal,
                             coalesceKey, tag)) {
        return false;
    }
    bytesSent_ += text.size() + transport::kFrameHeaderSize;
    return true;
}

namespace {

// Input kinds whose newest value is all that counts.
enum InputCoalescing { kOwnFrame = 0, kMousePosition = 1, kCursorPosition = 2 };

// An event's text with the given number, for a new frame or in place of a
// waiting one's.
template <typename Fields>
class InputText : public transport::Connection::Rewrite {
public:
    InputText(const char* kind, const Fields& fields) : kind_(kind), fields_(fields) {}
    void write(std::uint64_t seq, std::string& out) const {
        transport::JsonText json(out);
        json.object().field("kind", kind_);
        fields_(json);
        json.field("seq", seq).field("t", monotonicUs()).end();
    }
    void payload(std::uint64_t tag, std::string& out) override { write(tag, out); }

private:
    const char* kind_;
    const Fields& fields_;
};

}  // namespace

template <typename Fields>
void GsConnect::sendInput(const char* kind, int coalesceKey, const Fields& fields) {
    if (!controlEnabled_) return;
    transport::Connection* link = link_.load(std::memory_order_acquire);
    if (!link) return;
    InputText<Fields> text(kind, fields);
    // Numbers follow the queue's order: one sender at a time.
    std::lock_guard<std::mutex> lock(inputMutex_);
    if (coalesceKey != kOwnFrame && link->replaceQueued(coalesceKey, text)) return;
    const std::uint32_t seq = ++inputSequence_;
    inputText_.clear();
    text.write(seq, inputText_);
    sendText(gs::kInput, inputText_, true, coalesceKey, seq);
}

void GsConnect::sendCommand(const char* op, Json::Value args) {
    args["op"] = op;
    send(gs::kCommand, args, true);
}

void GsConnect::SetUDPPacketTimeout(int timeout) { silenceTimeoutMs_ = std::max(1, timeout) * 10; }

void GsConnect::SwitchAVC(bool audio, bool video, bool control) {
    controlEnabled_ = control;
    Json::Value args(Json::objectValue);
    args["audio"] = audio;
    args["video"] = video;
    args["control"] = control;
    sendCommand("switch_avc", args);
}

void GsConnect::SendClientDecodeStatus() {
    Json::Value args(Json::objectValue);
    args["format"] = desc_.videoDecodeFormat;
    args["failed"] = desc_.videoDecodeFormat == 2;
    sendCommand("decode_status", args);
}

void GsConnect::RequestKeyFrame() {
    ++keyRequests_;
    sendCommand("key_frame");
}

void GsConnect::ResetDevices(I_AudioDecoder* decoder) {
    std::lock_guard<std::mutex> lock(audioDeviceMutex_);
    audioDecoder_ = decoder;
}

void GsConnect::ResetDevices(I_AudioPlayer* player) {
    std::lock_guard<std::mutex> lock(audioDeviceMutex_);
    audioPlayer_ = player;
}

void GsConnect::ResetDevices(I_VideoDecoder* decoder) {
    std::lock_guard<std::mutex> lock(videoDeviceMutex_);
    videoDecoder_ = decoder;
}

void GsConnect::ResetDevices(I_VideoRender* render) {
    std::lock_guard<std::mutex> lock(videoDeviceMutex_);
    videoRender_ = render;
    // The program makes a render of the new size after a resolution change.
    if (pendingWidth_ > 0 && pendingHeight_ > 0) {
        renderWidth_ = pendingWidth_;
        renderHeight_ = pendingHeight_;
        pendingWidth_ = pendingHeight_ = 0;
    }
}

// ---- input ----------------------------------------------------------------

namespace {
void writeTouchPoints(transport::JsonText& json, const std::vector<TouchPointProp>& points) {
    json.array("points");
    for (const auto& p : points) {
        json.object().field("id", p.id).field("force", p.force).field("x", p.x).field("y", p.y);
        json.field("nx", p.nx).field("ny", p.ny).end();
    }
    json.end();
}
}  // namespace

void GsConnect::SendKeyEvent(KeyCode key, Action action) {
    sendInput("key", kOwnFrame, [&](transport::JsonText& json) { json.field("key", key).field("action", action); });
}

void GsConnect::SendMouseClick(int x, int y, Mouse button, Action action, int extra) {
    sendInput("mouse_click", kOwnFrame, [&](transport::JsonText& json) {
        json.field("x", x).field("y", y).field("button", button).field("action", action).field("extra", extra);
    });
}

void GsConnect::SendMousePos(int x, int y, int extra) {
    sendInput("mouse_pos", kMousePosition,
              [&](transport::JsonText& json) { json.field("x", x).field("y", y).field("extra", extra); });
}

void GsConnect::SendCursorPos(int x, int y, int extra) {
    sendInput("cursor_pos", kCursorPosition,
              [&](transport::JsonText& json) { json.field("x", x).field("y", y).field("extra", extra); });
}

void GsConnect::SendMouseWheel(int delta) {
    sendInput("wheel", kOwnFrame, [&](transport::JsonText& json) { json.field("delta", delta); });
}

void GsConnect::SendTouchPoint(int id, Action action, const std::vector<TouchPointProp>& points) {
    sendInput("touch", kOwnFrame, [&](transport::JsonText& json) {
        json.field("id", id).field("action", action);
        writeTouchPoints(json, points);
    });
}

void GsConnect::SendTouchMove(const std::vector<TouchPointProp>& points) {
    sendInput("touch_move", kOwnFrame, [&](transport::JsonText& json) { writeTouchPoints(json, points); });
}

void GsConnect::SendTouchCancel(const std::vector<TouchPointProp>& points) {
    sendInput("touch_cancel", kOwnFrame, [&](transport::JsonText& json) { writeTouchPoints(json, points); });
}

void GsConnect::SendGamePadEvent(int slot, const XINPUT_GAMEPAD& pad) {
    sendInput("gamepad", kOwnFrame, [&](transport::JsonText& json) {
        json.field("slot", slot).field("buttons", pad.wButtons).field("lt", pad.bLeftTrigger);
        json.field("rt", pad.bRightTrigger).field("lx", pad.sThumbLX).field("ly", pad.sThumbLY);
        json.field("rx", pad.sThumbRX).field("ry", pad.sThumbRY);
    });
}

void GsConnect::SendStringInput(const std::string& text) {
    sendInput("string", kOwnFrame, [&](transport::JsonText& json) { json.field("text", text); });
}

void GsConnect::SendNullEvent() {
    sendInput("null", kOwnFrame, [](transport::JsonText&) {});
}

// ---- game operations --------------------------------------------------------

void GsConnect::ChangePos(int position) {
    Json::Value a(Json::objectValue);
    a["position"] = position;
    sendCommand("change_pos", a);
}

void GsConnect::Kick(int playerId) {
    Json::Value a(Json::objectValue);
    a["player"] = playerId;
    sendCommand("kick", a);
}

void GsConnect::InsertCoin(int slot, int count) {
    Json::Value a(Json::objectValue);
    a["slot"] = slot;
    a["count"] = count;
    sendCommand("insert_coin", a);
}

void GsConnect::VolumeChange(int kind, int volume) {
    Json::Value a(Json::objectValue);
    a["kind"] = kind;
    a["volume"] = volume;
    sendCommand("volume", a);
}

void GsConnect::QueryPlayerStatusList(bool all, const std::vector<int>& ids) {
    Json::Value a(Json::objectValue);
    a["all"] = all;
    a["ids"] = Json::Value(Json::arrayValue);
    for (int id : ids) a["ids"].append(id);
    sendCommand("query_players", a);
}

void GsConnect::SaveVideo(int seconds) {
    Json::Value a(Json::objectValue);
    a["seconds"] = seconds;
    sendCommand("save_video", a);
}

void GsConnect::QueryGameBusiness() { sendCommand("query_business"); }

void GsConnect::UseGameBusiness(int id, int count) {
    Json::Value a(Json::objectValue);
    a["id"] = id;
    a["count"] = count;
    sendCommand("use_business", a);
}

void GsConnect::ResetVideoFPS(int fps) {
    Json::Value a(Json::objectValue);
    a["fps"] = fps;
    sendCommand("fps", a);
}

void GsConnect::ResetVideoBitrate(int kbps) {
    Json::Value a(Json::objectValue);
    a["kbps"] = kbps;
    sendCommand("bitrate", a);
}

void GsConnect::ResetVideoResolution(int width, int height) {
    Json::Value a(Json::objectValue);
    a["width"] = width;
    a["height"] = height;
    sendCommand("resolution", a);
}

}  // namespace Tarnix
