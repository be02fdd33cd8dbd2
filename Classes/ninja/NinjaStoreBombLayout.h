// The burst of a draw: two pulses of light gather one after the other, then
// a burst picture swells and fades while a ring of particles flies outward.
// play() reports the burst's start (0) and the burst picture's end (1); the
// particles run until the owner removes the layout.
#pragma once

#include <functional>

#include "ui/UILayout.h"

class NinjaStoreBombLayout : public cocos2d::ui::Layout {
public:
    enum Tag { kFirstPulse = 1, kSecondPulse = 2, kBurst = 3, kEmitter = 4 };

    static NinjaStoreBombLayout* create();
    bool init() override;

    void play(std::function<void(int phase)> onPhase);

protected:
    friend struct CreateNodeAccess;
    NinjaStoreBombLayout() = default;

private:
    void pulse(int tag, std::function<void()> atThreeQuarters, std::function<void()> atEnd);
    void burst(const std::function<void(int)>& onPhase);
};
