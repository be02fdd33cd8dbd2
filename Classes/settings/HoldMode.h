#pragma once

#include <functional>

// Hold mode of the tester menu: while on, the running game gets one empty
// input every 30 seconds so the server never drops the idle player. The
// first tick runs when it is switched on, each later one on the delayed-task
// worker. Switching off ends the chain: a tick already handed to the worker
// finds the mode off (or a newer chain running) and neither sends nor hands
// on, so off and on again runs exactly one chain. Process-wide, never
// stored; switched on the UI thread, read on both.
class HoldMode {
public:
    static constexpr int kIntervalMs = 30000;
    using Scheduler = std::function<void(std::function<void()> task, int delayMs)>;

    static bool isOn();
    // Switches and returns the new state.
    static bool toggle();
    static void setOn(bool on);

    // Where later ticks are handed (the delayed-task worker by default);
    // tests hand in a clock of their own. Null restores the worker.
    static void setScheduler(Scheduler scheduler);

private:
    static void tick(unsigned generation);
};
