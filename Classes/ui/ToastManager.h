#pragma once

#include <deque>
#include <memory>
#include <string>

#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"

class Toast;

// Whether a toast of an empty text shows. Server messages may come empty;
// the flows that show them as they came skip those.
enum class EmptyToast { Show, Skip };

// Shows toasts one after another: each holds a slot of its display time
// plus 1.5 s (fade in, stay, fade out, pause) before the next one comes up
// over whatever scene runs then. UI thread only; the end of a slot is timed
// on the director's scheduler, the clock of the fades.
class ToastManager {
public:
    static ToastManager* getInstance();
    // Releases the waiting toasts; a slot still being timed ends silently.
    static void destroyInstance();

    // Shows now, or queues behind the toast on screen.
    void show(Toast* toast);
    // The one way to toast a text: a toast that could not be made shows
    // nothing instead of being dereferenced.
    static void showText(const std::string& text);
    static void showText(const std::string& text, int milliseconds);
    static void showText(const std::string& text, EmptyToast empty);
    // Toasts the string table's text for `key`, as showText does.
    static void showKey(const std::string& key);
    static void showKey(const std::string& key, int milliseconds);
    static void showKey(const std::string& key, EmptyToast empty);

    // Where a toast's bottom edge stands when it is shown (design y). A page
    // whose own lower band is taken moves toasts above it and puts them back
    // (kDefaultBottom) when it goes.
    static constexpr float kDefaultBottom = 100;
    static void setToastBottom(float y) { toastBottom = y; }
    static float getToastBottom() { return toastBottom; }

    bool isBusy() const { return busy; }
    size_t queuedCount() const { return queue.size(); }
    // The toasts waiting behind the one on screen, in order.
    const std::deque<Toast*>& getQueue() const { return queue; }

private:
    ToastManager() = default;
    ~ToastManager();
    void endSlot();

    static float toastBottom;
    bool busy = false;
    std::deque<Toast*> queue; // each retained
    // The scheduler that times the slot on screen; kept, so the slot is
    // taken off it however the director goes.
    cocos2d::RefPtr<cocos2d::Scheduler> slotClock;
};
