/*
 * Delays a dialog's dismissal through a posted closure that holds a reference, and limits a
 * handler to one run.
 */
#include "ui/DismissLater.h"

#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "core/UiThread.h"
#include "ui/Dialog.h"

#include <memory>

void dismissLater(Dialog* dialog) {
    if (!dialog) return;
    // The dialog may have been closed before this turn comes.
    ui_thread::post([self = cocos2d::RefPtr<Dialog>(dialog)] { if (self->isShowing()) self->dismiss(); });
}

std::function<void(cocos2d::Ref*)> firstPressOnly(std::function<void(cocos2d::Ref*)> handler) {
    // Shared, so copies of the returned function count as one.
    auto pressed = std::make_shared<bool>(false);
    return [pressed, handler = std::move(handler)](cocos2d::Ref* sender) {
        if (*pressed) return;
        *pressed = true;
        if (handler) handler(sender);
    };
}
