/*
 * Turns an action's progress into seconds and a gravity in pixels for its target's fragments,
 * storing only the gravity value itself.
 */
#include "effects/CfallOffAction.h"

#include <new>

#include "effects/CbreakSprite.h"

namespace ens {
namespace breakEffect {

CfallOffAction* CfallOffAction::create(float duration, float value) {
    auto* action = new (std::nothrow) CfallOffAction();
    if (action && action->initWithDuration(duration, value)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool CfallOffAction::initWithDuration(float duration, float value) {
    if (!cocos2d::ActionInterval::initWithDuration(duration)) return false;
    value_ = value;
    return true;
}

CfallOffAction* CfallOffAction::clone() const { return create(getDuration(), value_); }

void CfallOffAction::update(float t) {
    if (auto* sprite = dynamic_cast<CbreakSprite*>(getTarget())) {
        // t is the fraction of the duration done: 0.25 of 2 seconds is 0.5, and a value of 9.8
        // becomes a gravity of 980.
        sprite->setFallTime(t * getDuration(), value_ * kPixelsPerMetre);
    }
}

} // namespace breakEffect
} // namespace ens
