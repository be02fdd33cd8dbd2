#pragma once

#include <functional>
#include <vector>

#include "api/records/catalogue.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

// The best regions of an all-region test, at most three, as cards with
// name, bandwidth, ping, queue length and speed level. A pick goes to the
// opener's callback; without one it is confirmed with a toast and, when the
// test was opened from the region list (mode 0), stored as the account's
// server. While open it asks the lobby every second for the queue lengths.
class SpeedBestRegionSelectDialog : public Dialog {
public:
    using Callback = std::function<void(const ptc::Region*)>;
    static constexpr int kModeRegionList = 0;
    static constexpr int kMaxCards = 3;

    // Over the scene on screen; the caller shows it. The regions are sorted
    // by their last test's bandwidth, best first.
    static SpeedBestRegionSelectDialog* create(const std::vector<ptc::Region>& best, int mode, Callback callback,
                                               bool startGameWording);

    bool init() override;
    // Also asks the lobby for the status of all regions.
    void update(float dt) override;

    const std::vector<ptc::Region>& getRegions() const { return regions; }
    const std::vector<cocos2d::ui::Button*>& getCards() const { return cards; }

protected:
    friend struct CreateNodeAccess;
    SpeedBestRegionSelectDialog(std::vector<ptc::Region> best, int testMode, Callback onPick, bool startGame);

private:
    cocos2d::ui::Button* makeCard(const ptc::Region& region, size_t index);
    void pick(size_t index);

    std::vector<ptc::Region> regions;
    int mode;
    Callback callback;
    bool startGameWording;
    std::vector<cocos2d::ui::Button*> cards;
};
