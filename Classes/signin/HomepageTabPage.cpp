/*
 * Lays out a tab's modules in a sideways list and connects touch, focus and wheel to it. Touch
 * events watch for a swipe made while the list stands at an end and hand it to the parent
 * HomepageTabWidget. A focus change scrolls the list through keepInView, while a drag or the wheel
 * moves the focus through keepFocusInView. The two do not chase each other, because a tile wholly
 * in view needs no scroll. Both measure with restingOffset, so a running scroll counts as already
 * finished.
 */
#include "signin/HomepageTabPage.h"

#include <algorithm>
#include <limits>
#include <new>

#include "base/CCEvent.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "signin/HomepageTabItem.h"
#include "signin/HomepageTabModule.h"
#include "signin/HomepageTabWidget.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"

namespace {

// Far enough to stand for "beyond any page".
constexpr float kFar = 1e6f;

}  // namespace

HomepageTabPage* HomepageTabPage::create(const ptc::homepage_tab_entity& tab) {
    return createNode<HomepageTabPage>(tab);
}

bool HomepageTabPage::init() {
    if (!cocos2d::ui::ListView::init()) return false;
    setDirection(Direction::HORIZONTAL);
    setItemsMargin(10);
    setPullMargin(kSpacerSize);
    setScrollBarEnabled(false);
    setClippingEnabled(false);
    setBounceEnabled(true);
    // The page keeps a focused tile in view itself, with a margin and by a
    // scroll the eye can follow (keepInView).
    setFollowFocus(false);
    addSpacer();
    const auto& modules = tab->module();
    for (size_t j = 0; j < modules.size(); ++j) {
        // A skipped entry still counts in j, so firstModule or lastModule can stay null.
        // canScrollBothWays then returns false, and the list counts as standing at an end wherever
        // it is.
        if (modules[j].has_show_after()) continue;
        HomepageTabModule* module = HomepageTabModule::create(modules[j]);
        if (!module) continue;
        if (j == 0) firstModule = module;
        if (j + 1 == modules.size()) lastModule = module;
        pushBackCustomItem(module);
    }
    addSpacer();
    addTouchEventListener([this](cocos2d::Ref*, TouchEventType type) { onTouch(type); });
    ScrollView::addEventListener([this](cocos2d::Ref*, ScrollView::EventType type) { onScrollEvent(type); });
    listenForFocus();
    listenForWheel();
    return true;
}

void HomepageTabPage::addSpacer() {
    auto* spacer = cocos2d::ui::ImageView::create("general_empty.png", TextureResType::PLIST);
    // Without this the image would follow its texture's size instead of the size set next.
    spacer->ignoreContentAdaptWithSize(false);
    spacer->setContentSize(cocos2d::Size(kSpacerSize, kSpacerSize));
    pushBackCustomItem(spacer);
}

// At the start of a page placed at x 0, the first module begins at 90 + 10 = 100, right of the
// screen's edge, so the answer is false. The two forms differ only when a module stands exactly on
// an edge: there onTouch neither starts a swipe nor drops one.
bool HomepageTabPage::canScrollBothWays(bool inclusive) const {
    if (!firstModule || !lastModule) return false;
    const WorldFrame first = NodeUtils::getWorldFrame(firstModule);
    const WorldFrame last = NodeUtils::getWorldFrame(lastModule);
    if (inclusive) return first.left <= 0 && last.right >= kScreenWidth;
    return first.left < 0 && last.right > kScreenWidth;
}

void HomepageTabPage::onTouch(TouchEventType type) {
    switch (type) {
    case TouchEventType::BEGAN:
        swipeStart = getTouchBeganPosition();
        swiping = false;
        break;
    case TouchEventType::MOVED:
        if (!swiping) {
            if (canScrollBothWays(true)) return;
            // The distance counts from where the finger was when the list was found at its end,
            // not from where it touched down. With that point at x 1200, a release at 600 gives
            // -600 and the next tab; a release at 750 gives -450 and no change.
            swipeStart = getTouchMovePosition();
            swiping = true;
        } else if (canScrollBothWays(false)) {
            swipeStart = getTouchBeganPosition();
            swiping = false;
        }
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED: {
        if (!swiping) return;
        const float dx = getTouchEndPosition().x - swipeStart.x;
        auto* widget = dynamic_cast<HomepageTabWidget*>(getParent());
        if (widget && dx > kSwipeDistance) widget->selectPreviousTab();
        if (widget && dx < -kSwipeDistance) widget->selectNextTab();
        swiping = false;
        break;
    }
    }
}

// ----- keeping the tiles within reach ----------------------------------------

void HomepageTabPage::listenForFocus() {
    auto* focus = cocos2d::EventListenerFocus::create();
    focus->onFocusChanged = [this](cocos2d::ui::Widget*, cocos2d::ui::Widget* gained) {
        // Also when the page comes back and its tile takes the focus again.
        if (dynamic_cast<HomepageTabItem*>(gained) && NodeUtils::isDescendant(this, gained)) {
            keepInView(gained, true);
        }
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(focus, this);
}

void HomepageTabPage::listenForWheel() {
    auto* mouse = cocos2d::EventListenerMouse::create();
    mouse->onMouseScroll = [this](cocos2d::EventMouse* event) { onWheel(event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(mouse, this);
}

float HomepageTabPage::restingOffset() const {
    return isAutoScrolling() ? autoTarget_.x : getInnerContainerPosition().x;
}

bool HomepageTabPage::whollyInView(cocos2d::Node* tile) const {
    // Measured against the page, not the screen, so a page still sliding in
    // after a tab change measures the same.
    const WorldFrame page = NodeUtils::getWorldFrame(const_cast<HomepageTabPage*>(this));
    const WorldFrame frame = NodeUtils::getWorldFrame(tile);
    // With the container at -100 on its way to -400, moving is 300, so a tile whose left edge is
    // now at 2000 is judged at 1700.
    const float moving = getInnerContainerPosition().x - restingOffset();
    return frame.left - moving >= page.left && frame.right - moving <= page.right;
}

void HomepageTabPage::keepInView(cocos2d::ui::Widget* tile, bool animated) {
    if (!tile) return;
    const WorldFrame page = NodeUtils::getWorldFrame(this);
    const WorldFrame frame = NodeUtils::getWorldFrame(tile);
    // Where the tile will stand once a running scroll has ended.
    const float moving = getInnerContainerPosition().x - restingOffset();
    const float left = frame.left - moving;
    const float right = frame.right - moving;
    float shift = 0;
    // With a page from 0 to 1920 and a tile from 1800 to 2200, shift is 1920 - 90 - 2200 = -370,
    // and the tile lands at 1430 to 1830. The left edge is tested second, so it wins when the tile
    // is too wide for both.
    if (right > page.right) shift = page.right - kViewMargin - right;
    if (left + shift < page.left) shift = page.left + kViewMargin - left;
    if (shift == 0) return;
    const float lowest = getMinPosition().x;
    const float highest = getMaxPosition().x;
    // std::clamp needs lowest to be no greater than highest. The shift is added to the resting
    // offset because left and right were measured there too.
    float target = std::clamp(restingOffset() + shift, lowest, highest);
    // Near an end the list goes all the way, so its spacer shows whole.
    if (target - lowest <= kViewMargin) target = lowest;
    // With highest at 0, a target of -70 becomes 0.
    if (highest - target <= kViewMargin) target = highest;
    const cocos2d::Vec2 destination(target, getInnerContainerPosition().y);
    if (animated) {
        startAutoScrollToDestination(destination, kRevealSeconds, true);
    } else {
        // A scroll still running would go on to move the container away from the position set
        // here.
        stopAutoScroll();
        setInnerContainerPosition(destination);
    }
}

bool HomepageTabPage::revealBeside(HomepageTabItem* from, bool towardsEnd) {
    if (!from) return false;
    const WorldFrame at = NodeUtils::getWorldFrame(from);
    std::vector<cocos2d::ui::Widget*> beyond;
    for (cocos2d::ui::Widget* widget : FocusManager::collectFocusableWidgets(this, true)) {
        if (widget == from || !dynamic_cast<HomepageTabItem*>(widget) || whollyInView(widget)) continue;
        beyond.push_back(widget);
    }
    if (beyond.empty()) return false;
    // The same nearest-centre choice as the keys make on screen: first the
    // tiles level with this one, then any beyond that side.
    const FocusMove move = towardsEnd ? FocusMove::RIGHT : FocusMove::LEFT;
    // For a tile from 1500 to 1800 and a move to the right, row starts at 1800 and keeps the
    // tile's own bottom and top, while side covers the same stretch at any height.
    const WorldFrame row{towardsEnd ? at.right : -kFar, at.bottom, towardsEnd ? kFar : at.left, at.top, 0, 0};
    const WorldFrame side{row.left, -kFar, row.right, kFar, 0, 0};
    cocos2d::ui::Widget* next = FocusManager::findNearestWidget(move, beyond, from, row, at.centerX, at.centerY);
    if (!next) next = FocusManager::findNearestWidget(move, beyond, from, side, at.centerX, at.centerY);
    if (!next) return false;
    // The focus listener answers this by calling keepInView, which does the scrolling.
    FocusManager::setFocus(next);
    return true;
}

void HomepageTabPage::onWheel(cocos2d::EventMouse* event) {
    const float notches = event->getScrollY() + event->getScrollX();
    if (notches == 0 || !FocusManager::isVisibleInTree(this)) return;
    const WorldFrame page = NodeUtils::getWorldFrame(this);
    const cocos2d::Vec2 cursor = event->getLocation();
    if (cursor.x < page.left || cursor.x > page.right || cursor.y < page.bottom || cursor.y > page.top) return;
    // A wheel turned towards the user (positive) shows what lies further on.
    const float target = std::clamp(restingOffset() - notches * kWheelStep, getMinPosition().x, getMaxPosition().x);
    // The target has to be worked out before this stop: once no scroll runs, restingOffset gives
    // the current position, and the rest of the interrupted way would be lost. keepFocusInView
    // also does nothing while a scroll runs.
    stopAutoScroll();
    setInnerContainerPosition(cocos2d::Vec2(target, getInnerContainerPosition().y));
    keepFocusInView();
    event->stopPropagation();
}

void HomepageTabPage::onScrollEvent(ScrollView::EventType type) {
    // A drag may end with the list still gliding. keepFocusInView then returns at once, and the
    // end of the glide calls it again.
    if (type == ScrollView::EventType::SCROLLING_ENDED || type == ScrollView::EventType::AUTOSCROLL_ENDED) {
        keepFocusInView();
    }
}

HomepageTabItem* HomepageTabPage::focusedTile() const {
    auto* tile = dynamic_cast<HomepageTabItem*>(FocusManager::getFocusedWidget());
    return tile && NodeUtils::isDescendant(const_cast<HomepageTabPage*>(this), tile) ? tile : nullptr;
}

void HomepageTabPage::keepFocusInView() {
    HomepageTabItem* tile = focusedTile();
    if (!tile || isAutoScrolling() || whollyInView(tile)) return;
    const WorldFrame at = NodeUtils::getWorldFrame(tile);
    std::vector<cocos2d::ui::Widget*> inView;
    for (cocos2d::ui::Widget* widget : FocusManager::collectFocusableWidgets(this, false)) {
        if (dynamic_cast<HomepageTabItem*>(widget) && whollyInView(widget)) inView.push_back(widget);
    }
    const WorldFrame anywhere{-kFar, -kFar, kFar, kFar, 0, 0};
    // The new tile is already wholly in view, so the focus listener's keepInView finds a shift of
    // 0 and the list stays put. With no tile in view the focus stays where it is.
    if (cocos2d::ui::Widget* nearest =
            FocusManager::findNearestWidget(FocusMove::NEXT, inView, tile, anywhere, at.centerX, at.centerY)) {
        FocusManager::setFocus(nearest);
    }
}
