#include "net/localserver/ConnectionGate.h"

#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/event.h>
#include <event2/http.h>
#include <event2/listener.h>
#include <glog/logging.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include <sys/socket.h>

namespace {

constexpr int kFirstBackOffMs = 50;
constexpr int kLastBackOffMs = 2000;
// How soon a connection the server let go gives its socket back.
constexpr int kSweepMs = 200;

const char kBusyAnswer[] =
    "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nRetry-After: 1\r\nContent-Length: 0\r\n\r\n";

// Who watches which listener, for the listener's error callback.
std::mutex& watchersMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<evconnlistener*, ConnectionGate*>& watchers() {
    static std::map<evconnlistener*, ConnectionGate*> map;
    return map;
}

timeval after(int ms) { return timeval{ms / 1000, (ms % 1000) * 1000}; }

// Ends a connection from our side: the server reads its end and lets it go.
void cut(bufferevent* buffer, bool answerBusy) {
    const evutil_socket_t fd = bufferevent_getfd(buffer);
    if (fd < 0) return;
    if (answerBusy) {
        // A fresh connection's send buffer is empty: this never blocks.
        [[maybe_unused]] const ssize_t sent =
            ::send(fd, kBusyAnswer, sizeof kBusyAnswer - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    ::shutdown(fd, SHUT_RDWR);
}

} // namespace

ConnectionGate::ConnectionGate(event_base* base, evhttp* http, std::size_t maxConnections, Timing timing)
    : base_(base), maxConnections_(std::max<std::size_t>(maxConnections, 1)), timing_(std::move(timing)),
      backOffMs_(kFirstBackOffMs) {
    sweepTimer_ = evtimer_new(base_, &ConnectionGate::onSweep, this);
    shedEvent_ = event_new(base_, -1, 0, &ConnectionGate::onShed, this);
    resumeTimer_ = evtimer_new(base_, &ConnectionGate::onResume, this);
    evhttp_set_bevcb(http, &ConnectionGate::makeBuffer, this);
}

ConnectionGate::~ConnectionGate() {
    if (listener_) {
        // The listener is gone already; another gate may have been given
        // its address since.
        std::lock_guard<std::mutex> lock(watchersMutex());
        auto found = watchers().find(listener_);
        if (found != watchers().end() && found->second == this) watchers().erase(found);
    }
    for (event* e : {sweepTimer_, shedEvent_, resumeTimer_}) {
        if (e) event_free(e);
    }
    for (bufferevent* buffer : shedding_) bufferevent_decref(buffer);
    for (const Held& held : held_) bufferevent_decref(held.buffer);
}

void ConnectionGate::watch(evconnlistener* listener) {
    listener_ = listener;
    if (!listener_) return;
    {
        std::lock_guard<std::mutex> lock(watchersMutex());
        watchers()[listener_] = this;
    }
    evconnlistener_set_error_cb(listener_, &ConnectionGate::onAcceptError);
}

ConnectionGate::Counts ConnectionGate::counts() const {
    return Counts{open_.load(), shed_.load(), evicted_.load(), timedOut_.load(), acceptFailures_.load()};
}

std::chrono::steady_clock::time_point ConnectionGate::now() const {
    return timing_.clock ? timing_.clock() : std::chrono::steady_clock::now();
}

void ConnectionGate::served(evhttp_request* request) {
    evhttp_connection* connection = request ? evhttp_request_get_connection(request) : nullptr;
    bufferevent* buffer = connection ? evhttp_connection_get_bufferevent(connection) : nullptr;
    for (Held& held : held_) {
        if (held.buffer == buffer) held.waiting = now();
    }
}

bufferevent* ConnectionGate::makeBuffer(event_base* base, void* gate) {
    return static_cast<ConnectionGate*>(gate)->admit(base);
}

bufferevent* ConnectionGate::admit(event_base* base) {
    backOffMs_ = kFirstBackOffMs; // the listener accepts again
    sweep();
    bufferevent* buffer = bufferevent_socket_new(base, -1, BEV_OPT_CLOSE_ON_FREE);
    // Null lets the server make its own: uncounted, but still served.
    if (!buffer) return nullptr;
    bufferevent_incref(buffer);
    // Those already cut hold their socket a moment longer, but no place.
    const auto served = std::count_if(held_.begin(), held_.end(), [](const Held& held) { return !held.cut; });
    // A full house of peers that never finish their request would shut
    // everyone else out: the one that has waited longest gives way.
    const bool over = static_cast<std::size_t>(served) >= maxConnections_ && !evictLongestWaiting();
    const auto since = now();
    held_.push_back(Held{buffer, since, since, over});
    if (over) {
        bufferevent_incref(buffer);
        shedding_.push_back(buffer);
        event_active(shedEvent_, EV_TIMEOUT, 0);
        shed_.fetch_add(1);
    }
    open_.store(held_.size());
    scheduleSweep();
    return buffer;
}

bool ConnectionGate::evictLongestWaiting() {
    Held* longest = nullptr;
    for (Held& held : held_) {
        // One still writing its answer is being served, not waiting.
        if (held.cut || bufferevent_getfd(held.buffer) < 0 ||
            evbuffer_get_length(bufferevent_get_output(held.buffer)) > 0) {
            continue;
        }
        if (!longest || held.waiting < longest->waiting) longest = &held;
    }
    if (!longest) return false;
    longest->cut = true;
    cut(longest->buffer, false);
    evicted_.fetch_add(1);
    std::string heldBack;
    if (evictLog_.allow(heldBack)) {
        LOG(WARNING) << "local HTTP server is at its " + std::to_string(maxConnections_) +
                            " connections: the one waiting longest for its request was closed" + heldBack;
    }
    return true;
}

void ConnectionGate::sweep() {
    const auto now = this->now();
    auto gone = std::remove_if(held_.begin(), held_.end(), [&](Held& held) {
        bufferevent_data_cb readCb = nullptr;
        bufferevent_data_cb writeCb = nullptr;
        bufferevent_event_cb eventCb = nullptr;
        void* argument = nullptr;
        bufferevent_getcb(held.buffer, &readCb, &writeCb, &eventCb, &argument);
        if (!readCb && !writeCb && !eventCb) {
            bufferevent_decref(held.buffer); // the server let it go: its socket closes now
            return true;
        }
        if (!held.cut && (now - held.since > timing_.maxLifetime || now - held.waiting > timing_.headDeadline)) {
            held.cut = true;
            cut(held.buffer, false);
            timedOut_.fetch_add(1);
        }
        return false;
    });
    held_.erase(gone, held_.end());
    open_.store(held_.size());
}

void ConnectionGate::scheduleSweep() {
    if (held_.empty() || evtimer_pending(sweepTimer_, nullptr)) return;
    const timeval delay = after(kSweepMs);
    evtimer_add(sweepTimer_, &delay);
}

void ConnectionGate::onSweep(evutil_socket_t, short, void* gate) {
    auto* self = static_cast<ConnectionGate*>(gate);
    self->sweep();
    self->scheduleSweep();
}

void ConnectionGate::onShed(evutil_socket_t, short, void* gate) { static_cast<ConnectionGate*>(gate)->shedWaiting(); }

void ConnectionGate::shedWaiting() {
    std::vector<bufferevent*> waiting;
    waiting.swap(shedding_);
    for (bufferevent* buffer : waiting) {
        cut(buffer, true);
        bufferevent_decref(buffer);
    }
    std::string heldBack;
    if (!waiting.empty() && shedLog_.allow(heldBack)) {
        LOG(WARNING) << "local HTTP server is at its " + std::to_string(maxConnections_) +
                            " busy connections: the newest answered 503" + heldBack;
    }
}

void ConnectionGate::onAcceptError(evconnlistener* listener, void*) {
    const int error = EVUTIL_SOCKET_ERROR();
    // The listener's own argument is the HTTP server's: the gate watching
    // it is looked up.
    ConnectionGate* gate = nullptr;
    {
        std::lock_guard<std::mutex> lock(watchersMutex());
        auto found = watchers().find(listener);
        if (found != watchers().end()) gate = found->second;
    }
    if (gate) gate->acceptFailed(error);
}

void ConnectionGate::acceptFailed(int error) {
    acceptFailures_.fetch_add(1);
    // The waiting peer keeps the listener readable: without a rest the loop
    // would spin on it.
    if (listener_) evconnlistener_disable(listener_);
    const timeval delay = after(backOffMs_);
    evtimer_add(resumeTimer_, &delay);
    std::string heldBack;
    if (acceptLog_.allow(heldBack)) {
        // One text, no numbers through the stream: this runs with the
        // process out of descriptors, where UBSan cannot check a stream's
        // type (it needs a pipe for that) and would report a live one.
        LOG(WARNING) << "local HTTP server cannot accept a connection (" + std::string(std::strerror(error)) +
                            "); listening again in " + std::to_string(backOffMs_) + " ms" + heldBack;
    }
    backOffMs_ = std::min(backOffMs_ * 2, kLastBackOffMs);
}

void ConnectionGate::onResume(evutil_socket_t, short, void* gate) {
    auto* self = static_cast<ConnectionGate*>(gate);
    if (self->listener_) evconnlistener_enable(self->listener_);
}
