/*
 * Asks the X server about windows and the screen, and copies the screen into an RGBA buffer. The
 * queries share the one connection opened in the constructor. A frame is found by climbing the
 * window tree to the last ancestor below the root and translating its corner to root coordinates,
 * while window properties are read through longsOf(). A filled XScreenGrab holds its own pixels
 * and needs no connection afterwards.
 */
#include "api_support/XScreen.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "renderer/CCImage.h"

// Last: Xlib's macros (None, Status, Bool) would clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace webapi_test {

// Follows the X geometry form: 800 wide and 600 high at (10, 20) prints as 800x600+10+20.
std::ostream& operator<<(std::ostream& out, const XRect& rect) {
    return out << rect.width << "x" << rect.height << "+" << rect.x << "+" << rect.y;
}

std::array<int, 3> XScreenGrab::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0};
    // Rows are packed at four bytes a pixel: on a grab 100 wide, (5, 2) starts at byte (2 * 100 +
    // 5) * 4 = 820.
    const uint8_t* p = rgba_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2]};
}

int XScreenGrab::countNear(const XRect& rect, std::array<int, 3> colour, int tolerance) const {
    int count = 0;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            const std::array<int, 3> p = at(x, y);
            // at() answers black off the grab, so outside pixels are ruled out here, or a search
            // for black would count them. The tolerance holds for each channel and includes its
            // bound: with 10 around 100, 110 matches and 111 does not.
            bool near = x >= 0 && y >= 0 && x < width_ && y < height_;
            for (size_t k = 0; k < 3 && near; ++k) near = std::abs(p[k] - colour[k]) <= tolerance;
            count += near ? 1 : 0;
        }
    }
    return count;
}

bool XScreenGrab::saveTo(const std::string& path) const {
    if (rgba_.empty()) return false;
    cocos2d::Image image;
    if (!image.initWithRawData(rgba_.data(), static_cast<ssize_t>(rgba_.size()), width_, height_, 8, false)) {
        return false;
    }
    return image.saveToFile(path);
}

// A null name takes the display from the DISPLAY variable. On failure display_ stays null, which
// isOpen() reports.
XScreen::XScreen() : display_(XOpenDisplay(nullptr)) {}

XScreen::~XScreen() {
    if (display_) XCloseDisplay(display_);
}

XRect XScreen::screen() const {
    if (!display_) return {};
    const int number = DefaultScreen(display_);
    return {0, 0, DisplayWidth(display_, number), DisplayHeight(display_, number)};
}

std::vector<unsigned long> XScreen::longsOf(uintptr_t window, const char* name, unsigned long type) const {
    std::vector<unsigned long> values;
    // True asks for an existing atom only: a name no client has interned gives None instead of
    // being created on the server.
    const Atom property = display_ && window ? XInternAtom(display_, name, True) : None;
    if (property == None) return values;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads at most 64 items. A property that is not set also returns Success, but with format 0,
    // so the status alone does not prove there are items.
    if (XGetWindowProperty(display_, window, property, 0, 64, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data) XFree(data);
    return values;
}

bool XScreen::hasWindowManager() const {
    if (!display_) return false;
    const std::vector<unsigned long> check =
        longsOf(DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return !check.empty() && check[0] != 0;
}

bool XScreen::isViewable(uintptr_t window) const {
    XWindowAttributes attributes;
    return display_ && window && XGetWindowAttributes(display_, window, &attributes) &&
           attributes.map_state == IsViewable;
}

XRect XScreen::placeOf(uintptr_t window) const {
    XWindowAttributes attributes;
    if (!display_ || !window || !XGetWindowAttributes(display_, window, &attributes)) return {};
    int x = 0, y = 0;
    Window child = 0;
    // The window's own x and y are relative to its parent, which may be a manager's frame, so its
    // corner is translated to the root.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

uintptr_t XScreen::outermost(uintptr_t window) const {
    if (!display_ || !window) return 0;
    const Window root = DefaultRootWindow(display_);
    Window at = window;
    // Climbs one parent a turn and stops below the root. Starting at the root itself, the parent
    // is 0 and the root comes back.
    for (;;) {
        Window rootOf = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, at, &rootOf, &parent, &children, &count)) return at;
        if (children) XFree(children);
        if (parent == root || parent == 0) return at;
        at = parent;
    }
}

XRect XScreen::frameOf(uintptr_t window) const { return placeOf(outermost(window)); }

bool XScreen::isReparented(uintptr_t window) const { return window && outermost(window) != window; }

std::vector<std::string> XScreen::netWmState(uintptr_t window) const {
    std::vector<std::string> names;
    for (unsigned long atom : longsOf(window, "_NET_WM_STATE", XA_ATOM)) {
        if (char* name = XGetAtomName(display_, atom)) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

bool XScreen::hasNetWmState(uintptr_t window, const std::string& state) const {
    const std::vector<std::string> states = netWmState(window);
    return std::find(states.begin(), states.end(), state) != states.end();
}

XScreenGrab XScreen::grab() const {
    XScreenGrab grab;
    const XRect whole = screen();
    // screen() is empty without a connection, so this also keeps a null display from XGetImage.
    if (whole.width <= 0) return grab;
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), 0, 0, static_cast<unsigned>(whole.width),
                              static_cast<unsigned>(whole.height), AllPlanes, ZPixmap);
    if (!image) return grab;
    grab.width_ = whole.width;
    grab.height_ = whole.height;
    grab.rgba_.resize(static_cast<size_t>(whole.width) * whole.height * 4);
    // A 24-bit TrueColor screen: each pixel's channels under its masks.
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        // The mask moves down with the count and ends as the channel's largest value. Mask 0xff00
        // and pixel 0x123456 give shift 8 and mask 0xff, so the result is 0x34. A zero mask gives
        // 0.
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<uint8_t>(mask ? ((pixel >> shift) & mask) * 255 / mask : 0);
    };
    for (int y = 0; y < whole.height; ++y) {
        for (int x = 0; x < whole.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            uint8_t* out = grab.rgba_.data() + (static_cast<size_t>(y) * whole.width + x) * 4;
            out[0] = channel(pixel, image->red_mask);
            out[1] = channel(pixel, image->green_mask);
            out[2] = channel(pixel, image->blue_mask);
            out[3] = 255;
        }
    }
    // Frees the pixel data too; the grab has its own copy by now.
    XDestroyImage(image);
    return grab;
}

} // namespace webapi_test
