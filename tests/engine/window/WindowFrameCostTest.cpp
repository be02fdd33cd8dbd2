// What a frame in the window costs beyond its picture: heap allocations of
// the engine's own (run under Xvfb with Mesa's software GL).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "WindowTestSupport.h"
#include "2d/CCDrawNode.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCLayer.h"
#include "2d/CCParticleSystem.h"
#include "2d/CCProgressTimer.h"
#include "2d/CCSprite.h"
#include "platform/CCGLViewImpl.h"
#include "renderer/CCGLRenderer.h"
#include "renderer/CCImage.h"
#include "ui/UIScale9Sprite.h"


// Every operator new of the thread is counted while it asks for it (the
// engine's containers and callables allocate through it; the GL driver's
// own allocations are not the engine's and stay out).
namespace {
thread_local bool countingAllocations = false;
thread_local std::size_t allocationsCounted = 0;

void* allocate(std::size_t size) {
    if (countingAllocations) ++allocationsCounted;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace cocos2d;
using windowtest::RGBA;

namespace {

class WindowFrameCost : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under scripts/xvfb-test)";
        folder_ = std::filesystem::temp_directory_path() / ("engine-frame-cost-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        view_ = windowtest::openWindow();
        ASSERT_NE(view_, nullptr) << "a display exists but no GL window opens";
        renderer_ = GLRenderer::current();
        ASSERT_NE(renderer_, nullptr);
    }
    void TearDown() override {
        if (image_) image_->release();
        Director::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    std::filesystem::path folder_;
    GLView* view_ = nullptr;
    GLRenderer* renderer_ = nullptr;
    Image* image_ = nullptr;
};

// Every kind of node the renderer draws from lists of its own (nine
// parts, atlas cells, mesh triangles, shapes, a sweep), a timer and an
// update whose callables are too large to be kept inside a std::function,
// and a sprite that moves every frame, so every frame is summed and drawn.
TEST_F(WindowFrameCost, AWarmFrameOfEveryKindOfNodeAllocatesNothingOfTheEngines) {
    Scene* scene = Scene::create();
    auto* moving = Sprite::createWithTexture(windowtest::solidTexture(100, 100, {230, 20, 20, 255}));
    scene->addChild(moving);
    const std::string panelPicture = windowtest::writePanelPicture(folder_.string());
    for (int i = 0; i < 2; ++i) {
        auto* panel = ui::Scale9Sprite::create(panelPicture, Rect(0, 0, 30, 30), Rect(10, 10, 10, 10));
        panel->setContentSize(Size(400, 120));
        panel->setPosition(Vec2(600 + 500 * i, 300));
        scene->addChild(panel);
    }
    auto* digits = LabelAtlas::create("0123", panelPicture, 10, 10, '0');
    ASSERT_NE(digits, nullptr);
    digits->setPosition(Vec2(200, 800));
    scene->addChild(digits);
    auto* shapes = DrawNode::create();
    shapes->drawDot(Vec2(100, 100), 30, Color4F(0, 1, 0, 1));
    shapes->drawCircle(Vec2(300, 100), 40, 0, 32, false, Color4F(1, 1, 0, 1));
    shapes->drawSolidRect(Vec2(400, 50), Vec2(500, 150), Color4F(0, 0, 1, 1));
    scene->addChild(shapes);
    auto* sweep = ProgressTimer::create(Sprite::createWithTexture(windowtest::solidTexture(80, 80, {20, 200, 200, 255})));
    sweep->setPercentage(60);
    sweep->setPosition(Vec2(1500, 800));
    scene->addChild(sweep);
    auto* sparks = ParticleExplosion::createWithTotalParticles(40);
    ASSERT_NE(sparks, nullptr);
    sparks->setTexture(windowtest::solidTexture(8, 8, {255, 255, 255, 255}));
    sparks->setDuration(-1);
    sparks->setPosition(Vec2(960, 540));
    scene->addChild(sparks);

    Director* director = Director::getInstance();
    Scheduler* scheduler = director->getScheduler();
    int updates = 0, fired = 0;
    std::array<char, 64> large{};
    scheduler->schedulePerFrame([large, &updates](float) { updates += large[0] + 1; }, &updates, 0, false);
    scheduler->schedule([large, &fired](float) { fired += large[0] + 1; }, &fired, 0.0f, false, "every frame");

    director->setDrawOnlyOnChange(true);
    director->runWithScene(scene);
    auto frame = [&](int i) {
        moving->setPosition(Vec2(200.0f + static_cast<float>(i % 50), 540));
        director->mainLoop(1.0f / 60);
    };
    for (int i = 0; i < 30; ++i) frame(i); // the buffers meet the scene
    const unsigned int drawnBefore = director->getTotalFrames();
    const int updatesBefore = updates, firedBefore = fired;
    allocationsCounted = 0;
    countingAllocations = true;
    for (int i = 30; i < 60; ++i) frame(i);
    countingAllocations = false;
    EXPECT_EQ(director->getTotalFrames() - drawnBefore, 30u) << "every frame changed and was drawn";
    EXPECT_EQ(updates - updatesBefore, 30);
    EXPECT_GE(fired - firedBefore, 30);
    EXPECT_EQ(allocationsCounted, 0u) << "heap allocations in 30 warm frames";
    scheduler->unscheduleAllForTarget(&updates);
    scheduler->unscheduleAllForTarget(&fired);
}

} // namespace
