/*
 * Finds the world rectangles of visible buttons and of shown dialogs' contents by walking the node
 * tree, and works out how far a plate must rise to clear a set of rectangles. The walks start at
 * the root's children, so the root itself is not tested. clearHeight works on rectangles alone and
 * needs them in the same coordinates as the plate.
 */
#include "ui/ButtonFrames.h"

#include <algorithm>
#include <cmath>

#include "2d/CCNode.h"
#include "ui/Dialog.h"
#include "ui/UIButton.h"

namespace button_frames {

namespace {

cocos2d::Rect worldRect(cocos2d::Node* node) {
    const cocos2d::Vec2 low = node->convertToWorldSpace(cocos2d::Vec2::ZERO);
    const cocos2d::Size size = node->getContentSize();
    const cocos2d::Vec2 high = node->convertToWorldSpace(cocos2d::Vec2(size.width, size.height));
    // Under a negative scale the corners swap places; min and abs keep the origin low and the size
    // positive.
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x), std::abs(high.y - low.y)};
}

void collectDialogs(cocos2d::Node* node, std::vector<cocos2d::Rect>& rects) {
    for (cocos2d::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        auto* dialog = dynamic_cast<Dialog*>(child);
        if (dialog && dialog->isShowing() && dialog->getContent()) rects.push_back(worldRect(dialog->getContent()));
        // Goes on below a dialog too, so nested ones are found.
        collectDialogs(child, rects);
    }
}

void collectInto(cocos2d::Node* node, bool inDialog, Scope scope,
                 const std::function<bool(const cocos2d::Node*)>& skip, std::vector<cocos2d::Rect>& rects) {
    for (cocos2d::Node* child : node->getChildren()) {
        // Leaves out the whole subtree, not just this node.
        if (!child->isVisible() || (skip && skip(child))) continue;
        // Passed down, so a button at any depth inside a dialog counts as the dialog's.
        const bool dialog = inDialog || dynamic_cast<Dialog*>(child) != nullptr;
        if ((dialog || scope == Scope::Everywhere) && dynamic_cast<cocos2d::ui::Button*>(child)) {
            rects.push_back(worldRect(child));
        }
        collectInto(child, dialog, scope, skip, rects);
    }
}

}  // namespace

std::vector<cocos2d::Rect> collect(cocos2d::Node* root, Scope scope,
                                   const std::function<bool(const cocos2d::Node*)>& skip) {
    std::vector<cocos2d::Rect> rects;
    if (root) collectInto(root, false, scope, skip, rects);
    return rects;
}

std::vector<cocos2d::Rect> dialogFrames(cocos2d::Node* root) {
    std::vector<cocos2d::Rect> rects;
    if (root) collectDialogs(root, rects);
    return rects;
}

std::optional<float> clearHeight(const std::vector<cocos2d::Rect>& buttons, const cocos2d::Rect& plateAtBottom,
                                 float gap, float ceiling) {
    cocos2d::Rect plate = plateAtBottom;
    // Each step clears at least one more button: as many steps as buttons.
    for (size_t step = 0; step <= buttons.size(); ++step) {
        float over = plate.getMinY();
        for (const cocos2d::Rect& button : buttons) {
            // For a plate from 0 to 100, a button from 50 to 90 and a gap of 10, the bottom moves
            // to 100. The next step tests the plate there, as it may now meet a higher button.
            if (button.intersectsRect(plate)) over = std::max(over, button.getMaxY() + gap);
        }
        if (over == plate.getMinY()) return plate.getMinY();
        plate.origin.y = over;
        // In that example the plate's top is then 200, so a ceiling of 150 gives no height.
        if (plate.getMaxY() > ceiling) break;
    }
    return std::nullopt;
}

}  // namespace button_frames
