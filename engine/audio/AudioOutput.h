#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace cocos2d {

// A sound device fed 16-bit interleaved PCM by one producer thread (a
// stream's or a video's decoder) and drained by the device's own callback.
//
// The sound waits in a ring of slots of kBlockBytes, allocated when the
// device opens: kRingSlots of them (the game stream's bound: at most twelve
// blocks wait, which bounds how far the sound can fall behind the picture),
// or as many as a larger latency budget asks for (setMaxLatencyMs, a video
// that queues its sound well ahead). One slot always stays empty. The ring
// takes no lock: the producer moves the write index, the callback the read
// index. When the ring runs dry the callback plays silence (an underrun), so
// the sound never stops; it takes any length the device asks for, across
// block borders. A block that finds the ring full is an overflow (the sound
// came in a burst after a stall): it and every waiting block are dropped,
// and the producer's blocks after it too until the callback has carried
// the flush out, before it plays anything more, so none of them is ever
// heard. clear() drops what waits the same way but keeps what comes after.
//
// A cushion of blocks can be asked for (setPrimeBlocks): after the start,
// an underrun or a flush the callback plays silence until that many blocks
// wait, so the jitter of a live stream does not turn into a gap every time
// a block comes a little late.
//
// Nothing here allocates once the device is open.
class AudioOutput {
public:
    static constexpr std::size_t kBlockBytes = 4096;
    static constexpr std::size_t kRingSlots = 13;
    static constexpr std::size_t kMaxWaitingBlocks = kRingSlots - 1;

    enum class Push {
        Queued,
        Overflow, // the ring was full: this block and every waiting one are dropped
        Dropped,  // not open, empty or too long a block, or an overflow is still being flushed
    };

    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device for that rate and channel count (1 or 2),
    // playing at once. False without a sound device.
    bool open(int sampleRate, int channels = 2);
    void close();
    bool isOpen() const { return device_ != 0; }
    // A thread of one's own that opened or closed a device calls this
    // before it ends: the sound library keeps per-thread state (its error
    // text) that only its own threads free.
    static void endThread();
    int getSampleRate() const { return sampleRate_; }
    int getChannels() const { return channels_; }

    // The producer thread: one block of at most kBlockBytes bytes.
    Push push(const void* pcm, std::size_t bytes);
    // The producer thread: frames x channels samples, cut into blocks. False
    // when any of them was not queued.
    bool write(const int16_t* samples, std::size_t frames);
    // The producer thread: drops what waits (a video after a seek); what is
    // written afterwards plays.
    void clear();

    // Bytes and blocks waiting (a snapshot from any thread).
    std::size_t queuedBytes() const;
    std::size_t queuedBlocks() const;
    // Callbacks that found too little sound and played silence for the rest
    // (those waiting for the cushion included).
    uint64_t underruns() const { return underruns_.load(std::memory_order_relaxed); }
    // Blocks the callback has finished playing.
    uint64_t blocksPlayed() const { return blocksPlayed_.load(std::memory_order_relaxed); }

    // Before open: the ring holds at least this much sound (more than the
    // default ring only; the ring of a smaller budget stays kRingSlots).
    void setMaxLatencyMs(int ms) { maxLatencyMs_ = ms > 0 ? ms : 1; }
    // Blocks the ring can hold once open.
    std::size_t capacityBlocks() const { return slotCount_ > 0 ? slotCount_ - 1 : 0; }

    // Blocks that must wait before sound (re)starts; 0 plays at once.
    void setPrimeBlocks(std::size_t blocks) { primeBlocks_ = blocks < kMaxWaitingBlocks ? blocks : kMaxWaitingBlocks; }

    // A paused device stops calling back; the ring keeps what waits.
    void setPaused(bool paused);
    // 0..1, applied to the samples as the callback hands them out.
    void setVolume(float volume);
    float getVolume() const { return volume_.load(); }

    // The callback's work: `bytes` bytes of sound into `out`, silence where
    // the ring runs dry. Only one thread at a time may call it: the device's
    // (tests call it themselves while the device is paused).
    void fill(uint8_t* out, std::size_t bytes);

private:
    static void deviceCallback(void* self, uint8_t* stream, int length);
    std::size_t next(std::size_t index) const { return index + 1 == slotCount_ ? 0 : index + 1; }
    std::size_t distance(std::size_t from, std::size_t to) const { return (to + slotCount_ - from) % slotCount_; }
    bool flushPending() const;
    void requestFlush();

    struct Slot {
        uint8_t bytes[kBlockBytes];
        // Read by queuedBytes() from any thread while the producer refills
        // other slots.
        std::atomic<std::size_t> length{0};
    };

    uint32_t device_ = 0;
    int sampleRate_ = 0;
    int channels_ = 0;
    int maxLatencyMs_ = 0;
    std::atomic<float> volume_{1.0f};
    bool initialisedAudio_ = false;

    std::unique_ptr<Slot[]> ring_;
    std::size_t slotCount_ = 0;
    // Each index on a cache line of its own: the two threads never share one.
    alignas(64) std::atomic<std::size_t> writeIndex_{0};
    alignas(64) std::atomic<std::size_t> readIndex_{0};
    alignas(64) std::size_t readOffset_ = 0; // callback only: bytes of the front slot already played
    bool primed_ = false;                    // callback only: the cushion was there since the last gap
    std::atomic<std::size_t> primeBlocks_{0};
    // A flush: the producer names the write index up to which the sound goes
    // and raises `flushRequests_`; the callback moves the read index there
    // and catches `flushesDone_` up.
    std::atomic<std::size_t> flushTarget_{0};
    std::atomic<uint32_t> flushRequests_{0};
    std::atomic<uint32_t> flushesDone_{0};
    bool dropUntilFlushed_ = false; // producer only: an overflow is being flushed
    std::atomic<uint64_t> underruns_{0};
    std::atomic<uint64_t> blocksPlayed_{0};
};

} // namespace cocos2d
