#pragma once

#include "2d/CCActionInterval.h"

namespace ens {
namespace breakEffect {

// Lets the fragments of a broken CbreakSprite fall for `duration` seconds
// under the gravity `value` (in metres per second squared, taken as 100
// pixels a metre): each one drops and turns from its own delay on. On any
// other target it does nothing.
class CfallOffAction : public cocos2d::ActionInterval {
public:
    static constexpr float kPixelsPerMetre = 100.0f;

    static CfallOffAction* create(float duration, float value);

    bool initWithDuration(float duration, float value);
    CfallOffAction* clone() const override;
    void update(float t) override;

private:
    float value_ = 0;
};

} // namespace breakEffect
} // namespace ens
