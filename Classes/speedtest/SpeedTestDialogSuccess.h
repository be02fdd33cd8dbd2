#pragma once

#include <string>

#include "speedtest/SpeedTestPanel.h"

// The result panel of a measured region: a picture, the ping (tag 1) with
// its unit (tag 3), the bandwidth in Mbit/s (tag 4) with its unit (tag 2),
// and a message.
class SpeedTestDialogSuccess : public SpeedTestPanel {
public:
    static constexpr int kTagPing = 1;
    static constexpr int kTagBandwidthUnit = 2;
    static constexpr int kTagPingUnit = 3;
    static constexpr int kTagBandwidth = 4;

    static SpeedTestDialogSuccess* create();
    bool init() override;

    // Adds a text: 36 points, centred across 850 x 150 at (125, 225), from the top.
    void setMessage(const std::string& text);
    // "speed_test_ping_result" with the milliseconds; its unit follows it.
    void setPing(int ms);
    // "speed_test_bandwidth_result" with kbps / 1024 (Mbit/s); its unit follows it.
    void setBandwidth(int kbps);

protected:
    friend struct CreateNodeAccess;
    SpeedTestDialogSuccess() = default;
};
