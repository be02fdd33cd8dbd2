// Pixels of a captured window, for the suites that check a page's picture at
// chosen points, and the real window such a suite draws in.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "math/Vec2.h"

namespace cocos2d {
class GLView;
class Image;
class Node;
}  // namespace cocos2d

namespace webapi_test {

using Pixel = std::array<int, 3>;

// The colour at (x, y), y counted from the bottom as on screen; the capture
// holds its top row first.
Pixel pixelAt(const cocos2d::Image* image, int x, int y);

// The design point at these fractions of a node's width and height.
cocos2d::Vec2 pointIn(const cocos2d::Node* node, float fx, float fy);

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

// A page suite's fixture drawing in a real window: skipped where no display
// exists, the window opened before the fixture sets up, and the fixture torn
// down only when its window opened.
template <class Fixture>
class InWindow : public Fixture {
protected:
    explicit InWindow(const char* title) : title_(title) {}

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under scripts/xvfb-test)";
        ASSERT_TRUE(window.open(title_));
        Fixture::SetUp();
    }
    void TearDown() override {
        if (window.isOpen()) Fixture::TearDown();
    }

    // Draws `frames` frames, keeps the last and writes it to `path`.
    void captureTo(const std::string& path, int frames = 1) {
        this->pump.frames(frames);
        ASSERT_TRUE(window.capture(path));
        frame = window.frame();
    }
    // The captured pixel at a design point (y up).
    Pixel at(float x, float y) const { return window.at(x, y); }

    TestWindow window;
    const cocos2d::Image* frame = nullptr;

private:
    const char* title_;
};

}  // namespace webapi_test
