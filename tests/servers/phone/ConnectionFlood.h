#pragma once

// A host on the local network that floods the phone port with connections,
// on loopback from an address of its own (127.0.0.0/8 is all this machine):
// its threads connect again and again as fast as the port takes them and
// never say a word; each keeps its latest `held` connections open, closing
// the oldest, so the client always has silent strangers from this host.
//
//   phonetest::ConnectionFlood flood(port, "127.0.0.2");
//   ... wait until flood.connections() is well under way, pair a phone ...

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace phonetest {

class ConnectionFlood {
public:
    ConnectionFlood(int port, const std::string& sourceAddress, int threads = 2, int held = 16);
    ~ConnectionFlood(); // stops and closes every connection it holds
    ConnectionFlood(const ConnectionFlood&) = delete;
    ConnectionFlood& operator=(const ConnectionFlood&) = delete;

    // Connections made so far.
    long connections() const { return made.load(); }

private:
    void flood(int port, const std::string& sourceAddress, int held);

    std::atomic<bool> stopping{false};
    std::atomic<long> made{0};
    std::vector<std::thread> threads;
};

} // namespace phonetest
