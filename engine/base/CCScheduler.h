#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/CCRef.h"

namespace cocos2d {

using ccSchedulerFunc = std::function<void(float)>;

// Per-frame updates and keyed timers of targets (usually nodes), plus the
// queue through which other threads hand work to the UI thread.
//
// A timer first fires one interval after it was scheduled (after its delay
// when it has one), then every interval; repeat n means n + 1 calls in all.
// Scheduling the same key on the same target again replaces the timer.
// Per-frame updates run by ascending priority, and before the timers.
class Scheduler : public Ref {
public:
    static const int PRIORITY_SYSTEM;
    static const int PRIORITY_NON_SYSTEM_MIN;

    Scheduler();
    ~Scheduler() override;

    float getTimeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale; }

    void update(float dt);

    void schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                  const std::string& key);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);

    // Calls target->update(dt) every frame.
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    void schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused);
    // A per-frame update that has nothing to do at times says when: while
    // `idle` answers true it does not keep a resting loop ticking. It is
    // asked after a tick, about the state the tick left. Dropped with the
    // update.
    void setUpdateIdleTest(void* target, std::function<bool()> idle);
    // The same for an update that is idle for a while only: `rest` answers
    // how many seconds (of real time) it can go without a tick, 0 when it
    // needs the next one, infinity when it is idle until something wakes
    // the loop.
    void setUpdateRestTest(void* target, std::function<double()> rest);
    // How long the scheduler can go without a tick, in seconds of the clock
    // the director passes in: 0 while a per-frame update is awake, a task
    // waits or a timer is new or fires every frame; otherwise until the
    // first timer or resting update is due; infinity when nothing is.
    double secondsUntilDue() const;

    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    void unscheduleAllWithMinPriority(int minPriority);

    bool isScheduled(const std::string& key, const void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;
    bool isUpdateScheduled(const void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;
    std::vector<void*> pauseAllTargets();
    void resumeTargets(const std::vector<void*>& targets);

    // Safe from any thread. The function runs on the UI thread during the next
    // frame; one that posts again from inside runs the frame after.
    void performFunctionInCocosThread(std::function<void()> function);
    // Drops the queued functions unrun (so does the scheduler's end): a
    // function gives back what it holds when destroyed, see RefPtr.
    void removeAllFunctionsToBePerformedInCocosThread();
    size_t pendingFunctionCount() const;
    // True on the thread that made this scheduler: the UI thread, which
    // makes the director and runs its frames. Work that blocks asks it first.
    bool isCocosThread() const { return std::this_thread::get_id() == owner_; }

private:
    struct Timer;
    struct UpdateEntry;
    struct TargetEntry;

    TargetEntry& entryFor(void* target, bool paused);
    TargetEntry* findEntry(const void* target) const;
    void addTimer(void* target, bool paused, std::shared_ptr<Timer> timer);
    void removeEmptyEntries();
    void runUpdates(float dt, bool nested);
    void runTimers(float dt, bool nested);
    void runFunctions(bool nested);

    float timeScale_ = 1.0f;
    bool updating_ = false;
    std::vector<std::shared_ptr<UpdateEntry>> updates_; // kept sorted by priority, then arrival
    std::vector<void*> targetOrder_;
    // What a frame walks: copies of the lists taken when they changed, not
    // every frame, and buffers kept with their room, so a frame in which
    // nothing was (un)scheduled costs the heap nothing. A frame run from
    // inside a callback (a test's pump) walks copies of its own.
    std::vector<std::shared_ptr<UpdateEntry>> updateWalk_;
    bool updatesChanged_ = true;
    std::vector<void*> targetWalk_;
    bool targetsChanged_ = true;
    std::vector<std::shared_ptr<Timer>> timerWalk_;
    std::vector<std::function<void()>> functionWalk_;
    bool runningFunctions_ = false;
    std::unordered_map<const void*, std::unique_ptr<TargetEntry>> targets_;

    const std::thread::id owner_ = std::this_thread::get_id();
    mutable std::mutex functionsMutex_;
    std::vector<std::function<void()>> functions_;
};

} // namespace cocos2d
