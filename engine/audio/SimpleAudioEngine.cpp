/*
 * Decodes sound files with FFmpeg into memory and mixes the playing ones on SDL's audio thread.
 * playEffect takes samples from the cache, decoding on first use, and adds a voice to the map; SDL
 * then calls mix through audioCallback, which advances each voice and removes the finished ones.
 * Background music is a voice like the others, marked by a flag and remembered in musicId_. Caller
 * threads and the audio thread meet in the cache, the voices and the volumes, which are accessed
 * under mutex_.
 */
#include "audio/SimpleAudioEngine.h"

#include <SDL.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>

#include "platform/CCFileUtils.h"

namespace CocosDenshion {

namespace {

// Built by the first getInstance and deleted by end(); a getInstance after that starts afresh,
// with an empty cache and ids from 1 again.
SimpleAudioEngine* s_engine = nullptr;

// SDL gives len in bytes, while mix counts frames of two 16-bit samples: 4096 bytes are 1024
// frames.
void audioCallback(void* userdata, Uint8* stream, int len) {
    static_cast<SimpleAudioEngine*>(userdata)->mix(reinterpret_cast<int16_t*>(stream),
                                                   static_cast<size_t>(len) / (2 * sizeof(int16_t)));
}

// Longest effect kept in memory: the interface's sounds are short, and a
// long file named by mistake must not fill the memory.
constexpr size_t kMaxSamples = static_cast<size_t>(SimpleAudioEngine::kSampleRate) * 2 * 600;

} // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    if (!s_engine) s_engine = new SimpleAudioEngine();
    return s_engine;
}

void SimpleAudioEngine::end() {
    delete s_engine;
    s_engine = nullptr;
}

SimpleAudioEngine::SimpleAudioEngine() = default;

// The device is closed before the members go, because its callback uses the voices and the mutex.
// A nonzero device_ also means that SDL_InitSubSystem succeeded, so the quit here is its
// counterpart.
SimpleAudioEngine::~SimpleAudioEngine() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// Opens the device on first need and tries just once: triedDevice_ makes later calls return false
// at once instead of asking SDL again for every effect.
bool SimpleAudioEngine::ensureDevice() {
    if (device_) return true;
    if (triedDevice_) return false;
    triedDevice_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = audioCallback;
    want.userdata = this;
    // Passing no "obtained" spec and allowing no changes makes SDL convert to the hardware's
    // format itself, so mix can rely on 44.1 kHz 16-bit stereo.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused; the callbacks start from here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

std::vector<int16_t> SimpleAudioEngine::decodeFile(const std::string& fullPath) {
    std::vector<int16_t> out;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, fullPath.c_str(), nullptr, nullptr) < 0) return out;
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int stream = -1;
    const AVCodec* decoder = nullptr;
    bool mono = false;
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        // Also picks the decoder that suits the chosen stream; a negative result leaves the
        // decoding block unentered and the output empty.
        stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    }
    if (stream >= 0 && decoder && (codec = avcodec_alloc_context3(decoder)) &&
        avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) >= 0 &&
        avcodec_open2(codec, decoder, nullptr) >= 0) {
        // Mono stays mono through the resampler and is doubled afterwards,
        // so it plays at full level on both sides.
        mono = codec->ch_layout.nb_channels <= 1;
        AVChannelLayout stereo{};
        av_channel_layout_default(&stereo, mono ? 1 : 2);
        AVChannelLayout inLayout{};
        if (codec->ch_layout.nb_channels > 0) {
            av_channel_layout_copy(&inLayout, &codec->ch_layout);
        } else {
            // When the decoder reports no channels the input is taken as mono, in step with the
            // mono flag above.
            av_channel_layout_default(&inLayout, 1);
        }
        if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, kSampleRate, &inLayout, codec->sample_fmt,
                                codec->sample_rate, 0, nullptr) >= 0 &&
            swr_init(swr) >= 0) {
            const size_t channels = mono ? 1 : 2;
            // Appends one converted frame to out. A null frame instead asks the resampler for the
            // samples it still holds back.
            auto drain = [&](AVFrame* f) {
                const int inSamples = f ? f->nb_samples : 0;
                const int capacity = swr_get_out_samples(swr, inSamples) + 32;
                if (capacity <= 0) return;
                size_t start = out.size();
                // Room is made for the largest possible result and then cut to what swr_convert
                // delivered. It counts samples per channel, hence the multiplication; a negative
                // error code counts as 0 and adds nothing.
                out.resize(start + static_cast<size_t>(capacity) * channels);
                uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + start);
                int got = swr_convert(swr, &dst, capacity, f ? const_cast<const uint8_t**>(f->extended_data) : nullptr,
                                      inSamples);
                out.resize(start + static_cast<size_t>(std::max(got, 0)) * channels);
            };
            auto receive = [&]() {
                // One packet can yield several frames or none, so frames are taken until the
                // decoder has no more to give.
                while (avcodec_receive_frame(codec, frame) >= 0) {
                    drain(frame);
                    av_frame_unref(frame);
                }
            };
            // Mono doubles in size later, so half the limit, 26,460,000 samples, is already ten
            // minutes of it. The size is checked between packets, so the last one may overshoot;
            // the final resize cuts that off.
            while (out.size() < kMaxSamples / 2 + 1 && av_read_frame(format, packet) >= 0) {
                if (packet->stream_index == stream && avcodec_send_packet(codec, packet) >= 0) receive();
                av_packet_unref(packet);
            }
            // The null packet tells the decoder that the input has ended. The order matters: first
            // its delayed frames are collected, then the resampler is emptied, or the end of the
            // sound would be lost.
            avcodec_send_packet(codec, nullptr);
            receive();
            drain(nullptr);
        }
        av_channel_layout_uninit(&inLayout);
    }
    // Every path after a successful open comes through here. These functions accept pointers that
    // are still null, so a failure halfway needs no cleanup of its own.
    swr_free(&swr);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    if (mono) {
        std::vector<int16_t> stereo(out.size() * 2);
        // Each sample is written to both sides: 5, -3 becomes 5, 5, -3, -3.
        for (size_t i = 0; i < out.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = out[i];
        out.swap(stereo);
    }
    if (out.size() > kMaxSamples) out.resize(kMaxSamples);
    return out;
}

// Decoding runs outside the lock, so a slow file does not hold up the audio thread. The cache key
// is the path as the caller wrote it, not the resolved one. Failures are not cached, so a missing
// file is looked for again on the next call.
std::shared_ptr<const std::vector<int16_t>> SimpleAudioEngine::load(const std::string& filePath) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = cache_.find(filePath);
        if (it != cache_.end()) return it->second;
    }
    std::string full = cocos2d::FileUtils::getInstance()->fullPathForFilename(filePath);
    if (full.empty()) return nullptr;
    auto samples = std::make_shared<const std::vector<int16_t>>(decodeFile(full));
    if (samples->empty()) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    cache_[filePath] = samples;
    return samples;
}

unsigned int SimpleAudioEngine::playEffect(const std::string& filePath, bool loop, float pitch, float pan,
                                           float gain) {
    (void)pitch; // the interface plays its effects at their own pitch
    auto samples = load(filePath);
    if (!samples) return 0;
    // The result is ignored on purpose: without a device the voice is still registered and the
    // caller gets a usable id.
    ensureDevice();
    Voice voice;
    voice.samples = samples;
    voice.loop = loop;
    voice.gain = std::clamp(gain, 0.0f, 1.0f);
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: 0.5 gives left 0.5 and right 1, -0.25 gives left 1 and
    // right 0.75, and the centre plays both at full level.
    voice.left = p > 0 ? 1.0f - p : 1.0f;
    voice.right = p < 0 ? 1.0f + p : 1.0f;
    std::lock_guard<std::mutex> lock(mutex_);
    unsigned int id = nextId_++;
    // 0 means failure to callers and "no music" in musicId_, so the counter skips it when it wraps
    // around.
    if (nextId_ == 0) nextId_ = 1;
    voices_[id] = voice;
    return id;
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = voices_.find(soundId);
    if (it != voices_.end()) it->second.paused = true;
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = voices_.find(soundId);
    if (it != voices_.end()) it->second.paused = false;
}

// An unknown or already finished id does nothing. The samples stay in the cache for the next play.
void SimpleAudioEngine::stopEffect(unsigned int soundId) {
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.erase(soundId);
}

void SimpleAudioEngine::pauseAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& v : voices_) {
        if (!v.second.music) v.second.paused = true;
    }
}

void SimpleAudioEngine::resumeAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& v : voices_) {
        if (!v.second.music) v.second.paused = false;
    }
}

void SimpleAudioEngine::stopAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    // erase returns the following iterator, which lets the loop go on after a removal.
    for (auto it = voices_.begin(); it != voices_.end();) it = it->second.music ? std::next(it) : voices_.erase(it);
}

void SimpleAudioEngine::preloadEffect(const std::string& filePath) { load(filePath); }

// Voices hold their own share of the samples, so a sound that is playing goes on to its end.
void SimpleAudioEngine::unloadEffect(const std::string& filePath) {
    std::lock_guard<std::mutex> lock(mutex_);
    cache_.erase(filePath);
}

float SimpleAudioEngine::getEffectsVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return effectsVolume_;
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

// A voice that does not loop is removed by mix once it has run out, so a finished id is simply not
// found.
bool SimpleAudioEngine::isEffectPlaying(unsigned int soundId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = voices_.find(soundId);
    return it != voices_.end() && !it->second.paused;
}

// The track starts as an ordinary effect and is then marked as music, which puts it under the
// music volume and out of reach of the "all effects" calls. If loading fails the id is 0, no voice
// matches and musicId_ stays 0.
void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath, bool loop) {
    stopBackgroundMusic();
    unsigned int id = playEffect(filePath, loop);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second.music = true;
    musicId_ = id;
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    (void)releaseData;
    std::lock_guard<std::mutex> lock(mutex_);
    // No voice has id 0, so this is harmless when no track is playing.
    voices_.erase(musicId_);
    musicId_ = 0;
}

void SimpleAudioEngine::pauseBackgroundMusic() { pauseEffect(musicId_); }
void SimpleAudioEngine::resumeBackgroundMusic() { resumeEffect(musicId_); }
bool SimpleAudioEngine::isBackgroundMusicPlaying() const { return musicId_ != 0 && isEffectPlaying(musicId_); }

float SimpleAudioEngine::getBackgroundMusicVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicVolume_;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

// Sums all voices in floating point, so that loud ones may exceed the 16-bit range on the way and
// are limited once at the end.
void SimpleAudioEngine::mix(int16_t* out, size_t frames) {
    std::vector<float> acc(frames * 2, 0.0f);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = voices_.begin(); it != voices_.end();) {
            Voice& v = it->second;
            const size_t total = v.samples->size() / 2;
            // An empty sound is dropped at once; if it looped, the code below would rewind and
            // read a sample that is not there.
            bool finished = total == 0;
            if (!v.paused && !finished) {
                const float g = v.gain * (v.music ? musicVolume_ : effectsVolume_);
                for (size_t i = 0; i < frames; ++i) {
                    // Checked before each frame, so a loop can wrap inside a buffer. With 1500
                    // frames of sound and buffers of 1024, the second buffer plays the last 476
                    // and then either starts over or ends the voice, leaving the rest silent.
                    if (v.position >= total) {
                        if (!v.loop) {
                            finished = true;
                            break;
                        }
                        v.position = 0;
                    }
                    acc[i * 2] += (*v.samples)[v.position * 2] * g * v.left;
                    acc[i * 2 + 1] += (*v.samples)[v.position * 2 + 1] * g * v.right;
                    ++v.position;
                }
            }
            if (finished) {
                // Forgetting the id makes isBackgroundMusicPlaying report false once the track has
                // ended.
                if (it->first == musicId_) musicId_ = 0;
                it = voices_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (size_t i = 0; i < frames * 2; ++i) {
        // Limited before the cast, since a float outside the target range has no defined
        // conversion: 30000 + 10000 becomes 32767.
        out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768.0f, 32767.0f));
    }
}

} // namespace CocosDenshion
