#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/CCRef.h"
#include "math/CCGeometry.h"
#include "platform/CCFrameWake.h"

namespace cocos2d {

class Image;
class VRIRenderer;

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH, UNKNOWN };

// The window the director draws into. The base class does the resolution
// arithmetic; a windowed backend overrides the platform calls. The headless
// view (GLViewHeadless) has no window at all.
class GLView : public Ref {
public:
    GLView();
    ~GLView() override;

    virtual void end() { ended_ = true; }
    virtual bool isOpenGLReady() { return true; }
    virtual void swapBuffers() {}
    virtual void pollEvents() {}
    // Between frames: waits until `until` or until a frame is requested
    // (FrameWake); true when a request ended the wait. A window also takes
    // its input meanwhile (it is dispatched with the next frame).
    virtual bool waitForFrame(FrameWake::Clock::time_point until) { return FrameWake::waitUntil(until); }
    // While nothing changes: waits until `until`, a frame request, work
    // handed to the UI thread (FrameWake::workPosted) or, in a window, the
    // first event it takes; true when one of them ended the wait.
    virtual bool waitForRest(FrameWake::Clock::time_point until) { return FrameWake::restUntil(until); }
    virtual bool windowShouldClose() { return false; }
    virtual void setIMEKeyboardState(bool open) { imeOpen_ = open; }
    virtual bool isIMEKeyboardOpen() const { return imeOpen_; }
    virtual void setCursorVisible(bool visible) { cursorVisible_ = visible; }
    virtual bool isCursorVisible() const { return cursorVisible_; }
    virtual void setViewName(const std::string& name) { viewName_ = name; }
    const std::string& getViewName() const { return viewName_; }
    virtual void setFrameSize(float width, float height);
    virtual Size getFrameSize() const { return frameSize_; }
    virtual void setFrameZoomFactor(float zoom) { frameZoomFactor_ = zoom; }
    virtual float getFrameZoomFactor() const { return frameZoomFactor_; }

    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    virtual const Size& getDesignResolutionSize() const { return designResolutionSize_; }
    ResolutionPolicy getResolutionPolicy() const { return resolutionPolicy_; }
    virtual Size getVisibleSize() const;
    virtual Vec2 getVisibleOrigin() const;
    virtual Rect getVisibleRect() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The window's own pixels (its drawable's) per design unit across; 1
    // for a view that shows no pixels (headless), where a picture drawn for
    // the window keeps its own size.
    virtual float getDesignPixelScale() const { return 1.0f; }
    // The part of the frame the design area covers, in frame pixels from the
    // top-left corner.
    const Rect& getViewPortRect() const { return viewPortRect_; }

    // Frame pixels (y down) to design coordinates (y up) and back.
    Vec2 convertToDesign(const Vec2& framePoint) const;
    Vec2 convertToFrame(const Vec2& designPoint) const;

    bool isEnded() const { return ended_; }

    // ----- window services (the headless view only records the requests) -----
    // Full screen on the current display, or a window of that size.
    virtual void setFullscreen() { fullscreen_ = true; }
    virtual void setWindowed(int width, int height);
    virtual bool isFullscreen() const { return fullscreen_; }
    // The window's icon from a picture file (PNG, JPEG, WebP); false when
    // the file cannot be read or there is no window.
    virtual bool setWindowIcon(const std::string& picturePath) { (void)picturePath; return false; }
    // The system's handle of the window (the X11 window id on Linux), 0
    // when there is none.
    virtual uintptr_t getNativeWindowHandle() const { return 0; }
    // Keeps the system cursor inside the window while on.
    virtual void setCursorGrab(bool grab) { cursorGrab_ = grab; }
    virtual bool isCursorGrabbed() const { return cursorGrab_; }
    // Whether the window has the keyboard (headless: as last set, so tests
    // can take the focus away and give it back).
    virtual bool hasInputFocus() const { return inputFocus_; }
    void setInputFocus(bool focused) { inputFocus_ = focused; }
    // Relative mouse mode: the cursor hides and stays put, and the mouse's
    // motion is summed for readRelativeMotion.
    virtual void setRelativeMouseMode(bool on) { relativeMouse_ = on; }
    virtual bool isRelativeMouseMode() const { return relativeMouse_; }
    // Motion in mouse counts since the last read; clears the sums.
    virtual void readRelativeMotion(int* dx, int* dy);
    // Sums the motion, then tells the motion listener (on the thread that
    // adds it: the UI thread, where the window's events are handled), so a
    // game's mouse can follow the motion when it comes, not at the next frame.
    void addRelativeMotion(int dx, int dy);
    // Sums the motion without telling the listener: more of the same move
    // is already waiting, and the last part's addRelativeMotion tells it of
    // the whole.
    void sumRelativeMotion(int dx, int dy);
    // One listener at a time, named by its owner: clearing with another
    // owner leaves the listener of the one that set it last.
    void setRelativeMotionListener(const void* owner, std::function<void()> listener);
    void clearRelativeMotionListener(const void* owner);
    // The window's client rectangle on the screen (x, y from the top-left).
    virtual Rect getWindowRect() const { return Rect(Vec2::ZERO, frameSize_); }
    // What the last frame showed, the design area with its letterbox, top
    // row first; the caller releases it. Null headless.
    virtual Image* captureFrame() { return nullptr; }
    // True for a view that opens a real window.
    virtual bool isWindowed() const { return false; }

    // Asked for by the application before the window exists.
    static void setGLContextAttrs(GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // Takes ownership; null switches the VR mode off.
    virtual void setVR(VRIRenderer* vrRenderer);
    VRIRenderer* getVR() const { return vr_.get(); }

protected:
    void updateDesignResolutionSize();

    Size frameSize_{1280.0f, 720.0f};
    Size designResolutionSize_{1920.0f, 1080.0f};
    ResolutionPolicy resolutionPolicy_ = ResolutionPolicy::SHOW_ALL;
    Rect viewPortRect_;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float frameZoomFactor_ = 1.0f;
    bool imeOpen_ = false;
    bool cursorVisible_ = true;
    bool ended_ = false;
    bool fullscreen_ = false;
    bool cursorGrab_ = false;
    bool relativeMouse_ = false;
    bool inputFocus_ = true;
    int relativeX_ = 0, relativeY_ = 0;
    const void* motionOwner_ = nullptr;
    std::function<void()> motionListener_;
    std::string viewName_;
    std::unique_ptr<VRIRenderer> vr_;
};

class GLViewHeadless : public GLView {
public:
    static GLViewHeadless* create(const std::string& viewName);
    static GLViewHeadless* createWithRect(const std::string& viewName, const Rect& rect);

protected:
    GLViewHeadless() = default;
};

} // namespace cocos2d
