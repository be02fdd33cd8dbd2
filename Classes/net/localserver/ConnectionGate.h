#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <event2/util.h>

#include "net/localserver/LogThrottle.h"

struct bufferevent;
struct event;
struct event_base;
struct evconnlistener;
struct evhttp;

// Keeps a libevent HTTP server from taking the process's descriptors: at
// most `maxConnections` stay open, a connection past them is answered 503
// and shut at once (the newest go, so the ones being served finish), none
// lives longer than `maxLifetime` (a peer that trickles its request never
// ends it otherwise), and a listener whose accept fails (no descriptors
// left) rests for a growing back-off instead of spinning. Server thread
// only, except counts().
//
// libevent 2.1 has no bound of its own. The gate makes each connection's
// buffer itself (evhttp_set_bevcb) and keeps one reference to it, so it can
// count the open ones and see when the server let one go (freeing a buffer
// clears its callbacks); the gate then drops its reference, which closes the
// socket.
class ConnectionGate {
public:
    struct Counts {
        std::size_t open = 0;
        std::uint64_t shed = 0;
        std::uint64_t acceptFailures = 0;
    };

    ConnectionGate(event_base* base, evhttp* http, std::size_t maxConnections, std::chrono::seconds maxLifetime);
    // After evhttp_free (which lets every connection go) and before the
    // event base is freed.
    ~ConnectionGate();
    ConnectionGate(const ConnectionGate&) = delete;
    ConnectionGate& operator=(const ConnectionGate&) = delete;

    // Backs the listener off when accept fails.
    void watch(evconnlistener* listener);

    Counts counts() const;

private:
    struct Held {
        bufferevent* buffer = nullptr;
        std::chrono::steady_clock::time_point since;
        bool cut = false;
    };

    static bufferevent* makeBuffer(event_base* base, void* gate);
    static void onAcceptError(evconnlistener* listener, void* gate);
    static void onResume(evutil_socket_t, short, void* gate);
    static void onSweep(evutil_socket_t, short, void* gate);
    static void onShed(evutil_socket_t, short, void* gate);

    bufferevent* admit(event_base* base);
    void acceptFailed(int error);
    void sweep();
    void shedWaiting();
    void scheduleSweep();

    event_base* base_;
    std::size_t maxConnections_;
    std::chrono::seconds maxLifetime_;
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

    std::atomic<std::size_t> open_{0};
    std::atomic<std::uint64_t> shed_{0};
    std::atomic<std::uint64_t> acceptFailures_{0};
};
