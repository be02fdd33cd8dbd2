#pragma once

#include "core/CreateNode.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

// The choice between the two ways of measuring the regions: the one-key fast
// test of a few regions, offered only once the service holds bandwidth
// averages for more than five regions, and the full test of every region,
// which asks first. The mode is handed on to the full test.
class SpeedTestSelectDialog : public Dialog {
public:
    static constexpr int kModeRegionPage = 0;
    // Regions with an average bandwidth the fast test needs, at least.
    static constexpr int kFastTestRegions = 6;

    // Over the scene on screen; the caller shows it.
    static SpeedTestSelectDialog* create(int mode);
    bool init() override;

    cocos2d::ui::Button* getFastButton() const { return fastButton; }
    cocos2d::ui::Button* getFullButton() const { return fullButton; }
    // Why the fast test is not offered; null while it is.
    cocos2d::ui::Text* getFastReason() const { return fastReason; }

protected:
    friend struct ::CreateNodeAccess;
    explicit SpeedTestSelectDialog(int testMode) : Dialog(nullptr), mode(testMode) {}

private:
    void startFast();
    void confirmFull();

    int mode;
    cocos2d::ui::Button* fastButton = nullptr;
    cocos2d::ui::Button* fullButton = nullptr;
    cocos2d::ui::Text* fastReason = nullptr;
};
