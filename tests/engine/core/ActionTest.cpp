/*
 * Runs actions on a plain node and compares the node's state with what each action should have
 * done by a given time. A table of cases holds a start state, a maker and checks for the middle
 * and the end, and one parameterised test takes every case through the same timeline. The separate
 * tests cover what does not fit that timeline: callbacks, endless repeats, stopping, overlapping
 * moves, a custom interval and the lifetime of the target. Time moves through the pump, so
 * expected values can be worked out from whole frames of a thirtieth of a second.
 */
#include "EngineTestSupport.h"

#include <functional>
#include <vector>

using namespace cocos2d;
using enginetest::EngineTest;

namespace {

class ActionTest : public EngineTest {
protected:
    void SetUp() override {
        page = runEmptyScene();
        pump.frames(1);
        node = Node::create();
        // The node has to be in the running scene: actions of a node that is not running are
        // paused.
        page->addChild(node);
    }
    ZervaVirtualScene* page = nullptr;
    Node* node = nullptr;
};

// One row of the table. The action comes from a function and not as a finished object, because the
// table is also built while the tests are being registered, before a fixture or scene exists.
struct ActionCase {
    const char* name;
    std::function<void(Node*)> prepare;
    std::function<Action*()> make;
    float duration;
    std::function<void(Node*)> checkHalf; // halfway through
    std::function<void(Node*)> checkEnd;
};

// The tolerance is well under one frame's progress: a move of 200 in one second goes about 6.7 a
// frame, so a result one frame early or late fails.
void near(float actual, float expected, const char* what) { EXPECT_NEAR(actual, expected, 0.05f) << what; }

std::vector<ActionCase> actionCases() {
    // Stands for a start state that needs no change, or a halfway state that is not checked.
    auto none = [](Node*) {};
    // Halfway values follow from linear progress: MoveTo from (100,100) to (300,0) passes
    // (200,50). RotateTo from 350 to 10 takes the short way, 20 degrees forward, and so ends at
    // 370 and not at 10. Spawn lasts as long as its longest part: at 0.5 the fade is done while
    // the move is at 25 of 50. Repeat has done two of its four rounds by the middle, 20 of 40.
    return {
        {"MoveTo", [](Node* n) { n->setPosition(100, 100); }, [] { return MoveTo::create(1.0f, Vec2(300, 0)); },
         1.0f, [](Node* n) { near(n->getPositionX(), 200, "x"); near(n->getPositionY(), 50, "y"); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(300, 0)); }},
        {"MoveBy", [](Node* n) { n->setPosition(10, 10); }, [] { return MoveBy::create(0.5f, Vec2(-20, 40)); },
         0.5f, [](Node* n) { near(n->getPositionX(), 0, "x"); },
         [](Node* n) { near(n->getPositionX(), -10, "x"); near(n->getPositionY(), 50, "y"); }},
        {"ScaleTo", none, [] { return ScaleTo::create(1.0f, 3.0f); }, 1.0f,
         [](Node* n) { near(n->getScale(), 2.0f, "scale"); }, [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 3.0f); }},
        {"ScaleToXY", none, [] { return ScaleTo::create(1.0f, 2.0f, 0.5f); }, 1.0f, none,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 2.0f); EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f); }},
        {"ScaleBy", [](Node* n) { n->setScale(2.0f); }, [] { return ScaleBy::create(1.0f, 1.5f); }, 1.0f, none,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 3.0f); }},
        {"RotateTo short way", [](Node* n) { n->setRotation(350); }, [] { return RotateTo::create(1.0f, 10.0f); },
         1.0f, [](Node* n) { near(n->getRotation(), 360, "rotation"); },
         [](Node* n) { near(n->getRotation(), 370, "rotation"); }},
        {"RotateBy", [](Node* n) { n->setRotation(10); }, [] { return RotateBy::create(2.0f, 720.0f); }, 2.0f,
         [](Node* n) { near(n->getRotation(), 370, "rotation"); }, [](Node* n) { near(n->getRotation(), 730, "rotation"); }},
        {"FadeOut", none, [] { return FadeOut::create(1.0f); }, 1.0f,
         [](Node* n) { EXPECT_NEAR(n->getOpacity(), 128, 3); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1.0f); }, 1.0f, none,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeTo", none, [] { return FadeTo::create(0.4f, 100); }, 0.4f, none,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 100); }},
        {"Hide then Show in a sequence", none,
         [] { return Sequence::create(Hide::create(), DelayTime::create(1.0f), Show::create(), nullptr); }, 1.0f,
         [](Node* n) { EXPECT_FALSE(n->isVisible()); }, [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"Sequence of moves", [](Node* n) { n->setPosition(0, 0); },
         [] {
             // Uses the overload that takes a Vector; the case above uses the argument list ended
             // by nullptr. At 0.5 the first move is complete and the second has not begun, hence
             // (100,0).
             Vector<FiniteTimeAction*> steps;
             steps.pushBack(MoveBy::create(0.5f, Vec2(100, 0)));
             steps.pushBack(MoveBy::create(0.5f, Vec2(0, 100)));
             return Sequence::create(steps);
         },
         1.0f, [](Node* n) { near(n->getPositionX(), 100, "x"); near(n->getPositionY(), 0, "y"); },
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 100, 1e-3); EXPECT_NEAR(n->getPositionY(), 100, 1e-3); }},
        {"Spawn of move and fade", none,
         [] { return Spawn::create(MoveTo::create(1.0f, Vec2(50, 0)), FadeTo::create(0.5f, 0), nullptr); }, 1.0f,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); near(n->getPositionX(), 25, "x"); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(50, 0)); }},
        {"Repeat", [](Node* n) { n->setPosition(0, 0); }, [] { return Repeat::create(MoveBy::create(0.25f, Vec2(10, 0)), 4); },
         1.0f, [](Node* n) { near(n->getPositionX(), 20, "x"); },
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 40, 1e-3); }},
    };
}

// The parameter is an index into the table, not the case itself, and the test names the case
// through its trace.
class ActionTiming : public ActionTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ActionTiming, ReachesItsEndStateAtItsDuration) {
    const ActionCase c = actionCases()[GetParam()];
    SCOPED_TRACE(c.name);
    c.prepare(node);
    Action* action = node->runAction(c.make());
    // The tag lets the end of the test ask for the action without touching the pointer, which may
    // be dead once the action has finished.
    action->setTag(42);
    pump.advance(c.duration / 2);
    c.checkHalf(node);
    EXPECT_EQ(node->getActionByTag(42), action);
    // One frame short of the end it is still running.
    pump.advance(c.duration / 2 - pump.frameInterval());
    // For a duration of 1.0, 29 of the 30 frames have run by now.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    pump.frames(1);
    c.checkEnd(node);
    // A finished action is taken off the node without a call to stop it.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    EXPECT_EQ(node->getActionByTag(42), nullptr);
}

// The range is taken from the table's size, so a new row becomes a test without a change here.
INSTANTIATE_TEST_SUITE_P(AllActions, ActionTiming, ::testing::Range<size_t>(0, actionCases().size()));

TEST_F(ActionTest, CallFuncRunsOnceAtItsPlaceInTheSequence) {
    std::vector<double> calls;
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { calls.push_back(pump.now()); }),
                                     DelayTime::create(0.5f), nullptr));
    double start = pump.now();
    // Twice the length of the sequence, so a second call would have had time to show.
    pump.advance(2.0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0] - start, 0.5, pump.frameInterval() + 1e-6);
}

TEST_F(ActionTest, CallFuncNGetsTheTarget) {
    Node* seen = nullptr;
    node->runAction(CallFuncN::create([&](Node* n) { seen = n; }));
    pump.frames(1);
    EXPECT_EQ(seen, node);
}

TEST_F(ActionTest, RepeatForeverNeverEndsAndCarriesTimeAcrossRounds) {
    int rounds = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++rounds; }), nullptr)));
    pump.advance(1.0);
    // Each round is three frames long and ten rounds fill the second exactly. A round that dropped
    // its leftover time could need a fourth frame, and the count would fall short.
    EXPECT_EQ(rounds, 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}

TEST_F(ActionTest, RemoveSelfTakesTheNodeOutOfItsParent) {
    node->runAction(Sequence::create(DelayTime::create(0.2f), RemoveSelf::create(), nullptr));
    pump.advance(0.1);
    EXPECT_EQ(node->getParent(), page);
    pump.advance(0.2);
    // Asked of the page and not of the node: the page's reference kept the node alive, so the
    // pointer must not be used after the removal.
    EXPECT_EQ(page->getChildrenCount(), 0);
}

TEST_F(ActionTest, StoppingByTagAndStoppingAll) {
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)))->setTag(1);
    node->runAction(FadeOut::create(1.0f))->setTag(2);
    // Stopped before a frame has run, so the move leaves no trace and x is still 0 below.
    node->stopActionByTag(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    pump.advance(0.5);
    EXPECT_EQ(node->getPositionX(), 0);
    node->stopAllActions();
    pump.advance(1.0);
    // The fade was stopped halfway, near 255 / 2, and the second that follows must not change it.
    EXPECT_NEAR(node->getOpacity(), 128, 3);
}

// Each move must add its own step to the node's current position. Writing a position worked out
// from its own start would wipe out the other's progress.
TEST_F(ActionTest, TwoMovesAtOnceAddUp) {
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    node->runAction(MoveBy::create(1.0f, Vec2(0, 50)));
    pump.advance(1.0);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
}

// An interval action written the way the program writes its own.
class Countdown : public ActionInterval {
public:
    // The list is borrowed and must outlive the action and its clones. Autorelease gives up the
    // reference from new, so the runner's reference is what keeps the action.
    static Countdown* create(float duration, std::vector<float>* seen) {
        auto* action = new Countdown();
        action->initWithDuration(duration);
        action->seen_ = seen;
        action->autorelease();
        return action;
    }
    // The copy reports into the same list as the original.
    Countdown* clone() const override { return create(duration_, seen_); }
    // Receives progress as a share of the duration, not as seconds.
    void update(float t) override { seen_->push_back(t); }

private:
    std::vector<float>* seen_ = nullptr;
};

TEST_F(ActionTest, ASubclassedIntervalGetsProgressUpToOne) {
    std::vector<float> seen;
    node->runAction(Countdown::create(0.2f, &seen));
    pump.advance(1.0);
    // 0.2 seconds are six frames. The pump runs on to 1.0, so the count also shows that no update
    // comes after the end.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_NEAR(seen.front(), 1 / 6.0f, 1e-3);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
}

TEST_F(ActionTest, ActionsKeepTheirTargetAliveUntilTheyEnd) {
    Node* orphan = Node::create();
    // This pair holds the node while it is added and changes nothing in the count afterwards.
    orphan->retain();
    page->addChild(orphan);
    orphan->release();
    orphan->runAction(MoveBy::create(0.2f, Vec2(1, 0)));
    orphan->removeFromParentAndCleanup(false); // actions stay (paused)
    // The page's reference went with the removal. No frame has run since the node was made, so the
    // autorelease pool still holds one, and the action manager holds the other.
    EXPECT_EQ(orphan->getReferenceCount(), 2u);  // the action manager's
    orphan->stopAllActions();
    // Stopping gives back the manager's reference and leaves the pool's.
    EXPECT_EQ(orphan->getReferenceCount(), 1u);
    orphan->retain();
    orphan->release();
    // The frame drains the pool, which frees the node; it is not used after this.
    pump.frames(1);
}

} // namespace
