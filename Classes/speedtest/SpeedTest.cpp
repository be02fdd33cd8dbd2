#include "speedtest/SpeedTest.h"

#include <algorithm>
#include <utility>

#include <glog/logging.h>

#include "core/GTimer.h"
#include "core/ScopeGuard.h"
#include "core/Utils.h"
#include "speedtest/SpeedSocket.h"

namespace {

constexpr char kPath[] = "/ws";
constexpr int kPingRounds = 3;
constexpr std::size_t kReadBuffer = 1024;

SpeedTest::Measurement& measurementSlot() {
    static SpeedTest::Measurement measurement;
    return measurement;
}

std::string mapped(const std::string& address) {
    char out[64] = {};
    Utils::toIPv4MappedIPv6(address.c_str(), out, sizeof out);
    return out;
}

}  // namespace

SpeedTest::SpeedTestResult SpeedTest::measure(SpeedTest& test, const ptc::Region& region, int mode,
                                              const std::function<void(float)>& progress) {
    const Measurement& scripted = measurementSlot();
    if (scripted) return scripted(test, region, mode, progress);
    return test.Do(region.speed_test_addr(), region.speed_test_addr_backup(), region.speed_test_ws_port(), mode,
                   progress);
}

void SpeedTest::setMeasurement(Measurement measurement) { measurementSlot() = std::move(measurement); }

std::unique_ptr<SpeedSocket> SpeedTest::attempt(const std::string& address, const std::string& port) {
    auto socket = std::make_unique<SpeedSocket>();
    SpeedSocket::Limits limits;
    limits.connect = limits_.connect;
    limits.handshake = limits_.handshake;
    if (!socket->connect(address, port, kPath, limits)) return nullptr;
    // Whatever arrives this early is not used; the read only lets a
    // connection that the server drops at once show as such.
    char unused = 0;
    socket->read(&unused, 1, limits_.settle);
    if (!socket->isOk()) return nullptr;
    return socket;
}

std::unique_ptr<SpeedSocket> SpeedTest::connect(std::string& inUse, const std::string& backupAddr,
                                                const std::string& port, int attempts) {
    for (int i = 0; i < attempts; ++i) {
        if (stopRequest_) return nullptr;
        LOG(INFO) << "SpeedTest::Do[Connect IP:" << inUse << ", port:" << port << "]";
        if (auto socket = attempt(inUse, port)) return socket;
        if (!backupAddr.empty()) inUse = backupAddr;
    }
    // Servers reached only over IPv6 take the v4-mapped form of the address.
    if (!backupAddr.empty()) inUse = backupAddr;
    for (int i = 0; i < attempts; ++i) {
        if (stopRequest_) return nullptr;
        if (auto socket = attempt(mapped(inUse), port)) return socket;
        if (!backupAddr.empty()) inUse = backupAddr;
    }
    return nullptr;
}

SpeedTest::PingOutcome SpeedTest::ping(SpeedSocket& socket, int& pingMs) {
    int sum = 0;
    char buffer[4];
    for (int round = 0; round < kPingRounds; ++round) {
        if (stopRequest_) return PingOutcome::Failed;
        GTimer watch;
        if (socket.sendText("ping", limits_.read) == 0) return PingOutcome::Failed;
        // The answer's content is not looked at, only its four bytes.
        std::size_t got = 0;
        while (got < sizeof buffer) {
            const int count = socket.read(buffer, sizeof buffer - got, limits_.read);
            if (count > 0) {
                got += static_cast<std::size_t>(count);
            } else if (!socket.isOk()) {
                return PingOutcome::Failed;
            }
            if (watch.getElapsedSeconds() > limits_.pingRoundSeconds) return PingOutcome::TimedOut;
            if (stopRequest_) return PingOutcome::Failed;
        }
        sum = static_cast<int>(sum + watch.getElapsedSeconds() * 1000.0);
    }
    pingMs = sum / kPingRounds;
    return PingOutcome::Done;
}

int SpeedTest::bandwidth(SpeedSocket& socket, const std::function<void(float)>& progress) {
    if (socket.sendText("send", limits_.read) == 0) return -1;
    GTimer watch;
    double bytes = 0;
    // Counted from the connection's progress(0).
    int lastPercent = 0;
    char buffer[kReadBuffer];
    for (;;) {
        if (stopRequest_) return -1;
        const int count = socket.read(buffer, sizeof buffer, limits_.read);
        if (count > 0) {
            bytes += count;
        } else if (!socket.isOk()) {
            break;
        }
        const double t = watch.getElapsedSeconds();
        if (t >= limits_.windowSeconds) break;
        const float share =
            std::min(1.0f, static_cast<float>(std::max(t / limits_.windowSeconds, bytes / limits_.targetBytes)));
        const int percent = static_cast<int>(share * 100);
        if (percent != lastPercent) {
            progress(static_cast<float>(percent) / 100.0f);
            lastPercent = percent;
        }
        if (share >= 1.0f) break;
    }
    const double t = watch.getElapsedSeconds();
    const int kbps = bytes <= 0 || t <= 0 ? -1 : static_cast<int>(bytes * 8 * (1 / 1024.0) / t);
    LOG(INFO) << "SpeedTest::Do[Bandwidth => " << kbps << "]";
    return kbps;
}

SpeedTest::SpeedTestResult SpeedTest::Do(const std::string& addr, const std::string& backupAddr,
                                         const std::string& port, int mode,
                                         const std::function<void(float)>& progress) {
    LOG(INFO) << "SpeedTest::Do[Start]";
    std::unique_ptr<SpeedSocket> socket;
    ScopeGuard exit([&socket] {
        socket.reset();
        LOG(INFO) << "SpeedTest::Do[Exit]";
    });

    std::string inUse = addr;
    int attempts = 2;
    int pingMs = -1;
    for (;;) {
        socket = connect(inUse, backupAddr, port, attempts);
        if (!socket) return {-2, -2};
        LOG(INFO) << "SpeedTest::Do[connect success]";
        progress(0.0f);

        const PingOutcome outcome = ping(*socket, pingMs);
        if (outcome == PingOutcome::Done) break;
        if (outcome == PingOutcome::Failed) return {-1, -1};
        // A slow round: once, the backup address gets its own chance.
        if (backupAddr.empty() || backupAddr == inUse) return {-1, -1};
        inUse = backupAddr;
        socket.reset();
        LOG(WARNING) << "SpeedTest::Do[TIMEOUT_RETRY]";
        attempts = 1;
    }
    LOG(INFO) << "SpeedTest::Do[Ping => " << pingMs << "]";
    if (mode == kPingOnly) return {pingMs, -1};

    return {pingMs, bandwidth(*socket, progress)};
}
