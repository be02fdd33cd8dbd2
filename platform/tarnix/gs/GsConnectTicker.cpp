// The ticker: a ping and the stream's statistics once a second, handed to
// the receiver with the pong's round trip, and the report of a server that
// went silent.
#include "tarnix/gs/GsConnect.h"

#include "tarnix/gs/GsClock.h"
#include "tarnix/gs/GsProtocol.h"
#include "tarnix/transport/Connection.h"

#include <algorithm>

namespace Tarnix {

using gs::Clock;
using gs::monotonicUs;

void GsConnect::SetUDPPacketTimeout(int timeout) { silenceTimeoutMs_ = std::max(1, timeout) * 10; }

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
            // send input, and the close waits for it. That notify may also
            // stop the connection, and the stop waits for this thread: the
            // wait for the notify ends then, and the stop's receiver hears
            // no report of a silence.
            if (connection && !connection->closeWhile([this] { return !workersStop_.load(); })) return;
            if (!endStream(GsKick_RemoteSilent, 0, "server silent")) return;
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
            std::lock_guard<std::mutex> lock(sizeMutex_);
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

// ---- receiving (I/O thread) -------------------------------------------------

void GsConnect::onPong(const Json::Value& message) {
    if (!message["t"].isInt64()) return;
    const std::int64_t sent = message["t"].asInt64();
    const std::int64_t now = monotonicUs();
    if (sent <= 0 || sent > now) return;
    int rtt = static_cast<int>((now - sent) / 1000);
    roundTripMs_ = static_cast<std::uint32_t>(rtt);
    if (!emit(GsNotify_NetworkDelay, &rtt)) return;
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

}  // namespace Tarnix
