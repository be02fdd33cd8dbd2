#pragma once
// A TCP relay on 127.0.0.1 between clients and one test server: it forwards
// both ways and keeps every byte, so a test sees what anyone on the network
// path would see.
//
//   wiretap::WireTap tap(server.port());
//   client.connect("127.0.0.1", tap.port());
//   EXPECT_EQ(tap.captured().find("the token"), std::string::npos);

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wiretap {

class WireTap {
public:
    explicit WireTap(int targetPort);
    ~WireTap(); // stops relaying, closes every connection, joins
    WireTap(const WireTap&) = delete;
    WireTap& operator=(const WireTap&) = delete;

    int port() const { return port_; }
    // Everything relayed so far, both directions in arrival order.
    std::string captured() const;

private:
    void acceptLoop();
    void relay(int client, int server);

    int targetPort_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::string captured_;
    std::vector<int> sockets_;
    std::vector<std::thread> relays_;
};

} // namespace wiretap
