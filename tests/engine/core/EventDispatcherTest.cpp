/*
 * Drives the director's event dispatcher with custom, keyboard, mouse and touch events and checks
 * which listeners hear them and in what order. Most callbacks append a word to a shared log or
 * raise a counter, and the test then compares the result with the exact sequence it expects.
 * Events sent straight to the dispatcher are heard before the call returns, while input given to
 * the injector waits until the pump runs a frame, so those tests pump before they compare. Frames
 * also matter after a node is removed, because objects held by the autorelease pool go only when
 * it is drained.
 */
#include "EngineTestSupport.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace cocos2d;
using enginetest::EngineTest;

namespace {

using KeyCode = EventKeyboard::KeyCode;

// The program stores these numbers; they must never move.
static_assert(static_cast<int>(KeyCode::KEY_ESCAPE) == 6, "Escape");
static_assert(static_cast<int>(KeyCode::KEY_BACKSPACE) == 7, "Backspace");
static_assert(static_cast<int>(KeyCode::KEY_TAB) == 8, "Tab");
static_assert(static_cast<int>(KeyCode::KEY_RETURN) == 10, "Return");
static_assert(static_cast<int>(KeyCode::KEY_MENU) == 18, "Menu");
static_assert(static_cast<int>(KeyCode::KEY_HOME) == 21, "Home");
static_assert(static_cast<int>(KeyCode::KEY_LEFT_ARROW) == 26, "Left");
static_assert(static_cast<int>(KeyCode::KEY_RIGHT_ARROW) == 27, "Right");
static_assert(static_cast<int>(KeyCode::KEY_UP_ARROW) == 28, "Up");
static_assert(static_cast<int>(KeyCode::KEY_DOWN_ARROW) == 29, "Down");
// The keypad's Enter (35), Return (10) and Enter (164) are three separate codes, so a listener
// that wants them all must test for each.
static_assert(static_cast<int>(KeyCode::KEY_KP_ENTER) == 35, "Keypad Enter");
static_assert(static_cast<int>(KeyCode::KEY_F1) == 47, "F1");
static_assert(static_cast<int>(KeyCode::KEY_SPACE) == 59, "Space");
static_assert(static_cast<int>(KeyCode::KEY_0) == 76, "0");
static_assert(static_cast<int>(KeyCode::KEY_CAPITAL_A) == 93, "A");
static_assert(static_cast<int>(KeyCode::KEY_A) == 124, "a");
static_assert(static_cast<int>(KeyCode::KEY_SEARCH) == 158, "Search");
static_assert(static_cast<int>(KeyCode::KEY_DPAD_LEFT) == 159, "D-pad left");
static_assert(static_cast<int>(KeyCode::KEY_DPAD_CENTER) == 163, "D-pad centre");
static_assert(static_cast<int>(KeyCode::KEY_ENTER) == 164, "Enter");

// Each test starts on a running empty page with its own empty log. Listeners capture this and
// write into the log, so they may only fire while the fixture lives.
class EventTest : public EngineTest {
protected:
    void SetUp() override {
        page = runEmptyScene();
        // One frame lets the director take up the page. Scene-graph listeners are heard only for
        // running nodes, so tests add their layers after this.
        pump.frames(1);
    }

    // A node of the page covering the whole screen at the given z-order.
    Node* addLayer(int z, const std::string& name) {
        Node* node = Node::create();
        node->setName(name);
        node->setContentSize(Size(1920, 1080));
        page->addChild(node, z);
        return node;
    }

    // Makes a listener that logs both ends of a touch. The claim flag is what the began callback
    // returns and decides whether the ended callback follows; the swallow flag only counts for a
    // touch that was claimed. The caller still has to register the listener.
    EventListenerTouchOneByOne* touchListener(const std::string& name, bool claim, bool swallow) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The name and the claim are captured by copy, because the callback runs long after this
        // helper has returned.
        listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + " began");
            return claim;
        };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        return listener;
    }

    ZervaVirtualScene* page = nullptr;
    std::vector<std::string> log;
};

// The listeners are registered in an order that differs from the expected one, so the result must
// come from sorting: -5 and -1 first, then the node at z 1 before the node at z 0, then 1 and 2.
TEST_F(EventTest, OrderIsNegativeFixedThenFrontMostNodeThenPositiveFixed) {
    Node* back = addLayer(0, "back");
    Node* front = addLayer(1, "front");
    auto make = [this](const std::string& name) {
        return EventListenerCustom::create("ORDER", [this, name](EventCustom*) { log.push_back(name); });
    };
    dispatcher()->addEventListenerWithFixedPriority(make("fixed+2"), 2);
    dispatcher()->addEventListenerWithSceneGraphPriority(make("back"), back);
    dispatcher()->addEventListenerWithFixedPriority(make("fixed-1"), -1);
    dispatcher()->addEventListenerWithSceneGraphPriority(make("front"), front);
    dispatcher()->addEventListenerWithFixedPriority(make("fixed-5"), -5);
    dispatcher()->addEventListenerWithFixedPriority(make("fixed+1"), 1);
    dispatcher()->dispatchCustomEvent("ORDER");
    EXPECT_EQ(log, (std::vector<std::string>{"fixed-5", "fixed-1", "front", "back", "fixed+1", "fixed+2"}));
}

// A child at z 0 is drawn after its parent and so hears the event first, while a child at z -1 is
// drawn before the parent and hears it last. Zero itself therefore counts as in front.
TEST_F(EventTest, ChildrenAreInFrontOfTheirParentExceptNegativeZ) {
    Node* parent = addLayer(0, "parent");
    Node* above = Node::create();
    Node* below = Node::create();
    parent->addChild(above, 0);
    parent->addChild(below, -1);
    for (auto pair : {std::make_pair(parent, "parent"), std::make_pair(above, "above"), std::make_pair(below, "below")}) {
        std::string name = pair.second;
        dispatcher()->addEventListenerWithSceneGraphPriority(
            EventListenerCustom::create("Z", [this, name](EventCustom*) { log.push_back(name); }), pair.first);
    }
    dispatcher()->dispatchCustomEvent("Z");
    EXPECT_EQ(log, (std::vector<std::string>{"above", "parent", "below"}));
}

// Deep trees, equal and negative z-orders, a reorder after the first event
// and a node off the scene: scene-graph listeners still hear an event from
// the front-most node back, as the frame is drawn from back to front.
TEST_F(EventTest, SceneGraphOrderFollowsTheDrawingOrderThroughReorders) {
    // Filled in creation order, parents before their children, with the top node at index 0. The
    // reorders further down pick nodes by these indices, so a change to the tree's shape changes
    // which nodes they move.
    std::vector<Node*> nodes;
    const int zs[] = {0, -2, 3, 0, -1, 3, 1, 0, -3};
    // Three levels of three children give 3 + 9 + 27 = 39 nodes below the top one. The function
    // calls itself through the std::function it is stored in, hence the capture by reference.
    std::function<void(Node*, int)> grow = [&](Node* parent, int depth) {
        for (int i = 0; i < 3; ++i) {
            Node* child = Node::create();
            child->setName(parent->getName() + "/" + std::to_string(i));
            // The z-order depends on how many nodes exist already. The first child sees a size of
            // 1 at depth 0 and gets zs[1] = -2; its own first child sees 2 at depth 1 and gets
            // zs[3] = 0.
            parent->addChild(child, zs[(nodes.size() + static_cast<size_t>(depth)) % 9]);
            nodes.push_back(child);
            if (depth < 2) grow(child, depth + 1);
        }
    };
    Node* top = addLayer(0, "top");
    nodes.push_back(top);
    grow(top, 0);
    // This node has no parent and is not retained here, so it lives on the autorelease pool's
    // hold. No frame may be pumped in this test while the node is still needed.
    Node* offScene = Node::create();
    offScene->setName("off");
    nodes.push_back(offScene);
    for (Node* node : nodes) {
        const std::string name = node->getName();
        dispatcher()->addEventListenerWithSceneGraphPriority(
            EventListenerCustom::create("TREE", [this, name](EventCustom*) { log.push_back(name); }), node);
    }
    // What a visit draws, back to front, then reversed.
    auto drawingOrderFrontFirst = [&] {
        std::vector<std::string> order;
        std::function<void(Node*)> visit = [&](Node* node) {
            // Sorting on each visit makes the expected order follow z-orders that were changed
            // since the last call.
            node->sortAllChildren();
            const auto& children = node->getChildren();
            size_t i = 0;
            // The index is shared by both loops: this one stops at the first child with z 0 or
            // more, the node itself is then written down, and the second loop goes on from there.
            for (; i < static_cast<size_t>(children.size()) && children.at(i)->getLocalZOrder() < 0; ++i) {
                visit(children.at(i));
            }
            order.push_back(node->getName());
            for (; i < static_cast<size_t>(children.size()); ++i) visit(children.at(i));
        };
        visit(top);
        std::reverse(order.begin(), order.end());
        return order; // the node off the scene is not running: never heard
    };
    dispatcher()->dispatchCustomEvent("TREE");
    EXPECT_EQ(log, drawingOrderFrontFirst());
    // Index 2 is the first child of the node at index 1. Going from 0 to -5 takes it and its whole
    // subtree from in front of its parent to behind it.
    nodes[2]->setLocalZOrder(-5);
    // Index 20 goes the other way, from -1 to 7, so it passes from behind its parent to in front
    // of it.
    nodes[20]->setLocalZOrder(7);
    Node* newcomer = Node::create();
    newcomer->setName("newcomer");
    // Added after the first dispatch, so an order remembered from that event can no longer be used
    // as it was.
    nodes[1]->addChild(newcomer, -1);
    dispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("TREE", [this](EventCustom*) { log.push_back("newcomer"); }), newcomer);
    log.clear();
    dispatcher()->dispatchCustomEvent("TREE");
    EXPECT_EQ(log, drawingOrderFrontFirst());
}

// One row of the swallowing table: how the front listener answers, and the whole log expected
// after one tap.
struct SwallowCase {
    const char* name;
    bool frontClaims;
    bool frontSwallows;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes, so it has to stay in the same namespace as the type.
void PrintTo(const SwallowCase& c, std::ostream* out) { *out << c.name; }

// EventTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TouchSwallowing : public EventTest, public ::testing::WithParamInterface<SwallowCase> {};

// The back listener claims and does not swallow in every case, so its lines in the log depend on
// the front listener alone.
TEST_P(TouchSwallowing, ClaimingAndSwallowingDecideWhoSeesTheTouch) {
    const SwallowCase& c = GetParam();
    Node* back = addLayer(0, "back");
    Node* front = addLayer(1, "front");
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("back", true, false), back);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("front", c.frontClaims, c.frontSwallows), front);
    // A tap is a touch that begins and ends. Both halves arrive in the single frame pumped below.
    InputInjector::getInstance()->tap(Vec2(100, 100));
    pump.frames(1);
    EXPECT_EQ(log, c.expected) << c.name;
}

// In the last case the swallow flag is set but the touch is declined, so the flag has no effect:
// the back listener gets the touch, and the front one never hears it end.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchSwallowing,
    ::testing::Values(
        SwallowCase{"claims and swallows", true, true, {"front began", "front ended"}},
        SwallowCase{"claims without swallowing", true, false, {"front began", "back began", "front ended", "back ended"}},
        SwallowCase{"declines", false, true, {"front began", "back began", "back ended"}}));

// The position read from the touch must be the one injected. The tolerance of 0.01 leaves room for
// floating-point rounding.
TEST_F(EventTest, TouchesArriveInDesignCoordinates) {
    Vec2 seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        seen = touch->getLocation();
        return true;
    };
    dispatcher()->addEventListenerWithFixedPriority(listener, -1);
    InputInjector::getInstance()->touchBegan(0, Vec2(480, 270));
    pump.frames(1);
    EXPECT_NEAR(seen.x, 480, 0.01);
    EXPECT_NEAR(seen.y, 270, 0.01);
}

// Finger 3 moves and lifts without having gone down, so nothing of it is heard. Finger 4 goes down
// twice but begins once, and its move after lifting is dropped, which leaves three log entries out
// of seven calls.
TEST_F(EventTest, TouchesThatNeverBeganAreDroppedAndAFingerGoesDownOnce) {
    Node* front = addLayer(1, "front");
    auto* listener = touchListener("front", true, true);
    listener->onTouchMoved = [this](Touch*, Event*) { log.push_back("front moved"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, front);
    InputInjector* input = InputInjector::getInstance();
    input->touchMoved(3, Vec2(1, 1));
    input->touchEnded(3, Vec2(1, 1));
    input->touchBegan(4, Vec2(1, 1));
    input->touchBegan(4, Vec2(2, 2));
    input->touchMoved(4, Vec2(3, 3));
    input->touchEnded(4, Vec2(3, 3));
    input->touchMoved(4, Vec2(3, 3));
    pump.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "front moved", "front ended"}));
}

// The first tap is claimed and swallowed by the front listener, so the batch listener hears
// nothing. With that listener paused the second tap gets through. The counter is not reset between
// them, so 1 means the second tap only.
TEST_F(EventTest, AllAtOnceListenersGetWhatWasNotSwallowed) {
    Node* front = addLayer(1, "front");
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("front", true, true), front);
    int batches = 0;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { ++batches; };
    dispatcher()->addEventListenerWithFixedPriority(all, 1);
    InputInjector::getInstance()->tap(Vec2(10, 10));
    pump.frames(1);
    EXPECT_EQ(batches, 0);
    front->setVisible(false);
    dispatcher()->pauseEventListenersForTarget(front);
    InputInjector::getInstance()->tap(Vec2(10, 10));
    pump.frames(1);
    EXPECT_EQ(batches, 1);
}

// Priority -2 runs before -1, so the first listener can stop the event before the second is
// reached. The event lives on the stack, which lets the test read its stopped flag after the
// dispatch.
TEST_F(EventTest, StopPropagationEndsTheDispatch) {
    auto* first = EventListenerKeyboard::create();
    first->onKeyPressed = [this](KeyCode, Event* event) {
        log.push_back("first");
        event->stopPropagation();
    };
    auto* second = EventListenerKeyboard::create();
    second->onKeyPressed = [this](KeyCode, Event*) { log.push_back("second"); };
    dispatcher()->addEventListenerWithFixedPriority(first, -2);
    dispatcher()->addEventListenerWithFixedPriority(second, -1);
    EventKeyboard event(KeyCode::KEY_ENTER, true);
    dispatcher()->dispatchEvent(&event);
    EXPECT_TRUE(event.isStopped());
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

// In the first dispatch only the running listener is heard: the removed one is skipped though its
// turn had not come, and the new one waits. The second dispatch then finds just the new listener.
TEST_F(EventTest, ListenersMayAddAndRemoveListenersDuringADispatch) {
    EventListenerCustom* self = nullptr;
    EventListenerCustom* victim = nullptr;
    // Both pointers are captured by reference because neither is set yet. The callback goes on
    // using its captures after removing its own listener, so that listener must stay alive until
    // the callback returns.
    self = EventListenerCustom::create("E", [&](EventCustom*) {
        log.push_back("self");
        dispatcher()->removeEventListener(self);   // itself
        dispatcher()->removeEventListener(victim); // one still to come
        dispatcher()->addCustomEventListener("E", [&](EventCustom*) { log.push_back("late"); });
    });
    victim = EventListenerCustom::create("E", [&](EventCustom*) { log.push_back("victim"); });
    dispatcher()->addEventListenerWithFixedPriority(self, 1);
    dispatcher()->addEventListenerWithFixedPriority(victim, 2);
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(log, std::vector<std::string>{"self"});
    log.clear();
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(log, std::vector<std::string>{"late"});
}

// Removals in any order leave the others in the order they came; a listener
// removed twice or never added changes nothing, one added again comes last.
TEST_F(EventTest, RemovingListenersKeepsTheRestInTheOrderTheyCame) {
    std::vector<EventListenerCustom*> listeners;
    for (int i = 0; i < 12; ++i) {
        listeners.push_back(dispatcher()->addCustomEventListener("R", [this, i](EventCustom*) {
            log.push_back(std::to_string(i));
        }));
    }
    // Scene-graph listeners of the same kind share the kind's registry.
    auto* keys = EventListenerKeyboard::create();
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, addLayer(0, "keys"));
    // Held here, so they outlive their removal.
    for (Ref* held : std::initializer_list<Ref*>{listeners[3], listeners[5], keys}) held->retain();
    // Listeners 11, 0 and 7 are not retained above, so their pointers must not be used after this
    // line. Only 3, 5 and the keyboard listener are touched again.
    for (int i : {11, 0, 5, 3, 7}) dispatcher()->removeEventListener(listeners[static_cast<size_t>(i)]);
    dispatcher()->removeEventListener(listeners[5]);
    dispatcher()->removeEventListener(EventListenerCustom::create("R", nullptr));
    dispatcher()->removeEventListener(keys);
    dispatcher()->removeEventListener(keys);
    // Number 3 joins again at the priority its former neighbours have, and equal priorities keep
    // arrival order, so it now comes last. Twelve less five plus this one gives the count of 8.
    dispatcher()->addEventListenerWithFixedPriority(listeners[3], 1);
    // Gives back the extra holds taken above. Number 3 is registered again by now, so it does not
    // depend on this one.
    for (Ref* held : std::initializer_list<Ref*>{listeners[3], listeners[5], keys}) held->release();
    EXPECT_EQ(dispatcher()->getListenerCount("R"), 8u);
    EXPECT_EQ(dispatcher()->getListenerCount(EventListenerKeyboard::LISTENER_ID), 0u);
    dispatcher()->dispatchCustomEvent("R");
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "4", "6", "8", "9", "10", "3"}));
}

// User data is handed through as a bare pointer value and is not read by the dispatcher, which is
// why a small integer such as 3 can travel in it.
TEST_F(EventTest, CustomEventsCarryUserDataAndCanBeRemovedByName) {
    void* seen = nullptr;
    int value = 5;
    dispatcher()->addCustomEventListener("DATA", [&](EventCustom* e) { seen = e->getUserData(); });
    dispatcher()->dispatchCustomEvent("DATA", &value);
    EXPECT_EQ(seen, &value);
    dispatcher()->dispatchCustomEvent("DATA", reinterpret_cast<void*>(static_cast<intptr_t>(3)));
    EXPECT_EQ(reinterpret_cast<intptr_t>(seen), 3);
    dispatcher()->removeCustomEventListeners("DATA");
    // Cleared first, so that a null afterwards proves the callback did not run; a call would have
    // stored the address of value.
    seen = nullptr;
    dispatcher()->dispatchCustomEvent("DATA", &value);
    EXPECT_EQ(seen, nullptr);
    EXPECT_FALSE(dispatcher()->hasEventListener("DATA"));
}

// A listener made from a name alone reports itself as not available until it has a callback, so
// the callback is set before the listener is registered.
TEST_F(EventTest, OneArgumentCustomListenerTakesItsCallbackLater) {
    int calls = 0;
    EventListenerCustom* listener = EventListenerCustom::create("LATER");
    EXPECT_FALSE(listener->checkAvailable());
    listener->onCustomEvent = [&](EventCustom*) { ++calls; };
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    dispatcher()->dispatchCustomEvent("LATER");
    EXPECT_EQ(calls, 1);
}

// The counter runs on through the test: 0 while disabled, 1 once enabled, still 1 while the node
// is off the page, and 2 after it is back.
TEST_F(EventTest, DisabledListenersAndNodesThatLeftAreSkipped) {
    int calls = 0;
    Node* node = addLayer(0, "n");
    auto* listener = EventListenerCustom::create("S", [&](EventCustom*) { ++calls; });
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    listener->setEnabled(false);
    dispatcher()->dispatchCustomEvent("S");
    listener->setEnabled(true);
    dispatcher()->dispatchCustomEvent("S");
    EXPECT_EQ(calls, 1);
    node->retain();
    // Passing false skips the cleanup, so the node keeps its listener while it is away. The retain
    // above keeps the node itself alive with no parent.
    node->removeFromParentAndCleanup(false);
    dispatcher()->dispatchCustomEvent("S");
    EXPECT_EQ(calls, 1);
    page->addChild(node);
    // The page owns the node again, so the extra hold can go. If it stayed, the removal below
    // would not delete the node.
    node->release();
    dispatcher()->dispatchCustomEvent("S");
    EXPECT_EQ(calls, 2);
    node->removeFromParent(); // deleted: its listeners go with it
    pump.frames(1);
    EXPECT_FALSE(dispatcher()->hasEventListener("S"));
}

// The event built by hand carries its tag to the listener at once. The injected key press comes
// with the next frame and has an empty tag, which is how a listener tells the two apart.
TEST_F(EventTest, EventTagsMarkProgramMadeEvents) {
    std::vector<std::string> tags;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode, Event* e) { tags.push_back(e->getTag()); };
    dispatcher()->addEventListenerWithFixedPriority(listener, -1);
    EventKeyboard synthetic(KeyCode::KEY_DOWN_ARROW, true);
    synthetic.setTag("FOCUSMANAGER_REPEAT_NAME");
    dispatcher()->dispatchEvent(&synthetic);
    InputInjector::getInstance()->keyPressed(KeyCode::KEY_DOWN_ARROW);
    pump.frames(1);
    EXPECT_EQ(tags, (std::vector<std::string>{"FOCUSMANAGER_REPEAT_NAME", ""}));
}

// Three presses and two releases come out as one stroke. The 28 in the log is the number of the up
// arrow.
TEST_F(EventTest, SystemKeyRepeatNeverReachesListeners) {
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [this](KeyCode k, Event*) { log.push_back("down " + std::to_string(int(k))); };
    listener->onKeyReleased = [this](KeyCode k, Event*) { log.push_back("up " + std::to_string(int(k))); };
    dispatcher()->addEventListenerWithFixedPriority(listener, -1);
    InputInjector* input = InputInjector::getInstance();
    input->keyPressed(KeyCode::KEY_UP_ARROW);
    input->keyPressed(KeyCode::KEY_UP_ARROW); // repeat
    input->keyPressed(KeyCode::KEY_UP_ARROW); // repeat
    input->keyReleased(KeyCode::KEY_UP_ARROW);
    input->keyReleased(KeyCode::KEY_UP_ARROW); // no press: dropped
    EXPECT_TRUE(log.empty());                  // queued for the frame
    pump.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"down 28", "up 28"}));
}

// Releasing all keys sends a release for the held Tab (8) and forgets that it was down. The next
// press is therefore a new stroke, and the key still counts as down at the end.
TEST_F(EventTest, LosingTheKeyboardReleasesHeldKeys) {
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [this](KeyCode k, Event*) { log.push_back("down " + std::to_string(int(k))); };
    listener->onKeyReleased = [this](KeyCode k, Event*) { log.push_back("up " + std::to_string(int(k))); };
    dispatcher()->addEventListenerWithFixedPriority(listener, -1);
    InputInjector* input = InputInjector::getInstance();
    input->keyPressed(KeyCode::KEY_TAB);
    input->releaseAllKeys();
    input->keyPressed(KeyCode::KEY_TAB); // a new stroke, not a repeat
    pump.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"down 8", "up 8", "down 8"}));
    EXPECT_TRUE(input->isKeyDown(KeyCode::KEY_TAB));
}

TEST_F(EventTest, MouseEventsReportDesignLocations) {
    std::vector<std::string> seen;
    auto* listener = EventListenerMouse::create();
    listener->onMouseDown = [&](EventMouse* e) {
        // The coordinates are rounded before the cast to int, as a plain cast would turn 299.99
        // into 299.
        seen.push_back("down " + std::to_string(int(e->getMouseButton())) + " " +
                       std::to_string(int(std::lround(e->getCursorX()))) + "," +
                       std::to_string(int(std::lround(e->getCursorY()))));
    };
    listener->onMouseScroll = [&](EventMouse* e) { seen.push_back("scroll " + std::to_string(int(e->getScrollY()))); };
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    InputInjector::getInstance()->mouseDown(Vec2(300, 600), EventMouse::MouseButton::BUTTON_RIGHT);
    InputInjector::getInstance()->mouseScrolled(Vec2(300, 600), 0, -2);
    pump.frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 1 300,600", "scroll -2"}));
}

} // namespace

// Pausing, resuming and removing by node reach that node's listeners of every
// kind, and its children's when asked, and no one else's; a listener taken
// off by hand and then added to another node follows its new node only.
TEST_F(EventTest, ListenersFollowTheirOwnNodeThroughPauseResumeAndRemoval) {
    Node* parent = addLayer(0, "parent");
    Node* child = Node::create();
    parent->addChild(child);
    Node* other = addLayer(1, "other");
    int parentCalls = 0, childCalls = 0, otherCalls = 0, fixedCalls = 0, moved = 0;
    // Registers a counting listener on a node and returns it. The counter is captured by reference
    // and belongs to the test body, so it outlives this helper's call.
    auto custom = [this](Node* node, const char* name, int& calls) {
        auto* listener = EventListenerCustom::create(name, [&calls](EventCustom*) { ++calls; });
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    };
    custom(parent, "A", parentCalls);
    custom(parent, "B", parentCalls);
    custom(child, "A", childCalls);
    custom(other, "A", otherCalls);
    EventListenerCustom* wanderer = custom(other, "B", moved);
    dispatcher()->addCustomEventListener("A", [&fixedCalls](EventCustom*) { ++fixedCalls; });
    // Fires both names, so the parent, which listens to A and to B, counts 2 per call when live,
    // and the others count 1.
    auto fire = [this] {
        dispatcher()->dispatchCustomEvent("A");
        dispatcher()->dispatchCustomEvent("B");
    };

    // One action and the calls expected from a single firing after it. The steps build on each
    // other: resuming the child alone, for example, only means something while both are still
    // paused, so their order must be kept.
    struct Step {
        const char* what;
        std::function<void()> act;
        int parent, child, other, fixed;
    };
    const std::vector<Step> steps = {
        {"all live", [] {}, 2, 1, 1, 1},
        {"parent paused alone", [&] { dispatcher()->pauseEventListenersForTarget(parent); }, 0, 1, 1, 1},
        {"and its child", [&] { dispatcher()->pauseEventListenersForTarget(parent, true); }, 0, 0, 1, 1},
        {"child resumed alone", [&] { dispatcher()->resumeEventListenersForTarget(child); }, 0, 1, 1, 1},
        {"both resumed", [&] { dispatcher()->resumeEventListenersForTarget(parent, true); }, 2, 1, 1, 1},
        {"parent's removed", [&] { dispatcher()->removeEventListenersForTarget(parent); }, 0, 1, 1, 1},
        {"child's removed too", [&] { dispatcher()->removeEventListenersForTarget(parent, true); }, 0, 0, 1, 1},
    };
    for (const Step& step : steps) {
        // All counters restart before each step, so the expected numbers are for one firing and
        // not running totals.
        parentCalls = childCalls = otherCalls = fixedCalls = moved = 0;
        step.act();
        fire();
        EXPECT_EQ(parentCalls, step.parent) << step.what;
        EXPECT_EQ(childCalls, step.child) << step.what;
        EXPECT_EQ(otherCalls, step.other) << step.what;
        EXPECT_EQ(fixedCalls, step.fixed) << step.what;
        // The wanderer sits on the other node throughout the table, so no step may silence it.
        EXPECT_EQ(moved, 1) << step.what;
    }

    // The removal could drop the last hold on the listener, so it is kept alive by hand until the
    // dispatcher has it again.
    wanderer->retain();
    dispatcher()->removeEventListener(wanderer);
    dispatcher()->addEventListenerWithSceneGraphPriority(wanderer, child);
    wanderer->release();
    moved = 0;
    // Pausing the old node silences that node's own listener but not the wanderer, which now
    // belongs to the child.
    dispatcher()->pauseEventListenersForTarget(other);
    fire();
    EXPECT_EQ(moved, 1) << "paused with the node it left";
    dispatcher()->pauseEventListenersForTarget(child);
    fire();
    EXPECT_EQ(moved, 1) << "not paused with its new node";
    dispatcher()->resumeEventListenersForTarget(child);
    other->removeFromParent(); // deleted: takes its own listener, not the one that left it
    // The frame drains the autorelease pool, so the removed node is really deleted before the next
    // firing.
    pump.frames(1);
    fire();
    EXPECT_EQ(moved, 2);
    EXPECT_EQ(otherCalls, 1) << "the last step's count, nothing since";
    // Deleting the parent takes the child with it, and so the wanderer, the last listener for B.
    parent->removeFromParent();
    pump.frames(1);
    EXPECT_EQ(dispatcher()->getListenerCount("B"), 0u);
}
