/*
 * Scrolls a container node inside a fixed view by moving the container's position, which is the
 * only record of the offset. A touch goes through onTouchBegan and onTouchMoved, which drag the
 * container; onTouchEnded then starts a glide timer that slows down and hands over to
 * relocateContainer() to settle within the bounds. Settling and animated offsets share a second
 * timer, and a new touch stops both. Children and content size are passed on to the container, so
 * calls meant for the view node itself are written with Layer:: in front.
 */
#include "extension/CCScrollView.h"

#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCTouch.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {
namespace extension {

namespace {

// The glide's speed is multiplied by this at each step and ends once it is down to the distance
// below. A speed of 10 takes 45 steps to get there.
constexpr float kScrollDeaccelerateRate = 0.95f;
constexpr float kScrollDeaccelerateDistance = 1.0f;
constexpr float kBounceDuration = 0.15f;
// Part of the view's size that a bouncing glide may run past the bounds.
constexpr float kInsetRatio = 0.2f;
// A finger must travel this far before a touch counts as a drag.
constexpr float kMoveThreshold = 7.0f;

// Separate keys let the glide and the animated offset be stopped independently.
const char* const kGlideKey = "zerva_scrollview_glide";
const char* const kAnimateKey = "zerva_scrollview_animate";

// Falls back to the director's dispatcher when the node has none of its own.
EventDispatcher* dispatcherOf(Node* node) {
    EventDispatcher* dispatcher = node->getEventDispatcher();
    return dispatcher ? dispatcher : Director::getInstance()->getEventDispatcher();
}

} // namespace

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() {
    // The listener's callbacks capture this, so it must be removed before the view is gone.
    setTouchEnabled(false);
}

ScrollView* ScrollView::create(Size size, Node* container) {
    auto* view = new (std::nothrow) ScrollView();
    if (view && view->initWithViewSize(size, container)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

ScrollView* ScrollView::create() {
    auto* view = new (std::nothrow) ScrollView();
    if (view && view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool ScrollView::init() {
    return initWithViewSize(Size(200, 200), nullptr);
}

bool ScrollView::initWithViewSize(Size size, Node* container) {
    if (!Layer::init()) {
        return false;
    }
    _container = container;
    // Only a container made here gets its anchor set to the lower left corner; one passed in keeps
    // its own settings.
    if (!_container) {
        _container = Layer::create();
        _container->setIgnoreAnchorPointForPosition(false);
        _container->setAnchorPoint(Vec2::ZERO);
    }
    setViewSize(size);
    setTouchEnabled(true);
    _touches.clear();
    _delegate = nullptr;
    _bounceable = true;
    _clippingToBounds = true;
    _direction = Direction::BOTH;
    _container->setPosition(Vec2::ZERO);
    _touchLength = 0.0f;
    // Added to the view node itself; the other children go into the container.
    Layer::addChild(_container, 0, Node::INVALID_TAG);
    return true;
}

bool ScrollView::isNodeVisible(Node* node) {
    const Vec2 offset = getContentOffset();
    const Size size = getViewSize();
    const float scale = getZoomScale();
    // The view's rectangle in the container's own units, which is the space of a child's bounding
    // box. With an offset of -100, a scale of 2 and a view 200 wide, it starts at x 50 and is 100
    // wide.
    Rect viewRect(-offset.x / scale, -offset.y / scale, size.width / scale, size.height / scale);
    return viewRect.intersectsRect(node->getBoundingBox());
}

void ScrollView::pause(Ref* /*sender*/) {
    _container->pause();
}

void ScrollView::resume(Ref* /*sender*/) {
    _container->resume();
}

void ScrollView::setTouchEnabled(bool enabled) {
    // The old listener goes first in either case, so enabling twice still leaves one listener.
    if (_touchListener) {
        dispatcherOf(this)->removeEventListener(_touchListener);
        _touchListener->release();
        _touchListener = nullptr;
    }
    if (enabled) {
        _touchListener = EventListenerTouchOneByOne::create();
        // The view holds its own reference, released above, so the pointer stays valid whatever
        // the dispatcher does with its own.
        _touchListener->retain();
        _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        dispatcherOf(this)->addEventListenerWithSceneGraphPriority(_touchListener, this);
    } else {
        // A drag in progress is forgotten, since its end will no longer be reported.
        _dragging = false;
        _touchMoved = false;
        _touches.clear();
    }
}

bool ScrollView::isTouchEnabled() const {
    return _touchListener != nullptr;
}

void ScrollView::setSwallowTouches(bool needSwallow) {
    // The choice is kept on the listener alone: it is ignored while touch is off and must be made
    // again after setTouchEnabled(), which builds a new listener.
    if (_touchListener) {
        _touchListener->setSwallowTouches(needSwallow);
    }
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    // With bouncing on, the offset is not limited here, so a drag can pull the content past its
    // bounds until release settles it.
    if (!_bounceable) {
        const Vec2 minOffset = minContainerOffset();
        const Vec2 maxOffset = maxContainerOffset();
        offset.x = std::max(minOffset.x, std::min(maxOffset.x, offset.x));
        offset.y = std::max(minOffset.y, std::min(maxOffset.y, offset.y));
    }
    _container->setPosition(offset);
    if (_delegate) {
        _delegate->scrollViewDidScroll(this);
    }
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float dt) {
    // Both timers write the container's position, so the glide has to stop before the animation
    // starts.
    unschedule(kGlideKey);
    // A zero duration would be a divisor in performedAnimatedScroll(), so the offset is set at
    // once instead.
    if (dt <= 0.0f) {
        stopAnimatedContentOffset();
        setContentOffset(offset, false);
        return;
    }
    // Starting from the current position lets a call made during another animation carry on
    // without a jump.
    animFrom_ = _container->getPosition();
    animTo_ = offset;
    animElapsed_ = 0.0f;
    animDuration_ = dt;
    animating_ = true;
    schedule([this](float delta) { performedAnimatedScroll(delta); }, kAnimateKey);
}

void ScrollView::performedAnimatedScroll(float dt) {
    // The finger wins over an animation that is still running.
    if (_dragging) {
        stopAnimatedContentOffset();
        return;
    }
    animElapsed_ += dt;
    float t = std::min(1.0f, animElapsed_ / animDuration_);
    // ease out: quick start, gentle landing
    float eased = 1.0f - (1.0f - t) * (1.0f - t);
    // Set directly, without the limits of setContentOffset(). Halfway through the time, t is 0.5
    // and eased is 0.75, so three quarters of the way is done.
    _container->setPosition(animFrom_ + (animTo_ - animFrom_) * eased);
    if (_delegate) {
        _delegate->scrollViewDidScroll(this);
    }
    if (t >= 1.0f) {
        stopAnimatedContentOffset();
    }
}

// Leaves the container wherever the animation had brought it.
void ScrollView::stopAnimatedContentOffset() {
    if (animating_) {
        animating_ = false;
        unschedule(kAnimateKey);
    }
}

Vec2 ScrollView::getContentOffset() {
    return _container->getPosition();
}

void ScrollView::setZoomScale(float scale) {
    // Kept between _minScale and _maxScale: with 0.5 and 3, a request for 5 gives 3.
    _container->setScale(std::max(_minScale, std::min(_maxScale, scale)));
    if (_delegate) {
        _delegate->scrollViewDidZoom(this);
    }
}

// The zoom changes at once whatever the flag says.
void ScrollView::setZoomScale(float scale, bool /*animated*/) {
    setZoomScale(scale);
}

float ScrollView::getZoomScale() {
    return _container->getScale();
}

// At offset zero the container's origin lies on the view's lower left corner, the furthest it goes
// right or up without bouncing.
Vec2 ScrollView::maxContainerOffset() {
    return Vec2::ZERO;
}

// The offset at which the content's right and top edges meet the view's. A view of 200 over
// content of 500 gives -300; content of 100 gives 100, which is above the maximum of zero.
Vec2 ScrollView::minContainerOffset() {
    return Vec2(_viewSize.width - _container->getContentSize().width * _container->getScaleX(),
                _viewSize.height - _container->getContentSize().height * _container->getScaleY());
}

void ScrollView::setViewSize(Size size) {
    _viewSize = size;
    // Sets the node's own size; the override of setContentSize() would resize the container
    // instead.
    Layer::setContentSize(size);
}

Node* ScrollView::getContainer() {
    return _container;
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == _container) {
        return;
    }
    if (_container) {
        // The override of removeChild() looks inside the container, so the container itself has to
        // be removed through Layer.
        Layer::removeChild(_container, true);
    }
    _container = container;
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2::ZERO);
    Layer::addChild(_container, 0, Node::INVALID_TAG);
    setViewSize(_viewSize);
}

// Stores the limits for a bouncing glide. A view of 200 over content of 500 has bounds of -300 to
// 0 and insets of -340 to 40.
void ScrollView::updateInset() {
    if (_container) {
        _maxInset = maxContainerOffset();
        _maxInset = Vec2(_maxInset.x + _viewSize.width * kInsetRatio, _maxInset.y + _viewSize.height * kInsetRatio);
        _minInset = minContainerOffset();
        _minInset = Vec2(_minInset.x - _viewSize.width * kInsetRatio, _minInset.y - _viewSize.height * kInsetRatio);
    }
}

void ScrollView::setContentSize(const Size& size) {
    if (_container) {
        _container->setContentSize(size);
        updateInset();
    }
}

// Answers with the size of the content, not of the view; getViewSize() gives the latter.
const Size& ScrollView::getContentSize() const {
    return _container ? _container->getContentSize() : Layer::getContentSize();
}

void ScrollView::addChild(Node* child, int zOrder, int tag) {
    // The container is the one child that belongs to the view node; sending it on would add it to
    // itself.
    if (_container != child) {
        _container->addChild(child, zOrder, tag);
    } else {
        Layer::addChild(child, zOrder, tag);
    }
}

void ScrollView::addChild(Node* child, int zOrder, const std::string& name) {
    if (_container != child) {
        _container->addChild(child, zOrder, name);
    } else {
        Layer::addChild(child, zOrder, name);
    }
}

void ScrollView::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

// Empties the container but keeps it in place, so the view can be filled again.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    _container->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (_container) {
        _container->removeChild(child, cleanup);
    }
}

// Multiplies the scales of the node and its ancestors onto the view size. Rotation is not taken
// into account.
Rect ScrollView::getViewRect() {
    Vec2 screenPos = convertToWorldSpace(Vec2::ZERO);
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    for (Node* p = getParent(); p; p = p->getParent()) {
        scaleX *= p->getScaleX();
        scaleY *= p->getScaleY();
    }
    // A mirrored view extends to the left of its origin: at x 300 with a width of 200 and a scale
    // of -1, the rectangle starts at 100 and is 200 wide.
    if (scaleX < 0.0f) {
        screenPos.x += _viewSize.width * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0.0f) {
        screenPos.y += _viewSize.height * scaleY;
        scaleY = -scaleY;
    }
    return Rect(screenPos.x, screenPos.y, _viewSize.width * scaleX, _viewSize.height * scaleY);
}

bool ScrollView::hasVisibleParents() const {
    for (const Node* p = getParent(); p; p = p->getParent()) {
        if (!p->isVisible()) {
            return false;
        }
    }
    return true;
}

void ScrollView::relocateContainer(bool animated) {
    const Vec2 old = _container->getPosition();
    const Vec2 minOffset = minContainerOffset();
    const Vec2 maxOffset = maxContainerOffset();
    float newX = old.x;
    float newY = old.y;
    if (_direction == Direction::BOTH || _direction == Direction::HORIZONTAL) {
        // The order matters when the content is smaller than the view and the minimum exceeds the
        // maximum. Horizontally the maximum is applied last, so the content rests at the left;
        // vertically the minimum is last, so it rests at the top.
        newX = std::max(newX, minOffset.x);
        newX = std::min(newX, maxOffset.x);
    }
    if (_direction == Direction::BOTH || _direction == Direction::VERTICAL) {
        newY = std::min(newY, maxOffset.y);
        newY = std::max(newY, minOffset.y);
    }
    if (newY != old.y || newX != old.x) {
        setContentOffset(Vec2(newX, newY), animated);
    }
}

// Moves by the last drag distance at each step and shrinks it, without using the time passed, so
// the glide's speed follows the frame rate.
void ScrollView::deaccelerateScrolling(float /*dt*/) {
    if (_dragging) {
        unschedule(kGlideKey);
        return;
    }
    Vec2 maxInset = _bounceable ? _maxInset : maxContainerOffset();
    Vec2 minInset = _bounceable ? _minInset : minContainerOffset();
    Vec2 position = _container->getPosition() + _scrollDistance;
    float newX = std::max(std::min(position.x, maxInset.x), minInset.x);
    float newY = std::max(std::min(position.y, maxInset.y), minInset.y);
    _scrollDistance = _scrollDistance * kScrollDeaccelerateRate;
    setContentOffset(Vec2(newX, newY));
    // Ends when both axes are slow enough, or when an axis that may scroll reaches its limit. The
    // settling that follows brings back content that ran into the inset.
    if ((std::fabs(_scrollDistance.x) <= kScrollDeaccelerateDistance &&
         std::fabs(_scrollDistance.y) <= kScrollDeaccelerateDistance) ||
        ((_direction == Direction::BOTH || _direction == Direction::VERTICAL) &&
         (newY >= maxInset.y || newY <= minInset.y)) ||
        ((_direction == Direction::BOTH || _direction == Direction::HORIZONTAL) &&
         (newX >= maxInset.x || newX <= minInset.x))) {
        unschedule(kGlideKey);
        relocateContainer(true);
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (!isVisible() || !hasVisibleParents()) {
        return false;
    }
    Rect frame = getViewRect();
    // Once a drag is under way, further fingers are refused; before that, up to three are tracked.
    if (_touches.size() > 2 || _touchMoved || !frame.containsPoint(touch->getLocation())) {
        return false;
    }
    if (std::find(_touches.begin(), _touches.end(), touch) == _touches.end()) {
        _touches.push_back(touch);
    }
    // Only the first finger starts a drag, and it catches content that is still moving.
    if (_touches.size() == 1) {
        stopAnimatedContentOffset();
        unschedule(kGlideKey);
        // Measured in the view's space, not the container's, because the container moves along
        // with the finger.
        _touchPoint = convertTouchToNodeSpace(touch);
        _touchMoved = false;
        _dragging = true;
        _scrollDistance = Vec2::ZERO;
        _touchLength = 0.0f;
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (!isVisible()) {
        return;
    }
    // A second finger pauses the drag, as movement counts only while a single touch is tracked.
    if (std::find(_touches.begin(), _touches.end(), touch) == _touches.end() || _touches.size() != 1 || !_dragging) {
        return;
    }
    Rect frame = getViewRect();
    Vec2 newPoint = convertTouchToNodeSpace(touch);
    Vec2 moveDistance = newPoint - _touchPoint;
    float distance = 0.0f;
    if (_direction == Direction::VERTICAL) {
        distance = moveDistance.y;
    } else if (_direction == Direction::HORIZONTAL) {
        distance = moveDistance.x;
    } else {
        distance = std::sqrt(moveDistance.x * moveDistance.x + moveDistance.y * moveDistance.y);
    }
    if (!_touchMoved && std::fabs(distance) < kMoveThreshold) {
        return;
    }
    // The move that crosses the threshold only starts the drag. Applying it would make the content
    // jump by the distance already travelled.
    if (!_touchMoved) {
        moveDistance = Vec2::ZERO;
    }
    // Updated before the frame check, so a finger that leaves the view and comes back does not
    // make the content leap.
    _touchPoint = newPoint;
    _touchMoved = true;
    if (!frame.containsPoint(touch->getLocation())) {
        return;
    }
    if (_direction == Direction::VERTICAL) {
        moveDistance.x = 0.0f;
    } else if (_direction == Direction::HORIZONTAL) {
        moveDistance.y = 0.0f;
    }
    const Vec2 position = _container->getPosition();
    // The latest move becomes the starting speed of the glide.
    _scrollDistance = moveDistance;
    setContentOffset(Vec2(position.x + moveDistance.x, position.y + moveDistance.y));
}

void ScrollView::onTouchEnded(Touch* touch, Event* /*event*/) {
    if (!isVisible()) {
        return;
    }
    auto it = std::find(_touches.begin(), _touches.end(), touch);
    if (it == _touches.end()) {
        return;
    }
    if (_touches.size() == 1 && _touchMoved) {
        // deaccelerateScrolling() gives up while _dragging is set, so the flag is cleared below,
        // before the first step runs.
        schedule([this](float dt) { deaccelerateScrolling(dt); }, kGlideKey);
    }
    _touches.erase(it);
    if (_touches.empty()) {
        _dragging = false;
        _touchMoved = false;
    }
}

void ScrollView::onTouchCancelled(Touch* touch, Event* /*event*/) {
    if (!isVisible()) {
        return;
    }
    auto it = std::find(_touches.begin(), _touches.end(), touch);
    if (it != _touches.end()) {
        _touches.erase(it);
    }
    // A cancelled touch does not glide; the content goes straight back within its bounds.
    if (_touches.empty()) {
        _dragging = false;
        _touchMoved = false;
        relocateContainer(true);
    }
}

} // namespace extension
} // namespace cocos2d
