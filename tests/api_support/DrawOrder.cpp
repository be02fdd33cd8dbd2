/*
 * Puts a recording renderer into the director and reads the order of drawing from its list. Each
 * frame starts the list afresh, so the questions are answered from the latest frame alone. The
 * list holds plain pointers, so ask before any recorded node is destroyed.
 */
#include "api_support/DrawOrder.h"

#include <algorithm>
#include <memory>

#include "2d/CCNode.h"
#include "base/CCDirector.h"
#include "renderer/Renderer.h"

namespace webapi_test {

// Keeps the last drawn frame's nodes, in the order they were drawn.
class DrawOrder::Recorder : public cocos2d::Renderer {
public:
    void beginFrame() override {
        Renderer::beginFrame();
        nodes.clear();
    }
    void drawNode(cocos2d::Node* node, const cocos2d::Mat4& transform, uint32_t flags) override {
        Renderer::drawNode(node, transform, flags);
        nodes.push_back(node);
    }
    std::vector<cocos2d::Node*> nodes;
};

namespace {

// The root counts as within itself.
bool within(const cocos2d::Node* node, const cocos2d::Node* root) {
    for (const cocos2d::Node* at = node; at; at = at->getParent()) {
        if (at == root) return true;
    }
    return false;
}

}  // namespace

DrawOrder::DrawOrder() {
    auto owned = std::make_unique<Recorder>();
    // The director takes ownership below; this pointer is good only while the recorder stays
    // installed.
    recorder = owned.get();
    cocos2d::Director::getInstance()->setRenderer(std::move(owned));
}

DrawOrder::~DrawOrder() {
    // A renderer that someone else installed since is left in place.
    if (cocos2d::Director::getInstance()->getRenderer() == recorder) cocos2d::Director::getInstance()->setRenderer(nullptr);
}

void DrawOrder::clear() { recorder->nodes.clear(); }

const std::vector<cocos2d::Node*>& DrawOrder::drawn() const { return recorder->nodes; }

::testing::AssertionResult DrawOrder::drawnOver(const cocos2d::Node* over, const cocos2d::Node* under) const {
    const std::vector<cocos2d::Node*>& nodes = recorder->nodes;
    // Compares the first step of `over` with the last of `under`: with `under` drawn at steps 2
    // and 5, a first step of 6 passes and 4 fails. If one node is a descendant of the other, its
    // steps count for both and the check fails.
    long firstOver = -1;
    long lastUnder = -1;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (firstOver < 0 && within(nodes[i], over)) firstOver = static_cast<long>(i);
        if (within(nodes[i], under)) lastUnder = static_cast<long>(i);
    }
    if (firstOver < 0) return ::testing::AssertionFailure() << "the node on top was not drawn";
    if (lastUnder < 0) return ::testing::AssertionFailure() << "the node below was not drawn";
    if (firstOver > lastUnder) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "drawn from step " << firstOver << ", under what is drawn up to step "
                                         << lastUnder << " of " << nodes.size();
}

}  // namespace webapi_test
