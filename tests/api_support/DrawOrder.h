// What lies over what on the screen, as a headless frame draws it: the
// director's nodes are drawn in the order they are visited, so a node drawn
// later covers one drawn earlier wherever both stand.
#pragma once

#include <gtest/gtest.h>

#include <vector>

namespace cocos2d {
class Node;
}

namespace webapi_test {

// Records the nodes the frames draw while it lives (the director's
// renderer is replaced and handed back to the default at the end).
class DrawOrder {
public:
    DrawOrder();
    ~DrawOrder();
    DrawOrder(const DrawOrder&) = delete;
    DrawOrder& operator=(const DrawOrder&) = delete;

    // Forgets what was drawn before; the next frames record anew.
    void clear();
    const std::vector<cocos2d::Node*>& drawn() const;

    // Whether every node of `over` that the last frames drew came after every
    // drawn node of `under` (each taken with its descendants): `over` is drawn
    // on top. Fails when either drew nothing.
    ::testing::AssertionResult drawnOver(const cocos2d::Node* over, const cocos2d::Node* under) const;

private:
    class Recorder;
    Recorder* recorder;
};

}  // namespace webapi_test
