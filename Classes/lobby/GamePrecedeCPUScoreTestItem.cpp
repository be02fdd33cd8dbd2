/*
 * Reports a region's measured speed and a CPU score to the lobby and hands its advice on as the
 * item's result. `Do` takes the ids from the parameter, looks up the last speed test and runs the
 * benchmark inside the send step of the lobby wait. setBenchmark swaps the benchmark under the
 * mutex that measureScore also takes.
 */
#include "lobby/GamePrecedeCPUScoreTestItem.h"

#include <mutex>

#include "lobby/CPUScoreTest.h"
#include "lobby/GameSceneParam.h"
#include "lobby/PrecedeItemSupport.h"
#include "lobby/PrecedeParam.h"
#include "platform/System.h"
#include "speedtest/RegionManager.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/ToastManager.h"

namespace {

std::mutex benchmarkMutex;
std::function<int()> benchmarkOverride;

int measureScore() {
    std::function<int()> benchmark;
    {
        // The lock covers the copy alone: a long benchmark then never blocks setBenchmark, and may
        // even call it without a deadlock.
        std::lock_guard<std::mutex> lock(benchmarkMutex);
        benchmark = benchmarkOverride;
    }
    return benchmark ? benchmark() : CPUScoreTest();
}

int intAt(const cocos2d::ValueVector& values, size_t index) {
    return index < values.size() ? values[index].asInt() : -1;
}

}  // namespace

void GamePrecedeCPUScoreTestItem::setBenchmark(std::function<int()> benchmark) {
    std::lock_guard<std::mutex> lock(benchmarkMutex);
    // An empty function brings CPUScoreTest back.
    benchmarkOverride = std::move(benchmark);
}

void GamePrecedeCPUScoreTestItem::Do(PrecedeParam* param) {
    // Expected as region id, game id, assignment id. Anything but a vector is read as an empty
    // one, so the three ids become -1.
    const cocos2d::Value input = param->get(kKey);
    const cocos2d::ValueVector values =
        input.getType() == cocos2d::Value::Type::VECTOR ? input.asValueVector() : cocos2d::ValueVector();
    const int regionId = intAt(values, 0);
    const int gameId = intAt(values, 1);
    const int assignmentId = intAt(values, 2);

    const std::optional<ptc::Region> region = RegionManager::getInstance()->findById(regionId);
    if (!region || region->last_speed_test().kbps() <= 0) {
        // Nothing measured to report with.
        report(true);
        return;
    }
    const int ping = region->last_speed_test().ping();
    const int kbps = region->last_speed_test().kbps();

    CpuScoreAdvice advice;
    const bool answered = precede::waitForLobby<CpuScoreAdvice>(
        [&] {
            const int score = measureScore();
            return GLS::getInstance()->reportSpeedAndCPUScore(ping, kbps, score, System::getScreenWidth(),
                                                              System::getScreenHeight(), gameId, assignmentId);
        },
        [](GLSEventData* event, CpuScoreAdvice& answer) {
            if (event->code != Tarnix::GlsEvent_ScoreReport || !event->data) return precede::LobbyEvent::Other;
            const auto& result = *static_cast<const Tarnix::GlsScoreReportResult*>(event->data);
            // An error also counts as the answer, but leaves the record as it was built; that is
            // why the result is tested again after the wait.
            if (result.result == 0) {
                answer = result;
            } else {
                // The lobby's own words, not a text key.
                ToastManager::showText(result.message);
            }
            return precede::LobbyEvent::Answer;
        },
        advice);
    if (answered && advice.result == 0) {
        report(true, &advice);
    } else {
        report(false);
    }
}
