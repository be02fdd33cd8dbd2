/*
 * Links the loop's thread to a worker through two flags under one mutex: atRest raises pending_,
 * the destructor raises stop_, and run sleeps until either is set. The static functions stand
 * apart, act on the whole process and do nothing without glibc.
 */
#include "platform/CCHeapTrimmer.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace cocos2d {

void HeapTrimmer::trimMalloc() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void HeapTrimmer::limitMallocArenas(int arenas) {
#if defined(__GLIBC__)
    const char* chosen = std::getenv("MALLOC_ARENA_MAX");
    // A variable that is set but empty counts as unset.
    if (arenas > 0 && !(chosen && *chosen)) mallopt(M_ARENA_MAX, arenas);
#else
    (void)arenas;
#endif
}

void HeapTrimmer::mapLargeBlocks(std::size_t bytes) {
#if defined(__GLIBC__)
    const char* chosen = std::getenv("MALLOC_MMAP_THRESHOLD_");
    if (bytes > 0 && !(chosen && *chosen)) mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes));
#else
    (void)bytes;
#endif
}

// thread_ is declared last, so run() starts with every other member built.
HeapTrimmer::HeapTrimmer(Trim trim, std::chrono::milliseconds spacing, BeforeTrim beforeTrim)
    : trim_(std::move(trim)), beforeTrim_(std::move(beforeTrim)), spacing_(spacing), thread_([this] { run(); }) {}

HeapTrimmer::~HeapTrimmer() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool HeapTrimmer::atRest(unsigned int framesDrawn) {
    // haveFrames_ lets the first rest count even at 0 frames.
    if (haveFrames_ && framesDrawn == framesAsked_) return false;
    haveFrames_ = true;
    framesAsked_ = framesDrawn;
    if (beforeTrim_) beforeTrim_();
    {
        std::lock_guard<std::mutex> guard(lock_);
        pending_ = true;
    }
    wake_.notify_all();
    return true;
}

void HeapTrimmer::run() {
    std::unique_lock<std::mutex> guard(lock_);
    while (true) {
        wake_.wait(guard, [this] { return pending_ || stop_; });
        if (stop_) return;
        // Cleared before trimming, so a rest during the trim is kept for the next round.
        pending_ = false;
        // Unlocked so atRest need not wait out a trim.
        guard.unlock();
        if (trim_) trim_();
        ++trims_;
        guard.lock();
        // Rests asked for meanwhile wait out the spacing and then trim once.
        if (wake_.wait_for(guard, spacing_, [this] { return stop_; })) return;
    }
}

} // namespace cocos2d
