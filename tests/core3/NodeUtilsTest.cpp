/*
 * Checks the NodeUtils helpers on a small node tree: walking, finding by name, ancestry, world
 * frames and the grey shader. The fixture builds the tree anew for each test, and walk turns a
 * visit into a string of names so that order can be compared at once.
 */
#include "core/NodeUtils.h"

#include "2d/CCNode.h"
#include "2d/CCSprite.h"
#include "renderer/CCGLProgram.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using cocos2d::Node;

namespace {

// The tree is root with children A and B, and A1 below A.
class NodeTree : public ::testing::Test {
protected:
    void SetUp() override {
        // Nothing retains root: it lives by the autorelease pool, so a test that pumps a frame
        // would lose the tree.
        root = Node::create();
        a = named("A");
        a1 = named("A1");
        b = named("B");
        root->addChild(a);
        a->addChild(a1);
        root->addChild(b);
    }
    static Node* named(const std::string& name) {
        Node* node = Node::create();
        node->setName(name);
        return node;
    }
    std::string walk(bool recursive) {
        std::string order;
        NodeUtils::forEachChild(root, [&](Node* n) { order += n->getName() + " "; }, recursive);
        return order;
    }
    cocos2d::testing::FramePump pump;
    Node* root = nullptr;
    Node* a = nullptr;
    Node* a1 = nullptr;
    Node* b = nullptr;
};

TEST_F(NodeTree, WalksParentsBeforeChildrenAndOnlyTheFirstLevelWhenNotRecursive) {
    EXPECT_EQ(walk(true), "A A1 B ");
    EXPECT_EQ(walk(false), "A B ");
    // A null root and a node without children must both end the walk without a call; FAIL fires if
    // one comes.
    NodeUtils::forEachChild(nullptr, [](Node*) { FAIL(); }, true);
    NodeUtils::forEachChild(a1, [](Node*) { FAIL(); }, true);
}

TEST_F(NodeTree, WalkSurvivesTheFunctionRemovingChildren) {
    std::string order;
    NodeUtils::forEachChild(
        root,
        [&](Node* n) {
            order += n->getName() + " ";
            // B has already left the tree when its turn comes and is still visited, so the walk
            // must go over its own list of children and not the live one.
            if (n == a) root->removeAllChildren();
        },
        false);
    EXPECT_EQ(order, "A B ");
}

TEST_F(NodeTree, EmptyFunctionThrowsAtTheFirstChild) {
    EXPECT_THROW(NodeUtils::forEachChild(root, std::function<void(Node*)>(), true), std::bad_function_call);
}

TEST_F(NodeTree, FindsTheLastMatchInDepthFirstOrder) {
    EXPECT_EQ(NodeUtils::findChildByName(root, "A1"), a1);
    EXPECT_EQ(NodeUtils::findChildByName(root, "none"), nullptr);
    // Two nodes now bear the name. Depth first, the order is A, A1, B, so the search may not stop
    // at its first match.
    b->setName("A1");
    EXPECT_EQ(NodeUtils::findChildByName(root, "A1"), b);
}

TEST_F(NodeTree, DescendantExcludesTheRootItself) {
    EXPECT_FALSE(NodeUtils::isDescendant(root, root));
    EXPECT_TRUE(NodeUtils::isDescendant(root, a1));
    EXPECT_FALSE(NodeUtils::isDescendant(a, b));
    EXPECT_FALSE(NodeUtils::isDescendant(nullptr, a));
}

TEST_F(NodeTree, WorldFrameUsesTheUnscaledAnchorOffsetAndTheScaledSize) {
    Node* node = Node::create();
    node->setContentSize(cocos2d::Size(100, 50));
    node->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    node->setPosition(cocos2d::Vec2(400, 300));
    root->addChild(node);
    const struct {
        float scale;
        // The values are left, bottom, right, top and the centre. The anchor offset is 50 by 25 at
        // both scales, so the lower left corner stays at (350, 275). At scale 2 the size is 200 by
        // 100, which puts the right edge at 550, the top at 375 and the centre at (450, 325).
        WorldFrame want;
    } cases[] = {{1, {350, 275, 450, 325, 400, 300}}, {2, {350, 275, 550, 375, 450, 325}}};
    for (const auto& c : cases) {
        node->setScale(c.scale);
        const WorldFrame f = NodeUtils::getWorldFrame(node);
        EXPECT_FLOAT_EQ(f.left, c.want.left) << c.scale;
        EXPECT_FLOAT_EQ(f.bottom, c.want.bottom) << c.scale;
        EXPECT_FLOAT_EQ(f.right, c.want.right) << c.scale;
        EXPECT_FLOAT_EQ(f.top, c.want.top) << c.scale;
        EXPECT_FLOAT_EQ(f.centerX, c.want.centerX) << c.scale;
        EXPECT_FLOAT_EQ(f.centerY, c.want.centerY) << c.scale;
    }
    // The node still has scale 2 from the last case, and the origin is the same unscaled corner.
    const cocos2d::Vec2 origin = NodeUtils::getWorldOrigin(node);
    EXPECT_FLOAT_EQ(origin.x, 350);
    EXPECT_FLOAT_EQ(origin.y, 275);
}

TEST_F(NodeTree, GreyShaderGoesOnSpritesOnly) {
    auto* sprite = cocos2d::Sprite::create();
    ASSERT_NE(sprite, nullptr);
    NodeUtils::setGray(sprite);
    ASSERT_NE(sprite->getGLProgram(), nullptr);
    // These luminance weights in the fragment source tell the grey shader from the sprite's
    // default one.
    EXPECT_NE(sprite->getGLProgram()->getFragmentSource().find("0.299, 0.587, 0.114"), std::string::npos);
    NodeUtils::setGray(a); // a plain node: nothing happens
    NodeUtils::setGray(nullptr);
}

} // namespace
