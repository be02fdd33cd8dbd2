#pragma once

#include "base/CCRef.h"
#include "math/CCGeometry.h"

namespace cocos2d {

// One finger (or the mouse posing as one). Locations are design coordinates
// with y upwards; "InView" ones are window pixels with y downwards.
class Touch : public Ref {
public:
    enum class DispatchMode { ALL_AT_ONCE, ONE_BY_ONE };

    Touch() = default;

    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getDelta() const;
    Vec2 getLocationInView() const { return point_; }
    Vec2 getPreviousLocationInView() const { return prevPoint_; }
    Vec2 getStartLocationInView() const { return startPoint_; }
    int getID() const { return id_; }

    // View coordinates; the first call also sets the start location.
    void setTouchInfo(int id, float x, float y);

private:
    int id_ = 0;
    bool startPointCaptured_ = false;
    Vec2 startPoint_;
    Vec2 point_;
    Vec2 prevPoint_;
};

} // namespace cocos2d
