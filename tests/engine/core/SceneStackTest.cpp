#include "EngineTestSupport.h"

#include <vector>

using namespace cocos2d;
using enginetest::EngineTest;

namespace {

// A page that counts its entries, exits and timer ticks.
class CountingPage : public ZervaVirtualScene {
public:
    static CountingPage* create() {
        auto* page = new CountingPage();
        page->init();
        page->autorelease();
        return page;
    }
    void onEnter() override {
        ZervaVirtualScene::onEnter();
        ++enters;
    }
    void onExit() override {
        ZervaVirtualScene::onExit();
        ++exits;
    }
    ~CountingPage() override {
        if (destroyed) *destroyed = true;
    }
    int enters = 0;
    int exits = 0;
    bool* destroyed = nullptr;
};

class SceneStack : public EngineTest {};

TEST_F(SceneStack, RunWithSceneShowsThePageInsideOneRealScene) {
    auto* page = CountingPage::create();
    director()->runWithScene(page);
    Scene* real = director()->getRunningScene();
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(director()->getRunningVirtualScene(), page);
    EXPECT_EQ(page->getParent(), real);
    EXPECT_TRUE(page->isRunning());
    EXPECT_EQ(page->enters, 1);
    EXPECT_EQ(page->getContentSize(), Size(1920, 1080));
}

TEST_F(SceneStack, PushPopAndReplaceKeepTheStackAndTheRealScene) {
    auto* a = CountingPage::create();
    auto* b = CountingPage::create();
    director()->runWithScene(a);
    Scene* real = director()->getRunningScene();

    director()->pushScene(b);
    EXPECT_EQ(director()->getRunningVirtualScene(), b); // the stack changes at once
    EXPECT_TRUE(a->isRunning());                       // the screen at the next frame
    pump.frames(1);
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(a->exits, 1);
    EXPECT_TRUE(b->isRunning());
    EXPECT_EQ(director()->getRunningScene(), real);

    bool bGone = false;
    b->destroyed = &bGone;
    auto* c = CountingPage::create();
    director()->replaceScene(c);
    pump.frames(1);
    EXPECT_TRUE(bGone);
    EXPECT_EQ(director()->getSceneStackSize(), 2);
    EXPECT_EQ(director()->getRunningVirtualScene(), c);

    director()->popScene();
    pump.frames(1);
    EXPECT_EQ(director()->getRunningVirtualScene(), a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(a->enters, 2);
    EXPECT_EQ(director()->getRunningScene(), real);
}

TEST_F(SceneStack, PopToRootLeavesOnlyTheFirstPage) {
    auto* a = CountingPage::create();
    director()->runWithScene(a);
    director()->pushScene(CountingPage::create());
    director()->pushScene(CountingPage::create());
    pump.frames(1);
    director()->popToRootScene();
    pump.frames(1);
    EXPECT_EQ(director()->getSceneStackSize(), 1);
    EXPECT_EQ(director()->getRunningVirtualScene(), a);
    EXPECT_TRUE(a->isRunning());
}

TEST_F(SceneStack, RemoveSceneTakesAPageOutAnywhereInTheStack) {
    auto* a = CountingPage::create();
    auto* b = CountingPage::create();
    auto* c = CountingPage::create();
    director()->runWithScene(a);
    director()->pushScene(b);
    director()->pushScene(c);
    pump.frames(1);

    bool bGone = false;
    b->destroyed = &bGone;
    director()->removeScene(b); // covered: never shown again
    pump.frames(1);
    EXPECT_TRUE(bGone);
    EXPECT_EQ(director()->getRunningVirtualScene(), c);
    EXPECT_TRUE(c->isRunning());

    director()->removeScene(director()->getRunningVirtualScene()); // the shown one
    director()->pushScene(b = CountingPage::create());
    pump.frames(1);
    EXPECT_EQ(director()->getSceneStackSize(), 2);
    EXPECT_EQ(director()->getRunningVirtualScene(), b);
    EXPECT_FALSE(a->isRunning());
    director()->removeScene(b);
    pump.frames(1);
    EXPECT_TRUE(a->isRunning());
}

TEST_F(SceneStack, PagesStayBelowOverlaysOfTheRealSceneAcrossChanges) {
    auto* a = CountingPage::create();
    director()->runWithScene(a);
    Scene* real = director()->getRunningScene();
    Node* toast = Node::create();
    toast->setName("toast");
    real->addChild(toast, -5); // even below-zero overlays stay above the page

    auto* b = CountingPage::create();
    director()->pushScene(b);
    pump.frames(1);
    real->sortAllChildren();
    ASSERT_EQ(real->getChildrenCount(), 2);
    EXPECT_EQ(real->getChildren().at(0), b);
    EXPECT_EQ(real->getChildren().at(1), toast);
    EXPECT_TRUE(toast->isRunning());

    director()->popScene();
    pump.frames(1);
    real->sortAllChildren();
    EXPECT_EQ(real->getChildren().at(0), a);
    EXPECT_EQ(toast->getParent(), real);
}

TEST_F(SceneStack, ACoveredPagePausesItsTimersActionsAndListeners) {
    auto* a = CountingPage::create();
    director()->runWithScene(a);
    int ticks = 0;
    int events = 0;
    a->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    Node* mover = Node::create();
    a->addChild(mover);
    mover->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    auto* listener = EventListenerCustom::create("PING", [&](EventCustom*) { ++events; });
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, a);

    pump.advance(0.5);
    EXPECT_EQ(ticks, 5);
    float xBefore = mover->getPositionX();
    EXPECT_NEAR(xBefore, 50, 0.5);

    director()->pushScene(CountingPage::create());
    pump.frames(1);
    int ticksWhenCovered = ticks;
    xBefore = mover->getPositionX();
    pump.advance(1.0);
    dispatcher()->dispatchCustomEvent("PING");
    EXPECT_EQ(ticks, ticksWhenCovered);
    EXPECT_EQ(mover->getPositionX(), xBefore);
    EXPECT_EQ(events, 0);

    director()->popScene();
    pump.frames(1);
    dispatcher()->dispatchCustomEvent("PING");
    EXPECT_EQ(events, 1);
    pump.advance(1.0);
    EXPECT_GT(ticks, ticksWhenCovered);
    EXPECT_NEAR(mover->getPositionX(), 100, 1e-3);
}

TEST_F(SceneStack, AStoppedAnimationStopsDrawingOnly) {
    director()->runWithScene(CountingPage::create());
    int ticks = 0;
    director()->getRunningVirtualScene()->schedule([&](float) { ++ticks; }, "t");
    pump.frames(1);
    unsigned int drawn = director()->getTotalFrames();
    director()->stopAnimation();
    pump.frames(3);
    EXPECT_EQ(director()->getTotalFrames(), drawn);
    EXPECT_EQ(ticks, 4);
    director()->startAnimation();
    pump.frames(1);
    EXPECT_EQ(director()->getTotalFrames(), drawn + 1);
}

TEST_F(SceneStack, PoppingTheLastPageEndsTheDirector) {
    director()->runWithScene(CountingPage::create());
    director()->popScene();
    pump.frames(1);
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
}

TEST_F(SceneStack, VisibleSizeFollowsTheDesignResolution) {
    EXPECT_EQ(director()->getWinSize(), Size(1920, 1080));
    EXPECT_EQ(director()->getVisibleSize(), Size(1920, 1080));
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2::ZERO);
    GLView* view = director()->getOpenGLView();
    view->setFrameSize(1280, 720);
    view->setDesignResolutionSize(1920, 1080, ResolutionPolicy::SHOW_ALL);
    Vec2 design = director()->convertToGL(Vec2(640, 0)); // top centre of the window
    EXPECT_NEAR(design.x, 960, 1e-3);
    EXPECT_NEAR(design.y, 1080, 1e-3);
    view->setVR(new VRGenericRenderer());
    ASSERT_NE(view->getVR(), nullptr);
    EXPECT_EQ(static_cast<VRGenericRenderer*>(view->getVR())->getGLView(), view);
    view->setVR(nullptr);
    EXPECT_EQ(view->getVR(), nullptr);
    view->setFrameSize(1280, 800); // taller window: bars above and below
    design = director()->convertToGL(Vec2(0, 40));
    EXPECT_NEAR(design.x, 0, 1e-3);
    EXPECT_NEAR(design.y, 1080, 1e-3);
}

} // namespace
