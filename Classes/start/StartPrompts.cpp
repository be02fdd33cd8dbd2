/*
 * Decides whether a queue join may go on and, if not, shows the user a way to make it possible. A
 * start without a server leads through a speed test, whose picked region is saved and used to
 * start the same game again. A join with a server is checked against that region's last
 * measurement, and a failed check offers another region or, where it helps, another display size.
 * The interrupted start is copied from handler to handler, so it survives until the user has
 * picked.
 */
#include "start/StartPrompts.h"

#include <glog/logging.h>

#include "base/CCDirector.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "settings/AdvancedSetScene.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedAllTestDialog.h"
#include "speedtest/SpeedIntelligentDialog.h"
#include "speedtest/SpeedScene.h"
#include "ui/DialogClose.h"
#include "ui/DialogMessage.h"

namespace start_prompts {

namespace {

// More measured regions than this take the one-key test.
constexpr int kAllRegionsTestUpTo = 5;
// Only this part of a measured speed is counted on; the rest is headroom. A region measured at
// 10000 kbps counts as 7000.
constexpr float kUsableShare = 0.7f;

// The picked region becomes the account's server and the start runs again
// through every check.
void restartOn(const GLS::JoinQueueParam& interrupted, const ptc::Region* region) {
    // Null means the test ended without a picked region; the account's server stays unchanged and
    // nothing is started.
    if (!region) return;
    UserProfile::getInstance()->setAccountSelectServer(region->id(), true);
    // The region is passed on explicitly as well as saved, so the new start does not depend on
    // reading the saved choice back.
    GLS::getInstance()->startGame(interrupted.toStart(region->id()));
}

// Takes the result of a create() directly, so a scene that could not be created is simply not
// pushed.
void push(cocos2d::ZervaVirtualScene* scene) {
    if (scene) cocos2d::Director::getInstance()->pushScene(scene);
}

void showLowBandwidthPrompt() {
    auto* box = DialogMessage::create(nullptr);
    if (!box) return;
    const int displaySize = UserProfile::getInstance()->getOptionDisplaySize();
    // Size 1 already has the lowest factor, 0.44, so changing the display size could not lower the
    // need. That prompt offers only the change of region.
    if (displaySize == 1) {
        box->setMessage(Utils::getString("gls_low_speed_tips1"));
    } else {
        box->setMessage(Utils::getString("gls_low_speed_tips2"));
        box->addButton(
            Utils::getString("gls_low_speed_goto_change_displaysize"),
            [box](cocos2d::Ref*) {
                push(AdvancedSetScene::create());
                closeAfterThisHandler(box);
            },
            false);
    }
    box->addButton(
        Utils::getString("gls_low_speed_goto_change_region"),
        [box](cocos2d::Ref*) {
            push(SpeedScene::create());
            closeAfterThisHandler(box);
        },
        true);
    box->show();
}

} // namespace

float displaySizeFactor(int displaySize) {
    // The sizes are not in rising order of need: 1 needs least, 2 more, and every other value the
    // full bandwidth.
    switch (displaySize) {
        case 2: return 0.64f;
        case 1: return 0.44f;
        default: return 1.0f;
    }
}

bool bandwidthSuffices(int kbps, int minKbps, int displaySize) {
    const float limit = kUsableShare * static_cast<float>(kbps);
    const float need = static_cast<float>(minKbps) * displaySizeFactor(displaySize);
    // Reaching the limit exactly is enough. With 10000 kbps measured and 10000 needed, the limit
    // is 7000: size 2 needs 6400 and passes, the default size needs 10000 and fails.
    return !(need > limit);
}

void showNoServerDialog(const GLS::JoinQueueParam& interrupted) {
    auto* box = DialogMessage::create(nullptr);
    if (!box) return;
    box->setMessage(Utils::getString("gls_speed_test_first"));
    box->addButton(Utils::getString("common_cancel"), false);
    // The button's handler passes its own box along, and showSpeedTestPrompt closes it once the
    // next dialog is up.
    box->addButton(
        Utils::getString("gls_goto_speed_test"),
        [interrupted, box](cocos2d::Ref*) { showSpeedTestPrompt(interrupted, box); }, true);
    box->show();
}

void showSpeedTestPrompt(const GLS::JoinQueueParam& interrupted, Dialog* pressed) {
    const std::vector<ptc::Region> regions = RegionManager::getInstance()->regions();
    int measured = 0;
    for (const ptc::Region& region : regions) {
        // A region with an average of 0 counts as not measured.
        if (region.avg_speed_test().avg_kbps() > 0) ++measured;
    }
    // Both tests report through this callback, which owns a copy of the interrupted start because
    // they finish long after this function.
    auto restart = [interrupted](const ptc::Region* region) { restartOn(interrupted, region); };
    // Five measured regions still lead to the all-regions question; the sixth switches to the
    // one-key test.
    if (!regions.empty() && measured > kAllRegionsTestUpTo) {
        if (auto* test = SpeedIntelligentDialog::create(nullptr, SpeedIntelligentDialog::kKindLobbyJoin)) {
            test->setCallback(restart);
            test->show();
        }
    } else if (auto* tips = DialogMessage::create(nullptr)) {
        tips->setMessage(Utils::getString("speed_test_all_tips"));
        tips->addButton(Utils::getString("common_cancel"), false);
        tips->addButton(
            Utils::getString("common_sure"),
            [tips, regions, restart](cocos2d::Ref*) {
                // The region list was copied into the handler, so the test covers the regions
                // known when the question was asked.
                if (auto* test = SpeedAllTestDialog::create(regions, 2, nullptr)) {
                    test->setCallback(restart);
                    test->show();
                }
                closeAfterThisHandler(tips);
            },
            true);
        tips->show();
    }
    // Runs on each path, also when no follow-up dialog could be created, so the pressed dialog
    // does not stay behind.
    closeAfterThisHandler(pressed);
}

bool bandwidthAllowsJoin(const GLS::JoinQueueParam& join, const ptc::get_gameinfo::response* record) {
    if (!record) return true;
    const ptc::gameinfo_entity& game = record->game();
    // A game with a region list of its own skips the bandwidth check, whatever the measurements
    // say.
    if (!game.region_list().empty()) return true;
    // -1 stands for a join that names no server. A region that is not found counts as too slow and
    // brings up the prompt.
    const int serverId = join.serverIds.empty() ? -1 : join.serverIds.front();
    const std::optional<ptc::Region> region = RegionManager::getInstance()->findById(serverId);
    const int displaySize = UserProfile::getInstance()->getOptionDisplaySize();
    // This compares the last test, while showSpeedTestPrompt counts regions by their average.
    if (region && bandwidthSuffices(region->last_speed_test().kbps(), game.min_speed_test_kbps(), displaySize)) {
        return true;
    }
    LOG(INFO) << "bandwidth too low for game " << join.gameId << " on region " << serverId;
    showLowBandwidthPrompt();
    return false;
}

}  // namespace start_prompts
