#pragma once

#include <string>

#include "platform/CCGLView.h"

struct SDL_Window;
union SDL_Event;

namespace cocos2d {

class GLRenderer;

// The program's window: SDL2 with an OpenGL 2.1 context of the attributes
// GLView::setGLContextAttrs asked for, the design area shown whole and
// letterboxed (show-all), SDL's input turned into the engine's through the
// InputInjector, text input handed to the attached text field, game
// controllers through SDL's game-controller API, and minimise / restore
// reported to the application as background / foreground.
//
// The create functions are the engine's choice of view: they open a window
// when one can be opened and give a headless view otherwise (see
// isWindowAvailable), so the program's code never chooses.
class GLViewImpl : public GLView {
public:
    static GLView* create(const std::string& viewName);
    static GLView* createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor = 1.0f,
                                  bool resizable = false);
    static GLView* createWithFullScreen(const std::string& viewName);

    // A window is opened unless ZERVA_HEADLESS is set (to anything but "0"),
    // the run is frame-limited (Application::setHeadlessFrameLimit; set
    // ZERVA_WINDOW=1 to have a window all the same, as the screenshot script
    // does), or there is no display (neither DISPLAY nor WAYLAND_DISPLAY).
    static bool isWindowAvailable();
    // A display is there and ZERVA_HEADLESS does not forbid using it.
    static bool hasDisplay();
    // The primary screen's size in pixels (SDL's desktop display mode of
    // the first display), as the open window read it: when it opened, when
    // the displays changed and at each switch to full screen. Any thread may
    // ask; zero while no window is open (headless, no display).
    static Size getScreenSize();
    // Opens a window or returns null (no display, no GL context). Not
    // autoreleased twice: the result is autoreleased once, like create().
    static GLViewImpl* createWindow(const std::string& viewName, const Rect& rect, float frameZoomFactor,
                                    bool fullscreen, bool resizable);

    // GLView
    void end() override;
    bool isOpenGLReady() override { return window_ != nullptr; }
    void swapBuffers() override;
    void pollEvents() override;
    bool waitForFrame(FrameWake::Clock::time_point until) override;
    bool waitForRest(FrameWake::Clock::time_point until) override;
    bool windowShouldClose() override { return shouldClose_; }
    void setIMEKeyboardState(bool open) override;
    void setCursorVisible(bool visible) override;
    void setViewName(const std::string& name) override;
    void setFrameSize(float width, float height) override;
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy) override;
    // SDL's desktop full screen: the window covers its screen over its own
    // frame; placed there by the view where no window manager does it.
    void setFullscreen() override;
    // Leaves full screen for a window of that size, centred on its screen;
    // a window of that size already stays where it stands.
    void setWindowed(int width, int height) override;
    bool setWindowIcon(const std::string& picturePath) override;
    uintptr_t getNativeWindowHandle() const override;
    void setCursorGrab(bool grab) override;
    void setRelativeMouseMode(bool on) override;
    bool hasInputFocus() const override;
    Rect getWindowRect() const override;
    Image* captureFrame() override;
    bool isWindowed() const override { return true; }
    float getDesignPixelScale() const override;

    // Turns one SDL event into the engine's (pollEvents calls it for each).
    void handleEvent(const SDL_Event& event);
    SDL_Window* getWindow() const { return window_; }
    // The input method's text being composed (not yet committed).
    const std::string& getCompositionText() const { return composition_; }
    // The window is shown on the first frame it has drawn.
    bool isShown() const { return shown_; }

protected:
    GLViewImpl();
    ~GLViewImpl() override;

private:
    bool initWindow(const std::string& viewName, const Rect& rect, float frameZoomFactor, bool fullscreen,
                    bool resizable);
    void updateRendererTarget();
    void destroyWindow();
    // Whether the event queued next is the mouse's motion too.
    static bool isMouseMotionNext();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GLRenderer* renderer_ = nullptr; // owned by the director
    bool shouldClose_ = false;
    bool shown_ = false;
    bool minimised_ = false;
    bool leftDown_ = false;
    bool sdlVideo_ = false;
    // SDL event type of FrameWake's requests while the window exists.
    uint32_t wakeEventType_ = 0;
    std::string composition_;
};

} // namespace cocos2d
