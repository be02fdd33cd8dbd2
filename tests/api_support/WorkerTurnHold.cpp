/*
 * The posted task waits on a condition variable in state it shares by pointer, so it can outlive
 * the object whose release() or destructor lets it go.
 */
#include "api_support/WorkerTurnHold.h"

#include "core/WorkThread.h"
#include "testing/Patience.h"

WorkerTurnHold::~WorkerTurnHold() { release(); }

void WorkerTurnHold::hold() {
    WorkThread::getInstance()->post([state = state_] {
        std::unique_lock<std::mutex> lock(state->mutex);
        state->released.wait_for(lock, cocos2d::testing::kPatience, [&] { return state->free; });
    });
}

void WorkerTurnHold::release() {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->free = true;
    }
    state_->released.notify_all();
}
