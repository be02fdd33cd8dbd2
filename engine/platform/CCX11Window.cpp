#include "platform/CCX11Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <vector>

namespace cocos2d {
namespace x11 {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

bool x11Handles(SDL_Window* window, Display** display, Window* handle) {
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    *display = info.info.x11.display;
    *handle = info.info.x11.window;
    return *display != nullptr;
}

// A property read may name a window that is gone by now (a manager that
// ended); Xlib's own handler would end the program on that error.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// The values of a 32-bit property (windows or atoms) of `of`; empty when it
// is not set or the window is gone.
std::vector<unsigned long> longsOf(Display* display, Window of, const char* name, Atom type) {
    std::vector<unsigned long> values;
    const Atom property = XInternAtom(display, name, True);
    if (property == None) return values;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, of, property, 0, 1024, False, type, &actualType, &format, &count, &after, &data) ==
            Success &&
        data && actualType == type && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data) XFree(data);
    return values;
}

} // namespace

bool managesFullScreen(SDL_Window* window) {
    Display* display = nullptr;
    Window handle = 0;
    if (!x11Handles(window, &display, &handle)) return true;
    const Window root = DefaultRootWindow(display);
    XSync(display, False);
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(ignoreErrors);
    bool manages = false;
    const std::vector<unsigned long> check = longsOf(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (!check.empty() && check[0] != 0) {
        const std::vector<unsigned long> itself = longsOf(display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
        const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
        if (!itself.empty() && itself[0] == check[0] && fullScreen != None) {
            for (unsigned long atom : longsOf(display, root, "_NET_SUPPORTED", XA_ATOM)) {
                manages = manages || atom == fullScreen;
            }
        }
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    return manages;
}

void placeWindow(SDL_Window* window, int x, int y, int width, int height) {
    Display* display = nullptr;
    Window handle = 0;
    if (!x11Handles(window, &display, &handle) || width <= 0 || height <= 0) return;
    XMoveResizeWindow(display, handle, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XRaiseWindow(display, handle);
    XFlush(display);
}

#else

bool managesFullScreen(SDL_Window*) { return true; }
void placeWindow(SDL_Window*, int, int, int, int) {}

#endif

} // namespace x11
} // namespace cocos2d
