#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Who makes room when a bound on waiting connections is reached and one more
// comes. The phone port is open to the whole local network, and one host
// that connects again and again would otherwise push out everybody else's
// connections as fast as they come, a real phone's among them. So the room
// is always taken from the host that holds the most (the newcomer counted
// with its own host): its oldest connection goes. A flooding host only ever
// pushes out its own; among hosts that hold as many, the oldest of all goes.
namespace PeerShare {

struct Entry {
    int key = 0;         // what the caller names the connection by
    std::string address; // the peer's address
    uint64_t order = 0;  // smaller: came earlier
};

// The index in `entries` of the one that makes room for a newcomer from
// `newcomer`; -1 when there are none.
int victim(const std::vector<Entry>& entries, const std::string& newcomer);

} // namespace PeerShare
