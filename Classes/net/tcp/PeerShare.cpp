/*
 * Counts how often hosts connect and uses that to pick the connection that gives up its place. An
 * arrival counts in full while it is in the latest window, then moves to a map whose weights fade;
 * weight adds the two, and choose ranks entries by the sum.
 */
#include "net/tcp/PeerShare.h"

#include <iterator>
#include <utility>

namespace PeerShare {

void Arrivals::add(const std::string& address) { add(address, Clock::now()); }

void Arrivals::add(const std::string& address, Clock::time_point now) {
    if (!started) {
        started = true;
        lastHalving = now;
    }
    // Catches up on the half-lives passed since the last arrival: after 95 seconds three halvings
    // run and lastHalving stays 5 seconds behind now.
    while (now - lastHalving >= kHalfLife) {
        lastHalving += kHalfLife;
        halve();
        // With nothing left to fade, jumping to now ends the loop, so a long idle time costs no
        // further rounds.
        if (earlier.empty()) lastHalving = now;
    }
    latest.push_back(address);
    ++counts[address];
    if (latest.size() <= kRemembered) return;
    auto oldest = counts.find(latest.front());
    // counts mirrors latest exactly; erasing zeros keeps it from holding more hosts than the
    // window.
    if (--oldest->second == 0) counts.erase(oldest);
    ++earlier[latest.front()];
    latest.pop_front();
    // Each halving drops the hosts that came once, so this ends.
    while (earlier.size() > kHostsRemembered) halve();
}

void Arrivals::halve() {
    for (auto it = earlier.begin(); it != earlier.end();) {
        // Integer division makes weights die out: 5 becomes 2, then 1, then 0 and is erased.
        it->second /= 2;
        it = it->second == 0 ? earlier.erase(it) : std::next(it);
    }
}

int Arrivals::of(const std::string& address) const {
    auto found = counts.find(address);
    return found == counts.end() ? 0 : found->second;
}

int Arrivals::weight(const std::string& address) const {
    auto found = earlier.find(address);
    return of(address) + (found == earlier.end() ? 0 : found->second);
}

namespace {

int choose(const std::vector<Entry>& entries, const std::string& newcomer, const Arrivals* recent) {
    std::map<std::string, int> held;
    for (const Entry& entry : entries) ++held[entry.address];
    ++held[newcomer];
    // Whether `a` makes room before `b`: its host came more often, holds
    // more, or else it came earlier.
    const auto before = [&](const Entry& a, const Entry& b) {
        const auto share = [&](const Entry& e) {
            // Pairs compare weight first, then connections held: weight 9 with one connection
            // yields before weight 2 with three. Without recent the weights are all 0, so the
            // holdings decide.
            return std::make_pair(recent ? recent->weight(e.address) : 0, held[e.address]);
        };
        return share(a) != share(b) ? share(a) > share(b) : a.order < b.order;
    };
    int chosen = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (chosen < 0 || before(entries[i], entries[static_cast<size_t>(chosen)])) chosen = static_cast<int>(i);
    }
    return chosen;
}

} // namespace

int victim(const std::vector<Entry>& entries, const std::string& newcomer) { return choose(entries, newcomer, nullptr); }

int victim(const std::vector<Entry>& entries, const std::string& newcomer, const Arrivals& recent) {
    return choose(entries, newcomer, &recent);
}

} // namespace PeerShare
