/*
 * Runs one frame's work in a fixed order: per-frame updates by priority, then timers target by
 * target, then the functions posted from other threads. A target is a bare pointer used as a key;
 * its entry holds its timers and at most one live update, which also sits in the list sorted by
 * priority. Cancelling sets a flag on the shared object, and the sweep that erases it waits until
 * no update is running. The walks go over copies of the lists, so a callback may schedule,
 * unschedule or run a whole frame itself without upsetting the loop that called it.
 */
#include "base/CCScheduler.h"

#include <algorithm>
#include <limits>

#include "platform/CCFrameWake.h"

namespace cocos2d {

// The lowest int there is, so as a minimum priority it matches every update; unscheduleAll relies
// on that.
const int Scheduler::PRIORITY_SYSTEM = INT_MIN;
// One step above the system priority: passed to unscheduleAllWithMinPriority, it spares the
// updates that run at PRIORITY_SYSTEM.
const int Scheduler::PRIORITY_NON_SYSTEM_MIN = INT_MIN + 1;

namespace {
// Pumped frame times are sums of floats; without a little slack a timer of
// 0.1 s on 1/30 s frames would fire a frame late now and then.
constexpr double kTimeSlack = 1e-5;
// A marker, not a count: a repeat of exactly this value sets runForever, and the executed count is
// then no longer compared with it.
constexpr unsigned int kRepeatForeverValue = UINT_MAX - 1;
} // namespace

// Held by shared_ptr because the walk in runTimers keeps its own reference: a timer cancelled or
// replaced by its own callback stays alive until that call returns.
struct Scheduler::Timer {
    ccSchedulerFunc callback;
    // Null for a keyed timer. Which of selector and key identifies the timer depends on this, so
    // the two kinds never replace each other.
    SEL_SCHEDULE selector = nullptr;
    std::string key;
    double interval = 0;
    double delay = 0;
    unsigned int repeat = 0;
    // True until the delay has run out; from then on the timer goes by its interval.
    bool useDelay = false;
    bool runForever = false;
    // Scaled time since the last firing, or since scheduling while the delay runs. What is left
    // over after a firing is carried on, so the timer doesn't drift with the frame length.
    double elapsed = 0;
    unsigned int timesExecuted = 0;
    bool cancelled = false;
    bool fresh = true; // scheduled during this update: not advanced until the next one
};

// Shared by the sorted list, the target's entry and the frame's walk. The cancelled flag is how
// the holders that still have it learn that it is over.
struct Scheduler::UpdateEntry {
    ccSchedulerFunc callback;
    // A callback given while this one runs (nested runs counted) waits
    // here: the running one is never destroyed under itself, and none is
    // copied for its call (a copy of a large one allocates every frame).
    ccSchedulerFunc replacement;
    bool replaced = false;
    // Calls of the callback now on the stack; more than one when a callback runs a frame itself.
    int running = 0;
    void* target = nullptr;
    int priority = 0;
    bool cancelled = false;
    bool fresh = true;
    // Empty means that the update needs every tick.
    std::function<double()> rest;
};

// The paused flag covers the target's timers and its update alike.
struct Scheduler::TargetEntry {
    void* target = nullptr;
    bool paused = false;
    std::vector<std::shared_ptr<Timer>> timers;
    std::shared_ptr<UpdateEntry> update;
};

Scheduler::Scheduler() = default;
// The queue is drained while the mutex and the list still exist, since destroying a task may post
// another one here.
Scheduler::~Scheduler() { removeAllFunctionsToBePerformedInCocosThread(); }

// The paused argument counts only when the entry is new; a known target keeps the state it has.
// The map and targetOrder_ must always hold the same targets, as the sweep and pauseAllTargets
// look up one from the other without a check. The reference survives a rehash because the entry
// lives behind a unique_ptr.
Scheduler::TargetEntry& Scheduler::entryFor(void* target, bool paused) {
    auto it = targets_.find(target);
    if (it != targets_.end()) return *it->second;
    auto entry = std::make_unique<TargetEntry>();
    entry->target = target;
    entry->paused = paused;
    TargetEntry& ref = *entry;
    targets_.emplace(target, std::move(entry));
    targetOrder_.push_back(target);
    targetsChanged_ = true;
    return ref;
}

Scheduler::TargetEntry* Scheduler::findEntry(const void* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : it->second.get();
}

// An older timer with the same identity is only flagged, not erased, so until the next sweep the
// list can hold both it and its successor.
void Scheduler::addTimer(void* target, bool paused, std::shared_ptr<Timer> timer) {
    TargetEntry& entry = entryFor(target, paused);
    // A timer added from inside an update must not be charged with a frame that began before it
    // existed; the first walk to meet it just clears this flag.
    timer->fresh = updating_;
    for (auto& existing : entry.timers) {
        bool same = timer->selector ? existing->selector == timer->selector
                                    : (!existing->selector && existing->key == timer->key);
        if (same && !existing->cancelled) {
            existing->cancelled = true;
        }
    }
    entry.timers.push_back(std::move(timer));
}

// A negative interval becomes 0, which fires each frame, and a delay of 0 or less means none. With
// interval 0.5, repeat 2 and delay 1 the calls come at 1.0, 1.5 and 2.0 seconds: the third brings
// the count to 3, above 2, and ends the timer.
void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback || !target) return;
    auto timer = std::make_shared<Timer>();
    timer->callback = callback;
    timer->key = key;
    timer->interval = interval < 0 ? 0 : interval;
    timer->delay = delay;
    timer->useDelay = delay > 0.0f;
    timer->repeat = repeat;
    timer->runForever = repeat == kRepeatForeverValue;
    addTimer(target, paused, std::move(timer));
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, kRepeatForeverValue, 0.0f, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    if (!selector || !target) return;
    auto timer = std::make_shared<Timer>();
    timer->selector = selector;
    // The target is captured as a bare pointer and not retained, so it has to be unscheduled
    // before it is destroyed.
    timer->callback = [target, selector](float dt) { (target->*selector)(dt); };
    timer->interval = interval < 0 ? 0 : interval;
    timer->delay = delay;
    timer->useDelay = delay > 0.0f;
    timer->repeat = repeat;
    timer->runForever = repeat == kRepeatForeverValue;
    addTimer(target, paused, std::move(timer));
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, kRepeatForeverValue, 0.0f, paused);
}

// A target has one live update. Asking again at the same priority swaps the callback in place,
// keeping its position and its rest test; another priority cancels the old update and inserts a
// new one, which starts without a rest test.
void Scheduler::schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused) {
    if (!callback || !target) return;
    TargetEntry& entry = entryFor(target, paused);
    if (entry.update && !entry.update->cancelled) {
        if (entry.update->priority == priority) {
            if (entry.update->running > 0) {
                entry.update->replacement = callback;
                entry.update->replaced = true;
            } else {
                entry.update->callback = callback;
            }
            return;
        }
        entry.update->cancelled = true;
    }
    auto update = std::make_shared<UpdateEntry>();
    update->callback = callback;
    update->target = target;
    update->priority = priority;
    update->fresh = updating_;
    entry.update = update;
    // The upper bound puts the newcomer behind its equals: priority 0 added to 0, 0, 5 lands just
    // before the 5, so equal priorities run in order of arrival.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    updates_.insert(pos, update);
    updatesChanged_ = true;
}

void Scheduler::setUpdateIdleTest(void* target, std::function<bool()> idle) {
    // Wrapping an empty function would throw when it is asked, so an empty test removes the rest
    // test instead.
    if (!idle) {
        setUpdateRestTest(target, nullptr);
        return;
    }
    setUpdateRestTest(target, [idle = std::move(idle)] {
        return idle() ? std::numeric_limits<double>::infinity() : 0.0;
    });
}

// Has an effect only once the target's update is scheduled, as the test is stored in that update.
void Scheduler::setUpdateRestTest(void* target, std::function<double()> rest) {
    TargetEntry* entry = findEntry(target);
    if (entry && entry->update) entry->update->rest = std::move(rest);
}

// Takes the smallest wait over the live updates and timers of targets that aren't paused, and
// returns 0 as soon as one of them needs the next tick.
double Scheduler::secondsUntilDue() const {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    if (pendingFunctionCount() > 0) return 0;
    // What an update waits for keeps the clock of the world, not that of
    // the scheduler's time scale.
    double due = kNever;
    for (const auto& update : updates_) {
        if (update->cancelled) continue;
        TargetEntry* entry = findEntry(update->target);
        if (!entry || entry->paused) continue;
        const double rest = update->rest ? update->rest() : 0.0;
        // Written as a negation so that a NaN answer also counts as needing the next tick.
        if (!(rest > 0)) return 0;
        due = std::min(due, rest);
    }
    // At a time scale of 0 or below the timers don't move forward, so only the updates can be due.
    if (timeScale_ <= 0) return due;
    for (void* target : targetOrder_) {
        TargetEntry* entry = findEntry(target);
        if (!entry || entry->paused) continue;
        for (const auto& timer : entry->timers) {
            if (timer->cancelled) continue;
            // A new timer counts its time from the next tick on.
            if (timer->fresh) return 0;
            double left = timer->useDelay ? timer->delay - timer->elapsed : timer->interval - timer->elapsed;
            if (!timer->useDelay && timer->interval <= 0) return 0;
            if (left < 0) left = 0;
            // Timers count scaled time, the caller real time: interval 1 with 0.4 elapsed at scale
            // 2 leaves 0.6 / 2 = 0.3 seconds.
            due = std::min(due, left / timeScale_);
        }
    }
    return due;
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry) return;
    for (auto& timer : entry->timers) {
        if (!timer->selector && timer->key == key) timer->cancelled = true;
    }
    removeEmptyEntries();
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry) return;
    for (auto& timer : entry->timers) {
        if (timer->selector == selector) timer->cancelled = true;
    }
    removeEmptyEntries();
}

void Scheduler::unscheduleUpdate(void* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry || !entry->update) return;
    // The flag must be set before the reference is dropped: the sorted list and a running walk
    // still hold the update and skip it by this flag.
    entry->update->cancelled = true;
    entry->update.reset();
    removeEmptyEntries();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry) return;
    for (auto& timer : entry->timers) timer->cancelled = true;
    if (entry->update) {
        entry->update->cancelled = true;
        entry->update.reset();
    }
    removeEmptyEntries();
}

void Scheduler::unscheduleAll() { unscheduleAllWithMinPriority(PRIORITY_SYSTEM); }

// Timers have no priority, so they are cancelled whatever the minimum is; only updates below it
// survive.
void Scheduler::unscheduleAllWithMinPriority(int minPriority) {
    for (auto& pair : targets_) {
        TargetEntry& entry = *pair.second;
        for (auto& timer : entry.timers) timer->cancelled = true;
        if (entry.update && entry.update->priority >= minPriority) {
            entry.update->cancelled = true;
            entry.update.reset();
        }
    }
    removeEmptyEntries();
}

// Entries are dropped only outside update so that iteration stays valid; a
// cancelled timer left in a list is skipped and swept later.
void Scheduler::removeEmptyEntries() {
    // A call made during an update does nothing here; the outermost update sweeps once its walks
    // are over.
    if (updating_) return;
    const auto cancelled = std::remove_if(updates_.begin(), updates_.end(),
                                          [](const std::shared_ptr<UpdateEntry>& e) { return e->cancelled; });
    if (cancelled != updates_.end()) {
        updates_.erase(cancelled, updates_.end());
        // What the walk still holds of them goes now, as it did with them.
        updateWalk_.clear();
        updatesChanged_ = true;
    }
    for (auto it = targetOrder_.begin(); it != targetOrder_.end();) {
        auto found = targets_.find(*it);
        TargetEntry& entry = *found->second;
        entry.timers.erase(std::remove_if(entry.timers.begin(), entry.timers.end(),
                                          [](const std::shared_ptr<Timer>& t) { return t->cancelled; }),
                           entry.timers.end());
        // Testing the pointer is enough: a cancelled update has already been reset or replaced in
        // its entry.
        if (entry.timers.empty() && !entry.update) {
            targets_.erase(found);
            it = targetOrder_.erase(it);
            targetsChanged_ = true;
        } else {
            ++it;
        }
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    TargetEntry* entry = findEntry(target);
    if (!entry) return false;
    for (auto& timer : entry->timers) {
        if (!timer->cancelled && !timer->selector && timer->key == key) return true;
    }
    return false;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    TargetEntry* entry = findEntry(target);
    if (!entry) return false;
    for (auto& timer : entry->timers) {
        if (!timer->cancelled && timer->selector == selector) return true;
    }
    return false;
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    TargetEntry* entry = findEntry(target);
    return entry && entry->update && !entry->update->cancelled;
}

// A paused timer keeps its elapsed time and goes on from there when resumed. A target with nothing
// scheduled has no entry, so pausing it leaves no trace.
void Scheduler::pauseTarget(void* target) {
    if (TargetEntry* entry = findEntry(target)) entry->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (TargetEntry* entry = findEntry(target)) entry->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    TargetEntry* entry = findEntry(target);
    return entry && entry->paused;
}

// Returns just the targets this call paused, so handing the result to resumeTargets leaves those
// that were paused before as they were.
std::vector<void*> Scheduler::pauseAllTargets() {
    std::vector<void*> paused;
    for (void* target : targetOrder_) {
        TargetEntry& entry = *targets_.at(target);
        if (!entry.paused) {
            entry.paused = true;
            paused.push_back(target);
        }
    }
    return paused;
}

void Scheduler::resumeTargets(const std::vector<void*>& targets) {
    for (void* target : targets) resumeTarget(target);
}

void Scheduler::performFunctionInCocosThread(std::function<void()> function) {
    if (!function) return;
    {
        std::lock_guard<std::mutex> lock(functionsMutex_);
        functions_.push_back(std::move(function));
    }
    // Called after the function is queued and the lock released, so a loop woken by it finds the
    // work and doesn't have to wait for the mutex.
    FrameWake::workPosted();
}

void Scheduler::removeAllFunctionsToBePerformedInCocosThread() {
    // Dropped outside the lock: what a task holds goes with it, and giving
    // that back may post a task again (dropped in the next round).
    for (;;) {
        std::vector<std::function<void()>> dropped;
        {
            std::lock_guard<std::mutex> lock(functionsMutex_);
            dropped.swap(functions_);
        }
        // Ends only after a round that found the queue empty, which shows that the last round's
        // destructors posted nothing more.
        if (dropped.empty()) return;
    }
}

// Functions of a batch already being run are not counted, as they have left the queue.
size_t Scheduler::pendingFunctionCount() const {
    std::lock_guard<std::mutex> lock(functionsMutex_);
    return functions_.size();
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    // Remembered so that a frame run from inside a callback hands the flag back still set, and the
    // outer walk stays protected from the sweep.
    const bool nested = updating_;
    updating_ = true;
    runUpdates(dt, nested);
    runTimers(dt, nested);
    updating_ = nested;
    removeEmptyEntries();
    // Runs after the flag is restored: in an outermost frame, what a function unschedules is swept
    // at once, and a timer it adds is not marked fresh.
    runFunctions(nested);
}

void Scheduler::runUpdates(float dt, bool nested) {
    std::vector<std::shared_ptr<UpdateEntry>> own;
    // A nested frame must not refill updateWalk_, because the outer frame is still iterating over
    // it.
    if (!nested && updatesChanged_) {
        updateWalk_.assign(updates_.begin(), updates_.end());
        updatesChanged_ = false;
    }
    if (nested) own = updates_;
    const std::vector<std::shared_ptr<UpdateEntry>>& snapshot = nested ? own : updateWalk_;
    for (auto& update : snapshot) {
        update->fresh = false;
    }
    for (auto& update : snapshot) {
        // Checked just before the call, so an update cancelled by an earlier one in this frame no
        // longer runs.
        if (update->cancelled) continue;
        TargetEntry* entry = findEntry(update->target);
        if (!entry || entry->paused) continue;
        // The snapshot holds the entry while its callback runs, which may
        // unschedule or schedule it again.
        ++update->running;
        update->callback(dt);
        // The new callback moves in only when the outermost run has returned. After a nested run
        // the count falls from 2 to 1 and the replacement goes on waiting, since the old callback
        // is still on the stack.
        if (--update->running == 0 && update->replaced) {
            update->callback = std::move(update->replacement);
            update->replacement = nullptr;
            update->replaced = false;
        }
    }
}

void Scheduler::runTimers(float dt, bool nested) {
    std::vector<void*> ownOrder;
    std::vector<std::shared_ptr<Timer>> ownTimers;
    if (!nested && targetsChanged_) {
        targetWalk_.assign(targetOrder_.begin(), targetOrder_.end());
        targetsChanged_ = false;
    }
    if (nested) ownOrder = targetOrder_;
    const std::vector<void*>& order = nested ? ownOrder : targetWalk_;
    // One buffer serves the targets in turn; a nested frame needs its own, or it would overwrite
    // the list the outer loop is in.
    std::vector<std::shared_ptr<Timer>>& timers = nested ? ownTimers : timerWalk_;
    for (void* target : order) {
        TargetEntry* entry = findEntry(target);
        if (!entry || entry->paused) continue;
        if (entry->timers.empty()) continue;
        timers.assign(entry->timers.begin(), entry->timers.end());
        for (auto& timer : timers) {
            if (timer->cancelled) continue;
            if (timer->fresh) {
                timer->fresh = false;
                continue;
            }
            timer->elapsed += dt;
            // A timer's callback never changes, and the walk holds the
            // timer while it runs: it is called in place, not copied.
            auto fire = [&](double step) {
                ++timer->timesExecuted;
                // Counted and cancelled before the call, so during its last run the timer already
                // reads as unscheduled. Repeat 0 ends with the first call, as 1 > 0.
                if (!timer->runForever && timer->timesExecuted > timer->repeat) timer->cancelled = true;
                timer->callback(static_cast<float>(step));
            };
            if (timer->useDelay) {
                if (timer->elapsed + kTimeSlack < timer->delay) continue;
                timer->useDelay = false;
                // Time beyond the delay counts towards the interval: with delay 1, interval 0.5
                // and 1.6 elapsed, the delay fires, 0.6 remains, and the loop below fires once
                // more and leaves 0.1.
                timer->elapsed -= timer->delay;
                fire(timer->delay);
                if (timer->cancelled) continue;
            }
            if (timer->interval <= 0) {
                if (timer->elapsed > 0 || dt > 0) fire(timer->elapsed);
                timer->elapsed = 0;
                continue;
            }
            // With interval 0.1 and 0.35 elapsed this makes three calls and keeps 0.05. The
            // cancelled flag is tested each round, so a callback that unschedules its timer, or a
            // repeat count used up, stops the catching up.
            while (!timer->cancelled && timer->elapsed + kTimeSlack >= timer->interval) {
                timer->elapsed -= timer->interval;
                // A long frame fires every interval it covered, so counted
                // timers keep their count.
                fire(timer->interval);
            }
            // The slack lets a timer fire slightly early, which leaves a tiny negative remainder:
            // 0.099995 against 0.1 gives -0.000005.
            if (timer->elapsed < 0) timer->elapsed = 0;
            // Stop if the target went away from under us (the callback deleted it).
            entry = findEntry(target);
            // A callback may also have paused the target; its remaining timers are then left
            // without this frame's time.
            if (!entry || entry->paused) break;
        }
        // Gives up the walk's references now but keeps the buffer's room for the next target.
        timers.clear();
    }
}

void Scheduler::runFunctions(bool nested) {
    // A function may run a frame itself (a test's pump): that one takes a
    // batch of its own.
    nested = nested || runningFunctions_;
    std::vector<std::function<void()>> own;
    std::vector<std::function<void()>>& batch = nested ? own : functionWalk_;
    {
        std::lock_guard<std::mutex> lock(functionsMutex_);
        if (functions_.empty()) return;
        // Swapping the queue out lets the functions run without the lock, so they can post again;
        // what they post lands in the emptied queue and waits for a later batch.
        batch.swap(functions_);
    }
    runningFunctions_ = true;
    for (auto& function : batch) function();
    runningFunctions_ = nested;
    // Each function gives back what it holds now, as it did before.
    batch.clear();
}

} // namespace cocos2d
