#include "audio/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace cocos2d {

AudioOutput::AudioOutput() = default;

AudioOutput::~AudioOutput() { close(); }

bool AudioOutput::open(int sampleRate, int channels) {
    close();
    if (sampleRate <= 0 || sampleRate > 384000 || (channels != 1 && channels != 2)) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    initialisedAudio_ = true;
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        close();
        return false;
    }
    sampleRate_ = sampleRate;
    channels_ = channels;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (initialisedAudio_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialisedAudio_ = false;
    }
    sampleRate_ = channels_ = 0;
}

bool AudioOutput::write(const int16_t* samples, size_t frames) {
    if (device_ == 0 || !samples || frames == 0) return false;
    const size_t count = frames * static_cast<size_t>(channels_);
    const size_t budget = static_cast<size_t>(sampleRate_) * channels_ * 2 * maxLatencyMs_ / 1000;
    if (SDL_GetQueuedAudioSize(device_) > budget) SDL_ClearQueuedAudio(device_);
    const float volume = volume_.load();
    if (volume >= 0.999f) {
        return SDL_QueueAudio(device_, samples, static_cast<Uint32>(count * sizeof(int16_t))) == 0;
    }
    std::vector<int16_t> scaled(samples, samples + count);
    for (int16_t& s : scaled) s = static_cast<int16_t>(s * volume);
    return SDL_QueueAudio(device_, scaled.data(), static_cast<Uint32>(count * sizeof(int16_t))) == 0;
}

void AudioOutput::clear() {
    if (device_) SDL_ClearQueuedAudio(device_);
}

size_t AudioOutput::queuedBytes() const { return device_ ? SDL_GetQueuedAudioSize(device_) : 0; }

void AudioOutput::setPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioOutput::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

} // namespace cocos2d
