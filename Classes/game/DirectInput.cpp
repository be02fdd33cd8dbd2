/*
 * Passes on the view's relative mouse motion as single steps and running totals, from the bind in
 * init to a release that also runs on destruction.
 */
#include "game/DirectInput.h"

#include "platform/CCGLView.h"

DirectInput::~DirectInput() { release(); }

bool DirectInput::init(cocos2d::GLView* glView) {
    if (!glView) return false;
    if (view) return true;
    view = glView;
    view->retain();
    totalX = totalY = 0;
    return true;
}

void DirectInput::acquire() {
    if (!view) return;
    view->setRelativeMouseMode(true);
    view->setCursorGrab(true);
    int dx = 0, dy = 0;
    view->readRelativeMotion(&dx, &dy);
    acquired = true;
}

void DirectInput::unacquire() {
    if (!view) return;
    view->setRelativeMouseMode(false);
    acquired = false;
}

// With totals of 10 and 5, a motion of 3 and -2 gives totals 13 and 3.
void DirectInput::read(int& outTotalX, int& outTotalY, int& outDx, int& outDy) {
    int dx = 0, dy = 0;
    if (view) view->readRelativeMotion(&dx, &dy);
    totalX += dx;
    totalY += dy;
    outTotalX = totalX;
    outTotalY = totalY;
    outDx = dx;
    outDy = dy;
}

void DirectInput::release() {
    if (!view) return;
    // Must come before the view is dropped, as unacquire does nothing without one.
    if (acquired) unacquire();
    totalX = totalY = 0;
    view->release();
    view = nullptr;
    acquired = false;
}
