/*
 * Turns finger calls into touches injected through InputInjector and pumps one frame after each,
 * so a test can check the controls' reports right after the call.
 */
#include "VgcTestSupport.h"

namespace vgc_test {

void ControlsTest::down(int finger, const cocos2d::Vec2& at) {
    cocos2d::InputInjector::getInstance()->touchBegan(finger, at);
    pump.frames(1);
}

void ControlsTest::move(int finger, const cocos2d::Vec2& to) {
    cocos2d::InputInjector::getInstance()->touchMoved(finger, to);
    pump.frames(1);
}

void ControlsTest::up(int finger, const cocos2d::Vec2& at) {
    cocos2d::InputInjector::getInstance()->touchEnded(finger, at);
    pump.frames(1);
}

} // namespace vgc_test
