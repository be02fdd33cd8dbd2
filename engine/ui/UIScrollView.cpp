/*
 * Scrolls a clipped window over a larger inner container that holds the children. The container's
 * position is the whole scroll state: x and y run from a minimum of zero or less up to 0, the
 * lowest y shows the top and y 0 shows the bottom. Drags, jumps, the wheel and timed scrolls all
 * move the container and then call processScrollEvents(), which compares old and new positions to
 * send the events. A press stops a timed scroll; the release may start another as a throw or a
 * bounce back, which update() advances each frame.
 */
#include "ui/UIScrollView.h"

#include "base/CCEvent.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerMouse.h"
#include "base/CCScheduler.h"
#include "base/CCTouch.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {
namespace ui {

namespace {

constexpr float kBounceBackDuration = 0.3f;
constexpr float kInertiaDuration = 0.8f;
constexpr float kInertiaMinSpeed = 150.0f;     // points per second
// Turns a release speed into a throw length: 400 points per second carries the content 140 points.
constexpr float kInertiaDistancePerSpeed = 0.35f;
constexpr size_t kMovesForSpeed = 5;
constexpr float kOutOfBoundDamping = 0.5f;

float lengthOf(const Vec2& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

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
    if (!Layout::init()) {
        return false;
    }
    // Layout::init() has to come first, because innerContainer_, used below, is made in
    // initRenderer().
    setClippingEnabled(true);
    setTouchEnabled(true);
    innerContainer_->setContentSize(contentSize_);
    return true;
}

void ScrollView::initRenderer() {
    Layout::initRenderer();
    innerContainer_ = Layout::create();
    innerContainer_->setAnchorPoint(Vec2::ZERO);
    // Added as a protected child because addChild() is overridden here to put nodes inside this
    // very container.
    addProtectedChild(innerContainer_, 1, 1);
}

void ScrollView::onEnter() {
    // Must run before setWheelStep(), which adds no listener until the node is running.
    Layout::onEnter();
    // The wheel's listener comes with the first entry: a view that never
    // takes the wheel (a page view) never holds one.
    setWheelStep(wheelStep_);
    scheduleUpdate();
    getScheduler()->setUpdateIdleTest(this, [this] { return isUpdateIdle(); });
}

void ScrollView::onExit() {
    unscheduleUpdate();
    Layout::onExit();
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // A size can be set before initRenderer() has made the container.
    if (!innerContainer_) {
        return;
    }
    const Size inner = innerContainer_->getContentSize();
    // Passes the unchanged inner size again so that it is measured against the new view: content
    // 300 tall in a view grown to 400 becomes 400.
    setInnerContainerSize(inner);
}

void ScrollView::setDirection(Direction dir) {
    direction_ = dir;
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size view = contentSize_;
    const Size old = innerContainer_->getContentSize();
    // The content is at least as large as the view on both axes.
    Size inner(std::max(size.width, view.width), std::max(size.height, view.height));
    Vec2 pos = innerContainer_->getPosition();
    // Keep the top edge (and the left edge) where it was on screen.
    const float topEdge = pos.y + old.height;
    innerContainer_->setContentSize(inner);
    // In a view 100 tall, content 300 tall at y -200 has its top edge at 100. Grown to 500 it
    // moves to y -400, so the same top row stays in sight and new rows extend below.
    pos.y = topEdge - inner.height;
    // Content that had no height has no edge to keep, so it starts at its top.
    if (old.height <= 0.0f) {
        pos.y = view.height - inner.height;
    }
    // Sets the position directly, so a resize sends no scroll events.
    innerContainer_->setPosition(clampToBounds(pos));
}

const Size& ScrollView::getInnerContainerSize() const {
    return innerContainer_->getContentSize();
}

void ScrollView::setInnerContainerPosition(const Vec2& pos) {
    const Vec2 before = innerContainer_->getPosition();
    // Not clamped: the caller may place the content beyond its ends.
    innerContainer_->setPosition(pos);
    processScrollEvents(before);
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return innerContainer_->getPosition();
}

Vec2 ScrollView::getMinPosition() const {
    const Size inner = innerContainer_->getContentSize();
    // A view 100 tall over content 300 tall gives y -200. The cap at 0 keeps the minimum from
    // passing getMaxPosition(), as the std::clamp calls require.
    return Vec2(std::min(0.0f, contentSize_.width - inner.width), std::min(0.0f, contentSize_.height - inner.height));
}

Vec2 ScrollView::getMaxPosition() const {
    return Vec2::ZERO;
}

Vec2 ScrollView::clampToBounds(const Vec2& position) const {
    const Vec2 lo = getMinPosition();
    const Vec2 hi = getMaxPosition();
    return Vec2(std::clamp(position.x, lo.x, hi.x), std::clamp(position.y, lo.y, hi.y));
}

// Drops the movement along an axis that does not scroll; with no direction set nothing is left, so
// a drag has no effect.
Vec2 ScrollView::flattenVectorByDirection(const Vec2& vector) const {
    switch (direction_) {
    case Direction::VERTICAL:
        return Vec2(0.0f, vector.y);
    case Direction::HORIZONTAL:
        return Vec2(vector.x, 0.0f);
    case Direction::BOTH:
        return vector;
    default:
        return Vec2::ZERO;
    }
}

// ----- jumps and automatic scrolls -----

void ScrollView::jumpToTop() {
    // Stopped first, or the next update() would put the content back on the path of the running
    // scroll. The other jumps do the same.
    stopAutoScroll();
    setInnerContainerPosition(Vec2(innerContainer_->getPositionX(), getMinPosition().y));
}

void ScrollView::jumpToBottom() {
    stopAutoScroll();
    setInnerContainerPosition(Vec2(innerContainer_->getPositionX(), getMaxPosition().y));
}

void ScrollView::jumpToLeft() {
    stopAutoScroll();
    setInnerContainerPosition(Vec2(getMaxPosition().x, innerContainer_->getPositionY()));
}

void ScrollView::jumpToRight() {
    stopAutoScroll();
    setInnerContainerPosition(Vec2(getMinPosition().x, innerContainer_->getPositionY()));
}

void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    const float lo = getMinPosition().y;
    // Percent counts down from the top: with lo at -200, 0 gives -200, 25 gives -150 and 100 gives
    // 0.
    setInnerContainerPosition(Vec2(innerContainer_->getPositionX(), lo - lo * std::clamp(percent, 0.0f, 100.0f) / 100.0f));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    const float lo = getMinPosition().x;
    // Here 0 percent is the left end, at x 0, so the formula has no offset: with lo at -300, 25
    // percent is x -75.
    setInnerContainerPosition(Vec2(lo * std::clamp(percent, 0.0f, 100.0f) / 100.0f, innerContainer_->getPositionY()));
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    // Two separate moves, so listeners can hear events for each axis in turn.
    jumpToPercentHorizontal(percent.x);
    jumpToPercentVertical(percent.y);
}

float ScrollView::getScrolledPercentVertical() const {
    const float lo = getMinPosition().y;
    // Inverse of the jump: y -150 with lo -200 gives 25. Content that does not overflow reports 0,
    // which also avoids dividing by zero. While pulled past an end the result leaves 0 to 100: y
    // -220 gives -10.
    return lo >= 0.0f ? 0.0f : (1.0f - innerContainer_->getPositionY() / lo) * 100.0f;
}

float ScrollView::getScrolledPercentHorizontal() const {
    const float lo = getMinPosition().x;
    return lo >= 0.0f ? 0.0f : innerContainer_->getPositionX() / lo * 100.0f;
}

void ScrollView::scrollToTop(float timeInSec, bool attenuated) {
    startAutoScrollToDestination(Vec2(innerContainer_->getPositionX(), getMinPosition().y), timeInSec, attenuated);
}

void ScrollView::scrollToBottom(float timeInSec, bool attenuated) {
    startAutoScrollToDestination(Vec2(innerContainer_->getPositionX(), getMaxPosition().y), timeInSec, attenuated);
}

void ScrollView::scrollToLeft(float timeInSec, bool attenuated) {
    startAutoScrollToDestination(Vec2(getMaxPosition().x, innerContainer_->getPositionY()), timeInSec, attenuated);
}

void ScrollView::scrollToRight(float timeInSec, bool attenuated) {
    startAutoScrollToDestination(Vec2(getMinPosition().x, innerContainer_->getPositionY()), timeInSec, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float timeInSec, bool attenuated) {
    const float lo = getMinPosition().y;
    startAutoScrollToDestination(
        Vec2(innerContainer_->getPositionX(), lo - lo * std::clamp(percent, 0.0f, 100.0f) / 100.0f), timeInSec,
        attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float timeInSec, bool attenuated) {
    const float lo = getMinPosition().x;
    startAutoScrollToDestination(Vec2(lo * std::clamp(percent, 0.0f, 100.0f) / 100.0f, innerContainer_->getPositionY()),
                                 timeInSec, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float timeInSec, bool attenuated) {
    // Both axes go into one destination, since a second start would replace the first.
    const Vec2 lo = getMinPosition();
    startAutoScrollToDestination(Vec2(lo.x * std::clamp(percent.x, 0.0f, 100.0f) / 100.0f,
                                      lo.y - lo.y * std::clamp(percent.y, 0.0f, 100.0f) / 100.0f),
                                 timeInSec, attenuated);
}

void ScrollView::startAutoScrollToDestination(const Vec2& destination, float timeInSec, bool attenuated) {
    // No time means an immediate move, still followed by the end event so that callers can wait
    // for it either way. It also keeps a zero duration out of the division in update().
    if (timeInSec <= 0.0f) {
        stopAutoScroll();
        setInnerContainerPosition(destination);
        dispatchEvent(EventType::AUTOSCROLL_ENDED);
        return;
    }
    autoScrolling_ = true;
    autoIsBounce_ = false;
    autoStart_ = innerContainer_->getPosition();
    autoTarget_ = destination;
    autoElapsed_ = 0.0f;
    autoDuration_ = timeInSec;
    autoAttenuated_ = attenuated;
}

// Sends no end event: AUTOSCROLL_ENDED tells of a scroll that arrived, not of one that was cut
// short.
void ScrollView::stopAutoScroll() {
    autoScrolling_ = false;
}

void ScrollView::startBounceBackIfNeeded() {
    const Vec2 pos = innerContainer_->getPosition();
    const Vec2 inside = clampToBounds(pos);
    if (inside == pos) {
        return;
    }
    startAutoScrollToDestination(inside, kBounceBackDuration, true);
    // Set after the start, which clears it.
    autoIsBounce_ = true;
}

void ScrollView::update(float dt) {
    Layout::update(dt);
    // The view's own clock, summed from frame times, by which the drag code measures finger speed.
    // It has to advance before the early return, as a drag leaves through there.
    now_ += dt;
    if (!autoScrolling_ || dragging_) {
        return;
    }
    autoElapsed_ += dt;
    // Capped at 1 so that a long frame lands on the target and does not overshoot.
    const float t = std::min(1.0f, autoElapsed_ / autoDuration_);
    // Eases out along a cubic: at half the time, 1 - 0.5 * 0.5 * 0.5 = 0.875 of the way is done.
    const float eased = autoAttenuated_ ? 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t) : t;
    const Vec2 before = innerContainer_->getPosition();
    // Computed from the start point each time, so rounding does not build up over the frames.
    innerContainer_->setPosition(autoStart_ + (autoTarget_ - autoStart_) * eased);
    processScrollEvents(before);
    if (t >= 1.0f) {
        // Copied, and the scroll marked as over, before the events go out: a callback may start a
        // new scroll, which sets both fields again.
        const bool wasBounce = autoIsBounce_;
        autoScrolling_ = false;
        if (wasBounce) {
            const Vec2 pos = innerContainer_->getPosition();
            // A bounce is named after the end it came to rest at. A view that scrolls both ways is
            // judged by y alone.
            if (direction_ != Direction::HORIZONTAL) {
                dispatchEvent(pos.y <= getMinPosition().y ? EventType::BOUNCE_TOP : EventType::BOUNCE_BOTTOM);
            } else {
                dispatchEvent(pos.x >= getMaxPosition().x ? EventType::BOUNCE_LEFT : EventType::BOUNCE_RIGHT);
            }
        }
        dispatchEvent(EventType::AUTOSCROLL_ENDED);
        const bool wasMagnetic = autoIsMagnetic_;
        autoIsMagnetic_ = false;
        // A throw may have ended beyond the content; a bounce ends inside, so it needs no second
        // one.
        if (!wasBounce && bounceEnabled_) {
            startBounceBackIfNeeded();
        }
        // A finished magnetic scroll does not start another, or the two would follow each other
        // without end.
        if (!autoScrolling_ && !wasMagnetic) {
            autoIsMagnetic_ = startMagneticScroll();
        }
    }
}

// ----- the wheel and the focus -----

void ScrollView::setWheelStep(float step) {
    wheelStep_ = std::max(0.0f, step);
    // A step of 0 adds no listener, and one added earlier stays but is ignored in
    // onMouseScrolled(). Before the view is running nothing is added either; onEnter() calls again
    // with the stored step.
    if (wheelStep_ <= 0.0f || wheelListener_ || !isRunning()) {
        return;
    }
    wheelListener_ = EventListenerMouse::create();
    wheelListener_->onMouseScroll = [this](EventMouse* event) { onMouseScrolled(event); };
    // Scene graph priority lets the views drawn on top hear the wheel first, so an inner list can
    // keep it from the outer one.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheelListener_, this);
}

void ScrollView::onMouseScrolled(EventMouse* event) {
    const float notches = event->getScrollY();
    // A row of a list does not turn with the wheel: the rows around it
    // (a column they stand in) do.
    if (notches == 0.0f || wheelStep_ <= 0.0f || direction_ == Direction::HORIZONTAL ||
        direction_ == Direction::NONE || !isAncestorsVisible(this)) {
        return;
    }
    const Vec2 location = event->getLocation();
    // The bounds are tested in the view's own space, while the clipping parents are asked with the
    // untouched location.
    const Vec2 cursor = convertToNodeSpace(location);
    if (cursor.x < 0.0f || cursor.y < 0.0f || cursor.x > contentSize_.width || cursor.y > contentSize_.height ||
        !isClippingParentContainsPoint(location)) {
        return;
    }
    const float lowest = getMinPosition().y;
    if (lowest >= 0.0f) {
        return;   // everything shows: the wheel is for what lies under
    }
    Vec2 at = innerContainer_->getPosition();
    // With a step of 40, one positive notch takes y from -200 to -160, towards the bottom.
    at.y = std::clamp(at.y + notches * wheelStep_, lowest, 0.0f);
    stopAutoScroll();
    setInnerContainerPosition(at);
    // Also reached when the content already stands at an end, so the wheel does not pass on to an
    // outer list there.
    event->stopPropagation();
}

void ScrollView::bringIntoView(Widget* widget) {
    // Goes from the nearest view outwards, so each outer view measures the widget after the inner
    // ones have moved it. A null widget does nothing.
    for (Node* parent = widget ? widget->getParent() : nullptr; parent; parent = parent->getParent()) {
        if (auto* view = dynamic_cast<ScrollView*>(parent)) {
            view->showFocused(widget);
        }
    }
}

void ScrollView::showFocused(Widget* widget) {
    // A finger on the content: the widget it touched moves with it.
    if (!followFocus_ || dragging_) {
        return;
    }
    Node* item = nullptr;
    // Climbs from the widget to the direct child of the container that holds it, which is the row.
    for (Node* node = widget; node && node != this; node = node->getParent()) {
        if (node->getParent() == innerContainer_) {
            item = node;
            break;
        }
    }
    if (!item) {
        return;   // a widget of the view's own (none stands outside the content)
    }
    // The rows take their places first (a list fills itself before it draws).
    doLayout();
    // The row the widget stands in comes whole where it fits (the title of
    // a group of settings with its first setting), else the widget itself.
    const Rect row = boxInView(item);
    // Only the axes that scroll have to fit: a horizontal view ignores the row's height.
    const bool fits = (direction_ == Direction::HORIZONTAL || row.size.height <= contentSize_.height) &&
                      (direction_ == Direction::VERTICAL || row.size.width <= contentSize_.width);
    showBox(fits ? row : boxInView(widget));
}

void ScrollView::scrollToShow(Node* node) {
    // Unlike showFocused(), this works whatever followFocus_ says and even during a drag.
    if (!node) {
        return;
    }
    doLayout();
    showBox(boxInView(node));
}

Rect ScrollView::boxInView(Node* node) const {
    // The corners of the node's content taken through every transform
    // between (scales and all).
    const Size size = node->getContentSize();
    // Read from right to left: node to world, then world to this view.
    const Mat4 toView = getWorldToNodeTransform() * node->getNodeToWorldTransform();
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
    const Vec2 corners[] = {Vec2::ZERO, Vec2(size.width, 0.0f), Vec2(0.0f, size.height),
                            Vec2(size.width, size.height)};
    // Any corner may be the outermost one under a rotation or a negative scale. The first seeds
    // the box, since the zeros above are not points of the node.
    for (size_t i = 0; i < 4; ++i) {
        Vec3 point(corners[i].x, corners[i].y, 0.0f);
        toView.transformPoint(&point);
        left = i == 0 ? point.x : std::min(left, point.x);
        right = i == 0 ? point.x : std::max(right, point.x);
        bottom = i == 0 ? point.y : std::min(bottom, point.y);
        top = i == 0 ? point.y : std::max(top, point.y);
    }
    return Rect(left, bottom, right - left, top - bottom);
}

void ScrollView::showBox(const Rect& box) {
    // Judged where a running scroll ends.
    const Vec2 now = innerContainer_->getPosition();
    const Vec2 from = autoScrolling_ ? autoTarget_ : now;
    // The box was measured at the current position. If the content is at y -200 on its way to
    // -100, ahead is 100 and the box is shifted up by that before it is judged.
    const Vec2 ahead = from - now;
    Vec2 shift;
    if (direction_ != Direction::HORIZONTAL) {
        const float low = box.getMinY() + ahead.y;
        const float high = box.getMaxY() + ahead.y;
        // A box that is too tall, or that sticks out above, is aligned by its top. One that only
        // hangs below rises just enough: a low edge of -30 gives a shift of 30.
        if (high - low >= contentSize_.height || high > contentSize_.height) {
            shift.y = contentSize_.height - high;
        } else if (low < 0.0f) {
            shift.y = -low;
        }
    }
    if (direction_ != Direction::VERTICAL) {
        const float low = box.getMinX() + ahead.x;
        const float high = box.getMaxX() + ahead.x;
        // Across, the left edge wins for a box that is too wide.
        if (high - low >= contentSize_.width || low < 0.0f) {
            shift.x = -low;
        } else if (high > contentSize_.width) {
            shift.x = contentSize_.width - high;
        }
    }
    // Already in sight, or about to be, so a running scroll is left to finish.
    if (shift == Vec2::ZERO) {
        return;
    }
    stopAutoScroll();
    setInnerContainerPosition(clampToBounds(from + shift));
}

// ----- moving by hand -----

void ScrollView::moveInnerContainer(const Vec2& delta, bool canStartBounceBack) {
    const Vec2 before = innerContainer_->getPosition();
    Vec2 target = before + delta;
    if (!bounceEnabled_) {
        target = clampToBounds(target);
    } else {
        const Vec2 lo = getMinPosition();
        const Vec2 hi = getMaxPosition();
        // Without a margin of its own the view lets the content be pulled out by a sixth of its
        // size: 100 points for a view 600 wide.
        const float marginX = pullMargin_ > 0.0f ? pullMargin_ : contentSize_.width / 6.0f;
        const float marginY = pullMargin_ > 0.0f ? pullMargin_ : contentSize_.height / 6.0f;
        target.x = std::clamp(target.x, lo.x - marginX, hi.x + marginX);
        target.y = std::clamp(target.y, lo.y - marginY, hi.y + marginY);
    }
    innerContainer_->setPosition(target);
    processScrollEvents(before);
    // A drag passes false, as the finger still holds the content; the bounce then waits for the
    // release.
    if (canStartBounceBack) {
        startBounceBackIfNeeded();
    }
}

void ScrollView::processScrollEvents(const Vec2& before) {
    const Vec2 now = innerContainer_->getPosition();
    // A move that changed nothing, such as one clamped at an end, sends no events.
    if (now == before) {
        return;
    }
    onInnerMoved();
    dispatchEvent(EventType::CONTAINER_MOVED);
    if (dragging_ || autoScrolling_) {
        dispatchEvent(EventType::SCROLLING);
    }
    const Vec2 lo = getMinPosition();
    const Vec2 hi = getMaxPosition();
    if (direction_ != Direction::HORIZONTAL) {
        // Fires on arriving at the end, not while staying there: with lo at -200, going from -190
        // to -205 reports the top once, and going on to -210 is silent.
        if (now.y <= lo.y && before.y > lo.y) {
            dispatchEvent(EventType::SCROLL_TO_TOP);
        }
        if (now.y >= hi.y && before.y < hi.y) {
            dispatchEvent(EventType::SCROLL_TO_BOTTOM);
        }
    }
    if (direction_ != Direction::VERTICAL) {
        if (now.x >= hi.x && before.x < hi.x) {
            dispatchEvent(EventType::SCROLL_TO_LEFT);
        }
        if (now.x <= lo.x && before.x > lo.x) {
            dispatchEvent(EventType::SCROLL_TO_RIGHT);
        }
    }
}

void ScrollView::dispatchEvent(EventType type) {
    if (eventCallback_) {
        // The callback may drop the last reference to the view; this one keeps it alive until the
        // call returns.
        retain();
        eventCallback_(this, type);
        release();
    }
}

void ScrollView::handlePressLogic(Touch* touch) {
    stopAutoScroll();
    // Set at the press itself, while scrolling_ waits for the first real movement, so a plain tap
    // sends no scrolling events.
    dragging_ = true;
    scrolling_ = false;
    touchStart_ = touchLast_ = touch->getLocation();
    touchTotal_ = 0.0f;
    recentMoves_.clear();
    // The first move is timed from the press.
    lastMoveTime_ = now_;
}

void ScrollView::handleMoveLogic(Touch* touch) {
    if (!dragging_) {
        return;
    }
    const Vec2 location = touch->getLocation();
    // Both points are converted before subtracting, so a scaled view follows the finger: at scale
    // 2, 20 points on screen move the content by 10.
    Vec2 delta = flattenVectorByDirection(convertToNodeSpace(location) - convertToNodeSpace(touchLast_));
    touchLast_ = location;
    if (delta == Vec2::ZERO) {
        return;
    }
    if (!scrolling_) {
        scrolling_ = true;
        dispatchEvent(EventType::SCROLLING_BEGAN);
    }
    // Past an end the content follows the finger at half speed.
    const Vec2 pos = innerContainer_->getPosition();
    const Vec2 inside = clampToBounds(pos + delta);
    // The whole step is halved as soon as it would end outside, even if it began inside.
    if (bounceEnabled_ && inside != pos + delta) {
        delta = delta * kOutOfBoundDamping;
    }
    touchTotal_ += lengthOf(delta);
    recentMoves_.emplace_back(delta, static_cast<float>(now_ - lastMoveTime_));
    lastMoveTime_ = now_;
    // Keeps only the latest moves, so the release speed reflects the end of the gesture and not
    // its slow start.
    while (recentMoves_.size() > kMovesForSpeed) {
        recentMoves_.pop_front();
    }
    moveInnerContainer(delta, false);
}

void ScrollView::handleReleaseLogic(Touch* touch) {
    if (!dragging_) {
        return;
    }
    // Counts the way to the release point as a last move, which works only while dragging_ is
    // still set.
    handleMoveLogic(touch);
    // Cleared before a scroll can start, because update() does not advance one during a drag.
    dragging_ = false;
    Vec2 distance;
    float time = 0.0f;
    for (const auto& move : recentMoves_) {
        distance += move.first;
        time += move.second;
    }
    // A finger that stopped before lifting throws nothing.
    const bool stale = now_ - lastMoveTime_ > 0.1;
    recentMoves_.clear();
    bool thrown = false;
    // The clock moves only in update(), so moves that all came within one frame add up to no time
    // and cannot give a speed.
    if (inertiaScrollEnabled_ && !stale && time > 0.0f) {
        const Vec2 speed = distance / time;
        if (lengthOf(speed) > kInertiaMinSpeed) {
            // 60 points in 0.1 seconds is 600 per second, above the minimum, and aims 210 points
            // further on. With bouncing on, the target may lie beyond the end, and update() brings
            // the content back afterwards.
            Vec2 target = innerContainer_->getPosition() + speed * kInertiaDistancePerSpeed;
            if (!bounceEnabled_) {
                target = clampToBounds(target);
            }
            startAutoScrollToDestination(target, kInertiaDuration, true);
            thrown = true;
        }
    }
    if (!thrown) {
        startBounceBackIfNeeded();
        // A bounce back takes precedence over the magnetic scroll.
        if (!autoScrolling_) {
            startMagneticScroll();
        }
    }
    if (scrolling_) {
        scrolling_ = false;
        dispatchEvent(EventType::SCROLLING_ENDED);
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* unusedEvent) {
    bool pass = Layout::onTouchBegan(touch, unusedEvent);
    // Only a touch the base class accepts starts a drag; for others dragging_ stays as it was.
    if (pass) {
        handlePressLogic(touch);
    }
    return pass;
}

void ScrollView::onTouchMoved(Touch* touch, Event* unusedEvent) {
    Layout::onTouchMoved(touch, unusedEvent);
    handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* unusedEvent) {
    Layout::onTouchEnded(touch, unusedEvent);
    handleReleaseLogic(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* unusedEvent) {
    Layout::onTouchCancelled(touch, unusedEvent);
    // A cancelled touch ends like a lifted one, or dragging_ would stay set and block later
    // scrolls.
    handleReleaseLogic(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // A view with touch turned off does not scroll, but still passes the event up so that an outer
    // list can.
    if (!isTouchEnabled()) {
        Layout::interceptTouchEvent(event, sender, touch);
        return;
    }
    switch (event) {
    case TouchEventType::BEGAN:
        handlePressLogic(touch);
        break;
    case TouchEventType::MOVED: {
        // A child's press turns into a drag of the list once the finger travels.
        const Vec2 moved = sender->getTouchBeganPosition() - touch->getLocation();
        // Until the threshold is passed touchLast_ stays at the press point, so the first drag
        // step covers the whole distance travelled so far.
        if (lengthOf(moved) > childFocusCancelOffset_) {
            sender->setHighlighted(false);
            handleMoveLogic(touch);
        }
        break;
    }
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        handleReleaseLogic(touch);
        break;
    }
    // Lists inside lists: the outer one hears it too.
    Layout::interceptTouchEvent(event, sender, touch);
}

// ----- children live in the inner container -----

void ScrollView::addChild(Node* child) {
    // The child functions here forward to the container, so callers treat the view as the direct
    // parent of its content and do not meet the container among the children.
    innerContainer_->addChild(child);
}

void ScrollView::addChild(Node* child, int localZOrder) {
    innerContainer_->addChild(child, localZOrder);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    innerContainer_->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    innerContainer_->addChild(child, localZOrder, name);
}

void ScrollView::removeAllChildren() {
    innerContainer_->removeAllChildren();
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    innerContainer_->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    innerContainer_->removeChild(child, cleanup);
}

Vector<Node*>& ScrollView::getChildren() {
    return innerContainer_->getChildren();
}

const Vector<Node*>& ScrollView::getChildren() const {
    // The cast selects the const overload, which the plain pointer would not.
    return static_cast<const Layout*>(innerContainer_)->getChildren();
}

ssize_t ScrollView::getChildrenCount() const {
    return innerContainer_->getChildrenCount();
}

Node* ScrollView::getChildByTag(int tag) const {
    return innerContainer_->getChildByTag(tag);
}

Node* ScrollView::getChildByName(const std::string& name) const {
    return innerContainer_->getChildByName(name);
}

void ScrollView::setLayoutType(Type type) {
    // The layout arranges the content, so it belongs to the container and not to the view.
    innerContainer_->setLayoutType(type);
}

Layout::Type ScrollView::getLayoutType() const {
    return innerContainer_->getLayoutType();
}

} // namespace ui
} // namespace cocos2d
