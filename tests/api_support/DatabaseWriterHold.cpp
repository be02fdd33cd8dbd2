/*
 * Blocks the database's writer in a write hook until the case lets it go. The hook and the case's
 * thread meet in one State, its flags guarded by its mutex and each change announced on its
 * condition variable.
 */
#include "api_support/DatabaseWriterHold.h"

#include <chrono>
#include <future>

#include "core/DBUtils.h"
#include "core/WorkThread.h"

DatabaseWriterHold::DatabaseWriterHold() {
    // The hook owns a share of the state, so a write still leaving it after the destructor finds
    // the mutex alive.
    DBUtils::setWriteHookForTesting([state = state_] {
        std::unique_lock<std::mutex> lock(state->mutex);
        state->entered = true;
        state->changed.notify_all();
        // The wait gives up the mutex, so entered() and release() can take it meanwhile.
        if (!state->changed.wait_for(lock, std::chrono::seconds(20), [&] { return state->released; })) {
            state->outwaited = true;
            state->released = true; // the writes after it go on
        }
    });
}

DatabaseWriterHold::~DatabaseWriterHold() {
    release();
    DBUtils::setWriteHookForTesting({});
}

bool DatabaseWriterHold::entered() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->entered;
}

bool DatabaseWriterHold::waitEntered(std::chrono::milliseconds bound) const {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->changed.wait_for(lock, bound, [&] { return state_->entered; });
}

bool DatabaseWriterHold::outwaited() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->outwaited;
}

void DatabaseWriterHold::release() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->released = true;
    state_->changed.notify_all();
}

bool DatabaseWriterHold::workerTurnPassed(std::chrono::milliseconds bound) {
    // Shared with the posted task, which may run only after this call has timed out and returned.
    auto turn = std::make_shared<std::promise<void>>();
    std::future<void> done = turn->get_future();
    WorkThread::getInstance()->post([turn] { turn->set_value(); });
    return done.wait_for(bound) == std::future_status::ready;
}
