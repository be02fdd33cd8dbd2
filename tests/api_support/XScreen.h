// The X server's own account of a window and the screen, read over a
// connection of the suite's (Xlib), not through SDL: where the window and
// its window manager's frame stand, the EWMH state a manager gave it, and a
// grab of the whole screen as the user sees it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _XDisplay; // Xlib's Display

namespace webapi_test {

struct XRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const XRect& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};
std::ostream& operator<<(std::ostream& out, const XRect& rect);

// What the screen showed at one moment, top row first.
class XScreenGrab {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    // The colour at (x, y) from the top-left corner; black off the grab.
    std::array<int, 3> at(int x, int y) const;
    // How many pixels of the rectangle lie within the tolerance of the colour.
    int countNear(const XRect& rect, std::array<int, 3> colour, int tolerance) const;
    bool saveTo(const std::string& path) const;

private:
    friend class XScreen;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgba_;
};

class XScreen {
public:
    XScreen();
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool isOpen() const { return display_ != nullptr; }
    // The root window's size: the screen's.
    XRect screen() const;
    // A window manager runs: the root's _NET_SUPPORTING_WM_CHECK names a window.
    bool hasWindowManager() const;
    // The window is mapped and viewable.
    bool isViewable(uintptr_t window) const;
    // Where the window stands on the screen.
    XRect placeOf(uintptr_t window) const;
    // Where its outermost window stands: the manager's frame round it, or
    // the window itself where nobody reparented it.
    XRect frameOf(uintptr_t window) const;
    bool isReparented(uintptr_t window) const;
    // The atom names of its _NET_WM_STATE.
    std::vector<std::string> netWmState(uintptr_t window) const;
    bool hasNetWmState(uintptr_t window, const std::string& state) const;
    // The whole screen as it stands.
    XScreenGrab grab() const;

private:
    uintptr_t outermost(uintptr_t window) const;
    // The 32-bit items of a property of that type (XA_WINDOW, XA_ATOM);
    // empty where it is not set.
    std::vector<unsigned long> longsOf(uintptr_t window, const char* name, unsigned long type) const;
    _XDisplay* display_ = nullptr;
};

} // namespace webapi_test
