/*
 * Turns delay samples into bitrate proposals by two separate routes. OnSample files each delay
 * into one of three counts over a sliding window, which can trigger a large step down, and also
 * moves a running score, which triggers small steps either way. Both routes end in propose, which
 * posts the step to the UI thread. The mutex guards the history, counts, score and debug flag,
 * since samples and UI events come from different threads; the rate is set once in the constructor
 * and read without it.
 */
#include "game/GameAutoBitrate.h"

#include "core/GTimer.h"
#include "core/GameStreamUtils.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "game/GameCommands.h"

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCScheduler.h"

#include <glog/logging.h>

#include <cstring>

namespace {

constexpr int64_t kTicksPerSecond = 10000000;
// A sample this many whole seconds old no longer counts.
constexpr int64_t kWindowSeconds = 61;
constexpr std::size_t kHistoryRoom = 2000;

} // namespace

GameAutoBitrate::GameAutoBitrate() : GameAutoBitrate(Environment{}) {}

GameAutoBitrate::GameAutoBitrate(Environment environment) : env(std::move(environment)) {
    // Empty members get the real clock and UI queue, so a caller can replace one of them and leave
    // the other out.
    if (!env.clock) env.clock = [] { return GTimer::now(); };
    if (!env.post) {
        env.post = [](std::function<void()> task) {
            ui_thread::post(std::move(task));
        };
    }
    history.reserve(kHistoryRoom);
    auto* profile = UserProfile::getInstance();
    debug = profile->getOptionDebugLogPrint();
    // The picture's size scales the steps: a smaller picture needs less.
    const int displaySize = profile->getOptionDisplaySize();
    // Sizes outside 1 to 3 use the full steps.
    rate = displaySize >= 1 && displaySize <= 3 ? GameStreamUtils::getDisplaySizeFactor(displaySize) : 1.0f;
    // Without listeners both pointers stay null, and the destructor skips them.
    if (!env.listen) return;
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    profileListener = dispatcher->addCustomEventListener(UserProfile::EventCuscomName, [this](cocos2d::EventCustom* e) {
        const auto* key = static_cast<const char*>(e->getUserData());
        if (key && std::strcmp(key, UserProfile::OptionDebugLogPrint) == 0) readDebugFlag();
    });
    // Our own reference keeps the listener valid until the destructor has removed it from the
    // dispatcher and released it.
    profileListener->retain();
    commandListener = dispatcher->addCustomEventListener(GameEvents::kCommandEvent, [this](cocos2d::EventCustom* e) {
        const auto* data = static_cast<ZervaEventData*>(e->getUserData());
        if (data && data->key == GameEvents::kChangeBitrate) reset();
    });
    commandListener->retain();
}

GameAutoBitrate::~GameAutoBitrate() {
    for (cocos2d::EventListenerCustom* listener : {profileListener, commandListener}) {
        if (!listener) continue;
        cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        listener->release();
    }
}

void GameAutoBitrate::readDebugFlag() {
    // The preference is read before locking, so the streaming thread waits only for the
    // assignment.
    const bool on = UserProfile::getInstance()->getOptionDebugLogPrint();
    std::lock_guard<std::mutex> lock(mutex);
    debug = on;
}

void GameAutoBitrate::reset() {
    std::lock_guard<std::mutex> lock(mutex);
    history.clear();
    slowCount = slowerCount = slowestCount = slowScore = 0;
}

// Each delay belongs to one count: 700 goes to slowerCount alone. Ageing calls this again with the
// same delay and -1, so it takes back exactly what the sample added.
void GameAutoBitrate::count(int delay, int by) {
    if (delay >= kSlowestDelay) {
        slowestCount += by;
    } else if (delay >= kSlowerDelay) {
        slowerCount += by;
    } else if (delay >= kSlowDelay) {
        slowCount += by;
    }
}

// The caller holds the mutex. It isn't recursive, so OnSample has to use this and not debugText().
std::string GameAutoBitrate::debugTextLocked() const {
    return Utils::format("%d(300) %d(600) %d(1000) %.2f(Rate) [%d]", slowCount, slowerCount, slowestCount,
                         static_cast<double>(rate), slowScore);
}

std::string GameAutoBitrate::debugText() const {
    std::lock_guard<std::mutex> lock(mutex);
    return debugTextLocked();
}

int GameAutoBitrate::getSlowScore() const {
    std::lock_guard<std::mutex> lock(mutex);
    return slowScore;
}

std::size_t GameAutoBitrate::getHistorySize() const {
    std::lock_guard<std::mutex> lock(mutex);
    return history.size();
}

void GameAutoBitrate::OnSample(int delay, int /*framesPerSecond*/) {
    std::lock_guard<std::mutex> lock(mutex);
    const int before[] = {slowCount, slowerCount, slowestCount, slowScore};
    const int64_t now = env.clock();
    history.push_back({delay, now});
    count(delay, 1);
    std::size_t aged = 0;
    // Samples are stored in order of arrival, so the scan can stop at the first one young enough.
    // The division drops fractions: at 60.9 seconds a sample still counts, at 61 it goes. The one
    // just added has age 0 and stays.
    while (aged < history.size() && (now - history[aged].stamp) / kTicksPerSecond >= kWindowSeconds) {
        count(history[aged].delay, -1);
        ++aged;
    }
    history.erase(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(aged));

    // In single precision, as the steps always were: 0.64 x -2000 is -1280.
    float fast = 0.0f;
    // The worst group is tested first and only one step is chosen. The groups don't add up: two
    // samples of 1200 and five of 700 trigger nothing.
    if (slowestCount >= 3) {
        fast = rate * -2000.0f;
    } else if (slowerCount >= 6) {
        fast = rate * -1000.0f;
    } else if (slowCount >= 12) {
        fast = rate * -500.0f;
    }
    const int fastStep = static_cast<int>(fast);
    if (fastStep != 0) {
        LOG(ERROR) << "GameAutoBitrate FastChange " << fastStep << " [" << debugTextLocked() << "]";
        propose(true, fastStep);
        // History and counts have to be emptied together. Samples left behind would later be
        // subtracted from counts that no longer include them.
        history.clear();
        slowCount = slowerCount = slowestCount = slowScore = 0;
    }

    // The score rises far faster than it falls. From 0, delays of 100 pass the limit at the 101st
    // sample (10100), while delays of 30 to 35 need 2001 samples to go below -10000. Delays under
    // 15 change nothing. After a fast step the score starts again with this sample's delay.
    if (delay >= 100) {
        slowScore += delay;
    } else if (delay >= 50) {
        // a fair delay leaves the score alone
    } else if (delay >= 36) {
        slowScore -= 2;
    } else if (delay >= 30) {
        slowScore -= 5;
    } else if (delay >= 15) {
        slowScore -= 2;
    }

    int slowStep = 0;
    if (slowScore > kScoreLimit) {
        slowStep = rate == 1.0f ? -200 : rate == 0.44f ? -150 : -100;
    } else if (slowScore < -kScoreLimit) {
        slowStep = rate == 1.0f ? 200 : rate == 0.64f ? 150 : 100;
    }
    if (slowStep != 0) {
        LOG(ERROR) << "GameAutoBitrate SlowChange " << slowStep << " [" << debugTextLocked() << "]";
        propose(false, slowStep);
        // Starting again from 0 makes the next slow step need a whole new run of samples.
        slowScore = 0;
    }

    const int after[] = {slowCount, slowerCount, slowestCount, slowScore};
    if (debug && std::memcmp(before, after, sizeof before) != 0) {
        // The callable owns its text because the counts may have moved on by the time it runs;
        // mutable lets it pass a non-const address.
        env.post([text = debugTextLocked()]() mutable {
            ui_thread::dispatch(GameEvents::kAutoBitrateDebugInfo, &text);
        });
    }
}

// Runs with the mutex held, so env.post has to queue the callable: an applied change comes back
// through reset(), which takes the same mutex. Only values are captured, so a queued proposal
// doesn't need this object to be alive.
void GameAutoBitrate::propose(bool announce, int step) {
    env.post([announce, step] {
        GameBitrateChange change{announce, true, step};
        ui_thread::dispatch(
            GameEvents::kSceneEvent, ZervaEventData::createWithPayload(GameEvents::kSceneChangeBitrate, change));
    });
}
