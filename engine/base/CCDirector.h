#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/CCRef.h"
#include "base/CCVector.h"
#include "base/ccTypes.h"
#include "math/CCGeometry.h"

namespace cocos2d {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class FrameSignature;
class Renderer;
class Scene;
class Scheduler;
class ZervaVirtualScene;

// Runs the frames. It holds one real Scene and a stack of virtual scenes;
// the top virtual scene is shown in the real scene, under every other child,
// and a covered one is taken out (it exits) until it is on top again.
// Stack changes show from the next frame on.
//
// One frame (mainLoop): injected input, actions, per-frame updates by
// priority, timers, the functions posted from other threads, the pending
// scene change and drawing, then the autorelease pool is drained.
class Director : public Ref {
public:
    using Clock = std::function<double()>; // seconds, monotonic

    static const char* EVENT_BEFORE_UPDATE;
    static const char* EVENT_AFTER_UPDATE;
    static const char* EVENT_AFTER_VISIT;
    static const char* EVENT_AFTER_DRAW;
    static const char* EVENT_PROJECTION_CHANGED;

    static Director* getInstance();
    // Tears everything down (scenes, listeners, timers); the next
    // getInstance() starts afresh. Tests use it between cases.
    static void destroyInstance();
    // Hands the function to the UI thread's loop, from any thread: the
    // director's scheduler runs it in a later frame. Handed over while no
    // director runs, it waits for the next one, and the end of a director
    // drops it unrun (on the UI thread, as it drops its own). Never makes a
    // director, and never meets one that is going.
    static void runOnCocosThread(std::function<void()> function);

    // ----- scenes -----
    void runWithScene(ZervaVirtualScene* scene);
    void runWithScene(Scene* scene);
    void pushScene(ZervaVirtualScene* scene);
    void popScene();
    void popToRootScene();
    void popToSceneStackLevel(int level);
    void replaceScene(ZervaVirtualScene* scene);
    // Takes the scene out of the stack wherever it is.
    void removeScene(ZervaVirtualScene* scene);
    Scene* getRunningScene() const { return realScene_; }
    ZervaVirtualScene* getRunningVirtualScene() const;
    ZervaVirtualScene* getShownVirtualScene() const { return shownScene_; }
    ssize_t getSceneStackSize() const { return stack_.size(); }
    const Vector<ZervaVirtualScene*>& getSceneStack() const { return stack_; }
    // Applies a pending scene change now instead of at the next frame.
    void applyPendingScene();

    // ----- frames -----
    void mainLoop();
    void mainLoop(float dt);
    void drawScene();
    // Stopping skips drawing only; input, timers and posted functions go on.
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(float interval);
    float getAnimationInterval() const { return animationInterval_; }
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void end();
    bool isEnded() const { return ended_; }
    void restart();
    float getDeltaTime() const { return deltaTime_; }
    // Frames drawn (a frame left undrawn because nothing changed counts not).
    unsigned int getTotalFrames() const { return totalFrames_; }
    // On, a frame is drawn only when what it would draw differs from the
    // last frame drawn, or a redraw was asked for; the ticks run all the
    // same. The window's loop turns it on; headless runs and the tests'
    // frame pump draw every frame unless they ask for it.
    void setDrawOnlyOnChange(bool enabled);
    bool isDrawOnlyOnChange() const { return drawOnlyOnChange_; }
    // The next frame is drawn whatever it shows (the window was exposed or
    // resized, its pixels are gone).
    void requestRedraw() { redrawRequested_ = true; }
    // Seconds the window's loop may rest after this tick before the next
    // one has anything to do: 0 while something must run or draw every
    // tick (an action, an awake per-frame update, a task, a change still to
    // show, a paused or stopped director), the time to the first timer due
    // otherwise, infinity when nothing is scheduled. Only a director that
    // draws on change rests; every other one answers 0.
    double secondsUntilWork() const;
    // The loop rested: the next tick gives the time that went by to what
    // was scheduled before, then handles the input that ended the rest as
    // at the start of a tick, so what that input starts counts its time
    // from there and not from before the rest.
    void noteRested() { rested_ = true; }
    void setNextDeltaTimeZero(bool zero) { nextDeltaTimeZero_ = zero; }
    void setClock(Clock clock);
    double now() const;
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }
    // What the window's design area is cleared to before each frame.
    void setClearColor(const Color4F& color) { clearColor_ = color; }
    const Color4F& getClearColor() const { return clearColor_; }

    // ----- view -----
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return glView_; }
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getSafeAreaRect() const;
    Vec2 convertToGL(const Vec2& point) const;
    Vec2 convertToUI(const Vec2& point) const;
    float getContentScaleFactor() const { return contentScaleFactor_; }
    void setContentScaleFactor(float scale) { contentScaleFactor_ = scale; }

    // ----- services -----
    Scheduler* getScheduler() const { return scheduler_; }
    void setScheduler(Scheduler* scheduler);
    ActionManager* getActionManager() const { return actionManager_; }
    void setActionManager(ActionManager* actionManager);
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }
    void setEventDispatcher(EventDispatcher* dispatcher);
    Renderer* getRenderer() const { return renderer_.get(); }
    void setRenderer(std::unique_ptr<Renderer> renderer);

private:
    Director();
    ~Director() override;
    void purge();
    void ensureRealScene();
    void showTop();
    void releasePicturesOfPagesGone();
    bool frameChanged();

    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    GLView* glView_ = nullptr;

    Scene* realScene_ = nullptr;
    Vector<ZervaVirtualScene*> stack_;
    ZervaVirtualScene* shownScene_ = nullptr;
    bool sceneChangePending_ = false;
    bool pageLeft_ = false;  // a scene left the stack since the last frame's end

    Clock clock_;
    double lastTime_ = 0;
    bool haveLastTime_ = false;
    bool nextDeltaTimeZero_ = true;
    float deltaTime_ = 0;
    float animationInterval_ = 1.0f / 60.0f;
    unsigned int totalFrames_ = 0;
    bool drawOnlyOnChange_ = false;
    bool redrawRequested_ = true;
    bool haveDrawnSignature_ = false;
    uint64_t drawnSignature_ = 0;
    std::unique_ptr<FrameSignature> signature_;
    bool animating_ = true;
    bool paused_ = false;
    bool rested_ = false;
    void scheduleActions();
    bool purgeRequested_ = false;
    bool ended_ = false;
    bool displayStats_ = false;
    Color4F clearColor_{0.0f, 0.0f, 0.0f, 0.0f};
    float contentScaleFactor_ = 1.0f;
};

} // namespace cocos2d
