#include "EngineTestSupport.h"

using namespace cocos2d;

namespace {

class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director::getInstance()->setAnimationInterval(1.0f / 30.0f);
        Director::getInstance()->runWithScene(ZervaVirtualScene::create());
        page = Director::getInstance()->getRunningVirtualScene();
        page->retain();
        page->scheduleUpdate();
        page->schedule([this](float) { ++frames; }, "count");
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    ~CountingApp() override { CC_SAFE_RELEASE(page); }

    int frames = 0;
    Node* page = nullptr;
};

TEST(Application, RunStopsAtTheHeadlessFrameLimit) {
    Director::destroyInstance();
    Application::setHeadlessFrameLimit(5);
    Application::setRunWithoutSleep(true);
    {
        CountingApp app;
        EXPECT_EQ(Application::getInstance(), &app);
        EXPECT_EQ(app.run(), 0);
        EXPECT_GE(app.frames, 3); // the first frame has no elapsed time
        EXPECT_LE(app.frames, 5);
        EXPECT_FALSE(app.page->isRunning()); // left the scene graph on the way out
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
    Application::setHeadlessFrameLimit(0);
    Application::setRunWithoutSleep(false);
    Director::destroyInstance();
}

TEST(Application, RunEndsWhenTheDirectorEnds) {
    Director::destroyInstance();
    class EndingApp : public Application {
    public:
        bool applicationDidFinishLaunching() override {
            Director::getInstance()->runWithScene(ZervaVirtualScene::create());
            Director::getInstance()->getScheduler()->performFunctionInCocosThread([] { Director::getInstance()->end(); });
            return true;
        }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    } app;
    Application::setHeadlessFrameLimit(1000);
    Application::setRunWithoutSleep(true);
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(Director::getInstance()->isEnded());
    Application::setHeadlessFrameLimit(0);
    Application::setRunWithoutSleep(false);
    Director::destroyInstance();
}

} // namespace
