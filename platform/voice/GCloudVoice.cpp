#include "voice/GCloudVoice.h"

#include "tarnix/transport/Connection.h"
#include "tarnix/transport/Json.h"
#include "voice/SampleRing.h"
#include "voice/VoiceMessages.h"
#include "voice/VoiceFile.h"
#include "voice/VoiceProtocol.h"

#include <SDL.h>
#include <glog/logging.h>
#include <opus.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace gcloud_voice {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMaxMembers = 8;
// Half a second of sound per ring; a member more than 200 ms behind is
// brought back to 40 ms, so the delay stays bounded when the network bunches
// packets up.
constexpr std::size_t kRingSamples = GCloudVoiceEngine::kSampleRate / 2;
constexpr std::size_t kMaxBehind = GCloudVoiceEngine::kSampleRate / 5;
constexpr std::size_t kCatchUpTo = GCloudVoiceEngine::kFrameSamples * 2;
// The longest Opus frame is 120 ms.
constexpr int kMaxDecodedSamples = GCloudVoiceEngine::kSampleRate / 1000 * 120;
constexpr int kBitrate = 24000;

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

bool splitAddress(const std::string& address, std::string& host, int& port) {
    const auto colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = address.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    const std::string digits = address.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    port = std::stoi(digits);
    return port > 0 && port < 65536;
}

std::string control(const Json::Value& value) { return Tarnix::transport::writeJson(value); }

} // namespace

struct GCloudVoiceEngine::Impl {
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

    ~Impl() {
        stopEncoder();
        dropConnection();
        if (connector.joinable()) connector.join();
        closeCapture();
        closePlayback();
        closeMessageDevices();
        if (sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void queue(Notification n) { queued.push_back(std::move(n)); }

    // ---- connection -------------------------------------------------------------

    void dropConnection() {
        std::shared_ptr<Tarnix::transport::Connection> old;
        {
            std::lock_guard<std::mutex> guard(lock);
            old = std::move(connection);
            state = State::Idle;
            ++generation;
        }
        if (old) old->close();
    }

    void startJoin(const std::string& name, int msTimeout) {
        if (connector.joinable()) connector.join();
        std::uint64_t mine;
        {
            std::lock_guard<std::mutex> guard(lock);
            state = State::Joining;
            room = name;
            member = -1;
            joinDeadline = Clock::now() + std::chrono::milliseconds(msTimeout);
            mine = ++generation;
        }
        const std::string toHost = host;
        const int toPort = port;
        const std::string trust = caFile;
        Json::Value join;
        join["room"] = name;
        join["open_id"] = openId;
        join["app_id"] = appId;
        const std::string hello = control(join);
        connector = std::thread([this, mine, toHost, toPort, trust, hello, msTimeout] {
            std::string error;
            std::shared_ptr<Tarnix::transport::Connection> made = Tarnix::transport::Connection::connectTls(
                toHost, toPort, std::chrono::milliseconds(msTimeout), tls::ClientOptions{trust}, &error,
                protocol::kMaxPayload);
            std::lock_guard<std::mutex> guard(lock);
            if (generation != mine) {
                if (made) made->close();
                return;
            }
            if (!made) {
                LOG(WARNING) << "Voice server " << toHost << ":" << toPort << " not reached: " << error;
                state = State::Idle;
                queue({Notification::Join, GV_ON_JOINROOM_SVR_ERR, room, -1});
                return;
            }
            connection = made;
            made->start({[this, mine](std::uint16_t type, std::string& payload) { onFrame(mine, type, payload); },
                         [this, mine](const std::string& reason) { onClosed(mine, reason); }});
            made->send(protocol::kJoin, hello);
        });
    }

    void onFrame(std::uint64_t mine, std::uint16_t type, std::string& payload) {
        protocol::ServerFrame frame;
        if (!protocol::parseServerFrame(type, payload, frame)) return;
        if (frame.kind == protocol::ServerFrame::Audio) {
            onAudio(frame);
            return;
        }
        std::lock_guard<std::mutex> guard(lock);
        if (generation != mine) return;
        if (frame.kind == protocol::ServerFrame::JoinReply && state == State::Joining) {
            if (frame.code == 0) {
                state = State::InRoom;
                member = frame.member;
                queue({Notification::Join, GV_ON_JOINROOM_SUCC, room, member});
            } else {
                state = State::Idle;
                queue({Notification::Join, GV_ON_JOINROOM_SVR_ERR, room, -1});
                if (connection) connection->close();
                connection.reset();
            }
        } else if (frame.kind == protocol::ServerFrame::MemberStatus && state == State::InRoom) {
            // Only what this protocol knows goes on as a code.
            if (frame.status != kMemberJoined && frame.status != kMemberLeft) return;
            queue({Notification::Status, static_cast<GCloudVoiceCompleteCode>(frame.status), room, frame.member});
        }
    }

    void onClosed(std::uint64_t mine, const std::string& reason) {
        std::lock_guard<std::mutex> guard(lock);
        if (generation != mine) return;
        LOG(WARNING) << "Voice connection ended: " << reason;
        if (state == State::Joining) {
            queue({Notification::Join, GV_ON_JOINROOM_SVR_ERR, room, -1});
        } else if (state == State::InRoom) {
            queue({Notification::Status, GV_ON_ROOM_OFFLINE, room, member});
        }
        state = State::Idle;
        connection.reset();
    }

    // The connection's thread: one member's packet into its ring.
    void onAudio(const protocol::ServerFrame& frame) {
        if (!speakerOn.load()) return;
        MemberSlot* slot = slotFor(frame.member);
        if (!slot) return;
        if (!slot->decoder) {
            int error = 0;
            slot->decoder = opus_decoder_create(kSampleRate, 1, &error);
            if (error != OPUS_OK) {
                slot->decoder = nullptr;
                return;
            }
        }
        std::int16_t pcm[kMaxDecodedSamples];
        const int samples = opus_decode(slot->decoder, frame.packet, static_cast<opus_int32>(frame.packetSize), pcm,
                                        kMaxDecodedSamples, 0);
        if (samples > 0) slot->ring.write(pcm, static_cast<std::size_t>(samples));
    }

    MemberSlot* slotFor(int who) {
        MemberSlot* freeSlot = nullptr;
        for (MemberSlot& slot : members) {
            const int id = slot.member.load();
            if (id == who) return &slot;
            if (id < 0 && !freeSlot) freeSlot = &slot;
        }
        if (freeSlot) freeSlot->member.store(who);
        return freeSlot;
    }

    void forgetMembers() {
        // Only while nothing decodes (no connection) and nothing plays
        // stale sound: a ring's old samples are dropped by its next reader.
        for (MemberSlot& slot : members) slot.member.store(-1);
    }

    void sendControl(protocol::FrameType type, const Json::Value& value) {
        std::lock_guard<std::mutex> guard(lock);
        if (connection) connection->send(type, control(value));
    }

    // ---- encoder ----------------------------------------------------------------

    void startEncoder() {
        if (encoder.joinable()) return;
        encoding = true;
        encoder = std::thread([this] { encodeLoop(); });
    }

    void stopEncoder() {
        encoding = false;
        capturedWake.notify_all();
        if (encoder.joinable()) encoder.join();
    }

    void encodeLoop() {
        int error = 0;
        OpusEncoder* opus = opus_encoder_create(kSampleRate, 1, OPUS_APPLICATION_VOIP, &error);
        if (error != OPUS_OK || !opus) return;
        opus_encoder_ctl(opus, OPUS_SET_BITRATE(kBitrate));
        std::int16_t frame[kFrameSamples];
        unsigned char packet[protocol::kMaxOpusPacket];
        std::string payload;
        payload.reserve(protocol::kMaxOpusPacket);
        while (encoding.load()) {
            {
                std::unique_lock<std::mutex> wait(capturedMutex);
                capturedWake.wait_for(wait, std::chrono::milliseconds(5), [this] {
                    return !encoding.load() || captured.available() >= static_cast<std::size_t>(kFrameSamples);
                });
            }
            while (encoding.load() && captured.available() >= static_cast<std::size_t>(kFrameSamples)) {
                captured.read(frame, kFrameSamples);
                if (!micOn.load()) continue;
                const int bytes = opus_encode(opus, frame, kFrameSamples, packet, sizeof packet);
                if (bytes <= 0) continue;
                payload.assign(reinterpret_cast<const char*>(packet), static_cast<std::size_t>(bytes));
                std::shared_ptr<Tarnix::transport::Connection> to;
                {
                    std::lock_guard<std::mutex> guard(lock);
                    if (state == State::InRoom) to = connection;
                }
                if (to) to->send(protocol::kAudio, payload);
            }
        }
        opus_encoder_destroy(opus);
    }

    // ---- sound in and out ---------------------------------------------------------

    void capture(const std::int16_t* samples, int count) {
        if (!micOn.load() || count <= 0) return;
        captured.write(samples, static_cast<std::size_t>(count));
        capturedWake.notify_one();
    }

    void play(std::int16_t* out, int count) {
        std::fill(out, out + std::max(count, 0), std::int16_t(0));
        if (!speakerOn.load() || count <= 0) return;
        const int level = gain.load();
        std::int16_t chunk[kFrameSamples];
        for (MemberSlot& slot : members) {
            if (slot.member.load() < 0) continue;
            const std::size_t waiting = slot.ring.available();
            if (waiting > kMaxBehind) slot.ring.skip(waiting - kCatchUpTo);
            for (int done = 0; done < count;) {
                const int want = std::min(count - done, kFrameSamples);
                const int got = static_cast<int>(slot.ring.read(chunk, static_cast<std::size_t>(want)));
                for (int i = 0; i < got; ++i) {
                    const int mixed = out[done + i] + chunk[i] * level / 100;
                    out[done + i] = static_cast<std::int16_t>(std::clamp(mixed, -32768, 32767));
                }
                if (got < want) break;
                done += got;
            }
        }
    }

    static void captureCallback(void* self, Uint8* stream, int bytes) {
        static_cast<Impl*>(self)->capture(reinterpret_cast<const std::int16_t*>(stream), bytes / 2);
    }
    static void playbackCallback(void* self, Uint8* stream, int bytes) {
        static_cast<Impl*>(self)->play(reinterpret_cast<std::int16_t*>(stream), bytes / 2);
    }

    static void messageCaptureCallback(void* self, Uint8* stream, int bytes) {
        static_cast<Impl*>(self)->messages.pushCaptured(reinterpret_cast<const std::int16_t*>(stream), bytes / 2);
    }
    static void messagePlaybackCallback(void* self, Uint8* stream, int bytes) {
        static_cast<Impl*>(self)->messages.pullPlayback(reinterpret_cast<std::int16_t*>(stream), bytes / 2);
    }

    SDL_AudioDeviceID openDevice(bool isCapture) {
        return openDeviceAt(isCapture, kSampleRate, isCapture ? &captureCallback : &playbackCallback);
    }
    // A mono 16-bit device at exactly that rate (SDL converts), playing at once.
    SDL_AudioDeviceID openDeviceAt(bool isCapture, int rate, SDL_AudioCallback callback) {
        if (!sdlAudio) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
            sdlAudio = true;
        }
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = static_cast<Uint16>(rate / 50);
        want.callback = callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, isCapture ? 1 : 0, &want, &have, 0);
        if (device != 0) SDL_PauseAudioDevice(device, 0);
        return device;
    }

    // Devices follow the switches; External has none to open.
    bool openCapture() {
        if (devices != AudioDevices::Sdl || paused || captureDevice) return true;
        captureDevice = openDevice(true);
        return captureDevice != 0;
    }
    void closeCapture() {
        if (captureDevice) SDL_CloseAudioDevice(captureDevice);
        captureDevice = 0;
    }
    // Message mode: false when SDL's device would not open.
    bool openMessageCapture() {
        if (devices != AudioDevices::Sdl || messageCaptureDevice) return true;
        messageCaptureDevice = openDeviceAt(true, voice_file::kRecordRate, &messageCaptureCallback);
        return messageCaptureDevice != 0;
    }
    bool openMessagePlayback() {
        if (devices != AudioDevices::Sdl || messagePlaybackDevice) return true;
        messagePlaybackDevice = openDeviceAt(false, voice_file::kDecodeRate, &messagePlaybackCallback);
        return messagePlaybackDevice != 0;
    }
    void closeMessageCapture() {
        if (messageCaptureDevice) SDL_CloseAudioDevice(messageCaptureDevice);
        messageCaptureDevice = 0;
    }
    void closeMessagePlayback() {
        if (messagePlaybackDevice) SDL_CloseAudioDevice(messagePlaybackDevice);
        messagePlaybackDevice = 0;
    }
    void closeMessageDevices() {
        closeMessageCapture();
        closeMessagePlayback();
    }
    bool openPlayback() {
        if (devices != AudioDevices::Sdl || paused || playbackDevice) return true;
        playbackDevice = openDevice(false);
        return playbackDevice != 0;
    }
    void closePlayback() {
        if (playbackDevice) SDL_CloseAudioDevice(playbackDevice);
        playbackDevice = 0;
    }

    // The microphone or the speaker on or off: its flag, its device and the
    // server's record. Closing always takes effect; opening needs the room.
    enum class Switch { Mic, Speaker };
    int turn(Switch which, bool on) {
        const bool mic = which == Switch::Mic;
        std::atomic<bool>& flag = mic ? micOn : speakerOn;
        if (!on) {
            flag = false;
            mic ? closeCapture() : closePlayback();
            if (!inRoom()) return GCLOUD_VOICE_REALTIME_STATE_ERR;
        } else {
            if (!inRoom()) return GCLOUD_VOICE_REALTIME_STATE_ERR;
            flag = true;
            if (!(mic ? openCapture() : openPlayback())) {
                flag = false;
                return mic ? GCLOUD_VOICE_OPENMIC_ERR : GCLOUD_VOICE_OPENSPEAKER_ERR;
            }
        }
        Json::Value state;
        state["on"] = on;
        sendControl(mic ? protocol::kMic : protocol::kSpeaker, state);
        return GCLOUD_VOICE_SUCC;
    }

    bool inRoom() {
        std::lock_guard<std::mutex> guard(lock);
        return state == State::InRoom;
    }
};

GCloudVoiceEngine::GCloudVoiceEngine() : impl(std::make_unique<Impl>()) {}
GCloudVoiceEngine::~GCloudVoiceEngine() = default;

int GCloudVoiceEngine::SetAppInfo(const char* appID, const char* appKey, const char* openID) {
    if (!appID || !appKey || !openID) return GCLOUD_VOICE_PARAM_NULL;
    impl->appId = appID;
    impl->openId = openID;
    impl->hasAppInfo = true;
    return GCLOUD_VOICE_SUCC;
}

int GCloudVoiceEngine::Init() {
    if (!impl->hasAppInfo) return GCLOUD_VOICE_NEED_SETAPPINFO;
    impl->initialised = true;
    return GCLOUD_VOICE_SUCC;
}

int GCloudVoiceEngine::SetNotify(IGCloudVoiceNotify* notify) {
    impl->notify = notify;
    return GCLOUD_VOICE_SUCC;
}

IGCloudVoiceNotify* GCloudVoiceEngine::GetNotify() const { return impl->notify; }

int GCloudVoiceEngine::SetMode(int mode) {
    return mode == RealTime || mode == Messages ? GCLOUD_VOICE_SUCC : GCLOUD_VOICE_MODE_STATE_ERR;
}

namespace {
std::string textOf(const char* text) { return text ? text : ""; }
} // namespace

int GCloudVoiceEngine::ApplyMessageKey(int msTimeout) {
    if (!impl->initialised) return GCLOUD_VOICE_NEED_INIT;
    return impl->messages.applyMessageKey(msTimeout);
}
int GCloudVoiceEngine::StartRecording(const char* filePath) {
    if (!filePath) return GCLOUD_VOICE_PARAM_NULL;
    const int code = impl->messages.startRecording(filePath);
    if (code != GCLOUD_VOICE_SUCC) return code;
    if (!impl->openMessageCapture()) {
        impl->messages.stopRecording();
        return GCLOUD_VOICE_OPENMIC_ERR;
    }
    return GCLOUD_VOICE_SUCC;
}
int GCloudVoiceEngine::StopRecording() {
    // The device first, so every sample it took is in the file.
    impl->closeMessageCapture();
    return impl->messages.stopRecording();
}
int GCloudVoiceEngine::UploadRecordedFile(const char* filePath, int msTimeout) {
    if (!filePath) return GCLOUD_VOICE_PARAM_NULL;
    return impl->messages.uploadRecordedFile(filePath, msTimeout);
}
int GCloudVoiceEngine::DownloadRecordedFile(const char* fileID, const char* downloadFilePath, int msTimeout) {
    if (!fileID || !downloadFilePath) return GCLOUD_VOICE_PARAM_NULL;
    return impl->messages.downloadRecordedFile(fileID, downloadFilePath, msTimeout);
}
int GCloudVoiceEngine::PlayRecordedFile(const char* downloadFilePath) {
    if (!downloadFilePath) return GCLOUD_VOICE_PARAM_NULL;
    const int code = impl->messages.playRecordedFile(downloadFilePath);
    if (code != GCLOUD_VOICE_SUCC) return code;
    if (!impl->openMessagePlayback()) {
        impl->messages.stopPlayFile();
        return GCLOUD_VOICE_OPENSPEAKER_ERR;
    }
    return GCLOUD_VOICE_SUCC;
}
int GCloudVoiceEngine::StopPlayFile() {
    impl->closeMessagePlayback();
    return impl->messages.stopPlayFile();
}
int GCloudVoiceEngine::SpeechToText(const char* fileID, int msTimeout, int language) {
    return impl->messages.speechToText(textOf(fileID), msTimeout, language);
}
void GCloudVoiceEngine::setVoiceFileTransfer(std::shared_ptr<IVoiceFileTransfer> transfer) {
    impl->messages.setTransfer(std::move(transfer));
}
void GCloudVoiceEngine::setVoiceFileFolder(const std::string& folder) { impl->messages.setFileFolder(folder); }
VoiceMessages& GCloudVoiceEngine::messages() { return impl->messages; }

int GCloudVoiceEngine::SetServerInfo(const char* address, const char* caFile) {
    impl->host.clear();
    impl->port = 0;
    impl->caFile = caFile ? caFile : "";
    const std::string text = address ? address : "";
    if (text.empty()) return GCLOUD_VOICE_SUCC;
    if (!splitAddress(text, impl->host, impl->port)) {
        impl->host.clear();
        impl->port = 0;
        return GCLOUD_VOICE_PARAM_INVALID;
    }
    return GCLOUD_VOICE_SUCC;
}

int GCloudVoiceEngine::JoinTeamRoom(const char* roomName, int msTimeout) {
    if (!impl->initialised) return GCLOUD_VOICE_NEED_INIT;
    if (!roomName || !*roomName) return GCLOUD_VOICE_PARAM_NULL;
    if (msTimeout < 1 || msTimeout > 60000) return GCLOUD_VOICE_PARAM_INVALID;
    if (impl->host.empty()) return GCLOUD_VOICE_JOIN_ERR;
    {
        std::lock_guard<std::mutex> guard(impl->lock);
        if (impl->state != Impl::State::Idle) return GCLOUD_VOICE_REALTIME_STATE_ERR;
    }
    impl->forgetMembers();
    impl->startJoin(roomName, msTimeout);
    impl->startEncoder();
    return GCLOUD_VOICE_SUCC;
}

int GCloudVoiceEngine::QuitRoom(const char* roomName, int msTimeout) {
    if (!roomName) return GCLOUD_VOICE_PARAM_NULL;
    std::shared_ptr<Tarnix::transport::Connection> old;
    {
        std::lock_guard<std::mutex> guard(impl->lock);
        if (impl->state == Impl::State::Idle) return GCLOUD_VOICE_REALTIME_STATE_ERR;
        if (impl->room != roomName) return GCLOUD_VOICE_QUIT_ROOMNAME_ERR;
        old = std::move(impl->connection);
        impl->state = Impl::State::Idle;
        ++impl->generation;
        impl->queue({Notification::Quit, GV_ON_QUITROOM_SUCC, impl->room, -1});
    }
    impl->stopEncoder();
    if (old) {
        Json::Value quit;
        quit["room"] = roomName;
        old->send(protocol::kQuit, control(quit));
        // The goodbye is worth a short wait, never the whole time-out: the
        // server also sees the connection end.
        old->flush(std::chrono::milliseconds(std::clamp(msTimeout, 0, 200)));
        old->close();
    }
    // A connection still being made is not waited for here (an address
    // that never answers would hold the caller for the whole time-out): it
    // finds the room left and closes what it made; the next join or the
    // engine's end joins its thread.
    impl->forgetMembers();
    return GCLOUD_VOICE_SUCC;
}

int GCloudVoiceEngine::OpenMic() { return impl->turn(Impl::Switch::Mic, true); }
int GCloudVoiceEngine::CloseMic() { return impl->turn(Impl::Switch::Mic, false); }
int GCloudVoiceEngine::OpenSpeaker() { return impl->turn(Impl::Switch::Speaker, true); }
int GCloudVoiceEngine::CloseSpeaker() { return impl->turn(Impl::Switch::Speaker, false); }

int GCloudVoiceEngine::Poll() {
    std::deque<Notification> ready;
    bool timedOut = false;
    {
        std::lock_guard<std::mutex> guard(impl->lock);
        if (impl->state == Impl::State::Joining && Clock::now() > impl->joinDeadline) {
            impl->queue({Notification::Join, GV_ON_JOINROOM_TIMEOUT, impl->room, -1});
            timedOut = true;
        }
        ready.swap(impl->queued);
    }
    if (timedOut) impl->dropConnection();
    // A voice message played to its end: its device goes.
    if (impl->messagePlaybackDevice && !impl->messages.isPlaying()) impl->closeMessagePlayback();
    IGCloudVoiceNotify* target = impl->notify;
    if (!target) {
        // Without a target the message mode's outcomes are dropped too.
        impl->messages.deliver(nullptr);
        return GCLOUD_VOICE_SUCC;
    }
    for (const Notification& n : ready) {
        switch (n.kind) {
        case Notification::Join: target->OnJoinRoom(n.code, n.room.c_str(), n.member); break;
        case Notification::Status: target->OnStatusUpdate(n.code, n.room.c_str(), n.member); break;
        case Notification::Quit: target->OnQuitRoom(n.code, n.room.c_str()); break;
        }
    }
    // The message mode's outcomes follow the room's.
    impl->messages.deliver(target);
    return GCLOUD_VOICE_SUCC;
}

int GCloudVoiceEngine::Pause() {
    impl->paused = true;
    impl->closeCapture();
    impl->closePlayback();
    return GCLOUD_VOICE_SUCC;
}

int GCloudVoiceEngine::Resume() {
    impl->paused = false;
    if (impl->micOn.load()) impl->openCapture();
    if (impl->speakerOn.load()) impl->openPlayback();
    return GCLOUD_VOICE_SUCC;
}

int GCloudVoiceEngine::SetSpeakerVolume(int level) {
    impl->gain = std::clamp(level, 0, 100);
    return GCLOUD_VOICE_SUCC;
}

void GCloudVoiceEngine::setAudioDevices(AudioDevices devices) {
    impl->closeCapture();
    impl->closePlayback();
    impl->closeMessageDevices();
    impl->devices = devices;
    if (impl->micOn.load()) impl->openCapture();
    if (impl->speakerOn.load()) impl->openPlayback();
}

void GCloudVoiceEngine::pushCaptured(const std::int16_t* samples, int count) { impl->capture(samples, count); }

void GCloudVoiceEngine::pullPlayback(std::int16_t* samples, int count) { impl->play(samples, count); }

bool GCloudVoiceEngine::isInRoom() const { return impl->inRoom(); }

int GCloudVoiceEngine::memberId() const {
    std::lock_guard<std::mutex> guard(impl->lock);
    return impl->member;
}

GCloudVoiceEngine* GetVoiceEngine() {
    static GCloudVoiceEngine engine;
    return &engine;
}

} // namespace gcloud_voice
