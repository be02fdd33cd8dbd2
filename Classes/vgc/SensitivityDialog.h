#pragma once

#include "core/CreateNode.h"
#include "ui/DialogMessage.h"
#include "ui/WidgetsForward.h"
#include "vgc/VirtualGameControllerSettings.h"

class ProgressBar;

// The touch-mode sensitivity of the right stick while a layout is edited:
// one slider from 0 % (1.0) to 100 % (2.0), sent to the controller on OK.
// Nothing is stored here; the value goes out with the layout's next save.
class SensitivityDialog : public DialogMessage {
public:
    static SensitivityDialog* create(VirtualGameControllerSettings settings);

    bool init() override;

    ProgressBar* getBar() const { return bar; }
    cocos2d::ui::Text* getValueLabel() const { return value; }

protected:
    friend struct ::CreateNodeAccess;
    explicit SensitivityDialog(VirtualGameControllerSettings settings) : DialogMessage(nullptr), settings(settings) {}

    VirtualGameControllerSettings settings;
    ProgressBar* bar = nullptr;
    cocos2d::ui::Text* value = nullptr;
};
