#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <event2/util.h>

#include "net/localserver/LogThrottle.h"

struct bufferevent;
struct event;
struct event_base;
struct evconnlistener;
struct evhttp;
struct evhttp_request;

// Keeps a libevent HTTP server from taking the process's descriptors and
// from being held by peers that never finish: at most `maxConnections` stay
// open, each has `headDeadline` to send a whole request (from its start, or
// from its last answer when it is kept alive) and none lives longer than
// `maxLifetime`, so a peer that trickles its request gives its place back;
// past the bound a newcomer takes the place of the connection that has
// waited longest for its request (a busy one, still writing its answer,
// stays, and when all are busy the newcomer is answered 503); and a
// listener whose accept fails (no descriptors left) rests for a growing
// back-off instead of spinning. Server thread only, except counts().
//
// libevent 2.1 has no bound of its own. The gate makes each connection's
// buffer itself (evhttp_set_bevcb) and keeps one reference to it, so it can
// count the open ones and see when the server let one go (freeing a buffer
// clears its callbacks); the gate then drops its reference, which closes the
// socket.
class ConnectionGate {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    struct Timing {
        std::chrono::seconds headDeadline{5};
        std::chrono::seconds maxLifetime{60};
        // What the deadlines are measured by (tests drive it); null: the
        // steady clock.
        Clock clock;
    };
    struct Counts {
        std::size_t open = 0;
        std::uint64_t shed = 0;           // answered 503, every place busy
        std::uint64_t evicted = 0;        // closed to make room for a newcomer
        std::uint64_t timedOut = 0;       // closed past a deadline
        std::uint64_t acceptFailures = 0;
    };

    ConnectionGate(event_base* base, evhttp* http, std::size_t maxConnections, Timing timing);
    // After evhttp_free (which lets every connection go) and before the
    // event base is freed.
    ~ConnectionGate();
    ConnectionGate(const ConnectionGate&) = delete;
    ConnectionGate& operator=(const ConnectionGate&) = delete;

    // Backs the listener off when accept fails.
    void watch(evconnlistener* listener);
    // The server has the whole of this request: its connection's wait for
    // the next one starts now.
    void served(evhttp_request* request);

    Counts counts() const;

private:
    struct Held {
        bufferevent* buffer = nullptr;
        std::chrono::steady_clock::time_point since;   // accepted
        std::chrono::steady_clock::time_point waiting; // for its next request, since
        bool cut = false;
    };

    static bufferevent* makeBuffer(event_base* base, void* gate);
    static void onAcceptError(evconnlistener* listener, void* gate);
    static void onResume(evutil_socket_t, short, void* gate);
    static void onSweep(evutil_socket_t, short, void* gate);
    static void onShed(evutil_socket_t, short, void* gate);

    bufferevent* admit(event_base* base);
    // Makes room by closing the connection that has waited longest; false
    // when every one is busy.
    bool evictLongestWaiting();
    std::chrono::steady_clock::time_point now() const;
    void acceptFailed(int error);
    void sweep();
    void shedWaiting();
    void scheduleSweep();

    event_base* base_;
    std::size_t maxConnections_;
    Timing timing_;
    std::vector<Held> held_;
    // Past the bound: answered and shut on the next turn of the loop, once
    // the server has given them their socket. Each holds a reference too.
    std::vector<bufferevent*> shedding_;
    event* sweepTimer_ = nullptr;
    event* shedEvent_ = nullptr;
    event* resumeTimer_ = nullptr;
    evconnlistener* listener_ = nullptr;
    int backOffMs_;
    LogThrottle acceptLog_;
    LogThrottle shedLog_;
    LogThrottle evictLog_;

    std::atomic<std::size_t> open_{0};
    std::atomic<std::uint64_t> shed_{0};
    std::atomic<std::uint64_t> evicted_{0};
    std::atomic<std::uint64_t> timedOut_{0};
    std::atomic<std::uint64_t> acceptFailures_{0};
};
