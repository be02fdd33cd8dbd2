/*
 * Shows banners in a page view and turns them by timer, arrow click, key or pad button, all
 * through showPrevious and showNext. Those two just ask the page view to scroll; currentIndex
 * changes when the view reports the turn, and activate reads it to pick the item for the router.
 * The router is shared by all carousels, while the timer runs between onEnter and onExit. The
 * press state decides whether the frame and arrows are seen.
 */
#include "ui/LoopDisplayLayout.h"

#include <algorithm>

#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventListener.h"
#include "core/CreateNode.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/PageIndicator.h"
#include "ui/UIImageView.h"
#include "ui/UIPageView.h"

using namespace cocos2d;

namespace {

const char* const kAdvanceKey = "loop_display_advance";
constexpr float kAdvanceInterval = 5.0f;
const Size kPictureSize(1500, 470);

// A static inside the function is built on first use, so setRouter works however early it is
// called.
LoopDisplayLayout::Router& router() {
    static LoopDisplayLayout::Router value;
    return value;
}

} // namespace

void LoopDisplayLayout::setRouter(Router value) { router() = std::move(value); }

LoopDisplayLayout::LoopDisplayLayout(std::vector<Item> records) : items(std::move(records)) {}

LoopDisplayLayout::~LoopDisplayLayout() = default;

LoopDisplayLayout* LoopDisplayLayout::create(const std::vector<Item>& items) {
    return createNode<LoopDisplayLayout>(items);
}

bool LoopDisplayLayout::init() {
    if (!ui::Layout::init()) {
        return false;
    }
    const float width = Director::getInstance()->getVisibleSize().width;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(width, 480));
    // Left and right stay on the carousel; its key handlers turn them into pages.
    setLeftFocusWidget(this);
    setRightFocusWidget(this);

    focusFrame = ui::ImageView::create("image/gamelist_item_select.png");
    focusFrame->setScale9Enabled(true);
    focusFrame->ignoreContentAdaptWithSize(false);
    // 10 larger than the picture each way, and added before the page view so it is drawn behind
    // it: a border 5 wide shows around the banner. The page view's bottom at y 5 matches this.
    focusFrame->setContentSize(Size(1510, 480));
    focusFrame->setAnchorPoint(Vec2(0.5f, 0.5f));
    focusFrame->setPosition(Vec2(width / 2, 240));
    addChild(focusFrame);

    leftArrow = ui::ImageView::create("image/arenalist_activity_left.png");
    leftArrow->setAnchorPoint(Vec2(0, 0.5f));
    leftArrow->setPosition(Vec2(130, 240));
    leftArrow->setTouchEnabled(true);
    leftArrow->addClickEventListener([this](Ref*) { showPrevious(); });
    addChild(leftArrow);

    rightArrow = ui::ImageView::create("image/arenalist_activity_right.png");
    rightArrow->setAnchorPoint(Vec2(1, 0.5f));
    rightArrow->setPosition(Vec2(width - 130, 240));
    rightArrow->setTouchEnabled(true);
    rightArrow->addClickEventListener([this](Ref*) { showNext(); });
    addChild(rightArrow);

    addPages(width);

    setFocusEnabled(true);
    setEnabled(true);
    listenForPaging();
    addClickEventListener([this](Ref*) { activate(); });
    return true;
}

// One page per banner, and the dots under them.
void LoopDisplayLayout::addPages(float width) {
    // Pages go in before the indicator is created, because the indicator counts them once, in its
    // init, to make its dots.
    pageView = ui::PageView::create();
    pageView->setContentSize(kPictureSize);
    pageView->setAnchorPoint(Vec2(0.5f, 0));
    pageView->setPosition(Vec2(width / 2, 5));
    addChild(pageView);
    for (const Item& item : items) {
        // The default picture stands in until the banner has downloaded.
        AnyImageView* picture = AnyImageView::create(true);
        if (!picture) continue;
        picture->ignoreContentAdaptWithSize(false);
        picture->setContentSize(kPictureSize);
        picture->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The centre of the 1500 x 470 page, to go with the middle anchor.
        picture->setPosition(Vec2(750, 235));
        picture->loadImage(item.image, nullptr, true);
        auto* pageLayout = ui::Layout::create();
        pageLayout->setContentSize(kPictureSize);
        pageLayout->addChild(picture);
        pageView->addPage(pageLayout);
        // Added along with its page, so a skipped picture leaves no gap between this list and the
        // pages.
        pictures.push_back(picture);
    }
    // The dots follow the page view's turns and hand each turn on; the index
    // changes with the turn, not with the request.
    const auto turned = [this](Ref*, ui::PageView::EventType) {
        // A negative index, as from a view without a current page, is stored as 0.
        currentIndex = static_cast<int>(std::max<ssize_t>(pageView->getCurrentPageIndex(), 0));
    };
    pageIndicator = PageIndicator::create(pageView, turned);
    if (pageIndicator) {
        pageIndicator->setAnchorPoint(Vec2(0.5f, 0));
        pageIndicator->setPosition(Vec2(width / 2, 17));
        addChild(pageIndicator);
    } else {
        // Without an indicator to pass the events on, the carousel listens itself, so currentIndex
        // still follows the turns.
        pageView->addEventListener(turned);
    }
}

// Left and right, on the keyboard or the pad, turn the pages while the carousel has the focus.
void LoopDisplayLayout::listenForPaging() {
    FocusManager* focus = FocusManager::getInstance();
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyPressed = [](EventKeyboard::KeyCode, Event*) {};
    // Acts on release, so holding a key down turns one page, not many. Either code of a pair gives
    // the same step.
    keyboard->onKeyReleased = [this](EventKeyboard::KeyCode code, Event*) {
        const int key = static_cast<int>(code);
        if (key == 26 || key == 159) {
            showPrevious();
        } else if (key == 27 || key == 160) {
            showNext();
        }
    };
    focus->addListener(this, keyboard);
    auto* controller = EventListenerController::create();
    controller->onKeyUp = [this](Controller*, int key, Event*) {
        if (key == Controller::BUTTON_DPAD_LEFT) {
            showPrevious();
        } else if (key == Controller::BUTTON_DPAD_RIGHT) {
            showNext();
        }
    };
    focus->addListener(this, controller);
}

void LoopDisplayLayout::activate() {
    // Also covers an empty carousel: currentIndex is 0 and count() is 0, so nothing is read from
    // items.
    if (currentIndex < 0 || currentIndex >= count()) {
        return;
    }
    const Item& item = items[static_cast<size_t>(currentIndex)];
    // A type of 0 or less marks a banner without an action, and without a router nothing opens.
    if (item.type > 0 && router()) {
        // Calls a copy, so the function being run stays alive even if the route leads to setRouter
        // replacing the shared one.
        const Router route = router();
        route(item.type, item.param);
    }
}

void LoopDisplayLayout::showPrevious() {
    const int n = count();
    if (n <= 1) {
        return;
    }
    // Wraps at the front: with 4 items, index 2 goes to 1 and index 0 to 3. A single banner has
    // returned above.
    pageView->scrollToPage(currentIndex > 0 ? std::max(currentIndex - 1, 0) : n - 1);
}

void LoopDisplayLayout::showNext() {
    const int n = count();
    if (n <= 1) {
        return;
    }
    const int last = static_cast<int>(pageView->getItems().size()) - 1;
    // Wraps at the end: with 4 items, index 1 goes to 2 and index 3 to 0. The clamp to last keeps
    // a forward step within the pages that exist.
    pageView->scrollToPage(currentIndex < n - 1 ? std::min(currentIndex + 1, last) : 0);
}

void LoopDisplayLayout::onEnter() {
    ui::Layout::onEnter();
    // Each entry starts a full interval. A step by hand does not restart it, so the next automatic
    // turn can come sooner than 5 s after one.
    schedule([this](float) { showNext(); }, kAdvanceInterval, kAdvanceKey);
}

void LoopDisplayLayout::onExit() {
    ui::Layout::onExit();
    // Uses the key given to schedule, so just this timer stops and the next onEnter can start it
    // afresh.
    unschedule(kAdvanceKey);
}

void LoopDisplayLayout::showHighlight(bool shown) {
    // Stands for the three images, which init creates together; a state change that comes earlier
    // does nothing.
    if (focusFrame) {
        focusFrame->setVisible(shown);
        leftArrow->setVisible(shown);
        rightArrow->setVisible(shown);
    }
}

void LoopDisplayLayout::onPressStateChangedToNormal() { showHighlight(false); }
void LoopDisplayLayout::onPressStateChangedToPressed() { showHighlight(true); }
void LoopDisplayLayout::onPressStateChangedToDisabled() { showHighlight(false); }
