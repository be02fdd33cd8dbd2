// Holds the delayed-task worker in a turn of the case's own, as a long task
// would: what is posted after the hold waits behind it until the hold is
// released, or the suites' patience has passed, so a case that forgets its
// release cannot hang. Released at the latest when the hold goes.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

class WorkerTurnHold {
public:
    WorkerTurnHold() = default;
    ~WorkerTurnHold();
    WorkerTurnHold(const WorkerTurnHold&) = delete;
    WorkerTurnHold& operator=(const WorkerTurnHold&) = delete;

    // Posts the turn that holds the worker; any thread.
    void hold();
    // Lets the held turn end (once held; again or unheld, nothing).
    void release();

private:
    struct State {
        std::mutex mutex;
        std::condition_variable released;
        bool free = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
