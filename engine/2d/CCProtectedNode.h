#pragma once

#include "2d/CCNode.h"

namespace cocos2d {

// A node with a second, private child list: the pictures and labels that
// make up a widget (its renderers) live there, so getChildren() holds only
// what the program added and tree walks (focus search, tags) never meet them.
class ProtectedNode : public Node {
public:
    virtual void addProtectedChild(Node* child);
    virtual void addProtectedChild(Node* child, int localZOrder);
    virtual void addProtectedChild(Node* child, int localZOrder, int tag);
    virtual Node* getProtectedChildByTag(int tag) const;
    virtual void removeProtectedChild(Node* child, bool cleanup = true);
    virtual void removeProtectedChildByTag(int tag, bool cleanup = true);
    virtual void removeAllProtectedChildren();
    virtual void reorderProtectedChild(Node* child, int localZOrder);
    const Vector<Node*>& getProtectedChildren() const { return protectedChildren_; }
    // For the next visits, the only children that can draw, in drawing order
    // (every other child is culled): a long list's rows in view, so a frame
    // does not walk the rows it never draws. Null: all of them. The caller
    // keeps the vector alive until it sets null again.
    void setDrawnChildren(const std::vector<Node*>* children) { drawnChildren_ = children; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    void cleanup() override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    ProtectedNode();
    ~ProtectedNode() override;

protected:
    void sortProtectedChildren();

    Vector<Node*> protectedChildren_;
    bool protectedOrderDirty_ = false;
    const std::vector<Node*>* drawnChildren_ = nullptr;
};

} // namespace cocos2d
