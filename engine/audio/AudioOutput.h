#pragma once

#include <cstddef>
#include <atomic>
#include <cstdint>

namespace cocos2d {

// The stream's sound: a playback device fed 16-bit interleaved PCM blocks
// from the decoder's thread. write() never blocks: blocks queue in SDL's
// device queue, and when more than the latency budget is waiting (the
// stream came in a burst after a stall) the queue is emptied so the sound
// catches up with the picture instead of lagging behind it for good.
// Without a sound device open() fails and write() drops the blocks.
class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device for that rate and channel count (1 or 2).
    bool open(int sampleRate, int channels = 2);
    void close();
    bool isOpen() const { return device_ != 0; }
    int getSampleRate() const { return sampleRate_; }
    int getChannels() const { return channels_; }

    // frames x channels samples; any thread. False when dropped.
    bool write(const int16_t* samples, size_t frames);
    // Drops what waits to be played (a video player after a seek).
    void clear();
    // Bytes still waiting to be played.
    size_t queuedBytes() const;
    void setMaxLatencyMs(int ms) { maxLatencyMs_ = ms > 0 ? ms : 1; }
    void setPaused(bool paused);
    // 0..1, applied to the samples as they are queued.
    void setVolume(float volume);
    float getVolume() const { return volume_.load(); }

private:
    uint32_t device_ = 0;
    int sampleRate_ = 0;
    int channels_ = 0;
    int maxLatencyMs_ = 300;
    std::atomic<float> volume_{1.0f};
    bool initialisedAudio_ = false;
};

} // namespace cocos2d
