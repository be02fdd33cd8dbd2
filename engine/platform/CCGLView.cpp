/*
 * Does the resolution arithmetic that a window and the headless view share, and keeps the mouse
 * motion sums and the VR renderer. Frame size, design size and policy go into
 * updateDesignResolutionSize, which derives the two scales and the viewport. The visible area and
 * both coordinate conversions build on those results, so a change to an input must end in that
 * call.
 */
#include "platform/CCGLView.h"

#include <algorithm>

#include "vr/CCVRProtocol.h"

namespace cocos2d {

namespace {
GLContextAttrs s_contextAttrs;
}

GLView::GLView() { updateDesignResolutionSize(); }

GLView::~GLView() {
    if (vr_) vr_->cleanup();
}

void GLView::setGLContextAttrs(GLContextAttrs& attrs) { s_contextAttrs = attrs; }
GLContextAttrs GLView::getGLContextAttrs() { return s_contextAttrs; }

void GLView::setVR(VRIRenderer* vrRenderer) {
    // Setting the renderer already held must do nothing: the reset below would delete the very
    // object it is given.
    if (vr_.get() == vrRenderer) return;
    if (vr_) vr_->cleanup();
    vr_.reset(vrRenderer);
    if (vr_) vr_->setup(this);
}

void GLView::setWindowed(int width, int height) {
    fullscreen_ = false;
    if (width > 0 && height > 0) setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

void GLView::sumRelativeMotion(int dx, int dy) {
    relativeX_ += dx;
    relativeY_ += dy;
}

void GLView::addRelativeMotion(int dx, int dy) {
    sumRelativeMotion(dx, dy);
    if (motionListener_) {
        // The listener may clear itself (a capture let go) while it runs.
        const std::function<void()> listener = motionListener_;
        listener();
    }
}

void GLView::setRelativeMotionListener(const void* owner, std::function<void()> listener) {
    motionOwner_ = owner;
    motionListener_ = std::move(listener);
}

void GLView::clearRelativeMotionListener(const void* owner) {
    if (owner != motionOwner_) return;
    motionOwner_ = nullptr;
    motionListener_ = nullptr;
}

void GLView::readRelativeMotion(int* dx, int* dy) {
    if (dx) *dx = relativeX_;
    if (dy) *dy = relativeY_;
    relativeX_ = relativeY_ = 0;
}

void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    updateDesignResolutionSize();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    designResolutionSize_ = Size(width, height);
    resolutionPolicy_ = policy;
    updateDesignResolutionSize();
}

// Worked with a 1280x960 frame and a 1920x1080 design: the raw scales are 0.667 and 0.889.
// SHOW_ALL takes 0.667 and gives a 1280x720 viewport at (0, 120), with bars above and below;
// NO_BORDER takes 0.889 and gives about 1707x960 at (-213, 0), cut at both sides.
void GLView::updateDesignResolutionSize() {
    if (frameSize_.width <= 0 || frameSize_.height <= 0) return;
    scaleX_ = frameSize_.width / designResolutionSize_.width;
    scaleY_ = frameSize_.height / designResolutionSize_.height;
    switch (resolutionPolicy_) {
    case ResolutionPolicy::NO_BORDER:
        scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
        break;
    case ResolutionPolicy::SHOW_ALL:
        scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        scaleX_ = scaleY_;
        // The design width itself is rewritten to fill the frame: 1280 / 0.889 = 1440 in the
        // example above. A later resize is not skewed by that, as this policy replaces the X scale
        // before using it.
        designResolutionSize_.width = frameSize_.width / scaleX_;
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        scaleY_ = scaleX_;
        designResolutionSize_.height = frameSize_.height / scaleY_;
        break;
    default:
        break;
    }
    float viewW = designResolutionSize_.width * scaleX_;
    float viewH = designResolutionSize_.height * scaleY_;
    viewPortRect_.setRect((frameSize_.width - viewW) / 2, (frameSize_.height - viewH) / 2, viewW, viewH);
}

Size GLView::getVisibleSize() const {
    if (resolutionPolicy_ == ResolutionPolicy::NO_BORDER) {
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    }
    return designResolutionSize_;
}

// In the NO_BORDER example the frame shows 1440x1080 design units, so the visible part starts at
// ((1920 - 1440) / 2, 0) = (240, 0).
Vec2 GLView::getVisibleOrigin() const {
    if (resolutionPolicy_ == ResolutionPolicy::NO_BORDER) {
        return Vec2((designResolutionSize_.width - frameSize_.width / scaleX_) / 2,
                    (designResolutionSize_.height - frameSize_.height / scaleY_) / 2);
    }
    return Vec2::ZERO;
}

Rect GLView::getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }

Vec2 GLView::convertToDesign(const Vec2& p) const {
    float x = (p.x - viewPortRect_.origin.x) / scaleX_;
    float yDown = (p.y - viewPortRect_.origin.y) / scaleY_;
    // The frame counts y from the top, the design from the bottom: the frame point (0, 120) of the
    // SHOW_ALL example gives y = 1080, the design's top edge.
    return Vec2(x, designResolutionSize_.height - yDown);
}

Vec2 GLView::convertToFrame(const Vec2& p) const {
    float x = p.x * scaleX_ + viewPortRect_.origin.x;
    float y = (designResolutionSize_.height - p.y) * scaleY_ + viewPortRect_.origin.y;
    return Vec2(x, y);
}

GLViewHeadless* GLViewHeadless::create(const std::string& viewName) {
    auto* view = new GLViewHeadless();
    view->setViewName(viewName);
    view->autorelease();
    return view;
}

GLViewHeadless* GLViewHeadless::createWithRect(const std::string& viewName, const Rect& rect) {
    GLViewHeadless* view = create(viewName);
    view->setFrameSize(rect.size.width, rect.size.height);
    return view;
}

} // namespace cocos2d
