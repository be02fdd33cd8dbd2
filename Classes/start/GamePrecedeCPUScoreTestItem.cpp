/*
 * Looks up the region's last speed test, measures the CPU score and sends both to the lobby
 * through precede::askLobby, then reports the advice or a failure. The benchmark can be replaced,
 * and a mutex guards the replacement.
 */
#include "start/GamePrecedeCPUScoreTestItem.h"

#include <mutex>

#include "lobby/CPUScoreTest.h"
#include "lobby/GameSceneParam.h"
#include "lobby/PrecedeParam.h"
#include "platform/System.h"
#include "speedtest/RegionManager.h"
#include "start/PrecedeItemSupport.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/ToastManager.h"

namespace {

std::mutex benchmarkMutex;
std::function<int()> benchmarkOverride;

int measureScore() {
    std::function<int()> benchmark;
    {
        std::lock_guard<std::mutex> lock(benchmarkMutex);
        // Copied under the lock and run after it is released, so a long benchmark does not block
        // setBenchmark, and a replacement made meanwhile affects only the next measurement.
        benchmark = benchmarkOverride;
    }
    return benchmark ? benchmark() : CPUScoreTest();
}

}  // namespace

void GamePrecedeCPUScoreTestItem::setBenchmark(std::function<int()> benchmark) {
    std::lock_guard<std::mutex> lock(benchmarkMutex);
    benchmarkOverride = std::move(benchmark);
}

void GamePrecedeCPUScoreTestItem::Do(PrecedeParam* param) {
    const cocos2d::Value input = param->get(kKey);
    const int regionId = precede::intAt(input, 0);
    const int gameId = precede::intAt(input, 1);
    const int assignmentId = precede::intAt(input, 2);

    const std::optional<ptc::Region> region = RegionManager::getInstance()->findById(regionId);
    // The missing region is ruled out first, since the second test dereferences it. A speed of 0
    // passes without running the benchmark.
    if (!region || region->last_speed_test().kbps() <= 0) {
        // Nothing measured to report with.
        report(true);
        return;
    }
    const int ping = region->last_speed_test().ping();
    const int kbps = region->last_speed_test().kbps();

    CpuScoreAdvice advice;
    // The match test accepts any score report answer, as it compares no ids. The score is measured
    // inside the request step, just before sending.
    const bool ok = precede::askLobby<CpuScoreAdvice>(
        [&] {
            const int score = measureScore();
            return GLS::getInstance()->reportSpeedAndCPUScore(ping, kbps, score, System::getScreenWidth(),
                                                              System::getScreenHeight(), gameId, assignmentId);
        },
        Tarnix::GlsEvent_ScoreReport, [](const CpuScoreAdvice&) { return true; },
        // The lobby's own words, not a text key.
        [](const CpuScoreAdvice& refusal) { ToastManager::showText(refusal.message); }, advice);
    if (ok) {
        report(true, &advice);
    } else {
        report(false);
    }
}
