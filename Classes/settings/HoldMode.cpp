/*
 * Runs a self-renewing chain of ticks: each live tick posts one event to the UI thread and
 * schedules its successor, until the mode goes off or a newer chain number makes it stale.
 */
#include "settings/HoldMode.h"

#include <atomic>
#include <mutex>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"
#include "core/UiThread.h"
#include "core/WorkThread.h"
#include "core/ZervaEventData.h"

namespace {

std::atomic<bool> holding{false};
// Each switch-on starts a chain of its own; a tick of an older one stops.
std::atomic<unsigned> chain{0};
std::mutex schedulerLock;
HoldMode::Scheduler customScheduler;

void schedule(std::function<void()> task, int delayMs) {
    HoldMode::Scheduler scheduler;
    {
        // Copied under the lock but called outside it: the mutex is not recursive, so a scheduler
        // that calls setScheduler would otherwise deadlock.
        std::lock_guard<std::mutex> guard(schedulerLock);
        scheduler = customScheduler;
    }
    if (scheduler) {
        scheduler(std::move(task), delayMs);
    } else {
        WorkThread::getInstance()->postDelayed(std::move(task), delayMs);
    }
}

} // namespace

bool HoldMode::isOn() { return holding; }

bool HoldMode::toggle() {
    setOn(!holding);
    return holding;
}

void HoldMode::setOn(bool on) {
    if (holding == on) return;
    // Off and on within one interval takes chain from 1 to 3, so the tick still pending with 1
    // stops.
    const unsigned generation = ++chain;
    holding = on;
    if (on) tick(generation);
}

void HoldMode::setScheduler(Scheduler scheduler) {
    std::lock_guard<std::mutex> guard(schedulerLock);
    customScheduler = std::move(scheduler);
}

void HoldMode::tick(unsigned generation) {
    if (!holding || chain != generation) return;
    ui_thread::post([] {
        ui_thread::dispatch("GAMELAYER_EVENTCUSCOMNAME", ZervaEventData::create("GAME_STANDARD_SEND_NULL_OPERATOR", 0));
    });
    schedule([generation] { tick(generation); }, kIntervalMs);
}
