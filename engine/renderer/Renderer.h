#pragma once

#include <cstdint>

#include "math/Mat4.h"

namespace cocos2d {

class Node;

// Receives the scene graph's drawing during a frame. The headless renderer
// only counts; the windowed build overrides these to issue GL work.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame() { drawnNodes_ = 0; }
    virtual void endFrame() {}
    // Called by Node::visit for every visible node, after its transform is known.
    virtual void drawNode(Node* node, const Mat4& transform, uint32_t flags) {
        (void)node;
        (void)transform;
        (void)flags;
        ++drawnNodes_;
    }
    virtual void clear() {}

    unsigned int getDrawnNodeCount() const { return drawnNodes_; }

private:
    unsigned int drawnNodes_ = 0;
};

} // namespace cocos2d
