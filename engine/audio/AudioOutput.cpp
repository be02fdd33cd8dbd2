/*
 * Plays 16-bit PCM through an SDL device fed from a ring of fixed-size slots shared by two
 * threads. The producer copies blocks in and publishes them by moving the write index; the device
 * callback copies them out, scales them by the volume and moves the read index. Dropping sound is
 * also split: the producer only posts a request, and the callback carries it out at the start of
 * its next fill, so the read index has a single writer while the device runs.
 */
#include "audio/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace cocos2d {

AudioOutput::AudioOutput() = default;

AudioOutput::~AudioOutput() { close(); }

bool AudioOutput::open(int sampleRate, int channels) {
    close();
    if (sampleRate <= 0 || sampleRate > 384000 || (channels != 1 && channels != 2)) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    initialisedAudio_ = true;
    // The ring: the stream's twelve blocks, or enough for a larger budget.
    const std::size_t bytesPerSecond = static_cast<std::size_t>(sampleRate) * static_cast<std::size_t>(channels) * 2;
    // Rounded up to whole blocks, plus the slot that stays empty: 500 ms of 48000 Hz stereo is
    // 96000 bytes, so 24 blocks and 25 slots. Without a budget this gives 1, and kRingSlots wins.
    const std::size_t budgetBlocks =
        (bytesPerSecond * static_cast<std::size_t>(maxLatencyMs_) / 1000 + kBlockBytes - 1) / kBlockBytes;
    slotCount_ = std::max(kRingSlots, budgetBlocks + 1);
    ring_ = std::make_unique<Slot[]>(slotCount_);
    writeIndex_ = 0;
    readIndex_ = 0;
    readOffset_ = 0;
    primed_ = false;
    flushTarget_ = 0;
    flushRequests_ = 0;
    flushesDone_ = 0;
    dropUntilFlushed_ = false;
    underruns_ = 0;
    blocksPlayed_ = 0;
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    // One block per callback in stereo: the device holds no more than that
    // ahead of the ring, so the ring's bound is the sound's delay.
    want.samples = static_cast<Uint16>(kBlockBytes / (2 * static_cast<std::size_t>(channels)));
    want.callback = &AudioOutput::deviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The device converts whatever it needs; the callback always sees our format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        // Gives back the audio subsystem started above, since no device is there to keep it.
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
        // Returns once the callback has ended: nothing reads the ring after it.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (initialisedAudio_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialisedAudio_ = false;
    }
    sampleRate_ = channels_ = 0;
}

void AudioOutput::endThread() { SDL_TLSCleanup(); }

bool AudioOutput::flushPending() const {
    return flushRequests_.load(std::memory_order_acquire) != flushesDone_.load(std::memory_order_acquire);
}

void AudioOutput::requestFlush() {
    // The target goes in before the count is raised: a callback that sees the new count also sees
    // the target that belongs to it.
    flushTarget_.store(writeIndex_.load(std::memory_order_relaxed), std::memory_order_release);
    flushRequests_.fetch_add(1, std::memory_order_release);
}

AudioOutput::Push AudioOutput::push(const void* pcm, std::size_t bytes) {
    if (device_ == 0 || !pcm || bytes == 0 || bytes > kBlockBytes) return Push::Dropped;
    if (dropUntilFlushed_) {
        if (flushPending()) return Push::Dropped;
        dropUntilFlushed_ = false;
    }
    const std::size_t write = writeIndex_.load(std::memory_order_relaxed);
    const std::size_t after = next(write);
    // Full when the next index would meet the read index: with 13 slots, write 12 and read 0,
    // twelve blocks wait. Filling the last slot too would make a full ring look empty.
    if (after == readIndex_.load(std::memory_order_acquire)) {
        requestFlush();
        dropUntilFlushed_ = true;
        return Push::Overflow;
    }
    Slot& slot = ring_[write];
    std::memcpy(slot.bytes, pcm, bytes);
    slot.length.store(bytes, std::memory_order_relaxed);
    // Published last, with release, so the callback finds the bytes and length complete once it
    // sees the new index.
    writeIndex_.store(after, std::memory_order_release);
    return Push::Queued;
}

bool AudioOutput::write(const int16_t* samples, std::size_t frames) {
    if (device_ == 0 || !samples || frames == 0) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(samples);
    std::size_t left = frames * static_cast<std::size_t>(channels_) * sizeof(int16_t);
    bool all = true;
    while (left > 0) {
        const std::size_t part = std::min(left, kBlockBytes);
        // push() stands before the && so that later parts are still offered after one has failed.
        // 2500 stereo frames are 10000 bytes: parts of 4096, 4096 and 1808.
        all = push(bytes, part) == Push::Queued && all;
        bytes += part;
        left -= part;
    }
    return all;
}

void AudioOutput::clear() {
    if (device_ != 0) requestFlush();
}

std::size_t AudioOutput::queuedBlocks() const {
    if (slotCount_ == 0) return 0;
    const std::size_t write = writeIndex_.load(std::memory_order_acquire);
    // What a pending flush drops is as good as gone.
    const std::size_t from = flushPending() ? flushTarget_.load(std::memory_order_acquire)
                                            : readIndex_.load(std::memory_order_acquire);
    // Wraps round the ring: from 11 to 2 in 13 slots is (2 + 13 - 11) % 13 = 4 blocks.
    return distance(from, write);
}

std::size_t AudioOutput::queuedBytes() const {
    if (slotCount_ == 0) return 0;
    const std::size_t write = writeIndex_.load(std::memory_order_acquire);
    std::size_t at = flushPending() ? flushTarget_.load(std::memory_order_acquire)
                                    : readIndex_.load(std::memory_order_acquire);
    std::size_t total = 0;
    for (; at != write; at = next(at)) total += ring_[at].length.load(std::memory_order_relaxed);
    return total;
}

void AudioOutput::fill(uint8_t* out, std::size_t bytes) {
    if (!out || bytes == 0) return;
    const uint32_t requests = flushRequests_.load(std::memory_order_acquire);
    if (requests != flushesDone_.load(std::memory_order_relaxed)) {
        // Everything written up to the request goes, the slot half played
        // included.
        readIndex_.store(flushTarget_.load(std::memory_order_acquire), std::memory_order_release);
        readOffset_ = 0;
        primed_ = false;
        // Stores the count read at the start, not the current one: a request raised meanwhile
        // still differs and is served by the next call. Coming after the read index, it also tells
        // the producer that the slots are free again.
        flushesDone_.store(requests, std::memory_order_release);
    }
    if (!primed_) {
        // With a cushion of 3 and 2 blocks waiting, the whole buffer is silence and the blocks
        // stay in the ring. A cushion of 0 never holds the sound back.
        if (queuedBlocks() < primeBlocks_.load(std::memory_order_relaxed)) {
            std::memset(out, 0, bytes);
            underruns_.fetch_add(1, std::memory_order_relaxed); // still in the gap
            return;
        }
        primed_ = true;
    }
    uint8_t* at = out;
    std::size_t left = bytes;
    while (left > 0) {
        const std::size_t read = readIndex_.load(std::memory_order_relaxed);
        if (read == writeIndex_.load(std::memory_order_acquire)) {
            std::memset(at, 0, left);
            underruns_.fetch_add(1, std::memory_order_relaxed);
            primed_ = false;
            break;
        }
        const Slot& slot = ring_[read];
        const std::size_t length = slot.length.load(std::memory_order_relaxed);
        // Stops at the slot's end or the buffer's, whichever is nearer: at offset 3000 of a
        // 4096-byte slot with 2048 bytes wanted, 1096 come from here and 952 from the next slot.
        const std::size_t part = std::min(left, length - readOffset_);
        std::memcpy(at, slot.bytes + readOffset_, part);
        at += part;
        left -= part;
        readOffset_ += part;
        if (readOffset_ == length) {
            readOffset_ = 0;
            // Only after the copy, as this hands the slot back to the producer, which may
            // overwrite it at once.
            readIndex_.store(next(read), std::memory_order_release);
            blocksPlayed_.fetch_add(1, std::memory_order_relaxed);
        }
    }
    const float volume = volume_.load(std::memory_order_relaxed);
    if (volume < 0.999f) {
        // In place, sample by sample: the callback owns the buffer.
        const std::size_t count = (bytes - left) / sizeof(int16_t);
        for (std::size_t i = 0; i < count; ++i) {
            int16_t sample;
            std::memcpy(&sample, out + i * sizeof sample, sizeof sample);
            sample = static_cast<int16_t>(static_cast<float>(sample) * volume);
            std::memcpy(out + i * sizeof sample, &sample, sizeof sample);
        }
    }
}

void AudioOutput::deviceCallback(void* self, uint8_t* stream, int length) {
    if (length > 0) static_cast<AudioOutput*>(self)->fill(stream, static_cast<std::size_t>(length));
}

void AudioOutput::setPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioOutput::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

} // namespace cocos2d
