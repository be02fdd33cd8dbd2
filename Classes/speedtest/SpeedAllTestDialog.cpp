#include "speedtest/SpeedAllTestDialog.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedBestRegionSelectDialog.h"
#include "speedtest/SpeedTestDialogContent.h"
#include "speedtest/SpeedTestDialogFailure.h"
#include "speedtest/SpeedTestEvents.h"
#include "speedtest/SpeedTestReport.h"
#include "speedtest/SpeedtestHooks.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"

namespace {

constexpr int kAllTestOpened = 61;
// The ping phase fills the first tenth of the strip, the bandwidths the rest.
constexpr float kPingShare = 0.1f;

// Joins its threads however the scope is left.
class Joined {
public:
    ~Joined() {
        for (std::thread& thread : threads) {
            if (thread.joinable()) thread.join();
        }
    }
    std::vector<std::thread> threads;
};

}  // namespace

SpeedAllTestDialog* SpeedAllTestDialog::create(std::vector<ptc::Region> regions, int mode, cocos2d::Node* parent) {
    return create(std::move(regions), mode, ptc::game_entity(), parent);
}

SpeedAllTestDialog* SpeedAllTestDialog::create(std::vector<ptc::Region> regions, int mode,
                                               const ptc::game_entity& game, cocos2d::Node* parent) {
    return createNode<SpeedAllTestDialog>(std::move(regions), mode, game, parent);
}

bool SpeedAllTestDialog::init() {
    if (!SpeedTestRunDialog::init()) return false;
    // The run ends at the end of the region under way.
    SpeedTestDialogContent* running =
        SpeedTestDialogContent::createRunning(Utils::getString("speed_test_all"),
                                              Utils::getString("speed_test_all_tips1"), [this] {
                                                  *stopped = true;
                                                  test->stop();
                                              });
    if (!startRunning(running, [this] { runTest(); })) return false;
    Utils::reportAction(kAllTestOpened, "");
    return true;
}

void SpeedAllTestDialog::runTest() {
    SpeedTestDialogContent::postStatus(panel, Utils::getString("speed_ping_status"));
    std::vector<Entry> entries = pingAll();
    // Equal pings come in no set order.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.ping < b.ping; });
    measureBandwidths(entries);
    ui_thread::post([] { dispatchSpeedListUpdate(); });
    followUp(std::move(entries));
}

std::vector<SpeedAllTestDialog::Entry> SpeedAllTestDialog::pingAll() {
    std::mutex mutex;
    size_t next = 0;
    size_t pinged = 0;
    std::vector<Entry> entries;
    const size_t count = regions.size();
    auto work = [&] {
        for (;;) {
            size_t index = 0;
            {
                std::lock_guard<std::mutex> lock(mutex);
                // A stopped run starts no further region.
                if (*stopped || next >= count) return;
                index = next++;
            }
            const SpeedTest::SpeedTestResult result =
                SpeedTest::measure(*test, regions[index], SpeedTest::kPingOnly, [](float) {});
            std::lock_guard<std::mutex> lock(mutex);
            ++pinged;
            SpeedTestDialogContent::postProgress(panel, kPingShare * static_cast<float>(pinged) /
                                                            static_cast<float>(count));
            if (result.ping >= 0) {
                entries.push_back({result.ping, -1, index});
            } else if (!*stopped) {
                // Each region is written by its one worker only.
                reportSpeedTestResult(&regions[index], result.ping, result.kbps);
            }
        }
    };
    Joined workers;
    for (int i = 0; i < kPingWorkers; ++i) workers.threads.emplace_back(work);
    for (std::thread& worker : workers.threads) worker.join();
    return entries;
}

void SpeedAllTestDialog::measureBandwidths(std::vector<Entry>& entries) {
    const float count = static_cast<float>(entries.size());
    SpeedTestDialogContent* shownPanel = panel;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (*stopped) return;
        Entry& entry = entries[i];
        ptc::Region& region = regions[entry.index];
        SpeedTestDialogContent::postStatus(panel, Utils::formatLocalized("speed_test_bandwidth_status", region.name()));
        const float done = static_cast<float>(i);
        const SpeedTest::SpeedTestResult result =
            SpeedTest::measure(*test, region, SpeedTest::kAllRegionBandwidth, [shownPanel, done, count](float p) {
                SpeedTestDialogContent::postProgress(shownPanel, kPingShare + (1 - kPingShare) * (done + p) / count);
            });
        entry.kbps = result.kbps;
        // A stopped test measured nothing worth keeping.
        if (*stopped) continue;
        reportSpeedTestResult(&region, entry.ping, entry.kbps);
        if (result.ping >= 0 && result.kbps >= 0) {
            const int regionId = region.id();
            ui_thread::post([regionId, result] { dispatchRegionSpeed(regionId, result.ping, result.kbps); });
        }
    }
}

void SpeedAllTestDialog::followUp(std::vector<Entry> entries) {
    const bool wasStopped = *stopped;
    if (mode == kModeWatchList) return;
    // After a stop only the lobby join goes on, with what was measured so far.
    if (wasStopped && mode != kModeLobbyJoin) {
        // A start asked for this test: it ends here, and says so.
        if (mode == kModeGameDetail) {
            ui_thread::post([] { ToastManager::showKey(kStartStoppedKey); });
        }
        return;
    }

    if (regions.empty()) {
        // Nothing was measured (no region hosts the game): the network is
        // not what failed.
        ui_thread::post([] {
            SpeedTestDialogFailure::show(Utils::getString("speed_test_all"), Utils::getString("speed_test_no_region"));
        });
        return;
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.kbps < b.kbps; });
    const int best = entries.empty() ? -1 : entries.back().kbps;
    if (entries.empty() || best < kEnoughKbps || (mode == kModeGameDetail && best < kEnoughForGameKbps)) {
        ui_thread::post([] {
            SpeedTestDialogFailure::show(Utils::getString("speed_test_all"), Utils::getString("speed_test_all_failure"));
        });
        return;
    }

    retain();
    if (mode == kModeArena) {
        // Posted after the reports' stores into the region list, which it reads.
        ui_thread::post([this] {
            showArenaChoice();
            release();
        });
        return;
    }
    // The bandwidth this run measured decides, not a last test the service
    // remembered for a region the run did not reach.
    std::vector<ptc::Region> bestRegions;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->kbps < kEnoughKbps || bestRegions.size() == SpeedBestRegionSelectDialog::kMaxCards) break;
        bestRegions.push_back(regions[it->index]);
    }
    ui_thread::post([this, bestRegions, wasStopped] {
        if (auto* choice = SpeedBestRegionSelectDialog::create(bestRegions, mode, callback, wasStopped)) choice->show();
        release();
    });
}

void SpeedAllTestDialog::showArenaChoice() const {
    if (speedtestHooks().showArenaServerChoice) speedtestHooks().showArenaServerChoice(game);
}
