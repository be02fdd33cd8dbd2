/*
 * Stacks widgets from the bottom up in a container, item 0 lowest, and moves the container to
 * bring the selected item to the middle of the view. Selection by index, by step or by touch goes
 * through scrollToIndex, which works out a uniformly slowing motion and calls the callbacks as the
 * motion starts, not when it ends. update then advances the container frame by frame and puts it
 * exactly on its target at the end. It also scales and fades each item by its distance from the
 * middle.
 */
#include "ui/VerticalGallery.h"
#include "base/CCScheduler.h"

#include <algorithm>
#include <cmath>

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "core/CreateNode.h"

namespace cocos2d {
namespace ui {

namespace {
constexpr float kNoMotion = 1e-6f;
constexpr float kRunningScroll = 0.01f;
constexpr float kFlingDeceleration = 9000;
// The fling is tuned to a 60 fps touch rate whatever the animation rate.
constexpr float kFlingFramesPerSecond = 60;
} // namespace

VerticalGallery* VerticalGallery::create() {
    return createNode<VerticalGallery>();
}

VerticalGallery::~VerticalGallery() = default;

bool VerticalGallery::init() {
    if (!Layout::init()) {
        return false;
    }
    ignoreContentAdaptWithSize(false);
    setTouchEnabled(true);
    addTouchEventListener([this](Ref*, TouchEventType type) { onTouch(type); });
    container = Layout::create();
    container->ignoreContentAdaptWithSize(false);
    container->setContentSize(Size::ZERO);
    addChild(container);
    container->setPosition(Vec2::ZERO);
    container->setTouchEnabled(false);
    return true;
}

void VerticalGallery::onEnter() {
    Layout::onEnter();
    setSwallowTouches(true);
    // Centres the selected item on every entry, which also calls its callbacks again.
    scrollToIndex(selectedIndex, 0.3f);
    scheduleUpdate();
    // True when no scroll is running and nothing the emphasis depends on has changed since it was
    // last applied.
    getScheduler()->setUpdateIdleTest(this, [this] { return scrollDuration <= 0 && emphasisPlaces() == emphasised; });
}

void VerticalGallery::onExit() {
    unscheduleUpdate();
    setSwallowTouches(false);
    Layout::onExit();
}

Widget* VerticalGallery::getItem(int index) const {
    if (index < 0 || index >= getItemCount()) {
        return nullptr;
    }
    return items[static_cast<size_t>(index)]->widget;
}

void VerticalGallery::setNormalScale(float x, float y) { normalScale = Vec2(std::max(0.0f, x), std::max(0.0f, y)); }

void VerticalGallery::setSelectedScale(float x, float y) {
    selectedScale = Vec2(std::max(0.0f, x), std::max(0.0f, y));
}

// Sums content sizes, which scaling does not change, so the emphasis never shifts the stack. With
// heights 100, 120 and 80, the item at index 2 starts at 220.
float VerticalGallery::heightBelow(int index) const {
    float height = 0;
    for (int i = 0; i < index && i < getItemCount(); ++i) {
        height += items[static_cast<size_t>(i)]->widget->getContentSize().height;
    }
    return height;
}

void VerticalGallery::insertItem(int index, Widget* item, Callback callback) {
    if (!item) {
        return;
    }
    index = std::clamp(index, 0, getItemCount());
    // A touch that starts on an item must also reach the gallery, or it could not be dragged from
    // there.
    item->setSwallowTouches(false);
    // Lets the opacity set by emphasise() fade the item's children too.
    item->setCascadeOpacityEnabled(true);
    const Size itemSize = item->getContentSize();
    const Size old = container->getContentSize();
    container->setContentSize(Size(std::max(old.width, itemSize.width), old.height + itemSize.height));
    // Makes room before the record goes in: everything from `index` up rises by the new item's
    // height.
    for (int i = index; i < getItemCount(); ++i) {
        Widget* above = items[static_cast<size_t>(i)]->widget;
        above->setPositionY(above->getPositionY() + itemSize.height);
    }
    auto record = std::make_unique<Item>();
    record->widget = item;
    record->callback = std::move(callback);
    items.insert(items.begin() + index, std::move(record));
    // Keeps the item almost invisible until the next emphasise() gives it its real scale.
    item->setScale(0.01f);
    container->addChild(item);
    const Vec2 anchor = item->getAnchorPoint();
    item->setPosition(Vec2((container->getContentSize().width - itemSize.width) / 2 + anchor.x * itemSize.width,
                           heightBelow(index) + anchor.y * itemSize.height));
    // The selection stays on the same item: with 1 selected, an insert at 0 or 1 makes it 2.
    if (index <= selectedIndex) {
        ++selectedIndex;
    }
    // The first item put into an empty gallery raises the selection from 0 to 1; this brings it
    // back to 0.
    selectedIndex = std::min(selectedIndex, getItemCount() - 1);
}

void VerticalGallery::restackFrom(int index) {
    for (int i = std::max(index, 0); i < getItemCount(); ++i) {
        Widget* widget = items[static_cast<size_t>(i)]->widget;
        const Size size = widget->getContentSize();
        const Vec2 anchor = widget->getAnchorPoint();
        widget->setPosition(Vec2(anchor.x * size.width, heightBelow(i) + anchor.y * size.height));
    }
}

// `index` must be valid. The record and its callback go at once, while the widget stays a child of
// the container until the action runs.
void VerticalGallery::takeOut(int index) {
    Widget* widget = items[static_cast<size_t>(index)]->widget;
    items.erase(items.begin() + index);
    // Removed on the next action tick: the caller may be one of the item's
    // own handlers.
    widget->runAction(Sequence::create(RemoveSelf::create(), nullptr));
    restackFrom(index);
}

void VerticalGallery::removeItem(int index) {
    if (index < 0 || index >= getItemCount()) {
        return;
    }
    takeOut(index);
    // With 3 selected, removing 1 makes it 2, the same item. Removing the selected item itself
    // leaves the index alone, so the one above takes its place; scrollToIndex clamps it if there
    // is none.
    if (index < selectedIndex) {
        --selectedIndex;
    }
    selectedIndex = std::max(selectedIndex, 0);
    scrollToIndex(selectedIndex, 0);
}

void VerticalGallery::removeAllItems() {
    // Silences onSelected while the items go one by one; an item's own callback still runs when
    // the selection falls on it.
    clearing = true;
    while (!items.empty()) {
        takeOut(0);
        if (selectedIndex > 0) {
            --selectedIndex;
        }
        scrollToIndex(selectedIndex, 0);
    }
    clearing = false;
}

// The container position that puts the item's middle at the view's middle, for any anchor. In a
// view 600 high, an item 100 high at y 200 with anchor 0 has its centre at 250, so the container
// goes to 50. `index` must be valid.
Vec2 VerticalGallery::centringOffset(int index) const {
    Widget* widget = items[static_cast<size_t>(index)]->widget;
    const float height = widget->getContentSize().height;
    const float centre = widget->getPositionY() + (0.5f - widget->getAnchorPoint().y) * height;
    return Vec2(0, getContentSize().height / 2 - centre);
}

void VerticalGallery::scrollToIndex(int index, float duration) {
    if (items.empty()) {
        container->setPosition(Vec2(getContentSize().width / 2, 0));
        return;
    }
    selectedIndex = std::clamp(index, 0, getItemCount() - 1);
    scrollDuration = duration;
    scrollTime = 0;
    const Vec2 d = centringOffset(selectedIndex) - container->getPosition();
    const float length = d.length();
    scrollDirection = length > 0 ? d.y / length : 0;
    // The speed falls evenly to zero at `duration`, so the distance is startSpeed * duration / 2.
    // For 300 px in 0.3 s it starts at 2000 px/s and slows by about 6667 px/s each second. The
    // test also keeps a zero duration out of the divisions.
    if (duration > kNoMotion) {
        startSpeed = 2 * length / duration;
        acceleration = -2 * length / (duration * duration);
    } else {
        startSpeed = 0;
        acceleration = 0;
    }
    Item* item = items[static_cast<size_t>(selectedIndex)].get();
    // Copies: a callback may insert or remove items.
    const Callback own = item->callback;
    Widget* widget = item->widget;
    // Kept because the item's callback may select something else; onSelected is still told of this
    // choice.
    const int chosen = selectedIndex;
    if (own) {
        own(chosen, widget);
    }
    if (!clearing && onSelected) {
        const Callback all = onSelected;
        all(chosen, widget);
    }
}

void VerticalGallery::selectNext(float duration) {
    // Stops at the last item without wrapping round, and then calls no callback.
    if (selectedIndex < getItemCount() - 1) {
        scrollToIndex(selectedIndex + 1, duration);
    }
}

void VerticalGallery::selectPrevious(float duration) {
    if (selectedIndex > 0 && !items.empty()) {
        scrollToIndex(selectedIndex - 1, duration);
    }
}

// A flat snapshot of the numbers emphasise() works from, compared by the idle test. A new setting
// that affects the emphasis must be added here, or a change to it would go unnoticed while the
// gallery is at rest.
std::vector<float> VerticalGallery::emphasisPlaces() const {
    std::vector<float> places = {getContentSize().height, container->getPositionY(), emphasisRange, normalScale.x, normalScale.y,
              selectedScale.x, selectedScale.y, static_cast<float>(normalOpacity), static_cast<float>(selectedOpacity)};
    places.reserve(places.size() + items.size());
    for (const auto& item : items) {
        const Widget* widget = item->widget;
        places.push_back(widget->getPositionY() + (0.5f - widget->getAnchorPoint().y) * widget->getContentSize().height);
    }
    return places;
}

void VerticalGallery::emphasise() {
    emphasised = emphasisPlaces();
    const float middle = getContentSize().height / 2;
    for (const auto& item : items) {
        Widget* widget = item->widget;
        const float height = widget->getContentSize().height;
        const float centre =
            container->getPositionY() + widget->getPositionY() + (0.5f - widget->getAnchorPoint().y) * height;
        const float range = emphasisRange * height;
        // Full emphasis at the middle, fading evenly to none at `range`. For an item 100 high with
        // emphasisRange 1 and its centre 25 off the middle, f is 0.75, so scales 0.8 and 1.2 give
        // 1.1. A zero range must not reach the division.
        if (range > 0 && centre >= middle - range && centre <= middle + range) {
            const float f = 1 - std::fabs(centre - middle) / range;
            widget->setOpacity(static_cast<uint8_t>(f * (selectedOpacity - normalOpacity) + normalOpacity));
            widget->setScaleX(f * (selectedScale.x - normalScale.x) + normalScale.x);
            widget->setScaleY(f * (selectedScale.y - normalScale.y) + normalScale.y);
        } else {
            widget->setOpacity(normalOpacity);
            widget->setScaleX(normalScale.x);
            widget->setScaleY(normalScale.y);
        }
    }
}

void VerticalGallery::update(float dt) {
    Layout::update(dt);
    // Runs before this frame's motion, so the emphasis follows one frame behind. The moved
    // container then differs from the snapshot, which keeps the idle test false until one more
    // frame has caught up.
    emphasise();
    if (scrollDuration <= kNoMotion) {
        scrollDuration = 0;
        return;
    }
    const float t = scrollTime;
    scrollTime = t + dt;
    // The speed would reach zero within this frame, so the scroll ends here; placing the container
    // on the target removes any rounding left from the steps.
    if (acceleration * (t + dt) + startSpeed <= 0 || items.empty()) {
        if (!items.empty()) {
            container->setPosition(centringOffset(selectedIndex));
        }
        scrollDuration = 0;
        scrollTime = 0;
        startSpeed = 0;
        acceleration = 0;
        return;
    }
    // Uses the mean speed over the frame, which is exact for even slowing, so uneven frames add up
    // to the same path. In the 300 px example a first frame of 0.1 s covers about 167 px.
    const float distance = scrollDirection * (acceleration * (2 * t + dt) / 2 + startSpeed) * dt;
    container->setPosition(container->getPosition() + Vec2(0, distance));
}

// `line` is a height in the container's coordinates, and there must be at least one item. On an
// edge shared by two items the lower one wins; beyond either end the nearest item is taken.
int VerticalGallery::landingItem(float line) const {
    const int count = getItemCount();
    auto low = [this](int i) {
        Widget* widget = items[static_cast<size_t>(i)]->widget;
        return widget->getPositionY() - widget->getContentSize().height / 2;
    };
    auto high = [this](int i) {
        Widget* widget = items[static_cast<size_t>(i)]->widget;
        return widget->getPositionY() + widget->getContentSize().height / 2;
    };
    for (int i = 0; i < count; ++i) {
        if (line >= low(i) && line <= high(i)) {
            return i;
        }
    }
    if (line < low(0)) {
        return 0;
    }
    if (line > high(count - 1)) {
        return count - 1;
    }
    return 0;
}

void VerticalGallery::onTouch(TouchEventType type) {
    switch (type) {
    case TouchEventType::BEGAN:
        dragStart = container->getPosition();
        touchStart = getTouchBeganPosition();
        return;
    case TouchEventType::MOVED:
        // Measured from where the drag began, not from the last move, so errors do not add up.
        container->setPosition(dragStart + Vec2(0, getTouchMovePosition().y - getTouchBeganPosition().y));
        return;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        break;
    }
    // update sets the duration to zero when a scroll ends, so a larger value means one is still
    // running; it keeps its target and the release selects nothing.
    if (scrollDuration > kRunningScroll) {
        return;
    }
    if (items.empty()) {
        scrollToIndex(0, 0.3f);
        return;
    }
    const Vec2 end = getTouchEndPosition();
    container->setPosition(dragStart + Vec2(0, end.y - getTouchBeganPosition().y));
    const Vec2 d = end - touchStart;
    const float length = d.length();
    const Vec2 n = length > 0 ? d / length : Vec2::ZERO;
    // The sideways part cancels out of v / a, leaving the drag's length over 9000 as the duration.
    // A straight drag of 180 px gives v 10800, a 540000, a duration of 0.02 s and 108 px of travel
    // beyond the finger. A tap has a = 0, so it keeps 0.3 s and travels nowhere.
    const float v = kFlingFramesPerSecond * d.y;
    const float a = kFlingFramesPerSecond * kFlingDeceleration * n.y;
    float duration = 0.3f;
    if (std::fabs(a) > 0.01f) {
        duration = std::max(v / a, 0.01f);
    }
    float s = a * duration * duration / 2;
    if (s > -3 && s < 3) {
        s = 0;
    }
    // Turns the view's middle into container coordinates as it would be after the fling. With a
    // view 600 high, the container at -50 and s = 108, the line is 300 - 58 = 242, which picks
    // item 2 in a stack of items 100 high.
    scrollToIndex(landingItem(getContentSize().height / 2 - (container->getPositionY() + s)), duration);
}

} // namespace ui
} // namespace cocos2d
