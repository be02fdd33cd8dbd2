// The keys of a pop-up that slides out of a list row: up, down or escape on
// the keyboard, D-pad up, D-pad down or B on a gamepad close it; escape and B
// go no further, so the page under the pop-up stays.
#pragma once

#include <functional>

namespace cocos2d {
class Node;
}

namespace popup_keys {

// Listens with the pop-up's lifetime (scene-graph priority, so ahead of the
// page it stands on).
void closeOnKeys(cocos2d::Node* popup, std::function<void()> close);

}  // namespace popup_keys
