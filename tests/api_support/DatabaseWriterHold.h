// Holds the database's worker inside its next write (in its transaction,
// the file's lock held) until released, as a write on a slow disk does. So
// that a client that waits for that lock cannot hang the case, the hold
// also ends once a bound has passed, and says so.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "testing/Patience.h"

class DatabaseWriterHold {
public:
    DatabaseWriterHold();
    ~DatabaseWriterHold();
    DatabaseWriterHold(const DatabaseWriterHold&) = delete;
    DatabaseWriterHold& operator=(const DatabaseWriterHold&) = delete;

    // Whether the worker is (or was) inside the write.
    bool entered() const;
    // Waits, running no frame, until the worker is inside the write (at
    // most `bound`); whether it is.
    bool waitEntered(std::chrono::milliseconds bound = cocos2d::testing::kPatience) const;
    // Whether the writer let go because nobody released it in time: the
    // case waited for it somewhere.
    bool outwaited() const;
    void release();

    // Waits, running no frame, until the database's worker has run
    // everything handed to it before this call (at most `bound`): its turn
    // has come and gone. Whether it has.
    static bool workerTurnPassed(std::chrono::milliseconds bound = cocos2d::testing::kPatience);

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false;
        bool released = false;
        bool outwaited = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
