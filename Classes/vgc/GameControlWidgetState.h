#pragma once

namespace cocos2d {
namespace ui {

// The state every control of the on-screen controller keeps. Setting it
// announces nothing and changes nothing on screen: a control reads it when a
// touch arrives.
class GameControlWidgetState {
public:
    enum : int {
        STATE_NORMAL = 0,    // played: touches give input
        STATE_SELECTED = 1,  // carries the edit frame
        STATE_EDITING = 2,   // edit mode: a touch picks the control
        STATE_HIDDEN = 3,    // invisible, gives nothing
    };

    virtual ~GameControlWidgetState() = default;
    virtual void setState(int value) { state = value; }
    int getState() const { return state; }

protected:
    int state = STATE_NORMAL;
};

} // namespace ui
} // namespace cocos2d
