/*
 * Opens a real window, keeps one captured frame of it and reads single colours back from that
 * frame. Callers work in 1920 x 1080 design points, which are scaled to the frame's pixels and
 * then flipped to its top-first rows. A capture must have succeeded before a colour is read.
 */
#include "api_support/ScreenPixels.h"

#include <cstdlib>

#include "2d/CCNode.h"
#include "base/CCDirector.h"
#include "platform/CCGLView.h"
#include "platform/CCGLViewImpl.h"
#include "renderer/CCImage.h"

namespace webapi_test {

cocos2d::Vec2 pointIn(const cocos2d::Node* node, float fx, float fy) {
    const cocos2d::Size size = node->getContentSize();
    return node->convertToWorldSpace(cocos2d::Vec2(size.width * fx, size.height * fy));
}

Pixel pixelAt(const cocos2d::Image* image, int x, int y) {
    // In a frame 720 high, y = 0 reads row 719 and y = 719 reads row 0.
    const int row = image->getHeight() - 1 - y;
    // Four bytes are stepped over per pixel and the fourth is left unread, so the image must hold
    // four-byte pixels.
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

TestWindow::~TestWindow() {
    if (frame_) frame_->release();
}

::testing::AssertionResult TestWindow::open(const char* title) {
    view_ = cocos2d::GLViewImpl::createWithRect(title, cocos2d::Rect(0, 0, 1280, 720));
    if (!dynamic_cast<cocos2d::GLViewImpl*>(view_)) {
        // Keeps isOpen() false, which makes InWindow skip the fixture's tear-down.
        view_ = nullptr;
        return ::testing::AssertionFailure() << "a display exists but no GL window opens";
    }
    cocos2d::Director::getInstance()->setOpenGLView(view_);
    // Both sizes are 16:9, so SHOW_ALL leaves no borders and the plain scaling in at() holds.
    view_->setDesignResolutionSize(1920, 1080, cocos2d::ResolutionPolicy::SHOW_ALL);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TestWindow::capture(const std::string& path) {
    // The earlier frame is given up here, so a pointer taken from frame() must be fetched again
    // after each capture.
    if (frame_) frame_->release();
    frame_ = view_ ? view_->captureFrame() : nullptr;
    if (!frame_) return ::testing::AssertionFailure() << "no frame captured";
    if (frame_->getWidth() != 1280) return ::testing::AssertionFailure() << "a frame " << frame_->getWidth() << " wide";
    frame_->saveToFile(path);
    return ::testing::AssertionSuccess();
}

Pixel TestWindow::at(float x, float y) const {
    // Design point (960, 540) reads pixel (640, 360) of a 1280 x 720 frame; x must stay below 1920
    // and y below 1080.
    return pixelAt(frame_, static_cast<int>(x * frame_->getWidth() / 1920), static_cast<int>(y * frame_->getHeight() / 1080));
}

}  // namespace webapi_test
