#include "base/CCDirector.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <mutex>
#include <utility>
#include <vector>

#include "2d/CCActionManager.h"
#include "2d/CCScene.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCEventDispatcher.h"
#include "base/CCInputInjector.h"
#include "base/CCScheduler.h"
#include "platform/CCGLView.h"
#include "renderer/CCFrameSignature.h"
#include "renderer/CCTextureCache.h"
#include "renderer/Renderer.h"

namespace cocos2d {

const char* Director::EVENT_BEFORE_UPDATE = "director_before_update";
const char* Director::EVENT_AFTER_UPDATE = "director_after_update";
const char* Director::EVENT_AFTER_VISIT = "director_after_visit";
const char* Director::EVENT_AFTER_DRAW = "director_after_draw";
const char* Director::EVENT_PROJECTION_CHANGED = "director_projection_changed";

namespace {
std::atomic<Director*> s_director{nullptr};
// Other threads hand functions over while the UI thread makes and ends
// directors: a hand-over and a change of director are one after the other,
// so a worker never reaches a director that is going.
std::mutex s_postLock;
// Handed over while no director ran: the next director runs them, and an
// end of the director (or the reset before a new one) drops them. Never
// freed, so a worker that hands over at the process's end meets a list.
std::vector<std::function<void()>>& waitingPosts() {
    static auto* posts = new std::vector<std::function<void()>>();
    return *posts;
}

// Drops them here (the UI thread), outside the lock: what they hold may
// hand over again.
void dropWaitingPosts() {
    for (;;) {
        std::vector<std::function<void()>> dropped;
        {
            std::lock_guard<std::mutex> lock(s_postLock);
            dropped.swap(waitingPosts());
        }
        if (dropped.empty()) return;
    }
}
// Below anything the program adds to the real scene.
constexpr int kVirtualSceneZOrder = INT_MIN;

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

Director* Director::getInstance() {
    if (Director* director = s_director.load(std::memory_order_acquire)) return director;
    std::lock_guard<std::mutex> lock(s_postLock);
    if (!s_director.load()) {
        auto* director = new Director();
        for (auto& function : waitingPosts()) director->scheduler_->performFunctionInCocosThread(std::move(function));
        waitingPosts().clear();
        s_director.store(director, std::memory_order_release);
    }
    return s_director.load();
}

void Director::destroyInstance() {
    Director* director = s_director.load();
    if (!director) {
        dropWaitingPosts();
        return;
    }
    director->purge();
    PoolManager::getInstance()->getCurrentPool()->clear();
    {
        std::lock_guard<std::mutex> lock(s_postLock);
        s_director.store(nullptr);
    }
    // Its scheduler drops what was handed over after the purge.
    director->release();
    dropWaitingPosts();
    InputInjector::getInstance()->reset();
}

void Director::runOnCocosThread(std::function<void()> function) {
    if (!function) return;
    std::lock_guard<std::mutex> lock(s_postLock);
    if (Director* director = s_director.load()) {
        director->scheduler_->performFunctionInCocosThread(std::move(function));
    } else {
        waitingPosts().push_back(std::move(function));
    }
}

Director::Director() {
    scheduler_ = new Scheduler();
    actionManager_ = new ActionManager();
    eventDispatcher_ = new EventDispatcher();
    renderer_ = std::make_unique<Renderer>();
    scheduleActions();
    clock_ = steadySeconds;
}

void Director::scheduleActions() {
    scheduler_->schedulePerFrame([this](float dt) { actionManager_->update(dt); }, actionManager_,
                                 Scheduler::PRIORITY_SYSTEM, false);
    scheduler_->setUpdateIdleTest(actionManager_, [this] { return !actionManager_->hasUnpausedActions(); });
}

Director::~Director() {
    CC_SAFE_RELEASE_NULL(glView_);
    // Running actions hold their targets, and targets hold the manager.
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    actionManager_->release();
    eventDispatcher_->release();
    scheduler_->release();
}

// ----- scenes -----------------------------------------------------------------

void Director::ensureRealScene() {
    if (realScene_) return;
    realScene_ = Scene::create();
    realScene_->retain();
    eventDispatcher_->setSceneGraphRoot(realScene_);
    realScene_->onEnter();
    realScene_->onEnterTransitionDidFinish();
}

void Director::runWithScene(ZervaVirtualScene* scene) {
    if (!scene) return;
    ensureRealScene();
    ended_ = false;
    purgeRequested_ = false;
    pushScene(scene);
    applyPendingScene();
    startAnimation();
}

void Director::runWithScene(Scene* scene) {
    if (!scene || realScene_) return;
    realScene_ = scene;
    realScene_->retain();
    eventDispatcher_->setSceneGraphRoot(realScene_);
    realScene_->onEnter();
    realScene_->onEnterTransitionDidFinish();
    ended_ = false;
    purgeRequested_ = false;
    startAnimation();
}

void Director::pushScene(ZervaVirtualScene* scene) {
    if (!scene) return;
    ensureRealScene();
    stack_.pushBack(scene);
    sceneChangePending_ = true;
}

void Director::popScene() {
    if (stack_.empty()) return;
    stack_.popBack();
    if (stack_.empty()) {
        end();
    }
    sceneChangePending_ = true;
}

void Director::popToRootScene() { popToSceneStackLevel(1); }

void Director::popToSceneStackLevel(int level) {
    if (level <= 0) {
        while (!stack_.empty()) stack_.popBack();
        end();
        sceneChangePending_ = true;
        return;
    }
    while (stack_.size() > level) stack_.popBack();
    sceneChangePending_ = true;
}

void Director::replaceScene(ZervaVirtualScene* scene) {
    if (!scene) return;
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    if (stack_.back() == scene) return;
    scene->retain();
    stack_.popBack();
    stack_.pushBack(scene);
    scene->release();
    sceneChangePending_ = true;
}

void Director::removeScene(ZervaVirtualScene* scene) {
    if (!scene) return;
    ssize_t index = stack_.getIndex(scene);
    if (index < 0) return;
    stack_.erase(index);
    if (stack_.empty()) end();
    sceneChangePending_ = true;
}

ZervaVirtualScene* Director::getRunningVirtualScene() const { return stack_.empty() ? nullptr : stack_.back(); }

void Director::applyPendingScene() {
    if (!sceneChangePending_) return;
    sceneChangePending_ = false;
    showTop();
}

void Director::showTop() {
    ZervaVirtualScene* top = stack_.empty() ? nullptr : stack_.back();
    if (top == shownScene_) return;
    ZervaVirtualScene* old = shownScene_;
    shownScene_ = nullptr;
    if (old) {
        // A covered scene keeps its timers and listeners (paused); a scene
        // that left the stack is cleaned up.
        bool stillStacked = stack_.contains(old);
        // The pictures of a page that left go with it, once it is gone.
        if (!stillStacked) pageLeft_ = true;
        if (old->getParent() == realScene_) {
            realScene_->removeChild(old, !stillStacked);
        } else if (!stillStacked) {
            old->cleanup();
        }
        old->release();
    }
    if (top) {
        top->retain();
        shownScene_ = top;
        if (top->getParent() && top->getParent() != realScene_) top->removeFromParentAndCleanup(false);
        if (!top->getParent()) realScene_->addChild(top, kVirtualSceneZOrder);
        if (!top->isRunning() && realScene_->isRunning()) top->onEnter();
        top->onEnterTransitionDidFinish();
    }
}

// ----- frames -----------------------------------------------------------------

void Director::setClock(Clock clock) {
    clock_ = clock ? std::move(clock) : Clock(steadySeconds);
    haveLastTime_ = false;
    nextDeltaTimeZero_ = true;
}

double Director::now() const { return clock_(); }

void Director::mainLoop() {
    double t = clock_();
    float dt = 0.0f;
    if (nextDeltaTimeZero_ || !haveLastTime_) {
        nextDeltaTimeZero_ = false;
    } else {
        dt = static_cast<float>(t - lastTime_);
        if (dt < 0) dt = 0;
    }
    lastTime_ = t;
    haveLastTime_ = true;
    mainLoop(dt);
}

void Director::mainLoop(float dt) {
    if (purgeRequested_) {
        purge();
        return;
    }
    deltaTime_ = paused_ ? 0.0f : dt;
    if (rested_) {
        rested_ = false;
        if (!paused_) {
            scheduler_->update(deltaTime_);
            deltaTime_ = 0.0f;
        }
    }
    InputInjector::getInstance()->dispatchPending();
    if (!paused_) {
        eventDispatcher_->dispatchCustomEvent(EVENT_BEFORE_UPDATE);
        scheduler_->update(deltaTime_);
        eventDispatcher_->dispatchCustomEvent(EVENT_AFTER_UPDATE);
    }
    if (purgeRequested_) {
        purge();
        return;
    }
    // A stopped animation (the window in the background) still runs the
    // timers and the posted functions, so work handed over by other threads
    // does not pile up; it only stops drawing.
    if (animating_) {
        drawScene();
    } else {
        applyPendingScene();
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
    if (pageLeft_) releasePicturesOfPagesGone();
}

// After the frame's own references have gone (the pool above): what only
// the texture cache and the renderers still hold was shown by the pages
// that left, and goes, GPU copies and all. A page that comes back reads
// its pictures from their files again.
void Director::releasePicturesOfPagesGone() {
    pageLeft_ = false;
    TextureCache::getInstance()->removeUnusedTextures();
    if (renderer_) renderer_->releaseUnusedResources();
}

double Director::secondsUntilWork() const {
    if (!drawOnlyOnChange_ || paused_ || !animating_ || ended_ || purgeRequested_ || sceneChangePending_ ||
        redrawRequested_ || displayStats_ || !haveDrawnSignature_ || (signature_ && signature_->mustDraw())) {
        return 0;
    }
    if (InputInjector::getInstance()->pendingCount() > 0) return 0;
    return scheduler_->secondsUntilDue();
}

void Director::setDrawOnlyOnChange(bool enabled) {
    drawOnlyOnChange_ = enabled;
    redrawRequested_ = true;
}

// The frame is walked once without drawing; what it would draw is summed
// up and compared with the last frame drawn. A walk costs a small part of a
// draw, and whatever changed the scene (a setter, an action, a timer, a
// texture's new pixels) shows in the sum, so no change needs to announce
// itself.
bool Director::frameChanged() {
    if (!signature_) signature_ = std::make_unique<FrameSignature>();
    signature_->beginFrame();
    signature_->addColour(clearColor_);
    if (glView_) signature_->addView(glView_->getFrameSize(), glView_->getViewPortRect(),
                                     glView_->getDesignResolutionSize());
    if (realScene_) realScene_->visit(signature_.get(), Mat4::IDENTITY, 0);
    const uint64_t value = signature_->value();
    const bool changed = redrawRequested_ || !haveDrawnSignature_ || value != drawnSignature_ ||
                         signature_->mustDraw() || displayStats_;
    drawnSignature_ = value;
    haveDrawnSignature_ = true;
    redrawRequested_ = false;
    return changed;
}

void Director::drawScene() {
    applyPendingScene();
    if (drawOnlyOnChange_ && !frameChanged()) return;
    renderer_->beginFrame();
    if (realScene_) {
        realScene_->visit(renderer_.get(), Mat4::IDENTITY, 0);
        eventDispatcher_->dispatchCustomEvent(EVENT_AFTER_VISIT);
    }
    renderer_->endFrame();
    eventDispatcher_->dispatchCustomEvent(EVENT_AFTER_DRAW);
    if (glView_) glView_->swapBuffers();
    ++totalFrames_;
}

void Director::startAnimation() {
    animating_ = true;
    nextDeltaTimeZero_ = true;
}

void Director::stopAnimation() { animating_ = false; }

void Director::setAnimationInterval(float interval) {
    if (interval > 0) animationInterval_ = interval;
}

void Director::pause() { paused_ = true; }

void Director::resume() {
    paused_ = false;
    nextDeltaTimeZero_ = true;
}

void Director::end() { purgeRequested_ = true; }

void Director::restart() {
    purge();
    ended_ = false;
}

void Director::purge() {
    purgeRequested_ = false;
    stopAnimation();
    stack_.clear();
    sceneChangePending_ = false;
    if (shownScene_) {
        ZervaVirtualScene* shown = shownScene_;
        shownScene_ = nullptr;
        shown->release();
    }
    if (realScene_) {
        Scene* scene = realScene_;
        realScene_ = nullptr;
        eventDispatcher_->setSceneGraphRoot(nullptr);
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
        scene->release();
    }
    scheduler_->removeAllFunctionsToBePerformedInCocosThread();
    ended_ = true;
    if (glView_) glView_->end();
}

// ----- view -------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
    if (view == glView_) return;
    CC_SAFE_RETAIN(view);
    CC_SAFE_RELEASE(glView_);
    glView_ = view;
}

Size Director::getWinSize() const {
    return glView_ ? glView_->getDesignResolutionSize() : Size(1920.0f, 1080.0f);
}

Size Director::getWinSizeInPixels() const {
    Size s = getWinSize();
    return Size(s.width * contentScaleFactor_, s.height * contentScaleFactor_);
}

Size Director::getVisibleSize() const { return glView_ ? glView_->getVisibleSize() : getWinSize(); }

Vec2 Director::getVisibleOrigin() const { return glView_ ? glView_->getVisibleOrigin() : Vec2::ZERO; }

Rect Director::getSafeAreaRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }

Vec2 Director::convertToGL(const Vec2& point) const {
    if (glView_) return glView_->convertToDesign(point);
    return Vec2(point.x, getWinSize().height - point.y);
}

Vec2 Director::convertToUI(const Vec2& point) const {
    if (glView_) return glView_->convertToFrame(point);
    return Vec2(point.x, getWinSize().height - point.y);
}

// ----- services ---------------------------------------------------------------

void Director::setScheduler(Scheduler* scheduler) {
    if (!scheduler || scheduler == scheduler_) return;
    scheduler->retain();
    Scheduler* old = nullptr;
    {
        // runOnCocosThread reads it from other threads.
        std::lock_guard<std::mutex> lock(s_postLock);
        old = scheduler_;
        scheduler_ = scheduler;
    }
    old->release();
}

void Director::setActionManager(ActionManager* actionManager) {
    if (!actionManager || actionManager == actionManager_) return;
    scheduler_->unscheduleUpdate(actionManager_);
    actionManager->retain();
    actionManager_->release();
    actionManager_ = actionManager;
    scheduleActions();
}

void Director::setEventDispatcher(EventDispatcher* dispatcher) {
    if (!dispatcher || dispatcher == eventDispatcher_) return;
    dispatcher->retain();
    eventDispatcher_->release();
    eventDispatcher_ = dispatcher;
    eventDispatcher_->setSceneGraphRoot(realScene_);
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    renderer_ = renderer ? std::move(renderer) : std::make_unique<Renderer>();
}

} // namespace cocos2d
