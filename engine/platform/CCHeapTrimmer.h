#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>

namespace cocos2d {

// Gives the heap's free memory back to the system when the window's loop
// comes to rest after it drew: a page built and the one it replaced gone
// leave megabytes free in malloc's arenas, which malloc keeps for the
// program unless told otherwise. The trim runs on a thread of its own (the
// loop rests meanwhile) and at most once a spacing, so a run of frames
// with rests between them (a hover, a list that scrolls) trims once after
// the spacing rather than at each rest.
class HeapTrimmer {
public:
    using Trim = std::function<void()>;
    // Runs on the loop's thread at a rest after drawing, before the trim is
    // asked for: what it frees is given back by that trim.
    using BeforeTrim = std::function<void()>;
    // malloc_trim(0) where the C library has it (every arena, their middles too).
    static void trimMalloc();
    // Caps malloc's arenas, before the program's threads start, unless
    // MALLOC_ARENA_MAX says otherwise: each thread that allocates would
    // otherwise get an arena of its own (the client runs some forty), and
    // each keeps megabytes of slack a trim cannot give back.
    static void limitMallocArenas(int arenas);
    // Blocks of `bytes` or more (a picture's pixels, a decoder's buffer)
    // are mapped each on its own and given back whole when freed, unless
    // MALLOC_MMAP_THRESHOLD_ says otherwise: malloc would otherwise raise
    // that threshold after the first large block freed (up to 32 MB) and
    // keep the later ones in its heaps once freed, on whichever thread's
    // arena made them.
    static void mapLargeBlocks(std::size_t bytes);

    explicit HeapTrimmer(Trim trim = &HeapTrimmer::trimMalloc,
                         std::chrono::milliseconds spacing = std::chrono::milliseconds(1000),
                         BeforeTrim beforeTrim = nullptr);
    ~HeapTrimmer();
    HeapTrimmer(const HeapTrimmer&) = delete;
    HeapTrimmer& operator=(const HeapTrimmer&) = delete;

    // The loop is about to rest with this many frames drawn so far. When
    // frames were drawn since the last rest, the work before the trim runs
    // and a trim is asked for (true); resting again on the same frames does
    // neither.
    bool atRest(unsigned int framesDrawn);
    std::size_t getTrimCount() const { return trims_.load(); }

private:
    void run();

    Trim trim_;
    BeforeTrim beforeTrim_;
    const std::chrono::milliseconds spacing_;
    bool haveFrames_ = false;
    unsigned int framesAsked_ = 0;  // loop thread only
    std::mutex lock_;
    std::condition_variable wake_;
    bool pending_ = false;
    bool stop_ = false;
    std::atomic<std::size_t> trims_{0};
    std::thread thread_;
};

} // namespace cocos2d
