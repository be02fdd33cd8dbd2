/*
 * Turns a list into pages of the view's size and keeps track of the current one. A release, a step
 * or a request all end in scrollToPage(), which changes the current index at once, starts the
 * scroll and tells the turn-asked listener. update() later sees the scroll stop and sends TURNING
 * if the page differs from the one the turn began on. Finding the nearest page relies on
 * doLayout() having made each page as large as the view.
 */
#include "ui/UIPageView.h"

#include "base/CCTouch.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {
namespace ui {

namespace {
// Seconds for a turn whose caller gives no time, such as the one settle() starts.
constexpr float kTurnDuration = 0.3f;
// A flick of this share of a page turns to the neighbour even when the
// nearest page is still the current one.
constexpr float kFlickShare = 0.15f;
} // namespace

PageView::PageView() = default;
PageView::~PageView() = default;

PageView* PageView::create() {
    auto* view = new (std::nothrow) PageView();
    if (view && view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool PageView::init() {
    if (!ListView::init()) {
        return false;
    }
    setDirection(Direction::HORIZONTAL);
    // Pages move by whole turns, so the list's wheel and focus scrolling are switched off, and
    // inertia too, since settle() chooses where a drag comes to rest.
    setWheelStep(0.0f);
    setFollowFocus(false);
    setMagneticType(MagneticType::CENTER);
    setInertiaScrollEnabled(false);
    setBounceEnabled(true);
    return true;
}

void PageView::addPage(Widget* page) {
    pushBackCustomItem(page);
    if (currentPageIndex_ < 0) {
        currentPageIndex_ = 0;
    }
}

void PageView::insertPage(Widget* page, int idx) {
    insertCustomItem(page, idx);
    if (currentPageIndex_ < 0) {
        currentPageIndex_ = 0;
    } else if (idx <= currentPageIndex_ && items_.size() > 1) {
        // Keeps the same page current as it shifts by one: with page 1 current, inserting at 0 or
        // 1 makes it page 2. The size already counts the new page, so a sole page causes no shift.
        ++currentPageIndex_;
    }
}

void PageView::removePage(Widget* page) {
    removePageAtIndex(getIndex(page));
}

void PageView::removePageAtIndex(ssize_t index) {
    if (!getItem(index)) {
        return;
    }
    removeItem(index);
    if (items_.empty()) {
        currentPageIndex_ = -1;
    } else if (currentPageIndex_ >= items_.size()) {
        // Removing the last page while it is current makes the one before it current: with index 2
        // and two pages left, the index becomes 1.
        currentPageIndex_ = items_.size() - 1;
    }
}

void PageView::removeAllPages() {
    removeAllItems();
    currentPageIndex_ = -1;
}

void PageView::doLayout() {
    // Every page is as large as the view.
    for (Widget* page : items_) {
        if (page->getContentSize() != contentSize_) {
            // The page must stop sizing itself to its content, or the size set next might not
            // hold. Sizes are settled before the list's layout because it places rows by them.
            page->ignoreContentAdaptWithSize(false);
            page->setContentSize(contentSize_);
        }
    }
    ListView::doLayout();
}

void PageView::setCurrentPageIndex(ssize_t index) {
    if (!getItem(index)) {
        return;
    }
    // Starts no turn, so this call by itself leads to neither TURNING nor the turn-asked callback.
    currentPageIndex_ = index;
    jumpToItem(index, Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE);
}

void PageView::scrollToPage(ssize_t idx) {
    scrollToPage(idx, kTurnDuration);
}

void PageView::scrollToPage(ssize_t idx, float time) {
    if (items_.empty()) {
        return;
    }
    // settle() relies on this clamp: a flick past either end asks for -1 or one past the last page
    // and comes back to the end page.
    idx = std::clamp<ssize_t>(idx, 0, items_.size() - 1);
    // A turn asked for again before the last one ended still reports the
    // page it started from: a tab focused and then pressed turns once.
    if (!turning_) turningFrom_ = currentPageIndex_;
    const bool another = idx != currentPageIndex_;
    turning_ = true;
    currentPageIndex_ = idx;
    ListView::scrollToItem(idx, Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE, time);
    if (time <= 0.0f) {
        // A turn without duration need not wait for the next frame: if the scroll is already at
        // rest, TURNING goes out here, before the turn-asked callback.
        update(0.0f);
    }
    // Last: a listener that turns the view elsewhere has the last word.
    if (another && turnAsked_) {
        // The view is retained because the listener may drop the last reference to it, and the
        // callback is copied because the listener may replace it while it runs.
        retain();
        const TurnAskedCallback asked = turnAsked_;
        asked(idx);
        release();
    }
}

void PageView::scrollToItem(ssize_t itemIndex) {
    scrollToPage(itemIndex);
}

void PageView::scrollToItem(ssize_t itemIndex, float time) {
    scrollToPage(itemIndex, time);
}

ssize_t PageView::nearestPage() const {
    if (items_.empty()) {
        return -1;
    }
    const bool horizontal = direction_ == Direction::HORIZONTAL;
    const float extent = horizontal ? contentSize_.width : contentSize_.height;
    if (extent <= 0.0f) {
        return 0;
    }
    const Vec2 pos = innerContainer_->getPosition();
    // Horizontally, a view 400 wide with the container at x = -620 gives 1.55, so page 2.
    // Vertically, page 0 is at the top: with a view 400 high and a container 1200 high, y = -800
    // gives 0 and y = -400 gives 1.
    float page = horizontal ? -pos.x / extent
                            : (pos.y - (contentSize_.height - innerContainer_->getContentSize().height)) / extent;
    return std::clamp<ssize_t>(static_cast<ssize_t>(std::lround(page)), 0, items_.size() - 1);
}

void PageView::settle() {
    if (items_.empty()) {
        return;
    }
    ssize_t target = nearestPage();
    const bool horizontal = direction_ == Direction::HORIZONTAL;
    const float extent = horizontal ? contentSize_.width : contentSize_.height;
    // Negative means towards the next page on both axes: a drag to the left, or a drag upwards.
    const float moved = horizontal ? touchLast_.x - touchStart_.x : touchStart_.y - touchLast_.y;
    const float threshold = customScrollThreshold_ > 0.0f ? customScrollThreshold_ : extent * kFlickShare;
    // On a page 400 wide the default threshold is 60. A drag of -80 from page 1 still has page 1
    // nearest, so the flick moves on to page 2; a drag of -250 already has page 2 nearest and gets
    // no extra step.
    if (target == currentPageIndex_ && std::fabs(moved) > threshold) {
        target += moved < 0.0f ? 1 : -1;   // dragging the content left shows the next page
    }
    scrollToPage(target);
}

void PageView::onTouchEnded(Touch* touch, Event* unusedEvent) {
    // Layout's version is called instead of the list's, so that the release ends in settle().
    Layout::onTouchEnded(touch, unusedEvent);
    handleReleaseLogic(touch);
}

void PageView::onTouchCancelled(Touch* touch, Event* unusedEvent) {
    Layout::onTouchCancelled(touch, unusedEvent);
    handleReleaseLogic(touch);
}

void PageView::handleReleaseLogic(Touch* touch) {
    // Once a release is handled, a second call for the same drag stops here, so the page settles
    // once.
    if (!dragging_) {
        return;
    }
    handleMoveLogic(touch);
    dragging_ = false;
    recentMoves_.clear();
    if (scrolling_) {
        scrolling_ = false;
        dispatchEvent(ScrollView::EventType::SCROLLING_ENDED);
    }
    settle();
}

void PageView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (event == TouchEventType::ENDED || event == TouchEventType::CANCELED) {
        handleReleaseLogic(touch);
        Layout::interceptTouchEvent(event, sender, touch);
        return;
    }
    ListView::interceptTouchEvent(event, sender, touch);
}

void PageView::update(float dt) {
    ListView::update(dt);
    if (turning_ && !autoScrolling_) {
        // Cleared before the callback, so that a listener can begin a new turn from inside it. A
        // turn that went away and came back to its starting page sends nothing.
        turning_ = false;
        if (turningFrom_ != currentPageIndex_ && pageViewCallback_) {
            retain();
            pageViewCallback_(this, EventType::TURNING);
            release();
        }
    }
}

} // namespace ui
} // namespace cocos2d
