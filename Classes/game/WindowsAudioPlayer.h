#pragma once

#include "audio/AudioOutput.h"
#include "tarnix/decoder/MediaTypes.h"

#include <atomic>
#include <cstddef>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// The sound device of a stream, opened on a thread of its own with the
// format of the first block (the device may take a while to open; the
// decoder must not wait for it) and fed blocks of exactly 4096 bytes through
// the output's ring. Blocks that come before the device is open, or after it
// failed or closed, are lost. One producer thread.
class WindowsAudioPlayer {
public:
    static constexpr int kBlockBytes = Tarnix::kAudioBlockBytes;
    static constexpr std::size_t kPrimeBlocks = 2;

    WindowsAudioPlayer(std::uint16_t channels, std::uint32_t sampleRate);
    // Closes the device and ends its thread; blocks until both are done.
    ~WindowsAudioPlayer();
    WindowsAudioPlayer(const WindowsAudioPlayer&) = delete;
    WindowsAudioPlayer& operator=(const WindowsAudioPlayer&) = delete;

    // The producer's thread.
    void push(const Tarnix::Audio_DATA_OUT* block);

    bool isClosed() const { return closed.load(); }
    // The device's own counters, for the statistics.
    const cocos2d::AudioOutput& getOutput() const { return output; }
    cocos2d::AudioOutput& getOutput() { return output; }

private:
    void run();

    const std::uint16_t channels;
    const std::uint32_t sampleRate;
    cocos2d::AudioOutput output;
    // True until the thread has opened the device, and again from the
    // moment it closes it.
    std::atomic<bool> closed{true};
    std::mutex mutex;
    std::condition_variable quitChanged;
    bool quit = false;
    std::thread thread;
};
