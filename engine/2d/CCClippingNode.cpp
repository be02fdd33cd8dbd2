/*
 * Implements a container whose children are drawn through a separate stencil node. The stencil is
 * retained and has this node as parent but is missing from the child list, so every lifecycle
 * event and the visit must be forwarded to it by hand. Entering runs the node first and then the
 * stencil; exiting runs in the opposite order.
 */
#include "2d/CCClippingNode.h"

#include "renderer/Renderer.h"

namespace cocos2d {

ClippingNode::ClippingNode() = default;

ClippingNode::~ClippingNode() {
    if (stencil_) {
        // Someone else may still hold the stencil, so its parent pointer must not outlive this
        // node.
        stencil_->setParent(nullptr);
        stencil_->release();
    }
}

ClippingNode* ClippingNode::create() {
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new (std::nothrow) ClippingNode();
    if (node && node->init(stencil)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) {
        return false;
    }
    setStencil(stencil);
    alphaThreshold_ = 1.0f;
    inverted_ = false;
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) {
        return;
    }
    // The new stencil is retained before the old one is released, in case the old one held its
    // last reference.
    CC_SAFE_RETAIN(stencil);
    if (stencil_) {
        if (running_) {
            stencil_->onExitTransitionDidStart();
            stencil_->onExit();
        }
        stencil_->setParent(nullptr);
        stencil_->release();
    }
    stencil_ = stencil;
    if (stencil_) {
        // The stencil moves with the clipping node without being one of its children.
        stencil_->setParent(this);
        // A stencil set on a running node missed the enter events, so it receives here those that
        // have already happened.
        if (running_) {
            stencil_->onEnter();
            if (isTransitionFinished_) {
                stencil_->onEnterTransitionDidFinish();
            }
        }
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) {
        stencil_->onEnter();
    }
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) {
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) {
        stencil_->onExitTransitionDidStart();
    }
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) {
        stencil_->onExit();
    }
    Node::onExit();
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Without children there is nothing to clip, so the stencil is not visited either.
    if (!visible_ || culled_ || !hasContent()) {
        return;
    }
    // The stencil is visited first inside this node's bracket: a renderer
    // writes the stencil from beginVisit(this) until endVisit(stencil), then
    // draws the children through it until endVisit(this).
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (renderer) {
        renderer->beginVisit(this, modelViewTransform_);
    }
    if (stencil_) {
        stencil_->visit(renderer, modelViewTransform_, flags);
    }
    sortAllChildren();
    const auto& children = children_.asStdVector();
    size_t i = 0;
    // Children with negative order go behind the node's own draw, the rest in front: orders -1, 0,
    // 2 give -1, draw(), 0, 2.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        children[i]->visit(renderer, modelViewTransform_, flags);
    }
    draw(renderer, modelViewTransform_, flags);
    for (; i < children.size(); ++i) {
        children[i]->visit(renderer, modelViewTransform_, flags);
    }
    if (renderer) {
        renderer->endVisit(this);
    }
}

} // namespace cocos2d
