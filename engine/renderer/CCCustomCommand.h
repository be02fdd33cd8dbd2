#pragma once

#include <functional>

namespace cocos2d {

// Drawing of its own that a node hands to the renderer from its draw():
// func runs at once, in scene order, with the GL context current, the
// renderer's batch flushed and its target, viewport, scissor and stencil in
// force. It must leave the GL state it changed as it found it (the
// renderer re-binds its program, texture and blend function after it).
// Headless, func never runs.
class CustomCommand {
public:
    void init(float globalZOrder) { globalZOrder_ = globalZOrder; }
    float getGlobalZOrder() const { return globalZOrder_; }

    std::function<void()> func;

private:
    float globalZOrder_ = 0.0f;
};

} // namespace cocos2d
