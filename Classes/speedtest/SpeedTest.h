#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "api/records/catalogue.h"

class SpeedSocket;

// Measures one server region against its test server over a WebSocket at
// "/ws": three "ping" round trips, then on request a "send" after which the
// server streams data that is counted. Do blocks and runs on a worker
// thread, never the UI thread; progress reaches the screen only through
// what the caller's progress function posts.
//
// Several Do calls may run at once on one object (the all-region test's
// ping workers) and share its stop request. A stopped test stays stopped:
// each test run makes its own object.
class SpeedTest {
public:
    struct SpeedTestResult {
        int ping = -2;  // mean of three round trips in ms; -1 or -2 on failure
        int kbps = -2;  // kbit/s (1 kbit = 1,024 bits); -1 not measured or failed, -2 no connection
    };

    // How long each phase may take.
    struct Limits {
        std::chrono::milliseconds connect{1000};    // each TCP connection
        std::chrono::milliseconds handshake{1000};  // each opening handshake
        std::chrono::milliseconds settle{50};       // the read right after the handshake
        double pingRoundSeconds = 1.0;              // a slower round counts as timed out
        std::chrono::milliseconds read{500};        // one blocking read
        double windowSeconds = 15.0;                // the bandwidth phase at most
        double targetBytes = 2150400;               // bytes that end it at 100 % (2,100 x 1,024)
    };

    // Modes of Do.
    static constexpr int kPingOnly = 0;
    static constexpr int kAllRegionBandwidth = 1;
    static constexpr int kSingleBandwidth = 2;

    SpeedTest() = default;
    explicit SpeedTest(Limits limits) : limits_(limits) {}

    // UI thread: ends every Do under way at its next check and every later
    // one at once.
    void stop() { stopRequest_ = true; }
    bool isStopped() const { return stopRequest_; }

    // One test of the region whose main address, backup address (may be
    // empty) and WebSocket port are given. Mode 0 only pings; 1 and 2 also
    // measure the bandwidth. progress is called on this thread: with 0 at
    // each connection made, then each time the bandwidth phase's whole
    // percentage changes.
    SpeedTestResult Do(const std::string& addr, const std::string& backupAddr, const std::string& port, int mode,
                       const std::function<void(float)>& progress);

    // What the test dialogs run for one region: Do against its addresses,
    // unless a measurement was put in its place (tests script results so).
    using Measurement = std::function<SpeedTestResult(SpeedTest& test, const ptc::Region& region, int mode,
                                                      const std::function<void(float)>& progress)>;
    static SpeedTestResult measure(SpeedTest& test, const ptc::Region& region, int mode,
                                   const std::function<void(float)>& progress);
    // Set while no test runs; empty brings Do back.
    static void setMeasurement(Measurement measurement);

private:
    enum class PingOutcome { Done, Failed, TimedOut };

    // The connection phases: plain addresses, then their v4-mapped IPv6
    // forms, `attempts` each. Null when none connects or the stop came.
    std::unique_ptr<SpeedSocket> connect(std::string& inUse, const std::string& backupAddr, const std::string& port,
                                         int attempts);
    std::unique_ptr<SpeedSocket> attempt(const std::string& address, const std::string& port);
    PingOutcome ping(SpeedSocket& socket, int& pingMs);
    int bandwidth(SpeedSocket& socket, const std::function<void(float)>& progress);

    Limits limits_;
    std::atomic<bool> stopRequest_{false};
};
