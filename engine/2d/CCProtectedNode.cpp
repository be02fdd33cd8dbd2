/*
 * Keeps a second child list beside the one inherited from Node and passes enter, exit, cleanup,
 * colour and opacity on to it. Entering runs the node first and then these children; exiting runs
 * them in the opposite order. Adding or reordering only marks the list dirty, and the sort waits
 * until the next visit, which draws both lists around the node's own draw.
 */
#include "2d/CCProtectedNode.h"

#include "renderer/Renderer.h"

#include <algorithm>

namespace cocos2d {

ProtectedNode::ProtectedNode() = default;

ProtectedNode::~ProtectedNode() {
    // A child that something else still retains outlives this node, so its parent pointer must not
    // be left dangling.
    for (Node* child : protectedChildren_) {
        child->setParent(nullptr);
    }
}

void ProtectedNode::addProtectedChild(Node* child) {
    // The null checks only protect the reads of z-order and tag; the three-argument overload is
    // what drops a null child.
    addProtectedChild(child, child ? child->getLocalZOrder() : 0, child ? child->getTag() : INVALID_TAG);
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder) {
    addProtectedChild(child, localZOrder, child ? child->getTag() : INVALID_TAG);
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder, int tag) {
    // A child that already has a parent is ignored silently; remove it from there first.
    if (!child || child->getParent()) {
        return;
    }
    protectedChildren_.pushBack(child);
    child->setLocalZOrder(localZOrder);
    child->setTag(tag);
    child->setParent(this);
    protectedOrderDirty_ = true;
    // A child added to a running node has missed the enter calls, so it gets them here. If the
    // transition is still going, the second call comes later through onEnterTransitionDidFinish.
    if (running_) {
        child->onEnter();
        if (isTransitionFinished_) {
            child->onEnterTransitionDidFinish();
        }
    }
    // Brings the child in line with the current tint at once, rather than at the next colour
    // change.
    if (cascadeColorEnabled_) {
        child->updateDisplayedColor(displayedColor_);
    }
    if (cascadeOpacityEnabled_) {
        child->updateDisplayedOpacity(displayedOpacity_);
    }
}

// With duplicate tags the first in list order wins, and sorting can change that order.
Node* ProtectedNode::getProtectedChildByTag(int tag) const {
    for (Node* child : protectedChildren_) {
        if (child->getTag() == tag) {
            return child;
        }
    }
    return nullptr;
}

// Does nothing for a node that is not in this list. The callbacks run while the child still has
// its parent, and the erase comes last because the list may hold the final reference.
void ProtectedNode::removeProtectedChild(Node* child, bool cleanup) {
    ssize_t index = protectedChildren_.getIndex(child);
    if (index < 0) {
        return;
    }
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->setParent(nullptr);
    protectedChildren_.erase(index);
}

void ProtectedNode::removeProtectedChildByTag(int tag, bool cleanup) {
    if (Node* child = getProtectedChildByTag(tag)) {
        removeProtectedChild(child, cleanup);
    }
}

void ProtectedNode::removeAllProtectedChildren() {
    // Taking from the back means no remaining entries shift, and each child still goes through its
    // exit and cleanup calls.
    while (!protectedChildren_.empty()) {
        removeProtectedChild(protectedChildren_.back(), true);
    }
}

void ProtectedNode::reorderProtectedChild(Node* child, int localZOrder) {
    if (child) {
        child->setLocalZOrder(localZOrder);
        protectedOrderDirty_ = true;
    }
}

void ProtectedNode::sortProtectedChildren() {
    if (!protectedOrderDirty_) {
        return;
    }
    std::vector<Node*> order(protectedChildren_.begin(), protectedChildren_.end());
    // The stable sort keeps children of equal z-order in the order they were added.
    std::stable_sort(order.begin(), order.end(),
                     [](Node* a, Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    // The new list retains every child before the assignment below lets go of the old one, so none
    // is destroyed in between.
    Vector<Node*> sorted;
    for (Node* child : order) {
        sorted.pushBack(child);
    }
    protectedChildren_ = std::move(sorted);
    protectedOrderDirty_ = false;
}

void ProtectedNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!visible_ || culled_) {
        return;
    }
    // One bracket for both child lists, so a renderer that clips this node
    // clips its renderers (a list's inner container) too. Renderers lie
    // beneath the program's children of the same z-order side.
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (renderer) {
        renderer->beginVisit(this, modelViewTransform_);
    }
    sortAllChildren();
    sortProtectedChildren();
    // A drawnChildren_ list is used as given, while sortAllChildren works on the node's own
    // children. It must already be in z-order, because the loops below split it at the first child
    // that is not negative.
    const auto& children = drawnChildren_ ? *drawnChildren_ : children_.asStdVector();
    const auto& renderers = protectedChildren_.asStdVector();
    size_t i = 0;
    size_t j = 0;
    // With renderers at z -1 and 0 and children at -2, 0 and 3, the order is renderer -1, child
    // -2, the node itself, renderer 0, child 0, child 3. The two lists are never merged by
    // z-order. i and j carry on after draw() where the negative loops stopped.
    for (; j < renderers.size() && renderers[j]->getLocalZOrder() < 0; ++j) {
        renderers[j]->visit(renderer, modelViewTransform_, flags);
    }
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        children[i]->visit(renderer, modelViewTransform_, flags);
    }
    draw(renderer, modelViewTransform_, flags);
    for (; j < renderers.size(); ++j) {
        renderers[j]->visit(renderer, modelViewTransform_, flags);
    }
    for (; i < children.size(); ++i) {
        children[i]->visit(renderer, modelViewTransform_, flags);
    }
    if (renderer) {
        renderer->endVisit(this);
    }
}

void ProtectedNode::onEnter() {
    Node::onEnter();
    for (Node* child : protectedChildren_) {
        child->onEnter();
    }
}

void ProtectedNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    for (Node* child : protectedChildren_) {
        child->onEnterTransitionDidFinish();
    }
}

void ProtectedNode::onExit() {
    // Protected children leave before the node does, so a child's onExit still finds its parent
    // running.
    for (Node* child : protectedChildren_) {
        child->onExit();
    }
    Node::onExit();
}

void ProtectedNode::onExitTransitionDidStart() {
    for (Node* child : protectedChildren_) {
        child->onExitTransitionDidStart();
    }
    Node::onExitTransitionDidStart();
}

void ProtectedNode::cleanup() {
    Node::cleanup();
    for (Node* child : protectedChildren_) {
        child->cleanup();
    }
}

void ProtectedNode::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The base call goes first so that displayedOpacity_ is up to date when it is passed down.
    Node::updateDisplayedOpacity(parentOpacity);
    if (cascadeOpacityEnabled_) {
        for (Node* child : protectedChildren_) {
            child->updateDisplayedOpacity(displayedOpacity_);
        }
    }
}

void ProtectedNode::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    if (cascadeColorEnabled_) {
        for (Node* child : protectedChildren_) {
            child->updateDisplayedColor(displayedColor_);
        }
    }
}

} // namespace cocos2d
