#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

// Who makes room when a bound on waiting connections is reached and one more
// comes. The phone port is open to the whole local network, and one host
// that connects again and again would otherwise push out everybody else's
// connections as fast as they come, a real phone's among them. So the room
// is taken from the host that came most often lately: a flood, even one
// spread over many addresses that each hold a single connection, comes from
// each of them far more often than a phone comes from its own. Among hosts
// that came as often, the one that holds the most (the newcomer counted with
// its own host) gives its oldest connection; among those, the oldest of all
// goes.
namespace PeerShare {

struct Entry {
    int key = 0;         // what the caller names the connection by
    std::string address; // the peer's address
    uint64_t order = 0;  // smaller: came earlier
};

// The hosts of the arrivals: the latest kRemembered, and those before them
// as they weigh now, halved for every kHalfLife since. A flood does not come
// evenly from its hosts: once the listen queue is full the kernel drops
// their connection attempts, and each host tries again only after one,
// three, seven seconds or more, while the one host that got through keeps
// the queue full. That host alone may fill the latest kRemembered arrivals
// within a second, while each of the others is in them once or twice, as
// often as a phone that paired twice, and its connection still waits. So
// what has left the latest arrivals fades with time, not with more
// arrivals: a host held back by the kernel is still known by what it did
// seconds ago. Not thread-safe: its owner's lock guards it.
class Arrivals {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kRemembered = 1024;
    static constexpr Clock::duration kHalfLife = std::chrono::seconds(30);
    // Hosts whose earlier arrivals are kept: past it they all fade at once.
    static constexpr size_t kHostsRemembered = 4096;
    void add(const std::string& address);
    void add(const std::string& address, Clock::time_point now);
    // Arrivals of the host among the latest kRemembered.
    int of(const std::string& address) const;
    // Those and the host's earlier arrivals, as they weigh now.
    int weight(const std::string& address) const;

private:
    void halve();

    std::deque<std::string> latest;
    std::map<std::string, int> counts;
    // Arrivals that left `latest`, halved at each kHalfLife; a host is
    // dropped once its weight is 0.
    std::map<std::string, int> earlier;
    Clock::time_point lastHalving{};
    bool started = false;
};

// The index in `entries` of the one that makes room for a newcomer from
// `newcomer`; -1 when there are none. `recent` already holds the newcomer's
// arrival; without it only the connections held count.
int victim(const std::vector<Entry>& entries, const std::string& newcomer);
int victim(const std::vector<Entry>& entries, const std::string& newcomer, const Arrivals& recent);

} // namespace PeerShare
