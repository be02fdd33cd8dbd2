#pragma once
// What the game layer shares with its connection thread and the worker's
// exit and reconnect tasks. Internal to the game layer's sources.

#include "game/GameCommandQueue.h"
#include "game/GameLayer.h"
#include "lobby/GameSceneParam.h"
#include "tarnix/lobby/GlsRecords.h"
#include "platform/System.h"

#include <atomic>
#include <memory>
#include <mutex>

class GLS;

struct GameLayer::Session {
    Session(bool spectating, GLS* lobby) : spectating(spectating), lobby(lobby) {}

    const bool spectating;
    GLS* const lobby;
    GameCommandQueue queue;
    // Set by the exit command: a start that fails from now on is no news.
    std::atomic<bool> exitRequested{false};
    std::atomic<int> decodeType{0};
    // The cycle's video output was asked for (the decode type came).
    std::atomic<bool> videoCreated{false};
    // Moves on whenever a decoder's failures stop counting: its error
    // callback compares it with the number it was made with.
    std::atomic<unsigned> videoGeneration{0};
    std::atomic<int> framesPerSecond{30};
    // Made in init, before the thread starts; read only afterwards.
    System::AudioOutput audio;

    // Global's game state, or its watching state when spectating.
    void setPlayState(int state) const;
    // A running play state becomes 3; one the connection has already ended stays 0.
    void endPlayState() const;
    int playState() const;
    void tellLobby(const GameStartInfo& info, Tarnix::ConnectGSResult result, int code) const;

    // A copy of the connection of the moment (input and commands), or null.
    std::shared_ptr<Tarnix::GsConnect> current() {
        std::lock_guard<std::mutex> lock(connectionMutex);
        return connection;
    }
    // The connection thread: a new connection for the next cycle, or null
    // once the layer is closing or the user left (no cycle starts after
    // that). Tokens still queued were meant for the cycle that ended.
    std::shared_ptr<Tarnix::GsConnect> beginCycle() {
        auto next = std::make_shared<Tarnix::GsConnect>();
        std::lock_guard<std::mutex> lock(connectionMutex);
        if (closing || exitRequested) return nullptr;
        queue.clear();
        connection = next;
        return next;
    }
    // Pushes a token meant for `target`'s cycle, unless a newer cycle has
    // begun meanwhile: a reconnect asked for twice makes one new cycle.
    void pushFor(const std::shared_ptr<Tarnix::GsConnect>& target, int token) {
        std::lock_guard<std::mutex> lock(connectionMutex);
        if (target == connection) queue.push(token);
    }
    // The layer's end: no further cycle; the connection of the moment, which
    // the caller stops. A cycle starting at the same time either sees the
    // flag or gets its connection stopped here.
    std::shared_ptr<Tarnix::GsConnect> close() {
        std::lock_guard<std::mutex> lock(connectionMutex);
        closing = true;
        return connection;
    }

    void publish(const GameStartInfo& info) {
        std::lock_guard<std::mutex> lock(blockMutex);
        block = info;
    }
    GameStartInfo published() {
        std::lock_guard<std::mutex> lock(blockMutex);
        return block;
    }

    // The cycle's video pair: replaced on the UI thread, taken at the end of
    // a cycle by the connection thread.
    System::VideoOutput swapVideo(System::VideoOutput pair) {
        std::lock_guard<std::mutex> lock(videoMutex);
        std::swap(video, pair);
        return pair;
    }

private:
    std::mutex connectionMutex;
    bool closing = false;
    std::shared_ptr<Tarnix::GsConnect> connection;
    std::mutex blockMutex;
    GameStartInfo block;
    std::mutex videoMutex;
    System::VideoOutput video;
};
