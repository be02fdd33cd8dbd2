#pragma once

#include <cstdint>

#include "math/Mat4.h"

namespace cocos2d {

class CustomCommand;
class Node;
class Texture2D;

// Receives the scene graph's drawing during a frame. The headless renderer
// only counts; the window's GLRenderer overrides these to issue GL work.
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
    // Node::visit brackets every visible node's subtree with these, so a
    // renderer can clip a subtree (scissor, stencil) without the node classes
    // knowing how.
    virtual void beginVisit(Node* node, const Mat4& transform) {
        (void)node;
        (void)transform;
    }
    virtual void endVisit(Node* node) { (void)node; }
    virtual void clear() {}
    // Runs a node's own GL drawing in scene order (nothing headless).
    virtual void addCommand(CustomCommand* command) { (void)command; }
    // True when drawing really reaches pixels (a GL context is current).
    virtual bool isDrawing() const { return false; }
    // Lets go at once of what it keeps for pictures nothing shows any more
    // (the GPU's copies), instead of at its next drawn frame.
    virtual void releaseUnusedResources() {}
    // Takes the texture's copy of its pixels in memory where the GPU has
    // them as they are (Texture2D::letPixelsGoToGpu); false, and they stay,
    // where it has not (nothing headless).
    virtual bool keepPixelsOnGpuAlone(Texture2D* texture) {
        (void)texture;
        return false;
    }

    unsigned int getDrawnNodeCount() const { return drawnNodes_; }

private:
    unsigned int drawnNodes_ = 0;
};

} // namespace cocos2d
