#pragma once

struct SDL_Window;

namespace cocos2d {
namespace x11 {

// What the window's own X server says about full screen. SDL asks a window
// manager for it (the EWMH state _NET_WM_STATE_FULLSCREEN); where none runs,
// nobody carries the request out and the window keeps its place and size,
// so the view places the window itself.

// Whether a window manager runs on the window's X server that carries out
// the EWMH full-screen state: the root's _NET_SUPPORTING_WM_CHECK names a
// window that names itself (a manager that died leaves the root's property
// behind), and the root's _NET_SUPPORTED lists _NET_WM_STATE_FULLSCREEN.
// True for a window that is not on X11: its system does full screen itself.
bool managesFullScreen(SDL_Window* window);

// Moves and resizes the X window to the rectangle (screen pixels from the
// top-left corner) and raises it above its siblings.
void placeWindow(SDL_Window* window, int x, int y, int width, int height);

} // namespace x11
} // namespace cocos2d
