// Closing a dialog from inside one of its own click handlers: the
// dialog closes on the UI thread's next turn, once the handler and the
// dispatch of its event have finished, and stays alive until then.
#pragma once

#include <functional>

class Dialog;
namespace cocos2d {
class Ref;
}

void dismissLater(Dialog* dialog);

// A buy button's click handler that runs on its first press only: its
// dialog closes on the next turn, and until then a second press of the same
// frame would pay again (the purchase's waiting dialog may stand below it).
std::function<void(cocos2d::Ref*)> firstPressOnly(std::function<void(cocos2d::Ref*)> handler);
