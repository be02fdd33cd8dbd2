#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "api/records/catalogue.h"
#include "core/CreateNode.h"
#include "speedtest/SpeedTest.h"
#include "speedtest/SpeedTestRunDialog.h"

class Dialog;

// The one-key test: measures the first five regions of the region list one
// after another, makes the fastest above 1,024 kbit/s the account's server
// and shows it, or the failure when it stays below 3,072 kbit/s. Opened by
// the lobby join (kind 2) the result starts the game after a countdown and
// a stopped run still offers the best region found so far, or a new run;
// opened from the test choice (kind 0) it only confirms.
class SpeedIntelligentDialog : public SpeedTestRunDialog {
public:
    using Callback = std::function<void(const ptc::Region*)>;

    static constexpr int kKindChoice = 0;
    static constexpr int kKindLobbyJoin = 2;
    static constexpr int kMeasuredRegions = 5;
    static constexpr int kEnoughKbps = 1024;
    static constexpr int kEnoughForGameKbps = 3072;
    static constexpr int kCountdownStart = 2;
    static constexpr const char* kCountdownKey = "SPEED_START_GAME_START_BTN_NAME_UPDATE";

    // parent null (or 0): the scene on screen. The caller shows the dialog.
    static SpeedIntelligentDialog* create(cocos2d::Node* parent, int kind);
    bool init() override;

    // Gets the region the user starts with; set before showing.
    void setCallback(Callback onStart) { callback = std::move(onStart); }
    const Callback& getCallback() const { return callback; }

    int getKind() const { return kind; }

protected:
    friend struct ::CreateNodeAccess;
    SpeedIntelligentDialog(cocos2d::Node* parent, int testKind) : SpeedTestRunDialog(parent), kind(testKind) {}

private:
    // On the worker.
    void runTest();
    // On the UI thread, with the run's own copy of the best region and the
    // values it measured (-1 id: none above 1,024 kbit/s).
    void showResult(const ptc::Region& best);
    void showStoppedResult(const ptc::Region& best);
    // Stores the choice and records it.
    static void keepChoice(const ptc::Region& best);
    // The dialog holds this one while its buttons may still call back.
    void holdUntilClosed(Dialog* shown);
    void startWith(const ptc::Region& best) const;

    Callback callback;
    int kind;
    // Filled by the run from a copy of the region list taken as it starts.
    std::vector<ptc::Region> regions;
    std::shared_ptr<SpeedTest> test = std::make_shared<SpeedTest>();
    std::shared_ptr<std::atomic<bool>> stopped = std::make_shared<std::atomic<bool>>(false);
};
