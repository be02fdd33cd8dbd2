#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "api/records/catalogue.h"
#include "core/CreateNode.h"
#include "speedtest/SpeedTest.h"
#include "speedtest/SpeedTestRunDialog.h"

// Measures every region of a list: the ping of all regions, five at a time,
// then the bandwidth of each that answered, fastest ping first. Every result
// is reported; at the end the mode decides what follows: the best-region
// choice, the arena server choice, the failure dialog or nothing.
class SpeedAllTestDialog : public SpeedTestRunDialog {
public:
    using Callback = std::function<void(const ptc::Region*)>;

    enum Mode : int {
        kModeRegionList = 0,  // the best-region choice
        kModeArena = 1,       // the arena server choice of the game's qualifying regions
        kModeLobbyJoin = 2,   // the best-region choice, also after a stop
        kModeWatchList = 3,   // nothing further
        kModeGameDetail = 4,  // the best-region choice once the best reaches 3,072 kbit/s
    };
    static constexpr int kPingWorkers = 5;
    // Bandwidths a region must reach to be offered.
    static constexpr int kEnoughKbps = 1024;
    static constexpr int kEnoughForGameKbps = 3072;

    // parent null: the scene on screen. The caller shows the dialog.
    static SpeedAllTestDialog* create(std::vector<ptc::Region> regions, int mode, cocos2d::Node* parent);
    // For the arena pages: the game whose regions the arena choice offers.
    static SpeedAllTestDialog* create(std::vector<ptc::Region> regions, int mode, const ptc::game_entity& game,
                                      cocos2d::Node* parent);
    bool init() override;

    // Handed on to the best-region choice; set before showing.
    void setCallback(Callback onPick) { callback = std::move(onPick); }

protected:
    friend struct ::CreateNodeAccess;
    SpeedAllTestDialog(std::vector<ptc::Region> tested, int testMode, ptc::game_entity forGame, cocos2d::Node* parent)
        : SpeedTestRunDialog(parent), game(std::move(forGame)), regions(std::move(tested)), mode(testMode) {}

private:
    struct Entry {
        int ping;
        int kbps;
        size_t index;  // in regions
    };

    // On the worker and its ping threads.
    void runTest();
    std::vector<Entry> pingAll();
    void measureBandwidths(std::vector<Entry>& entries);
    void followUp(std::vector<Entry> entries);
    // On the UI thread.
    void showArenaChoice() const;

    ptc::game_entity game;
    // The dialog's own copies: the test writes its results into them.
    std::vector<ptc::Region> regions;
    int mode;
    Callback callback;
    std::shared_ptr<SpeedTest> test = std::make_shared<SpeedTest>();
    std::shared_ptr<std::atomic<bool>> stopped = std::make_shared<std::atomic<bool>>(false);
};
