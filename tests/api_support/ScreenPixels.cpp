#include "api_support/ScreenPixels.h"

#include <cstdlib>

#include "renderer/CCImage.h"

namespace webapi_test {

Pixel pixelAt(const cocos2d::Image* image, int x, int y) {
    const int row = image->getHeight() - 1 - y;
    const unsigned char* p = image->getData() + (static_cast<size_t>(row) * image->getWidth() + x) * 4;
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult nearColour(Pixel got, Pixel want, int tolerance) {
    for (size_t i = 0; i < 3; ++i) {
        if (std::abs(got[i] - want[i]) > tolerance) {
            return ::testing::AssertionFailure() << "pixel (" << got[0] << ", " << got[1] << ", " << got[2]
                                                 << ") wanted (" << want[0] << ", " << want[1] << ", " << want[2]
                                                 << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace webapi_test
