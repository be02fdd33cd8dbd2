// Pixels of a captured window, for the suites that check a page's picture at
// chosen points, and the real window such a suite draws in.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace cocos2d {
class GLView;
class Image;
}  // namespace cocos2d

namespace webapi_test {

using Pixel = std::array<int, 3>;

// The colour at (x, y), y counted from the bottom as on screen; the capture
// holds its top row first.
Pixel pixelAt(const cocos2d::Image* image, int x, int y);

// Every channel within the tolerance of the wanted colour.
::testing::AssertionResult nearColour(Pixel got, Pixel want, int tolerance = 12);

// A suite's window of 1280 x 720 showing the 1920 x 1080 design screen whole,
// as the program opens it, and the captures of what it drew.
class TestWindow {
public:
    TestWindow() = default;
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    ~TestWindow();

    // Opens the window and makes it the director's view.
    ::testing::AssertionResult open(const char* title);
    bool isOpen() const { return view_ != nullptr; }

    // Keeps the window's last drawn frame and writes it to `path`.
    ::testing::AssertionResult capture(const std::string& path);
    const cocos2d::Image* frame() const { return frame_; }
    // The colour of the kept frame at a design point (y up).
    Pixel at(float x, float y) const;

private:
    cocos2d::GLView* view_ = nullptr;
    cocos2d::Image* frame_ = nullptr;
};

}  // namespace webapi_test
