/*
 * Keeps trying to sign in until an attempt succeeds, is refused or is no longer needed. A start
 * stores the callback in the shared, mutex-guarded chain and posts the first attempt to the UI
 * thread; the attempt's result is posted back there, and a loss sets a timer for the next one.
 * Each step carries the generation it was started under and does nothing once that is stale.
 */
#include "core/ImSignInAgain.h"

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "core/UiThread.h"
#include "tim/TimClient.h"

#include <glog/logging.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

struct Chain {
    std::mutex mutex; // everything here
    ImSignInAgain::Attempt attempt;
    bool running = false;
    int failures = 0;
    // Moves on only in end(), so timers and results of a chain ended there no longer match.
    uint64_t generation = 0;
    int attemptsBegun = 0;
    int attemptsFailed = 0;
};
Chain chain;
const char* const kTimerKey = "ImSignInAgain.next";

void attempt(uint64_t generation);

void planAttempt(uint64_t generation, float seconds) {
    // Scheduled again under the same key, a waiting timer is replaced.
    cocos2d::Director::getInstance()->getScheduler()->schedule([generation](float) { attempt(generation); }, &chain,
                                                               0, 0, seconds, false, kTimerKey);
}

// UI thread: how an attempt ended.
void ended(uint64_t generation, int code) {
    int failures = 0;
    {
        std::lock_guard<std::mutex> lock(chain.mutex);
        if (!chain.running || chain.generation != generation) return;
        // Here failures stays 0, which marks a refusal below when the code is not 0.
        if (code == 0 || !ImSignInAgain::isLoss(code)) {
            chain.running = false;
        } else {
            failures = ++chain.failures;
            ++chain.attemptsFailed;
        }
    }
    if (code == 0) {
        LOG(INFO) << "TIM signed in again";
        return;
    }
    if (failures == 0) {
        // The server answered and said no: the same signature would be
        // refused again.
        LOG(WARNING) << "TIM sign-in again refused [Code:" << code << "]; not tried again";
        return;
    }
    // Failures 1, 2 and 3 give 1, 2 and 4 s; the sixth gives 32, cut to 30. The cap of 16 keeps
    // the shift within an int however long the server is away.
    const float doubled = ImSignInAgain::kFirstPause * static_cast<float>(1 << std::min(failures - 1, 16));
    const float pause = std::min(doubled, ImSignInAgain::kLongestPause);
    LOG(WARNING) << "TIM sign-in again failed [Code:" << code << "]; try " << failures + 1 << " in " << pause << " s";
    planAttempt(generation, pause);
}

// UI thread.
void attempt(uint64_t generation) {
    ImSignInAgain::Attempt begin;
    {
        std::lock_guard<std::mutex> lock(chain.mutex);
        if (!chain.running || chain.generation != generation) return;
        // Copied so that it runs unlocked: a callback that calls isCurrent() or end() would
        // otherwise block on this mutex.
        begin = chain.attempt;
    }
    if (!begin) return;
    const ImSignInAgain::Begin found = begin(generation, [generation](int code) {
        ui_thread::post([generation, code] { ended(generation, code); });
    });
    // Busy counts as no failure, so the pause does not grow.
    if (found == ImSignInAgain::Begin::Busy) {
        planAttempt(generation, ImSignInAgain::kFirstPause);
    } else if (found == ImSignInAgain::Begin::Needless) {
        std::lock_guard<std::mutex> lock(chain.mutex);
        // An end() during begin may have been followed by a new start, whose chain must keep
        // running.
        if (chain.generation == generation) chain.running = false;
    } else {
        std::lock_guard<std::mutex> lock(chain.mutex);
        ++chain.attemptsBegun;
    }
}

} // namespace

void ImSignInAgain::start(Pace pace, Attempt begin) {
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(chain.mutex);
        if (chain.running && pace == Pace::Chain) return;
        // A hurried chain keeps its failure count, and so its longer pauses.
        if (!chain.running) chain.failures = 0;
        chain.running = true;
        chain.attempt = std::move(begin);
        generation = chain.generation;
    }
    ui_thread::post([generation] { attempt(generation); });
}

void ImSignInAgain::end() {
    std::lock_guard<std::mutex> lock(chain.mutex);
    chain.running = false;
    chain.failures = 0;
    ++chain.generation;
}

bool ImSignInAgain::isLoss(int code) {
    return code == tim::kErrConnectionLost || code == tim::kErrNotLoggedIn || code == tim::kErrNotConnected;
}

bool ImSignInAgain::isCurrent(uint64_t generation) {
    std::lock_guard<std::mutex> lock(chain.mutex);
    return chain.running && chain.generation == generation;
}

int ImSignInAgain::attempts() {
    std::lock_guard<std::mutex> lock(chain.mutex);
    return chain.attemptsBegun;
}

int ImSignInAgain::failedAttempts() {
    std::lock_guard<std::mutex> lock(chain.mutex);
    return chain.attemptsFailed;
}

void ImSignInAgain::resetForTesting() {
    end();
    // Taken only after end() has released it, as the mutex is not recursive.
    std::lock_guard<std::mutex> lock(chain.mutex);
    chain.attemptsBegun = 0;
    chain.attemptsFailed = 0;
}
