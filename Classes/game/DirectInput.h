#pragma once

namespace cocos2d {
class GLView;
}

// The system mouse as a relative device for the game's own cursor. On this
// desktop the engine's window gives it: acquiring turns SDL's relative mouse
// mode and the window grab on, so the system cursor hides and the motion is
// summed by the view; a read takes that sum (every motion event once).
// A read cannot fail here, so there is nothing to retry or log.
//
// UI thread only (the cursor's update and event handlers).
class DirectInput {
public:
    DirectInput() = default;
    ~DirectInput();
    DirectInput(const DirectInput&) = delete;
    DirectInput& operator=(const DirectInput&) = delete;

    // Binds the device to the engine's view; false without one. A second
    // call changes nothing.
    bool init(cocos2d::GLView* view);
    // With a view: relative mode and grab on, motion gathered before this
    // point dropped (it happened while the mouse was the desktop's).
    void acquire();
    // With a view: relative mode off (the grab is the cursor's to lift).
    void unacquire();
    bool isAcquired() const { return acquired; }
    bool hasDevice() const { return view != nullptr; }
    // This read's motion and the running totals after adding it. Without a
    // view the totals stay and the motion is zero.
    void read(int& outTotalX, int& outTotalY, int& outDx, int& outDy);
    // Clears the totals and lets the view go.
    void release();

private:
    cocos2d::GLView* view = nullptr; // retained while bound
    bool acquired = false;
    int totalX = 0;
    int totalY = 0;
};
