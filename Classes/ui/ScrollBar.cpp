/*
 * Ties a track and a thumb to a scroll view, in both directions. On each update the thumb is
 * placed from the view's content offset; a touch works the other way, setting the offset and
 * leaving the thumb to the next update. The offset is thus the one source of truth, and touch code
 * never moves the thumb itself. Positions along the bar are measured from its middle, so they run
 * from minus to plus half the view's length.
 */
#include "ui/ScrollBar.h"
#include "base/CCScheduler.h"

#include <algorithm>
#include <cmath>

#include "2d/CCSpriteFrameCache.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCTouch.h"
#include "core/CreateNode.h"
#include "extension/CCScrollView.h"
#include "platform/CCFileUtils.h"
#include "ui/UIScale9Sprite.h"

using namespace cocos2d;
using cocos2d::ui::Scale9Sprite;

namespace {

// Tries the name as a file first, then its last part as a sprite frame: "ui/track.png" is looked
// up as the frame "track.png". The result is null when neither exists, and initWithSprites then
// refuses the bar.
Scale9Sprite* loadSprite(const std::string& name) {
    if (FileUtils::getInstance()->isFileExist(name)) {
        if (auto* sprite = Scale9Sprite::create(name)) {
            return sprite;
        }
    }
    const size_t slash = name.find_last_of('/');
    const std::string frame = slash == std::string::npos ? name : name.substr(slash + 1);
    if (SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
        return Scale9Sprite::createWithSpriteFrameName(frame);
    }
    return nullptr;
}

// Lengths closer than this count as equal: the mappings divide by their
// difference.
constexpr float kLengthEpsilon = 0.00001f;

} // namespace

ScrollBar* ScrollBar::create(const std::string& trackImage, const std::string& thumbImage,
                             extension::ScrollView* view, int direction) {
    return create(loadSprite(trackImage), loadSprite(thumbImage), view, direction);
}

ScrollBar* ScrollBar::create(Scale9Sprite* track, Scale9Sprite* thumb, extension::ScrollView* view,
                             int direction) {
    return createNodeWith<ScrollBar>(
        [&](ScrollBar* node) { return node->initWithSprites(track, thumb, view, direction); });
}

ScrollBar::~ScrollBar() {
    // The view is null when initWithSprites refused its arguments, as the reference is taken only
    // after that check.
    if (view) {
        view->release();
    }
}

bool ScrollBar::initWithSprites(Scale9Sprite* trackSprite, Scale9Sprite* thumbSprite, extension::ScrollView* scrollView,
                                int barDirection) {
    // A bar without images or without a view could never show or move
    // anything, so it is refused instead of sitting inert in the tree.
    if (!Layer::init() || !trackSprite || !thumbSprite || !scrollView) {
        return false;
    }
    track = trackSprite;
    thumb = thumbSprite;
    view = scrollView;
    view->retain();
    // Anything other than HORIZONTAL counts as vertical.
    direction = barDirection == HORIZONTAL ? HORIZONTAL : VERTICAL;
    contentSize = view->getContainer()->getContentSize();
    viewSize = view->getViewSize();
    const Size trackSize = track->getContentSize();
    if (vertical()) {
        track->setContentSize(Size(trackSize.width, viewSize.height));
        // The sprite is centred on its position, so with a view 400 high the track runs from y =
        // -200 to 200 and a thumb at 0 stands in the middle.
        track->setPosition(Vec2(trackSize.width / 2, 0));
        thumb->setPositionX(trackSize.width / 2);
    } else {
        track->setContentSize(Size(viewSize.width, trackSize.height));
        track->setPosition(Vec2(0, -trackSize.height / 2));
        thumb->setPositionY(-trackSize.height / 2);
    }
    addChild(track, 0);
    updateThumbSize();
    addChild(thumb, 1);

    auto* listener = EventListenerTouchOneByOne::create();
    // Touches on the bar also go on to the listeners behind it.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// The thumb takes the share of the track that the view takes of the content: a view of 400 over
// content of 1600 gives 0.25 and a thumb of 100. Content that fits, or has no length, gives a
// ratio of 1 or more and hides the bar.
void ScrollBar::updateThumbSize() {
    const Size current = thumb->getContentSize();
    if (vertical()) {
        const float ratio = contentSize.height > 0 ? viewSize.height / contentSize.height : 1.0f;
        thumb->setContentSize(Size(current.width, viewSize.height * ratio));
        setVisible(ratio < 1);
    } else {
        const float ratio = contentSize.width > 0 ? viewSize.width / contentSize.width : 1.0f;
        thumb->setContentSize(Size(viewSize.width * ratio, current.height));
        setVisible(ratio < 1);
    }
}

void ScrollBar::onEnter() {
    Layer::onEnter();
    scheduleUpdate();
    // True when nothing update reads has changed since it last ran. A new input to update has to
    // be compared here as well, or a change in it could go unnoticed.
    getScheduler()->setUpdateIdleTest(this, [this] {
        const Size seen = view->getContainer()->getContentSize();
        return placed && std::fabs(seen.width - contentSize.width) <= kLengthEpsilon &&
               std::fabs(seen.height - contentSize.height) <= kLengthEpsilon &&
               view->getContentOffset() == placedOffset && viewSize.equals(placedViewSize);
    });
}

void ScrollBar::onExit() {
    Layer::onExit();
    unscheduleUpdate();
}

void ScrollBar::update(float /*dt*/) {
    const Size seen = view->getContainer()->getContentSize();
    if (std::fabs(seen.width - contentSize.width) > kLengthEpsilon ||
        std::fabs(seen.height - contentSize.height) > kLengthEpsilon) {
        contentSize = seen;
        updateThumbSize();
    }
    const Vec2 offset = view->getContentOffset();
    // Recorded before the early returns below, so that the idle test can also become true when
    // there is nothing to place.
    placedOffset = offset;
    placedViewSize = viewSize;
    placed = true;
    if (vertical()) {
        const float span = viewSize.height - contentSize.height;
        if (std::fabs(span) <= kLengthEpsilon) {
            return;
        }
        const float free = viewSize.height - thumb->getContentSize().height;
        const float y = offset.y + (contentSize.height - viewSize.height) / 2;
        // With a view of 400, content of 1600 and a thumb of 100, span is -1200 and free is 300.
        // Offset -1200, the top of the content, gives y = -600 and thumbY = 150; offset 0, the
        // bottom, gives -150.
        const float thumbY = free * y / span;
        // While the content is pulled past its end the result leaves the track, so the thumb stays
        // where it was: offset 100 would give -175.
        if (std::fabs(thumbY) <= free / 2) {
            thumb->setPositionY(thumbY);
        }
    } else {
        // The thumb stands at the left end while the content shows its left
        // end (offset x = 0) and at the right end at the minimum offset.
        const float span = viewSize.width - contentSize.width;
        if (std::fabs(span) <= kLengthEpsilon) {
            return;
        }
        const float free = viewSize.width - thumb->getContentSize().width;
        const float x = offset.x + (contentSize.width - viewSize.width) / 2;
        const float thumbX = free * x / span;
        if (std::fabs(thumbX) <= free / 2) {
            thumb->setPositionX(thumbX);
        }
    }
}

// Inverse of the mapping in update, relative to the offset saved when the touch began. In the same
// example a travel of 30 is 30 / -300 * 1200 = -120, so a thumb moved up brings the content
// towards its top.
float ScrollBar::offsetForThumbTravel(float travel) const {
    if (vertical()) {
        const float span = thumb->getContentSize().height - viewSize.height;
        // A thumb as long as the track cannot travel, so the offset stays as it was.
        if (std::fabs(span) <= kLengthEpsilon) {
            return offsetStart.y;
        }
        return travel / span * (contentSize.height - viewSize.height) + offsetStart.y;
    }
    const float span = thumb->getContentSize().width - viewSize.width;
    if (std::fabs(span) <= kLengthEpsilon) {
        return offsetStart.x;
    }
    return travel / span * (contentSize.width - viewSize.width) + offsetStart.x;
}

bool ScrollBar::onTouchBegan(Touch* touch, Event* /*event*/) {
    // The start values are saved first because offsetForThumbTravel, used below and in
    // onTouchMoved, measures from them.
    thumbStart = thumb->getPosition();
    offsetStart = view->getContentOffset();
    touchStart = touch->getLocation();
    if (!isVisible()) {
        return false;
    }
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    if (!track->getBoundingBox().containsPoint(p)) {
        return false;
    }
    if (thumb->getBoundingBox().containsPoint(p)) {
        dragging = true;
        return true;
    }
    const Size thumbSize = thumb->getContentSize();
    if (vertical()) {
        float d = p.y - thumbStart.y;
        // Brings the thumb's outer edge to the touched point. With a thumb of 100 at 0, a touch at
        // 150 gives d = 100, so the thumb covers 50 to 150. Choosing the edge by the half of the
        // track touched keeps the thumb inside it.
        d += p.y > 0 ? -thumbSize.height / 2 : thumbSize.height / 2;
        view->setContentOffset(Vec2(0, offsetForThumbTravel(d)), false);
    } else {
        float d = p.x - thumbStart.x;
        d += p.x > 0 ? -thumbSize.width / 2 : thumbSize.width / 2;
        view->setContentOffset(Vec2(offsetForThumbTravel(d), 0), false);
    }
    // The touch is claimed but dragging stays false, so moving the finger after a jump does
    // nothing.
    return true;
}

void ScrollBar::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (!dragging) {
        return;
    }
    // Measured from the start of the touch and not from the last move, so a finger that overshoots
    // the end must come back the same way before the thumb follows again.
    const Vec2 moved = touch->getLocation() - touchStart;
    if (vertical()) {
        // Never below 0, since std::clamp needs its lower bound not to exceed the upper one. With
        // the lengths above the limit is 150.
        const float limit = std::max(0.0f, (viewSize.height - thumb->getContentSize().height) / 2);
        const float y = std::clamp(thumbStart.y + moved.y, -limit, limit);
        view->setContentOffset(Vec2(0, offsetForThumbTravel(y - thumbStart.y)), false);
    } else {
        const float limit = std::max(0.0f, (viewSize.width - thumb->getContentSize().width) / 2);
        const float x = std::clamp(thumbStart.x + moved.x, -limit, limit);
        view->setContentOffset(Vec2(offsetForThumbTravel(x - thumbStart.x), 0), false);
    }
}

void ScrollBar::onTouchEnded(Touch* /*touch*/, Event* /*event*/) { dragging = false; }
