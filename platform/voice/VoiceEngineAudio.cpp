// The engine's audio: the encoder thread that sends the microphone in
// 20 ms Opus frames, the mix of the members' rings for the speaker, and the
// SDL devices that follow the switches (the message mode's own included).
#include "voice/VoiceEngineImpl.h"

#include "voice/VoiceFile.h"

#include <algorithm>

namespace gcloud_voice {

namespace {

// A member more than 200 ms behind is brought back to 40 ms, so the delay
// stays bounded when the network bunches packets up.
constexpr std::size_t kMaxBehind = GCloudVoiceEngine::kSampleRate / 5;
// With kMaxBehind at 9600 samples and this at 1920, a ring holding 10000 skips 8080, while one
// holding exactly 9600 is left alone.
constexpr std::size_t kCatchUpTo = GCloudVoiceEngine::kFrameSamples * 2;
// Bits per second, so a 20 ms frame comes to about 60 bytes.
constexpr int kBitrate = 24000;

} // namespace

// ---- encoder ----------------------------------------------------------------

void GCloudVoiceEngine::Impl::startEncoder() {
    // The thread counts as running until stopEncoder joins it, so a second call does nothing. The
    // flag is raised before the thread starts, or encodeLoop could see false and end at once.
    if (encoder.joinable()) return;
    encoding = true;
    encoder = std::thread([this] { encodeLoop(); });
}

// Must not be called with `lock` held: encodeLoop takes it for each packet, and the join here
// would then wait for ever.
void GCloudVoiceEngine::Impl::stopEncoder() {
    encoding = false;
    capturedWake.notify_all();
    if (encoder.joinable()) encoder.join();
}

void GCloudVoiceEngine::Impl::encodeLoop() {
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
            // capture and stopEncoder notify without holding capturedMutex, so a wake can slip in
            // between the check and the sleep. The 5 ms limit bounds what such a miss costs.
            capturedWake.wait_for(wait, std::chrono::milliseconds(5), [this] {
                return !encoding.load() || captured.available() >= static_cast<std::size_t>(kFrameSamples);
            });
        }
        // Drains every whole frame before waiting again; fewer than 960 samples stay in the ring
        // until more arrive.
        while (encoding.load() && captured.available() >= static_cast<std::size_t>(kFrameSamples)) {
            captured.read(frame, kFrameSamples);
            // Frames left over when the microphone goes off are still read, then thrown away, so
            // they are not sent when it comes on again.
            if (!micOn.load()) continue;
            const int bytes = opus_encode(opus, frame, kFrameSamples, packet, sizeof packet);
            if (bytes <= 0) continue;
            payload.assign(reinterpret_cast<const char*>(packet), static_cast<std::size_t>(bytes));
            // The pointer is copied under `lock` and used after it is released. The copy keeps the
            // connection alive if the UI thread drops it meanwhile, and the send does not hold up
            // the other users of `lock`.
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

// ---- sound in and out -------------------------------------------------------

void GCloudVoiceEngine::Impl::capture(const std::int16_t* samples, int count) {
    // Runs on the capturing thread and takes no lock. When the encoder falls behind, the ring
    // refuses the samples that do not fit and they are lost.
    if (!micOn.load() || count <= 0) return;
    captured.write(samples, static_cast<std::size_t>(count));
    capturedWake.notify_one();
}

void GCloudVoiceEngine::Impl::play(std::int16_t* out, int count) {
    // Silence goes in first because the members are added on top, and because a speaker that is
    // off or a ring that runs dry must still leave a defined buffer.
    std::fill(out, out + std::max(count, 0), std::int16_t(0));
    if (!speakerOn.load() || count <= 0) return;
    const int level = gain.load();
    std::int16_t chunk[kFrameSamples];
    for (MemberSlot& slot : members) {
        if (slot.member.load() < 0) continue;
        const std::size_t waiting = slot.ring.available();
        if (waiting > kMaxBehind) slot.ring.skip(waiting - kCatchUpTo);
        // Requests larger than one chunk go in steps: 1024 samples are read as 960 and then 64.
        for (int done = 0; done < count;) {
            const int want = std::min(count - done, kFrameSamples);
            const int got = static_cast<int>(slot.ring.read(chunk, static_cast<std::size_t>(want)));
            for (int i = 0; i < got; ++i) {
                // The sum is clamped after each member instead of wrapping round: at level 100,
                // two samples of 20000 make 40000 and come out as 32767. At level 50 each adds
                // 10000, giving 20000.
                const int mixed = out[done + i] + chunk[i] * level / 100;
                out[done + i] = static_cast<std::int16_t>(std::clamp(mixed, -32768, 32767));
            }
            // A short read means this member has nothing more; the rest of the buffer keeps what
            // the other members put there.
            if (got < want) break;
            done += got;
        }
    }
}

void GCloudVoiceEngine::Impl::captureCallback(void* self, Uint8* stream, int bytes) {
    static_cast<Impl*>(self)->capture(reinterpret_cast<const std::int16_t*>(stream), bytes / 2);
}

void GCloudVoiceEngine::Impl::playbackCallback(void* self, Uint8* stream, int bytes) {
    static_cast<Impl*>(self)->play(reinterpret_cast<std::int16_t*>(stream), bytes / 2);
}

void GCloudVoiceEngine::Impl::messageCaptureCallback(void* self, Uint8* stream, int bytes) {
    static_cast<Impl*>(self)->messages.pushCaptured(reinterpret_cast<const std::int16_t*>(stream), bytes / 2);
}

void GCloudVoiceEngine::Impl::messagePlaybackCallback(void* self, Uint8* stream, int bytes) {
    static_cast<Impl*>(self)->messages.pullPlayback(reinterpret_cast<std::int16_t*>(stream), bytes / 2);
}

// ---- devices and switches ---------------------------------------------------

SDL_AudioDeviceID GCloudVoiceEngine::Impl::openDevice(bool isCapture) {
    return openDeviceAt(isCapture, kSampleRate, isCapture ? &captureCallback : &playbackCallback);
}

// A mono 16-bit device at exactly that rate (SDL converts), playing at once.
SDL_AudioDeviceID GCloudVoiceEngine::Impl::openDeviceAt(bool isCapture, int rate, SDL_AudioCallback callback) {
    // SDL's audio subsystem starts with the first device that is needed. A failure returns 0, the
    // same as a device that would not open, and the next call tries again.
    if (!sdlAudio) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
        sdlAudio = true;
    }
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    // A fiftieth of a second per callback: 960 samples at 48000 Hz, which is one encoder frame.
    want.samples = static_cast<Uint16>(rate / 50);
    want.callback = callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Passing 0 as the last argument allows no change to the wanted format, so the callbacks can
    // rely on mono 16-bit samples at this rate.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, isCapture ? 1 : 0, &want, &have, 0);
    // SDL opens devices paused; without this the callback would not run.
    if (device != 0) SDL_PauseAudioDevice(device, 0);
    return device;
}

// Devices follow the switches; External has none to open.
bool GCloudVoiceEngine::Impl::openCapture() {
    // True also when there is nothing to open: external devices, a paused application or a device
    // already open. A switch turned on while paused therefore stays on without a device.
    if (devices != AudioDevices::Sdl || paused || captureDevice) return true;
    captureDevice = openDevice(true);
    return captureDevice != 0;
}

void GCloudVoiceEngine::Impl::closeCapture() {
    if (captureDevice) SDL_CloseAudioDevice(captureDevice);
    captureDevice = 0;
}

// Message mode: false when SDL's device would not open.
bool GCloudVoiceEngine::Impl::openMessageCapture() {
    if (devices != AudioDevices::Sdl || messageCaptureDevice) return true;
    messageCaptureDevice = openDeviceAt(true, voice_file::kRecordRate, &messageCaptureCallback);
    return messageCaptureDevice != 0;
}

bool GCloudVoiceEngine::Impl::openMessagePlayback() {
    if (devices != AudioDevices::Sdl || messagePlaybackDevice) return true;
    messagePlaybackDevice = openDeviceAt(false, voice_file::kDecodeRate, &messagePlaybackCallback);
    return messagePlaybackDevice != 0;
}

void GCloudVoiceEngine::Impl::closeMessageCapture() {
    if (messageCaptureDevice) SDL_CloseAudioDevice(messageCaptureDevice);
    messageCaptureDevice = 0;
}

void GCloudVoiceEngine::Impl::closeMessagePlayback() {
    if (messagePlaybackDevice) SDL_CloseAudioDevice(messagePlaybackDevice);
    messagePlaybackDevice = 0;
}

void GCloudVoiceEngine::Impl::closeMessageDevices() {
    closeMessageCapture();
    closeMessagePlayback();
}

bool GCloudVoiceEngine::Impl::openPlayback() {
    if (devices != AudioDevices::Sdl || paused || playbackDevice) return true;
    playbackDevice = openDevice(false);
    return playbackDevice != 0;
}

void GCloudVoiceEngine::Impl::closePlayback() {
    if (playbackDevice) SDL_CloseAudioDevice(playbackDevice);
    playbackDevice = 0;
}

// Takes `lock` through inRoom and sendControl, one after the other, so the caller must not hold
// it.
int GCloudVoiceEngine::Impl::turn(Switch which, bool on) {
    const bool mic = which == Switch::Mic;
    std::atomic<bool>& flag = mic ? micOn : speakerOn;
    if (!on) {
        // The flag and the device go off before the room is checked, so outside a room the sound
        // still stops although the call returns an error.
        flag = false;
        mic ? closeCapture() : closePlayback();
        if (!inRoom()) return GCLOUD_VOICE_REALTIME_STATE_ERR;
    } else {
        if (!inRoom()) return GCLOUD_VOICE_REALTIME_STATE_ERR;
        // Raised before the device opens, since its callback may run at once and would ignore
        // samples or play silence while the flag is false. It is taken back if the device fails.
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

bool GCloudVoiceEngine::Impl::inRoom() {
    std::lock_guard<std::mutex> guard(lock);
    return state == State::InRoom;
}

} // namespace gcloud_voice
