#pragma once

#include <vector>

#include "core/CreateNode.h"
#include "ui/BigDialogMessage.h"
#include "ui/WidgetsForward.h"

// Asks which key repair to run: single keys one at a time, or every key in
// order (recommended, with a badge). Only lays out the two choices; the
// opener attaches what they do.
class SelectRepairDialog : public BigDialogMessage {
public:
    static SelectRepairDialog* create();

    bool init() override;

    // [0] the single-key button, [1] the all-key button.
    std::vector<cocos2d::ui::Button*> getRepairButtons() const { return {singleKeyButton, allKeyButton}; }

private:
    friend struct ::CreateNodeAccess;
    SelectRepairDialog() : BigDialogMessage(nullptr, false) {}

    cocos2d::ui::Button* singleKeyButton = nullptr;
    cocos2d::ui::Button* allKeyButton = nullptr;
};
