// Pixels of a captured window, for the suites that check a page's picture at
// chosen points.
#pragma once

#include <gtest/gtest.h>

#include <array>

namespace cocos2d {
class Image;
}

namespace webapi_test {

using Pixel = std::array<int, 3>;

// The colour at (x, y), y counted from the bottom as on screen; the capture
// holds its top row first.
Pixel pixelAt(const cocos2d::Image* image, int x, int y);

// Every channel within the tolerance of the wanted colour.
::testing::AssertionResult nearColour(Pixel got, Pixel want, int tolerance = 12);

}  // namespace webapi_test
