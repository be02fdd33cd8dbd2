/*
 * Opens an SDL window with an OpenGL 2.1 context, or falls back to the headless view when none can
 * be had, and turns the window's events into engine input. Events are taken by pollEvents and by
 * the two waits, and pass through handleEvent, which hands input to the InputInjector and size
 * changes to the base class. Frame size, design size and drawable size meet in
 * updateRendererTarget, which must follow a change to one of them. initWindow builds the video
 * subsystem, window, context and renderer in that order; end() lets the renderer go while the
 * context still exists.
 */
#include "platform/CCGLViewImpl.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "2d/CCScene.h"
#include "base/CCControllerSDL.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "platform/CCApplication.h"
#include "platform/CCSDLKeys.h"
#include "platform/CCX11Window.h"
#include "renderer/CCGLRenderer.h"
#include "renderer/CCImage.h"
#include "ui/UITextField.h"

namespace cocos2d {

namespace {

// Unset, empty and "0" count as off; other text is on, even "false".
bool envOn(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::strcmp(v, "0") != 0;
}

// Touch ids of fingers; 0 is the mouse's left button.
std::map<SDL_FingerID, int>& fingers() {
    static std::map<SDL_FingerID, int> ids;
    return ids;
}

// Gives a finger the lowest free id from 1 up. Each hit raises the candidate and starts the scan
// again, since the map is ordered by finger and not by id: with 1 and 3 in use, 1 is taken, then 2
// is found free. Without `create` an unknown finger gives -1.
int fingerId(SDL_FingerID finger, bool create) {
    auto& ids = fingers();
    auto it = ids.find(finger);
    if (it != ids.end()) return it->second;
    if (!create) return -1;
    int id = 1;
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& entry : ids) {
            if (entry.second == id) {
                taken = true;
                ++id;
                break;
            }
        }
    }
    ids[finger] = id;
    return id;
}

// The primary screen's width and height (the high and low 32 bits) as the
// open window last read them; 0 while no window is open. One word, so a
// worker never reads the width of one reading with the height of another.
std::atomic<uint64_t> screenSize{0};

void readScreenSize() {
    SDL_DisplayMode mode;
    // A failed or empty reading keeps the last good size.
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return;
    // A 1920x1080 screen is stored as 1920 in the upper half and 1080 in the lower. getScreenSize
    // loads the word once and splits it the same way.
    screenSize = (static_cast<uint64_t>(mode.w) << 32) | static_cast<uint32_t>(mode.h);
}

EventMouse::MouseButton mouseButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return EventMouse::MouseButton::BUTTON_LEFT;
    case SDL_BUTTON_RIGHT: return EventMouse::MouseButton::BUTTON_RIGHT;
    case SDL_BUTTON_MIDDLE: return EventMouse::MouseButton::BUTTON_MIDDLE;
    case SDL_BUTTON_X1: return EventMouse::MouseButton::BUTTON_4;
    default: return EventMouse::MouseButton::BUTTON_UNSET;
    }
}

} // namespace

GLViewImpl::GLViewImpl() = default;

GLViewImpl::~GLViewImpl() { destroyWindow(); }

bool GLViewImpl::hasDisplay() {
    if (envOn("ZERVA_HEADLESS")) return false;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

// A run with a frame limit goes without a window unless ZERVA_WINDOW asks for one. ZERVA_HEADLESS
// still wins over that, because hasDisplay tests it afterwards.
bool GLViewImpl::isWindowAvailable() {
    if (Application::getHeadlessFrameLimit() > 0 && !envOn("ZERVA_WINDOW")) return false;
    return hasDisplay();
}

GLView* GLViewImpl::create(const std::string& viewName) {
    return createWithRect(viewName, Rect(0, 0, 1280, 720), 1.0f);
}

GLView* GLViewImpl::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor,
                                   bool resizable) {
    if (isWindowAvailable()) {
        if (GLViewImpl* view = createWindow(viewName, rect, frameZoomFactor, false, resizable)) return view;
        std::fprintf(stderr, "GLViewImpl: no window could be opened, running without one\n");
    }
    GLViewHeadless* view = GLViewHeadless::createWithRect(viewName, rect);
    view->setFrameZoomFactor(frameZoomFactor);
    return view;
}

GLView* GLViewImpl::createWithFullScreen(const std::string& viewName) {
    if (isWindowAvailable()) {
        if (GLViewImpl* view = createWindow(viewName, Rect(0, 0, 1280, 720), 1.0f, true, false)) return view;
    }
    return GLViewHeadless::create(viewName);
}

Size GLViewImpl::getScreenSize() {
    const uint64_t size = screenSize;
    return Size(static_cast<float>(size >> 32), static_cast<float>(size & 0xffffffffu));
}

GLViewImpl* GLViewImpl::createWindow(const std::string& viewName, const Rect& rect, float frameZoomFactor,
                                     bool fullscreen, bool resizable) {
    auto* view = new GLViewImpl();
    if (!view->initWindow(viewName, rect, frameZoomFactor, fullscreen, resizable)) {
        // The destructor runs destroyWindow, which gives back whatever initWindow had set up
        // before it failed.
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool GLViewImpl::initWindow(const std::string& viewName, const Rect& rect, float frameZoomFactor, bool fullscreen,
                            bool resizable) {
    // The window stays when it loses the focus (the program runs beside the
    // user's other windows), and screensavers may still start.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The click that gives the window the focus also reaches the program as a click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "GLViewImpl: SDL video: %s\n", SDL_GetError());
        return false;
    }
    // Noted at once, so that a failure further down still makes destroyWindow quit the subsystems.
    sdlVideo_ = true;
    readScreenSize();
    GLContextAttrs attrs = GLView::getGLContextAttrs();
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (attrs.multisamplingCount > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisamplingCount);
    }
    const float zoom = frameZoomFactor > 0 ? frameZoomFactor : 1.0f;
    // The zoom enlarges the window, not the design: 1280x720 at 1.5 opens as 1920x1080. The lower
    // limit of 1 keeps an empty rectangle from asking for a window without size.
    const int w = std::max(1, static_cast<int>(std::lround(rect.size.width * zoom)));
    const int h = std::max(1, static_cast<int>(std::lround(rect.size.height * zoom)));
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(viewName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        std::fprintf(stderr, "GLViewImpl: window: %s\n", SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::fprintf(stderr, "GLViewImpl: GL context: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(1);
    // SDL starts with text input on; the program turns it on for a text field.
    SDL_StopTextInput();

    viewName_ = viewName;
    frameZoomFactor_ = zoom;
    fullscreen_ = fullscreen;
    int ww = w, wh = h;
    // The window may not have the size asked for (full screen takes the desktop's), so the real
    // one is read back. The base method records it; the override would try to resize the window
    // again.
    SDL_GetWindowSize(window_, &ww, &wh);
    GLView::setFrameSize(static_cast<float>(ww), static_cast<float>(wh));

    auto renderer = std::make_unique<GLRenderer>();
    // The director owns the renderer from here on; renderer_ is a plain pointer to it and must be
    // cleared when the director lets it go.
    renderer_ = renderer.get();
    Director::getInstance()->setRenderer(std::move(renderer));
    updateRendererTarget();
    SDLControllerBackend::install();
    // A frame requested from another thread wakes the event wait below.
    const Uint32 wakeType = SDL_RegisterEvents(1);
    // With no event number left, wakeEventType_ stays 0 and both waits fall back to FrameWake's
    // condition variable.
    if (wakeType != static_cast<Uint32>(-1)) {
        wakeEventType_ = wakeType;
        // Runs on the thread that made the request, so it captures the event number by value and
        // touches nothing of the view. SDL_PushEvent may be called from any thread.
        FrameWake::setWaker([wakeType] {
            SDL_Event wake{};
            wake.type = wakeType;
            SDL_PushEvent(&wake);
        });
    }
    return true;
}

// Each part is released if it is there and then cleared, so a second call does nothing: end() runs
// this and the destructor runs it again. The context goes before its window, and the window before
// the video subsystem.
void GLViewImpl::destroyWindow() {
    if (wakeEventType_ != 0) {
        // Removed first, so that new requests stop posting into SDL's queue before the subsystem
        // behind it is shut down.
        FrameWake::setWaker(nullptr);
        wakeEventType_ = 0;
    }
    if (window_ && renderer_) {
        SDL_GL_MakeCurrent(window_, context_);
    }
    renderer_ = nullptr;
    if (context_) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (sdlVideo_) {
        screenSize = 0;
        SDLControllerBackend::uninstall();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        sdlVideo_ = false;
    }
}

void GLViewImpl::end() {
    GLView::end();
    // The renderer's GL objects go while the context still exists.
    if (window_ && renderer_) {
        SDL_GL_MakeCurrent(window_, context_);
        // The director is cleared only while it still holds this view's renderer; one that was set
        // in its place since then is left alone.
        if (Director::getInstance()->getRenderer() == renderer_) Director::getInstance()->setRenderer(nullptr);
    }
    renderer_ = nullptr;
    destroyWindow();
}

// Converts the viewport from frame units (y down) to drawable pixels counted from the bottom, as
// OpenGL does. With a 1280x960 frame, a 2560x1920 drawable and a viewport of 1280x720 at (0, 120),
// both factors are 2 and the lower edge is 1920 - (120 + 720) * 2 = 240, giving 2560x1440 at (0,
// 240).
void GLViewImpl::updateRendererTarget() {
    if (!window_ || !renderer_) return;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    const float sx = frameSize_.width > 0 ? dw / frameSize_.width : 1.0f;
    const float sy = frameSize_.height > 0 ? dh / frameSize_.height : 1.0f;
    const Rect& vp = viewPortRect_;
    Rect pixels(vp.origin.x * sx, dh - (vp.origin.y + vp.size.height) * sy, vp.size.width * sx, vp.size.height * sy);
    renderer_->setWindowTarget(dw, dh, pixels, designResolutionSize_);
}

// Two scales multiplied: frame units per design unit and drawable pixels per frame unit. A design
// scale of 0.667 on a drawable twice as wide as the frame gives 1.333.
float GLViewImpl::getDesignPixelScale() const {
    int dw = 0, dh = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &dw, &dh);
    const float drawable = frameSize_.width > 0 && dw > 0 ? static_cast<float>(dw) / frameSize_.width : 1.0f;
    return getScaleX() * drawable;
}

void GLViewImpl::swapBuffers() {
    if (!window_) return;
    SDL_GL_SwapWindow(window_);
    if (!shown_) {
        // Shown once it has something to show, so the launch's title and
        // size changes never flash.
        SDL_ShowWindow(window_);
        shown_ = true;
    }
}

void GLViewImpl::pollEvents() {
    if (!window_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    // Done on each poll, so a drawable whose size changed without a size event is picked up too.
    updateRendererTarget();
}

// Input is handled as it comes but does not end this wait; a request or the deadline does.
bool GLViewImpl::waitForFrame(FrameWake::Clock::time_point until) {
    if (!window_ || wakeEventType_ == 0) return FrameWake::waitUntil(until);
    for (;;) {
        // Tested at the top of each pass: a request made before the wait is found at once, and one
        // made during it sets its flag before the waker posts the event that ends the SDL wait
        // below.
        if (FrameWake::take()) return true;
        const auto now = FrameWake::Clock::now();
        if (now >= until) return false;
        // Rounded up: a wait that ends a little early would only spin.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
        SDL_Event event;
        // The wake event carries no meaning of its own, it just brings the loop back to the take
        // above. The cap of 1000 ms bounds one step and not the whole wait, as the loop goes on
        // until the deadline.
        if (SDL_WaitEventTimeout(&event, static_cast<int>(std::min<long long>(left, 1000))) &&
            event.type != wakeEventType_) {
            handleEvent(event);
        }
    }
}

// Unlike waitForFrame, this ends on the first event handled, since input may change the picture.
// Requests and work are looked at without being taken, so the frame that follows still finds them.
bool GLViewImpl::waitForRest(FrameWake::Clock::time_point until) {
    if (!window_ || wakeEventType_ == 0) return FrameWake::restUntil(until);
    // When work or a request is already there no rest begins, and endRest returns true for it.
    if (!FrameWake::beginRest()) return FrameWake::endRest();
    bool woken = false;
    while (!woken && !FrameWake::restBroken()) {
        const auto now = FrameWake::Clock::now();
        if (now >= until) break;
        // No shorter steps: the waker ends the wait, and a rest that woke
        // every so often would cost what the rest saves.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
        SDL_Event event;
        // SDL takes the time as an int of milliseconds, so a deadline more than about 24 days off
        // is cut to INT_MAX; the loop then waits again for the remainder.
        if (SDL_WaitEventTimeout(&event, static_cast<int>(std::min<long long>(left, INT_MAX))) &&
            event.type != wakeEventType_) {
            handleEvent(event);
            woken = true;
        }
    }
    // endRest stands first so that it runs whether or not an event woke the loop. With the order
    // swapped a handled event would skip it and the resting flag would stay set.
    return FrameWake::endRest() || woken;
}

// Looks at the head of the queue without removing anything. Another kind of event in between, such
// as a button press, ends the burst, so the listener has heard of the motion before that event is
// handled.
bool GLViewImpl::isMouseMotionNext() {
    SDL_Event next;
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_MOUSEMOTION && next.motion.which != SDL_TOUCH_MOUSEID;
}

void GLViewImpl::handleEvent(const SDL_Event& event) {
    InputInjector* input = InputInjector::getInstance();
    // The controller backend sees each event first; what it claims goes no further.
    if (SDLControllerBackend::getInstance()->handleEvent(event)) return;
    switch (event.type) {
    case SDL_QUIT:
        shouldClose_ = true;
        break;
    case SDL_DISPLAYEVENT:
        readScreenSize();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            shouldClose_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // Both events can come for one minimising, so minimised_ lets the application enter
            // the background once. shown_ leaves out a window that has not been displayed yet.
            if (!minimised_ && shown_) {
                minimised_ = true;
                if (Application* app = Application::getInstance()) app->enterBackground();
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            // What the window showed may be gone.
            Director::getInstance()->requestRedraw();
            // Undoes just what the case above did: being shown for the first time or uncovered is
            // no return from the background.
            if (minimised_) {
                minimised_ = false;
                if (Application* app = Application::getInstance()) app->enterForeground();
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Director::getInstance()->requestRedraw();
            // Calls the base method on purpose: the override would answer the window's own resize
            // by resizing the window.
            GLView::setFrameSize(static_cast<float>(event.window.data1), static_cast<float>(event.window.data2));
            updateRendererTarget();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The releases of held keys would never come.
            input->releaseAllKeys();
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN: {
        // Text, its deletion and the keys reach the field and the listeners
        // in the order they were typed, each when its turn comes in the
        // frame: whichever field takes the typing then gets them.
        if (event.key.keysym.sym == SDLK_BACKSPACE) {
            // Text editing repeats with the system; key listeners do not.
            input->deleteBackward();
        }
        // Below this line a held key counts once; the deletion above has already followed the
        // repeat.
        if (event.key.repeat) break;
        if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
            // The return key ends the typing, as the on-screen keyboard's done key.
            input->insertText("\n");
        }
        auto code = keyCodeFromSDL(event.key.keysym.sym);
        if (code != EventKeyboard::KeyCode::KEY_NONE) input->keyPressed(code);
        break;
    }
    case SDL_KEYUP: {
        auto code = keyCodeFromSDL(event.key.keysym.sym);
        if (code != EventKeyboard::KeyCode::KEY_NONE) input->keyReleased(code);
        break;
    }
    case SDL_TEXTINPUT:
        // The committed text replaces the unfinished composition, which would otherwise still be
        // held after the text has gone in.
        composition_.clear();
        input->insertText(event.text.text);
        break;
    case SDL_TEXTEDITING:
        composition_ = event.edit.text;
        break;
    case SDL_MOUSEMOTION: {
        // SDL also makes mouse events out of touches. The finger cases below report those touches,
        // so letting these through would count each one twice.
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        if (relativeMouse_) {
            // Motion queued right behind this one (a burst that waited while
            // the loop was busy) is the same move: the listener hears of the
            // sum once, at its last part, and the game gets one position for
            // the burst instead of one per event, without waiting for it.
            if (isMouseMotionNext()) {
                // With motions of 2, 3 and 4 counts queued together, the first two are just summed
                // here and the third goes to addRelativeMotion; the listener is called once and
                // reads 9.
                sumRelativeMotion(event.motion.xrel, event.motion.yrel);
            } else {
                addRelativeMotion(event.motion.xrel, event.motion.yrel);
            }
        }
        Vec2 p(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        input->mouseMovedInView(p);
        // While the left button is held, the mouse also moves touch 0, which the press below
        // began.
        if (leftDown_) input->touchMovedInView(0, p);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) break;
        Vec2 p(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        auto button = mouseButton(event.button.button);
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (down) {
            input->mouseDownInView(p, button);
        } else {
            input->mouseUpInView(p, button);
        }
        // The left button is also the interface's finger.
        if (event.button.button == SDL_BUTTON_LEFT) {
            // leftDown_ keeps touch 0 in pairs: a second press without a release begins no new
            // touch, and a release without a press ends none.
            if (down && !leftDown_) {
                leftDown_ = true;
                input->touchBeganInView(0, p);
            } else if (!down && leftDown_) {
                leftDown_ = false;
                input->touchEndedInView(0, p);
            }
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
        int x = 0, y = 0;
        // The wheel is reported at the mouse's current place in the window, which SDL is asked for
        // here.
        SDL_GetMouseState(&x, &y);
        float sy = static_cast<float>(event.wheel.y), sx = static_cast<float>(event.wheel.x);
        // A flipped wheel reports the opposite sign, and this turns it back. One step away from
        // the user arrives as 1, or as -1 when flipped; either way sy is 1 here and -1 is passed
        // on.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            sx = -sx;
            sy = -sy;
        }
        // The engine counts a wheel turned away from the user as negative.
        input->mouseScrolledInView(Vec2(static_cast<float>(x), static_cast<float>(y)), sx, -sy);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window: 0.5 across a 1280 wide frame is
        // 640.
        Vec2 p(event.tfinger.x * frameSize_.width, event.tfinger.y * frameSize_.height);
        int id = fingerId(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        // A move or release of a finger whose press was not seen has no id and is dropped.
        if (id < 0) break;
        if (event.type == SDL_FINGERDOWN) {
            input->touchBeganInView(id, p);
        } else if (event.type == SDL_FINGERMOTION) {
            input->touchMovedInView(id, p);
        } else {
            input->touchEndedInView(id, p);
            // Forgotten after the end was reported, so the id is free for the next finger.
            fingers().erase(event.tfinger.fingerId);
        }
        break;
    }
    default:
        break;
    }
}

void GLViewImpl::setIMEKeyboardState(bool open) {
    GLView::setIMEKeyboardState(open);
    if (!window_) return;
    if (open) {
        // The input method's candidate list opens under the field.
        if (ui::TextField* field = ui::TextField::getAttachedField()) {
            // The box is in the parent's coordinates, hence the way through world space before
            // convertToFrame.
            Rect box = field->getBoundingBox();
            Vec2 bottomLeft(box.getMinX(), box.getMinY()), topRight(box.getMaxX(), box.getMaxY());
            if (Node* parent = field->getParent()) {
                bottomLeft = parent->convertToWorldSpace(bottomLeft);
                topRight = parent->convertToWorldSpace(topRight);
            }
            Vec2 a = convertToFrame(bottomLeft), b = convertToFrame(topRight);
            // y turns over on the way to the frame, so the lower corner gets the larger y; min and
            // fabs restore a top-left corner and a positive size. At a scale of 0.667 and a design
            // height of 1080, a field from y = 100 to 160 maps to about 653 and 613: top 613,
            // height 40.
            SDL_Rect rect{static_cast<int>(std::min(a.x, b.x)), static_cast<int>(std::min(a.y, b.y)),
                          static_cast<int>(std::fabs(b.x - a.x)), static_cast<int>(std::fabs(b.y - a.y))};
            SDL_SetTextInputRect(&rect);
        }
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
        composition_.clear();
    }
}

void GLViewImpl::setCursorVisible(bool visible) {
    GLView::setCursorVisible(visible);
    if (window_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void GLViewImpl::setViewName(const std::string& name) {
    GLView::setViewName(name);
    if (window_) SDL_SetWindowTitle(window_, name.c_str());
}

void GLViewImpl::setFrameSize(float width, float height) {
    if (window_ && width > 0 && height > 0) {
        SDL_SetWindowSize(window_, static_cast<int>(width), static_cast<int>(height));
        int w = 0, h = 0;
        // The window manager may grant another size than the one asked for, so the base class
        // records what SDL reports.
        SDL_GetWindowSize(window_, &w, &h);
        GLView::setFrameSize(static_cast<float>(w), static_cast<float>(h));
    } else {
        GLView::setFrameSize(width, height);
    }
    updateRendererTarget();
}

void GLViewImpl::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    GLView::setDesignResolutionSize(width, height, policy);
    updateRendererTarget();
}

void GLViewImpl::setFullscreen() {
    GLView::setFullscreen();
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "GLViewImpl: full screen: %s\n", SDL_GetError());
    }
    readScreenSize();
    // SDL asks the window manager for the full-screen state; with none to
    // carry it out the window would keep its place and size, its right and
    // bottom off the screen.
    SDL_Rect screen;
    // `screen` is filled by the second call, so the window is placed only when that call
    // succeeded.
    if (!x11::managesFullScreen(window_) && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) == 0) {
        x11::placeWindow(window_, screen.x, screen.y, screen.w, screen.h);
    }
    // Read back after both attempts, so the frame size is what SDL reports even where the
    // full-screen call failed.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    GLView::setFrameSize(static_cast<float>(w), static_cast<float>(h));
    updateRendererTarget();
}

void GLViewImpl::setWindowed(int width, int height) {
    fullscreen_ = false;
    if (!window_) {
        GLView::setWindowed(width, height);
        return;
    }
    // Taken while the window still stands on its screen, since leaving full screen may move it.
    // SDL answers with a negative number on failure, and display 0 then serves.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    // Has to be read before the next call, which clears the flag.
    const bool wasFullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // A window of that size already stays where the user put it. One that
    // leaves full screen is sized and placed again even where SDL already
    // counts it so: the view itself covered the screen where no window
    // manager did, behind SDL's back.
    if (width > 0 && height > 0 && (wasFullscreen || w != width || h != height)) {
        SDL_SetWindowSize(window_, width, height);
        // Centred on the screen it stood on: a window manager keeps its
        // frame there, the title bar on the screen.
        const int centred = SDL_WINDOWPOS_CENTERED_DISPLAY(display);
        SDL_SetWindowPosition(window_, centred, centred);
    }
    SDL_GetWindowSize(window_, &w, &h);
    GLView::setFrameSize(static_cast<float>(w), static_cast<float>(h));
    updateRendererTarget();
}

bool GLViewImpl::setWindowIcon(const std::string& picturePath) {
    if (!window_) return false;
    Image image;
    if (!image.initWithImageFile(picturePath) || image.getWidth() <= 0) return false;
    // The surface borrows the image's pixels, four bytes each with no padding between rows, so the
    // image must outlive it. SDL_SetWindowIcon makes its own copy, which is why both can go when
    // this returns.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.getData(), image.getWidth(), image.getHeight(), 32,
                                                              image.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
    return true;
}

uintptr_t GLViewImpl::getNativeWindowHandle() const {
    if (!window_) return 0;
    SDL_SysWMinfo info;
    // SDL checks this version to learn which layout of the structure the caller was built with;
    // the query fails without it.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info)) {
        std::fprintf(stderr, "GLViewImpl: no window handle: %s\n", SDL_GetError());
        return 0;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) return static_cast<uintptr_t>(info.info.x11.window);
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
    // On Wayland a window has no number, so the handle is the address of its surface.
    if (info.subsystem == SDL_SYSWM_WAYLAND) return reinterpret_cast<uintptr_t>(info.info.wl.surface);
#endif
    return 0;
}

void GLViewImpl::setCursorGrab(bool grab) {
    GLView::setCursorGrab(grab);
    if (window_) SDL_SetWindowMouseGrab(window_, grab ? SDL_TRUE : SDL_FALSE);
}

void GLViewImpl::setRelativeMouseMode(bool on) {
    GLView::setRelativeMouseMode(on);
    if (window_) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
    // Read and thrown away: motion summed before the switch must not show up as a jump in the
    // first read after it.
    int dx = 0, dy = 0;
    readRelativeMotion(&dx, &dy);
}

// With a window the answer comes from SDL's flags; the value given to setInputFocus counts only
// without one.
bool GLViewImpl::hasInputFocus() const {
    if (!window_) return GLView::hasInputFocus();
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

Rect GLViewImpl::getWindowRect() const {
    if (!window_) return GLView::getWindowRect();
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    return Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

Image* GLViewImpl::captureFrame() {
    if (!window_ || !renderer_) return nullptr;
    SDL_GL_MakeCurrent(window_, context_);
    // Brings the renderer's target up to date with the drawable, whose size the off-screen buffer
    // takes below.
    updateRendererTarget();
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    if (dw <= 0 || dh <= 0) return nullptr;
    // The scene is drawn again into an off-screen buffer of the window's
    // size: the window's own pixels are undefined where it is covered, not
    // yet mapped or minimised.
    GLuint colour = 0, depthStencil = 0, framebuffer = 0;
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, dw, dh);
    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, dw, dh);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    std::vector<unsigned char> pixels;
    // An incomplete framebuffer leaves `pixels` empty: the buffers are still deleted below, and
    // the result is null.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // For this one frame the renderer draws to the off-screen buffer as its window. The 0 set
        // after the read-back returns it to the real one, and must come before the buffer is
        // deleted or later frames would still name it.
        renderer_->setWindowFramebuffer(framebuffer);
        renderer_->beginFrame();
        if (Scene* scene = Director::getInstance()->getRunningScene()) scene->visit(renderer_, Mat4::IDENTITY, 0);
        renderer_->endFrame();
        pixels = renderer_->readPixels(0, 0, dw, dh);
        renderer_->setWindowFramebuffer(0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depthStencil);
    glDeleteRenderbuffers(1, &colour);
    if (pixels.empty()) return nullptr;
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255; // the window has no see-through parts
    auto* image = new Image();
    if (!image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), dw, dh, 8, false)) {
        delete image;
        return nullptr;
    }
    return image;
}

} // namespace cocos2d
