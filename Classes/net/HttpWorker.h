#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <curl/curl.h>

class Http;

// The process-wide transfer worker: one thread drives every transfer through
// one multi handle, waiting in curl_multi_poll (woken by add, cancel and
// shutdown, so it never spins, and at least once a second, when it asks each
// transfer whether its own limits ran out), and posts every finished
// transfer to the UI thread through the scheduler, where the request's
// finish() runs.
class HttpWorker {
public:
    static HttpWorker* getInstance();
    // Stops and joins the thread; transfers still running get no callback.
    static void destroyInstance();

    // Takes a reference and queues the request for setup.
    void add(Http* request);
    // Takes a reference and queues the removal of the request's transfer.
    // code >= 0 marks the request cancelled (it gets close(), never a
    // callback); a negative code is a removal asked by the request itself,
    // which then finishes with that code.
    void cancel(Http* request, int code);

    // Transfers the worker holds right now, and requests queued for it.
    std::size_t transferCount() const;
    std::size_t pendingCount() const;
    // Makes the next pass of the worker behave as if the multi handle had
    // failed, to prove that the worker survives one.
    void simulateMultiFailure() { simulateFailure_ = true; }
    // The longest wait of the idle worker (a second by default). Add, cancel
    // and shutdown end the wait at once; a test lengthens it to see that
    // they do, whatever the machine's speed.
    void setIdleWait(std::chrono::milliseconds wait) { idleWaitMs_ = static_cast<int>(wait.count()); }
    // Whether the worker waits for its transfers or for work right now.
    bool isWaiting() const { return waiting_; }
    // Holds the worker at the start of its next pass until letGo(), so what
    // is queued meanwhile is taken in at one pass, as by a worker that a
    // busy machine kept from running (tests). isHolding(): it waits there.
    void hold();
    void letGo();
    bool isHolding() const;

    // The code a transfer gets when the multi handle fails under it.
    static constexpr int kMultiFailureCode = CURLE_FAILED_INIT;

private:
    HttpWorker();
    ~HttpWorker();

    void run();
    void applyPending(CURLM* multi);
    void readFinished(CURLM* multi);
    // Ends the transfers whose own limits ran out (Http::overdue).
    void endOverdue(CURLM* multi);
    void failAll(CURLM* multi);
    void wake();
    void waitWhileHeld();
    static void postFinish(Http* request, int code);

    std::atomic<bool> stop{false};
    std::atomic<bool> simulateFailure_{false};
    std::atomic<int> idleWaitMs_;
    std::atomic<bool> waiting_{false};
    std::thread thread;
    std::map<Http*, CURL*> transfers;
    std::vector<Http*> pendingAdd;
    struct Removal {
        Http* request;
        int code;
    };
    std::vector<Removal> pendingRemove;
    mutable std::mutex lock;
    // Guarded by `lock`.
    bool held_ = false;
    bool holding_ = false;
    std::condition_variable heldChanged_;
    // The multi handle of the running loop, for wake(); guarded by `lock`.
    CURLM* multi_ = nullptr;
};
