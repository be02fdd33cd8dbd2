// Holds the database's worker inside its next write (in its transaction,
// the file's lock held) until released, as a write on a slow disk does. So
// that a client that waits for that lock cannot hang the case, the hold
// also ends once a bound has passed, and says so.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

class DatabaseWriterHold {
public:
    DatabaseWriterHold();
    ~DatabaseWriterHold();
    DatabaseWriterHold(const DatabaseWriterHold&) = delete;
    DatabaseWriterHold& operator=(const DatabaseWriterHold&) = delete;

    // Whether the worker is (or was) inside the write.
    bool entered() const;
    // Whether the writer let go because nobody released it in time: the
    // case waited for it somewhere.
    bool outwaited() const;
    void release();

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
