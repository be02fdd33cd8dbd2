// Small steps the in-game dialogs' own widgets share.
#pragma once

#include "math/CCGeometry.h"
#include "ui/UIWidget.h"

namespace ingame_widgets {

// The second half of the engine's two-phase creation: the widget made with
// new, initialised and autoreleased; null (and deleted) when init fails.
template <class T>
T* initialised(T* widget) {
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

// A fixed-size widget the user can touch and move the focus to.
inline void makeFocusable(cocos2d::ui::Widget* widget, const cocos2d::Size& size) {
    widget->setContentSize(size);
    widget->setTouchEnabled(true);
    widget->setFocusEnabled(true);
}

} // namespace ingame_widgets
