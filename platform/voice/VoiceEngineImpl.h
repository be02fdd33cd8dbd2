#pragma once
// The engine's inside, shared by its sources (the calls, the room
// connection, the audio): nothing outside the voice layer includes this.
//
// Threads: the UI thread owns the first group of fields; the connection's
// thread, the encoder and the audio callbacks meet the UI thread only in
// the fields under `lock` and in the atomics and rings of the audio group.

#include "voice/GCloudVoice.h"

#include "tarnix/transport/Connection.h"
#include "voice/SampleRing.h"
#include "voice/VoiceMessages.h"
#include "voice/VoiceProtocol.h"

#include <SDL.h>
#include <json/value.h>
#include <opus.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace gcloud_voice {

namespace engine_detail {

using Clock = std::chrono::steady_clock;
constexpr int kMaxMembers = 8;
// Half a second of sound per ring.
constexpr std::size_t kRingSamples = GCloudVoiceEngine::kSampleRate / 2;

struct Notification {
    enum Kind { Join, Status, Quit } kind;
    GCloudVoiceCompleteCode code;
    std::string room;
    int member;
};

// One remote member's sound: decoded on the connection's thread, mixed by
// the playback side.
struct MemberSlot {
    std::atomic<int> member{-1};
    SampleRing ring{kRingSamples};
    OpusDecoder* decoder = nullptr; // the connection's thread only
    ~MemberSlot() {
        if (decoder) opus_decoder_destroy(decoder);
    }
};

// A control message as the server reads it.
std::string control(const Json::Value& value);

} // namespace engine_detail

struct GCloudVoiceEngine::Impl {
    using Clock = engine_detail::Clock;
    using MemberSlot = engine_detail::MemberSlot;
    using Notification = engine_detail::Notification;
    static constexpr int kMaxMembers = engine_detail::kMaxMembers;
    static constexpr std::size_t kRingSamples = engine_detail::kRingSamples;

    enum class State { Idle, Joining, InRoom };

    // ---- UI thread -------------------------------------------------------------
    std::string appId;
    std::string openId;
    bool hasAppInfo = false;
    bool initialised = false;
    IGCloudVoiceNotify* notify = nullptr;
    VoiceMessages messages;
    std::string host;
    int port = 0;
    std::string caFile;
    bool paused = false;
    AudioDevices devices = AudioDevices::Sdl;
    SDL_AudioDeviceID captureDevice = 0;
    SDL_AudioDeviceID playbackDevice = 0;
    // The message mode's own devices: capture at the recording rate while
    // a recording runs, playback at the decode rate while a file plays.
    SDL_AudioDeviceID messageCaptureDevice = 0;
    SDL_AudioDeviceID messagePlaybackDevice = 0;
    bool sdlAudio = false;
    std::thread connector;
    std::thread encoder;

    // ---- shared, under `lock` --------------------------------------------------
    std::mutex lock;
    State state = State::Idle;
    std::string room;
    int member = -1;
    Clock::time_point joinDeadline;
    std::shared_ptr<Tarnix::transport::Connection> connection;
    std::deque<Notification> queued;
    std::function<void()> waker;
    // Bumped by every join and quit: a connector or callback of an earlier
    // join finds it changed and leaves what it made alone.
    std::uint64_t generation = 0;

    // ---- audio threads ---------------------------------------------------------
    std::atomic<bool> micOn{false};
    std::atomic<bool> speakerOn{false};
    std::atomic<int> gain{100};
    std::atomic<bool> encoding{false};
    SampleRing captured{kRingSamples};
    std::condition_variable capturedWake;
    std::mutex capturedMutex;
    std::array<MemberSlot, kMaxMembers> members;

    ~Impl();
    // Under `lock`.
    void queue(Notification n) {
        queued.push_back(std::move(n));
        if (waker) waker();
    }

    // ---- connection -------------------------------------------------------------

    void dropConnection();
    void startJoin(const std::string& name, int msTimeout);
    void onFrame(std::uint64_t mine, std::uint16_t type, std::string& payload);
    void onClosed(std::uint64_t mine, const std::string& reason);

    // The connection's thread: one member's packet into its ring.
    void onAudio(const protocol::ServerFrame& frame);
    MemberSlot* slotFor(int who);
    void forgetMembers();
    void sendControl(protocol::FrameType type, const Json::Value& value);

    // ---- encoder ----------------------------------------------------------------

    void startEncoder();
    void stopEncoder();
    void encodeLoop();

    // ---- sound in and out ---------------------------------------------------------

    void capture(const std::int16_t* samples, int count);
    void play(std::int16_t* out, int count);
    static void captureCallback(void* self, Uint8* stream, int bytes);
    static void playbackCallback(void* self, Uint8* stream, int bytes);
    static void messageCaptureCallback(void* self, Uint8* stream, int bytes);
    static void messagePlaybackCallback(void* self, Uint8* stream, int bytes);
    SDL_AudioDeviceID openDevice(bool isCapture);
    // A mono 16-bit device at exactly that rate (SDL converts), playing at once.
    SDL_AudioDeviceID openDeviceAt(bool isCapture, int rate, SDL_AudioCallback callback);

    // Devices follow the switches; External has none to open.
    bool openCapture();
    void closeCapture();
    // Message mode: false when SDL's device would not open.
    bool openMessageCapture();
    bool openMessagePlayback();
    void closeMessageCapture();
    void closeMessagePlayback();
    void closeMessageDevices();
    bool openPlayback();
    void closePlayback();

    // The microphone or the speaker on or off: its flag, its device and the
    // server's record. Closing always takes effect; opening needs the room.
    enum class Switch { Mic, Speaker };
    int turn(Switch which, bool on);
    bool inRoom();
};

} // namespace gcloud_voice
