// Small steps the in-game dialogs' own widgets share.
#pragma once

#include <string>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/UiThread.h"
#include "core/ZervaEventData.h"
#include "math/CCGeometry.h"
#include "ui/UIWidget.h"

namespace cocos2d::ui {
class Button;
class Layout;
} // namespace cocos2d::ui

namespace ingame_widgets {

// A fixed-size widget the user can touch and move the focus to.
inline void makeFocusable(cocos2d::ui::Widget* widget, const cocos2d::Size& size) {
    widget->setContentSize(size);
    widget->setTouchEnabled(true);
    widget->setFocusEnabled(true);
}

// The frame every in-game dialog shares: a panel of the size with the
// nine-slice background, the 77-high title strip across its top and the
// 36-point title centred on it.
cocos2d::ui::Layout* framedPanel(const cocos2d::Size& size, const std::string& title);

// A nine-sliced choice button of the in-game dialogs ("game_menu_button_background.png",
// pressed "safetyscene_btn_press.png"), white 36-point title.
cocos2d::ui::Button* choiceButton(const cocos2d::Size& size, const std::string& title);

// A dialog's bottom-row button ("button_normal.png" / "button_select.png").
cocos2d::ui::Button* rowButton(const std::string& title);

// Where an option's tick stands: 16 left of its title text.
cocos2d::Vec2 tickPlace(cocos2d::ui::Button* button);

// A command with a payload that lives only while the event is dispatched.
template <class T>
void dispatchPayload(const char* event, const char* key, T& pending) {
    ZervaEventData* data = ZervaEventData::createWithPayload(key, pending);
    if (data) ui_thread::dispatch(event, data);
}

} // namespace ingame_widgets
