#include "EngineTestSupport.h"

#include <vector>

#include "2d/CCSprite.h"

using namespace cocos2d;
using enginetest::EngineTest;

namespace {

class NodeTest : public EngineTest {};

// Records its life-cycle calls into a shared log.
class LoggingNode : public Node {
public:
    static LoggingNode* create(const std::string& name, std::vector<std::string>* log) {
        auto* node = new LoggingNode();
        node->setName(name);
        node->log_ = log;
        node->autorelease();
        return node;
    }
    void onEnter() override {
        Node::onEnter();
        log_->push_back("enter " + getName());
    }
    void onExit() override {
        Node::onExit();
        log_->push_back("exit " + getName());
    }
    void cleanup() override {
        Node::cleanup();
        log_->push_back("cleanup " + getName());
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

std::vector<std::string> childNames(Node* parent) {
    parent->sortAllChildren();
    std::vector<std::string> names;
    for (Node* child : parent->getChildren()) names.push_back(child->getName());
    return names;
}

TEST_F(NodeTest, ChildrenSortByLocalZOrderThenArrival) {
    Node* parent = Node::create();
    const struct {
        const char* name;
        int z;
    } children[] = {{"a", 0}, {"b", -1}, {"c", 0}, {"d", 5}, {"e", -1}};
    for (const auto& c : children) {
        Node* child = Node::create();
        parent->addChild(child, c.z, c.name);
    }
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "e", "a", "c", "d"}));
    parent->reorderChild(parent->getChildByName("a"), 0); // re-arrives after c
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "e", "c", "a", "d"}));
    parent->getChildByName("d")->setLocalZOrder(-2);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "b", "e", "c", "a"}));
}

TEST_F(NodeTest, LooksUpChildrenByTagNameAndPath) {
    Node* root = Node::create();
    Node* panel = Node::create();
    Node* button = Node::create();
    Node* other = Node::create();
    root->addChild(panel, 0, "panel");
    panel->addChild(button, 0, "button");
    root->addChild(other, 0, 7);
    EXPECT_EQ(root->getChildByTag(7), other);
    EXPECT_EQ(root->getChildByName("panel"), panel);
    EXPECT_EQ(root->getChildByName("button"), nullptr);
    EXPECT_EQ(root->getChildByName(""), nullptr);

    std::vector<Node*> found;
    root->enumerateChildren("//button", [&](Node* n) { found.push_back(n); return false; });
    EXPECT_EQ(found, std::vector<Node*>{button});
    found.clear();
    root->enumerateChildren("panel/button", [&](Node* n) { found.push_back(n); return false; });
    EXPECT_EQ(found, std::vector<Node*>{button});
}

TEST_F(NodeTest, TransformsPointsThroughPositionAnchorScaleAndRotation) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    parent->addChild(child);

    // The child's centre sits at its position in the parent.
    Vec2 centre = child->convertToWorldSpace(Vec2(20, 10));
    EXPECT_NEAR(centre.x, 120, 1e-3);
    EXPECT_NEAR(centre.y, 70, 1e-3);
    EXPECT_NEAR(child->convertToWorldSpaceAR(Vec2::ZERO).x, 120, 1e-3);
    Vec2 back = child->convertToNodeSpace(Vec2(120, 70));
    EXPECT_NEAR(back.x, 20, 1e-3);
    EXPECT_NEAR(back.y, 10, 1e-3);
    Vec2 backAR = child->convertToNodeSpaceAR(Vec2(120, 70));
    EXPECT_NEAR(backAR.x, 0, 1e-3);
    EXPECT_NEAR(backAR.y, 0, 1e-3);

    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.origin.x, -10, 1e-3);
    EXPECT_NEAR(box.origin.y, 0, 1e-3);
    EXPECT_NEAR(box.size.width, 40, 1e-3);

    // Rotation is clockwise in degrees: the local +x axis points down.
    child->setRotation(90);
    Vec2 right = child->convertToWorldSpaceAR(Vec2(10, 0));
    EXPECT_NEAR(right.x, 120, 1e-3);
    EXPECT_NEAR(right.y, 50, 1e-3);
}

TEST(Rect, ContainsIntersectsAndCircles) {
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsPoint(Vec2(0, 0)));
    EXPECT_TRUE(r.containsPoint(Vec2(10, 10)));
    EXPECT_FALSE(r.containsPoint(Vec2(10.01f, 5)));
    EXPECT_TRUE(r.intersectsRect(Rect(10, 10, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(11, 0, 5, 5)));
    EXPECT_TRUE(r.intersectsCircle(Vec2(13, 5), 3.0f));
    EXPECT_FALSE(r.intersectsCircle(Vec2(13, 13), 4.0f)); // corner distance is 4.24
    EXPECT_TRUE(r.intersectsCircle(Vec2(5, 5), 1.0f));
    EXPECT_EQ(Rect::ZERO, Rect(0, 0, 0, 0));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    EXPECT_EQ(late->getDisplayedColor(), Color3B(255, 0, 128));
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtreeAndRemovalCleansUp) {
    ZervaVirtualScene* scene = runEmptyScene();
    pump.frames(1);
    std::vector<std::string> log;
    LoggingNode* parent = LoggingNode::create("p", &log);
    parent->addChild(LoggingNode::create("c", &log));
    scene->addChild(parent);
    // Each logs after the base call, so the child (entered by the parent's
    // base call) comes first.
    EXPECT_EQ(log, (std::vector<std::string>{"enter c", "enter p"}));
    EXPECT_TRUE(parent->isRunning());

    log.clear();
    parent->retain();
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(log, (std::vector<std::string>{"exit c", "exit p"}));
    log.clear();
    scene->addChild(parent);
    parent->release();
    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"exit c", "exit p", "cleanup c", "cleanup p"}));
}

TEST_F(NodeTest, TheDeleteCallbackRunsFromTheDestructorWithTheNode) {
    Node* seen = nullptr;
    int calls = 0;
    Node* node = Node::create();
    node->retain();
    node->setOnDeleteCallback([&](Node* n) {
        seen = n;
        ++calls;
    });
    EXPECT_TRUE(static_cast<bool>(node->getOnDeleteCallback()));
    pump.frames(1);
    EXPECT_EQ(calls, 0);
    node->release();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, node);
}

TEST_F(NodeTest, UserObjectIsRetainedAndUserDataIsNot) {
    Node* node = Node::create();
    Node* payload = Node::create();
    node->setUserObject(payload);
    EXPECT_EQ(payload->getReferenceCount(), 2u);
    node->setUserObject(nullptr);
    EXPECT_EQ(payload->getReferenceCount(), 1u);
    int value = 3;
    node->setUserData(&value);
    EXPECT_EQ(node->getUserData(), &value);
}

} // namespace

namespace {

TEST_F(NodeTest, ABarProgressTimerShowsItsPercentageFromTheMidpoint) {
    Sprite* sprite = Sprite::create();
    sprite->setContentSize(Size(200, 20));
    ProgressTimer* bar = ProgressTimer::create(sprite);
    ASSERT_NE(bar, nullptr);
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0)); // fills from the left
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    const struct {
        float percentage;
        Rect expected;
    } cases[] = {{0, Rect(0, 0, 0, 20)}, {25, Rect(0, 0, 50, 20)}, {100, Rect(0, 0, 200, 20)}, {150, Rect(0, 0, 200, 20)},
                 {-5, Rect(0, 0, 0, 20)}};
    for (const auto& c : cases) {
        bar->setPercentage(c.percentage);
        Rect shown = bar->getVisibleRect();
        EXPECT_NEAR(shown.size.width, c.expected.size.width, 1e-3) << c.percentage;
        EXPECT_NEAR(shown.origin.x, c.expected.origin.x, 1e-3) << c.percentage;
        EXPECT_NEAR(shown.size.height, 20, 1e-3);
    }
    bar->setMidpoint(Vec2(1, 0)); // from the right
    bar->setPercentage(25);
    EXPECT_NEAR(bar->getVisibleRect().origin.x, 150, 1e-3);
}

} // namespace
