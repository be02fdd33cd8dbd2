#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "math/CCGeometry.h"

namespace cocos2d {
class Node;
}

// Where the buttons stand that a floating plate (a toast, a new-message
// notice) must not cover: a click meant for the button would meet the plate.
namespace button_frames {

enum class Scope { Everywhere, InDialogs };

// The world rects of the visible buttons under `root` (in dialogs only, or
// anywhere), leaving out the subtrees `skip` holds true for.
std::vector<cocos2d::Rect> collect(cocos2d::Node* root, Scope scope,
                                   const std::function<bool(const cocos2d::Node*)>& skip);

// The world rects of the panels of the dialogs showing under `root`.
std::vector<cocos2d::Rect> dialogFrames(cocos2d::Node* root);

// The lowest height from `bottom` up at which a plate meets none of the
// buttons: it steps over each button it meets, `gap` above it. None where
// the plate would have to rise past `ceiling` (its top off the screen).
std::optional<float> clearHeight(const std::vector<cocos2d::Rect>& buttons, const cocos2d::Rect& plateAtBottom,
                                 float gap, float ceiling);

}  // namespace button_frames
