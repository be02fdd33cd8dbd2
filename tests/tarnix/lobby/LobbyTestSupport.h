#pragma once
// Helpers for the lobby connection tests: a notify sink that records every
// event as JSON (the payload dies with the call) and waits with deadlines.

#include "LobbyTestServer.h"
#include "tarnix/lobby/GlsConnect.h"
#include "tarnix/lobby/RecordJson.h"
#include "testing/Patience.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lobbytest {

using cocos2d::testing::kPatience;
// A start's budget where the start is meant to succeed or to fail on its
// own account: a loaded machine's TLS set-up must not turn it into a
// time-out.
constexpr unsigned kStartBudgetMs = 60000;

struct Event {
    int code;
    Json::Value data;
    std::thread::id thread;
};

class RecordingNotify : public Tarnix::I_GlsNotify {
public:
    // Runs inside notify before the event is recorded, so a test that saw
    // the event also sees what the hook did.
    std::function<void(int code)> onEvent;

    void notify(int code, void* data) override {
        if (onEvent) onEvent(code);
        Json::Value json;
        Tarnix::withGlsPayloadType(code, [&](auto tag) {
            using T = typename decltype(tag)::type;
            if (data) json = Tarnix::record::toJson(*static_cast<const T*>(data));
        });
        {
            std::lock_guard<std::mutex> lock(mutex_);
            events_.push_back(Event{code, json, std::this_thread::get_id()});
        }
        changed_.notify_all();
    }

    std::vector<Event> events() {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }
    std::vector<Event> events(int code) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Event> out;
        for (const auto& e : events_)
            if (e.code == code) out.push_back(e);
        return out;
    }
    std::size_t count(int code) { return events(code).size(); }

    // Waits until `count` events of `code` arrived; returns the last one.
    bool waitFor(int code, std::size_t count = 1, Event* last = nullptr,
                 std::chrono::milliseconds timeout = kPatience) {
        std::unique_lock<std::mutex> lock(mutex_);
        const Event* found = nullptr;
        const bool ok = changed_.wait_for(lock, timeout, [&] {
            std::size_t n = 0;
            for (const auto& e : events_)
                if (e.code == code) {
                    ++n;
                    found = &e;
                }
            return n >= count;
        });
        if (ok && last) *last = *found;
        return ok;
    }
    // Waits for an event of `code` whose payload satisfies `pred`.
    template <class Pred>
    bool waitUntil(int code, Pred pred, std::chrono::milliseconds timeout = kPatience) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] {
            for (const auto& e : events_)
                if (e.code == code && pred(e.data)) return true;
            return false;
        });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Event> events_;
};

inline Tarnix::GlsConnect::Description describe(int port, int accountId) {
    Tarnix::GlsConnect::Description d;
    d.lobbyHost = "127.0.0.1";
    d.lobbyPort = port;
    d.tlsCaFile = lobbytest::LobbyTestServer::caFile();
    d.accountId = accountId;
    d.nickname = "player" + std::to_string(accountId);
    d.deviceId = "device-" + std::to_string(accountId);
    d.deviceId2 = "second-" + std::to_string(accountId);
    d.loginToken = "token-" + std::to_string(accountId);
    d.versionCode = 321;
    d.channelKind = 2;
    return d;
}

inline Tarnix::GlsRegionStatus region(int id, const std::string& name) {
    Tarnix::GlsRegionStatus r;
    r.regionId = id;
    r.name = name;
    return r;
}

}  // namespace lobbytest
