#pragma once

#include <string>

#include "speedtest/SpeedTestPanel.h"

// The result panel of a failed test: the error picture and a message. Every
// one made is counted in the usage statistics.
class SpeedTestDialogFailure : public SpeedTestPanel {
public:
    static SpeedTestDialogFailure* create();
    bool init() override;

    // Adds a text: 36 points, centred across 850 x 150 at (125, 225), from the top.
    void setMessage(const std::string& text);

    // The failure result as both speed-test dialogs show it: this title and
    // message, "speed_more_help" (the FAQ page) and the focused
    // "common_sure", in a dialog of its own over the scene on screen.
    static Dialog* show(const std::string& title, const std::string& message);

protected:
    friend struct CreateNodeAccess;
    SpeedTestDialogFailure() = default;
};
