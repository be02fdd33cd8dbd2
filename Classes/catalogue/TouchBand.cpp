#include "catalogue/TouchBand.h"

using cocos2d::ui::Widget;

void TouchBand::record(Widget* cell, Widget::TouchEventType type) {
    if (!cell) return;
    switch (type) {
    case Widget::TouchEventType::BEGAN:
        touch.set_down_x(static_cast<int>(cell->getTouchBeganPosition().x));
        touch.set_down_y(static_cast<int>(cell->getTouchBeganPosition().y));
        break;
    case Widget::TouchEventType::ENDED:
        touch.set_up_x(static_cast<int>(cell->getTouchEndPosition().x));
        touch.set_up_y(static_cast<int>(cell->getTouchEndPosition().y));
        break;
    case Widget::TouchEventType::CANCELED:
        // A drag that scrolled the list leaves no press behind, or the next
        // gamepad click would be judged by a release that never came.
        reset();
        break;
    default:
        break;
    }
}

bool TouchBand::admitClick() {
    const bool pressed = touch.down_x() > 0 || touch.down_y() > 0;
    const bool inside = touch.up_y() >= kLowest && touch.up_y() <= kHighest;
    reset();
    return !pressed || inside;
}
