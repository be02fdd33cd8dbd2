/*
 * Keeps an ordered run of widgets inside a scrolling container, laid out as one column or row.
 * Changes to rows, margins, gravity or direction mark the layout stale; doLayout then rewrites the
 * row margins, sizes the inner container and places the rows. Each visit lays out first, then
 * culls, then draws, because culling reads row positions. The culling pass remembers the index run
 * last shown, and whatever moves rows relative to each other must drop that run through
 * shownRangeKnown_. The same index order lets a halving search find the rows near the view, for
 * culling and for the rows-near callback alike.
 */
#include "ui/UIListView.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {
namespace ui {

ListView::ListView() = default;

ListView::~ListView() {
    // Balances the retain in setItemModel.
    CC_SAFE_RELEASE(model_);
}

ListView* ListView::create() {
    auto* list = new (std::nothrow) ListView();
    if (list && list->init()) {
        list->autorelease();
        return list;
    }
    // Reached when allocation or init fails; deleting null is harmless, so both cases share this
    // path.
    delete list;
    return nullptr;
}

bool ListView::init() {
    if (!ScrollView::init()) {
        return false;
    }
    setDirection(Direction::VERTICAL);
    // A list is offered to the mouse and to the keys alike: the wheel over
    // it turns its rows, and a row the keys or the pad reach comes into view.
    setWheelStep(kWheelStep);
    setFollowFocus(true);
    return true;
}

void ListView::setItemModel(Widget* model) {
    if (!model || model == model_) {
        return;
    }
    // The list holds its own reference to the model, so the caller may drop theirs. A null
    // argument was turned away above, so this method can replace a model but not clear it.
    model->retain();
    CC_SAFE_RELEASE(model_);
    model_ = model;
}

void ListView::pushBackDefaultItem() {
    if (!model_) {
        return;
    }
    // The model is reused as a template: the list owns a fresh copy per item.
    auto* item = Widget::create();
    item->setContentSize(model_->getContentSize());
    item->ignoreContentAdaptWithSize(false);
    pushBackCustomItem(item);
}

void ListView::insertDefaultItem(ssize_t index) {
    if (!model_) {
        return;
    }
    auto* item = Widget::create();
    item->ignoreContentAdaptWithSize(false);
    item->setContentSize(model_->getContentSize());
    insertCustomItem(item, index);
}

void ListView::pushBackCustomItem(Widget* item) {
    if (!item) {
        return;
    }
    // The item isn't in items_ yet, so it is treated as the coming last row; addChild then repeats
    // the step once the row has its real index.
    remedyLayoutParameter(item);
    addChild(item);
}

void ListView::insertCustomItem(Widget* item, ssize_t index) {
    if (!item) {
        return;
    }
    // Out-of-range positions are pulled to the nearest end: with 4 rows, -1 inserts at 0 and 99
    // appends at 4.
    index = std::clamp<ssize_t>(index, 0, items_.size());
    items_.insert(index, item);
    // The base version is called on purpose: this class's own addChild would append the item to
    // items_ a second time.
    ScrollView::addChild(item, item->getLocalZOrder(), item->getTag());
    remedyLayoutParameter(item);
    requestDoLayout();
}

void ListView::removeLastItem() {
    if (!items_.empty()) {
        removeItem(items_.size() - 1);
    }
}

void ListView::removeItem(ssize_t index) {
    if (Widget* item = getItem(index)) {
        // Going through removeChild keeps items_ and the selected index in step with the node
        // tree.
        removeChild(item, true);
    }
}

void ListView::removeAllItems() {
    removeAllChildren();
}

// Gives null for an index outside the list, which other methods here use as their bounds check.
Widget* ListView::getItem(ssize_t index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

ssize_t ListView::getIndex(Widget* item) const {
    return item ? items_.getIndex(item) : -1;
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    requestDoLayout();
}

void ListView::setItemsMargin(float margin) {
    itemsMargin_ = margin;
    requestDoLayout();
}

void ListView::setPadding(float left, float top, float right, float bottom) {
    leftPadding_ = left;
    topPadding_ = top;
    rightPadding_ = right;
    bottomPadding_ = bottom;
    requestDoLayout();
}

void ListView::setVisibleFalseWhenCannotSee(bool enabled) {
    hideOutOfView_ = enabled;
    if (!enabled) {
        for (Widget* item : items_) {
            // Turning the option off shows each row, including one that other code had hidden.
            item->setVisible(true);
        }
    } else {
        updateItemVisibility();
    }
}

void ListView::setCullItemsOutOfView(bool enabled) {
    cullOutOfView_ = enabled;
    // Forgetting the run makes the next cull examine each row, since the culled flags may not
    // match the old run.
    shownRangeKnown_ = false;
    if (!enabled) {
        for (Widget* item : items_) {
            // The flags must be cleared here, because cullItems returns at once when culling is
            // off and would leave rows culled.
            item->setCulled(false);
        }
    }
}

void ListView::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!visible_ || culled_) {
        return;
    }
    // The rows take their places first, so the cull sees where they stand.
    doLayout();
    cullItems();
    // Every row outside the run in view is culled: the inner container visits
    // just the run, so a frame costs the same for ten rows or thousands.
    const bool onlyShown = cullOutOfView_ && shownRangeKnown_ &&
                           innerContainer_->getChildrenCount() == static_cast<ssize_t>(items_.size());
    if (onlyShown) {
        drawnItems_.clear();
        for (ssize_t i = shownFrom_; i < shownTo_; ++i) {
            Widget* item = items_.at(i);
            if (!item->isCulled()) {
                drawnItems_.push_back(item);
            }
        }
        // The run was collected in index order, while drawing needs the order that drawsBefore
        // defines.
        std::sort(drawnItems_.begin(), drawnItems_.end(), Node::drawsBefore);
        innerContainer_->setDrawnChildren(&drawnItems_);
    }
    ScrollView::visit(renderer, parentTransform, parentFlags);
    if (onlyShown) {
        // The container was lent a pointer to drawnItems_ for this visit; it is taken back so that
        // later visits don't use a stale selection.
        innerContainer_->setDrawnChildren(nullptr);
    }
}

void ListView::cullItems() {
    if (!cullOutOfView_) {
        return;
    }
    // Without clipping a row outside the view still shows on screen.
    const bool clipping = isClippingEnabled();
    if (!clipping || !shownRangeKnown_ || clipping != shownRangeClipped_) {
        cullAllItems(clipping);
        return;
    }
    // The rows stand in their index order along the list, so the ones in view
    // are one run of indices, found by halving: a long list's frame touches
    // the rows in view and those that just left it, not every row.
    const std::pair<ssize_t, ssize_t> shown = itemsInViewRange();
    // This relies on each row outside the old run being culled already. With an old run of 2 to 6
    // and a new one of 4 to 8 (ends excluded), rows 2 and 3 are culled here and rows 4 to 7 are
    // decided below.
    for (ssize_t i = shownFrom_; i < shownTo_; ++i) {
        if (i < shown.first || i >= shown.second) {
            items_.at(i)->setCulled(true);
        }
    }
    for (ssize_t i = shown.first; i < shown.second; ++i) {
        Widget* item = items_.at(i);
        // The search looked along the list's direction; this test also checks the other axis, so a
        // row inside the run can still be culled.
        item->setCulled(!isItemInView(item));
    }
    shownFrom_ = shown.first;
    shownTo_ = shown.second;
}

// The full pass: it sets the culled flag of each row and rebuilds the shown run from scratch.
// Without clipping it unculls them all and leaves the run unknown, so the next cull comes back
// here.
void ListView::cullAllItems(bool clipping) {
    // Starting with the run inside out lets min and i + 1 narrow it to the rows found; if none is
    // in view it stays inverted and is reset to 0, 0 below.
    shownFrom_ = items_.size();
    shownTo_ = 0;
    for (ssize_t i = 0; i < items_.size(); ++i) {
        Widget* item = items_.at(i);
        const bool culled = clipping && !isItemInView(item);
        item->setCulled(culled);
        if (!culled) {
            shownFrom_ = std::min(shownFrom_, i);
            shownTo_ = i + 1;
        }
    }
    if (shownFrom_ >= shownTo_) {
        shownFrom_ = shownTo_ = 0;
    }
    shownRangeKnown_ = clipping;
    shownRangeClipped_ = clipping;
}

// Finds the half-open index range of rows within reach of the view, using two binary searches. It
// needs rows placed in index order, so the layout must be current. Take five rows 100 high in a
// view 300 high, with the inner container at y -200 and reach 0: row 0 spans 200 to 300, row 2
// spans 0 to 100 and row 3 spans -100 to 0. The first search ends at 0, the second at 3, giving
// {0, 3}.
std::pair<ssize_t, ssize_t> ListView::itemsInViewRange(float reach) const {
    const Vec2 inner = innerContainer_->getPosition();
    const bool vertical = direction_ != Direction::HORIZONTAL;
    auto box = [&](ssize_t i) { return itemBoxInView(items_.at(i), inner); };
    // A vertical list runs downwards from its first row, a horizontal one
    // rightwards: the rows before the view come first, those after it last.
    auto beforeView = [&](ssize_t i) {
        const Rect b = box(i);
        return vertical ? b.getMinY() >= contentSize_.height + reach : b.getMaxX() <= -reach;
    };
    auto afterView = [&](ssize_t i) {
        const Rect b = box(i);
        return vertical ? b.getMaxY() <= -reach : b.getMinX() >= contentSize_.width + reach;
    };
    ssize_t low = 0;
    ssize_t high = items_.size();
    while (low < high) {  // the first row not before the view
        const ssize_t mid = low + (high - low) / 2;
        if (beforeView(mid)) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    const ssize_t first = low;
    // The second search starts from the first row not before the view, as no earlier row can lie
    // after it. If nothing is within reach both ends are equal and the range is empty.
    high = items_.size();
    while (low < high) {  // the first row after the view
        const ssize_t mid = low + (high - low) / 2;
        if (afterView(mid)) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return {first, low};
}

void ListView::setDirection(Direction dir) {
    if (dir != Direction::VERTICAL && dir != Direction::HORIZONTAL) {
        return;   // a list runs one way
    }
    ScrollView::setDirection(dir);
    // Row margins and the container's size depend on the direction, so both must be worked out
    // again.
    requestDoLayout();
}

// Marks this class's row pass, the remembered cull run and the base layout stale together;
// dropping the run matters because its indices may no longer name the same rows.
void ListView::requestDoLayout() {
    refreshViewDirty_ = true;
    shownRangeKnown_ = false;
    Layout::requestDoLayout();
}

void ListView::remedyLayoutParameter(Widget* item) {
    if (!item) {
        return;
    }
    ssize_t index = getIndex(item);
    if (index < 0) {
        index = items_.size();   // about to be appended
    }
    remedyLayoutParameter(item, index);
}

// The layout passes each row's index: looking it up would make a layout of
// n rows cost n * n.
void ListView::remedyLayoutParameter(Widget* item, ssize_t index) {
    // A missing parameter, or one of another kind, is replaced with a linear one, since the row
    // placement reads linear parameters.
    auto* parameter = dynamic_cast<LinearLayoutParameter*>(item->getLayoutParameter());
    if (!parameter) {
        parameter = LinearLayoutParameter::create();
        item->setLayoutParameter(parameter);
    }
    const bool first = index == 0;
    // The >= also covers an item about to be appended, whose index equals the current size. In an
    // empty list that item has index 0 and counts as both first and last.
    const bool last = index >= items_.size() - 1;
    using LG = LinearLayoutParameter::LinearGravity;
    if (direction_ == Direction::HORIZONTAL) {
        // A gravity that belongs to the other direction falls to default and leaves the
        // parameter's present gravity alone.
        switch (gravity_) {
        case Gravity::TOP: parameter->setGravity(LG::TOP); break;
        case Gravity::BOTTOM: parameter->setGravity(LG::BOTTOM); break;
        case Gravity::CENTER_VERTICAL: parameter->setGravity(LG::CENTER_VERTICAL); break;
        default: break;
        }
        // The gap between two rows is carried by the later row's leading margin alone, so it isn't
        // counted twice; the list's padding replaces it at the two ends.
        parameter->setMargin(Margin(first ? leftPadding_ : itemsMargin_, topPadding_, last ? rightPadding_ : 0.0f,
                                    bottomPadding_));
    } else {
        switch (gravity_) {
        case Gravity::LEFT: parameter->setGravity(LG::LEFT); break;
        case Gravity::RIGHT: parameter->setGravity(LG::RIGHT); break;
        case Gravity::CENTER_HORIZONTAL: parameter->setGravity(LG::CENTER_HORIZONTAL); break;
        default: break;
        }
        parameter->setMargin(Margin(leftPadding_, first ? topPadding_ : itemsMargin_, rightPadding_,
                                    last ? bottomPadding_ : 0.0f));
    }
}

void ListView::doLayout() {
    Layout::doLayout();
    // This flag is separate from the base layout's own, so a size change that sets it alone still
    // triggers the row pass.
    if (!refreshViewDirty_) {
        return;
    }
    float total = 0.0f;
    for (ssize_t i = 0; i < items_.size(); ++i) {
        Widget* item = items_.at(i);
        // Margins are rewritten for each row because an insert or removal changes which row is
        // first or last.
        remedyLayoutParameter(item, i);
        const Size size(item->getContentSize().width * item->getScaleX(),
                        item->getContentSize().height * item->getScaleY());
        total += direction_ == Direction::HORIZONTAL ? size.width : size.height;
    }
    if (!items_.empty()) {
        // Must agree with the margins set on the rows. Three rows 100 high with a margin of 10 and
        // padding of 5 above and below give 300 + 20 + 10 = 330.
        total += itemsMargin_ * static_cast<float>(items_.size() - 1);
    }
    if (direction_ == Direction::HORIZONTAL) {
        total += leftPadding_ + rightPadding_;
        setInnerContainerSize(Size(total, contentSize_.height));
    } else {
        total += topPadding_ + bottomPadding_;
        setInnerContainerSize(Size(contentSize_.width, total));
    }
    innerContainer_->layoutWidgetsLinearly(direction_ != Direction::HORIZONTAL,
                                           std::vector<Widget*>(items_.begin(), items_.end()));
    // Cleared before the calls below, because tellRowsNearView does nothing while the flag is set.
    refreshViewDirty_ = false;
    shownRangeKnown_ = false;
    updateItemVisibility();
    tellRowsNearView();
}

// Stores the callback and reports at once if the layout is current; otherwise the first report
// comes at the end of the next row pass. A reach of 50 includes rows up to 50 units beyond either
// end of the view.
void ListView::setRowsNearView(RowsNearView near, float reach) {
    rowsNearView_ = std::move(near);
    rowsNearReach_ = reach;
    tellRowsNearView();
}

void ListView::tellRowsNearView() {
    // While the layout is stale the rows may be out of order or unplaced, which the halving search
    // can't handle.
    if (!rowsNearView_ || items_.empty() || refreshViewDirty_) return;
    const std::pair<ssize_t, ssize_t> near = itemsInViewRange(rowsNearReach_);
    // The second index is one past the last row, and an empty range isn't reported. Later moves
    // may report the same range again, so the receiver must accept repeats.
    if (near.first < near.second) rowsNearView_(near.first, near.second);
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    // Both the rows' placement and the set of rows in view depend on the size, so the next
    // doLayout and cull start afresh.
    refreshViewDirty_ = true;
    shownRangeKnown_ = false;
}

void ListView::onInnerMoved() {
    updateItemVisibility();
    tellRowsNearView();
}

// Picks the row nearest the snapping edge and scrolls it there, returning true when a scroll was
// started. In BOTH_END mode a vertical list scrolled 30 percent snaps to the top edge, and one at
// 50 percent or more to the bottom.
bool ListView::startMagneticScroll() {
    if (magneticType_ == MagneticType::NONE || items_.empty()) {
        return false;
    }
    const bool vertical = direction_ != Direction::HORIZONTAL;
    Vec2 anchor = Vec2::ANCHOR_MIDDLE;
    switch (magneticType_) {
    case MagneticType::BOTH_END:
        // The nearer end of the list decides which edge the items snap to.
        if (vertical) {
            anchor = getScrolledPercentVertical() < 50.0f ? Vec2::ANCHOR_MIDDLE_TOP : Vec2::ANCHOR_MIDDLE_BOTTOM;
        } else {
            anchor = getScrolledPercentHorizontal() < 50.0f ? Vec2::ANCHOR_MIDDLE_LEFT : Vec2::ANCHOR_MIDDLE_RIGHT;
        }
        break;
    case MagneticType::TOP: anchor = Vec2::ANCHOR_MIDDLE_TOP; break;
    case MagneticType::BOTTOM: anchor = Vec2::ANCHOR_MIDDLE_BOTTOM; break;
    case MagneticType::LEFT: anchor = Vec2::ANCHOR_MIDDLE_LEFT; break;
    case MagneticType::RIGHT: anchor = Vec2::ANCHOR_MIDDLE_RIGHT; break;
    default: break;
    }
    // The anchor serves both as the point in the view and as the point on the item, so top meets
    // top and centre meets centre. The list isn't empty here, so an item is found.
    Widget* item = getClosestItemToPositionInCurrentView(anchor, anchor);
    Vec2 target = destinationForItem(getIndex(item), anchor, anchor);
    // Already in place, or held there by the bounds: returning false tells the caller that no
    // scroll began.
    if (target == innerContainer_->getPosition()) {
        return false;
    }
    startAutoScrollToDestination(target, 0.3f, true);
    return true;
}

void ListView::updateItemVisibility() {
    if (!hideOutOfView_) {
        return;
    }
    for (Widget* item : items_) {
        item->setVisible(isItemInView(item));
    }
}

// Gives the row's scaled box in the list's own coordinates, with inner as the container's offset.
// For inner.y -200, a row at y 450 with anchor 0.5 and height 100 has its lower edge at -200 + 450
// - 50 = 200.
Rect ListView::itemBoxInView(Widget* item, const Vec2& inner) const {
    const Size size(item->getContentSize().width * item->getScaleX(),
                    item->getContentSize().height * item->getScaleY());
    const Vec2 anchor = item->getAnchorPoint();
    return Rect(inner.x + item->getPositionX() - anchor.x * size.width,
                inner.y + item->getPositionY() - anchor.y * size.height, size.width, size.height);
}

bool ListView::isItemInView(Widget* item) const {
    const Rect box = itemBoxInView(item, innerContainer_->getPosition());
    // The comparisons are strict: a row that merely touches an edge is outside, matching the range
    // search when its reach is 0.
    return box.getMaxX() > 0 && box.getMinX() < contentSize_.width && box.getMaxY() > 0 &&
           box.getMinY() < contentSize_.height;
}

// Computes where the container must stand so that the chosen point of the row meets the chosen
// point of the view. With a view 300 high, both ratios 1, and a row 100 high at y 450 with anchor
// 0.5, the row's top is at 500 and the container goes to 300 - 500 = -200. The result is clamped,
// so rows near the ends may not reach the requested point.
Vec2 ListView::destinationForItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) {
    Widget* item = getItem(itemIndex);
    if (!item) {
        // An unknown index yields the current position, which means no movement.
        return innerContainer_->getPosition();
    }
    const Size size = item->getContentSize();
    const Vec2 anchor = item->getAnchorPoint();
    const Vec2 itemPoint(item->getPositionX() + (itemAnchorPoint.x - anchor.x) * size.width,
                         item->getPositionY() + (itemAnchorPoint.y - anchor.y) * size.height);
    const Vec2 viewPoint(contentSize_.width * positionRatioInView.x, contentSize_.height * positionRatioInView.y);
    return clampToBounds(viewPoint - itemPoint);
}

void ListView::jumpToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) {
    forceDoLayout();
    // Row positions have to be current before the destination is worked out from them.
    doLayout();
    if (!getItem(itemIndex)) {
        return;
    }
    // A scroll still running would otherwise move the container away from the new position.
    stopAutoScroll();
    setInnerContainerPosition(destinationForItem(itemIndex, positionRatioInView, itemAnchorPoint));
}

void ListView::scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint,
                            float timeInSec) {
    doLayout();
    if (!getItem(itemIndex)) {
        return;
    }
    startAutoScrollToDestination(destinationForItem(itemIndex, positionRatioInView, itemAnchorPoint), timeInSec, true);
}

Widget* ListView::getClosestItemToPositionInCurrentView(const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) {
    const Vec2 inner = innerContainer_->getPosition();
    // The view point is converted to the container's coordinates once, so row positions can be
    // compared with it directly.
    const Vec2 target(contentSize_.width * positionRatioInView.x - inner.x,
                      contentSize_.height * positionRatioInView.y - inner.y);
    Widget* best = nullptr;
    float bestDistance = 0.0f;
    for (Widget* item : items_) {
        const Size size = item->getContentSize();
        const Vec2 anchor = item->getAnchorPoint();
        const Vec2 point(item->getPositionX() + (itemAnchorPoint.x - anchor.x) * size.width,
                         item->getPositionY() + (itemAnchorPoint.y - anchor.y) * size.height);
        const float d = (point.x - target.x) * (point.x - target.x) + (point.y - target.y) * (point.y - target.y);
        // Squared distances order the rows just as real ones would, without a square root. On a
        // tie the row with the lower index wins, and an empty list gives null.
        if (!best || d < bestDistance) {
            best = item;
            bestDistance = d;
        }
    }
    return best;
}

Widget* ListView::getCenterItemInCurrentView() {
    return getClosestItemToPositionInCurrentView(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
}

void ListView::setCurSelectedIndex(int itemIndex) {
    // An index outside the list is ignored, so passing -1 doesn't clear the selection.
    if (getItem(itemIndex)) {
        curSelectedIndex_ = itemIndex;
    }
}

void ListView::addChild(Node* child) {
    addChild(child, child ? child->getLocalZOrder() : 0, child ? child->getTag() : Node::INVALID_TAG);
}

void ListView::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->getTag() : Node::INVALID_TAG);
}

void ListView::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        return;
    }
    ScrollView::addChild(child, localZOrder, tag);
    // Just widgets become rows; another kind of node joins the scroll view but gets no index and
    // no layout parameter.
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        items_.pushBack(widget);
        remedyLayoutParameter(widget);
    }
    requestDoLayout();
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) {
        return;
    }
    ScrollView::addChild(child, localZOrder, name);
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        items_.pushBack(widget);
        remedyLayoutParameter(widget);
    }
    requestDoLayout();
}

void ListView::removeChild(Node* child, bool cleanup) {
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        ssize_t index = items_.getIndex(widget);
        if (index >= 0) {
            // Keeps the selection on the same row: with row 3 selected, removing row 1 makes it 2,
            // while removing row 3 itself leaves -1, meaning none.
            if (index == curSelectedIndex_) {
                curSelectedIndex_ = -1;
            } else if (index < curSelectedIndex_) {
                --curSelectedIndex_;
            }
            items_.eraseObject(widget);
        }
    }
    ScrollView::removeChild(child, cleanup);
    requestDoLayout();
}

void ListView::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    // This path doesn't run the per-child removal above, so the rows and the selection are reset
    // here.
    items_.clear();
    curSelectedIndex_ = -1;
    requestDoLayout();
}

void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    ScrollView::interceptTouchEvent(event, sender, touch);
    // Moves go to the scroll view alone; they neither change the selection nor reach the callback.
    if (!isTouchEnabled() || event == TouchEventType::MOVED) {
        return;
    }
    // Climbs from the touched widget to the direct child of the container, so touching a button
    // nested in a row selects that row. If the sender isn't inside the container the selection
    // stays as it was, and the event is still reported.
    for (Node* n = sender; n && n != innerContainer_; n = n->getParent()) {
        if (n->getParent() == innerContainer_) {
            curSelectedIndex_ = getIndex(dynamic_cast<Widget*>(n));
            break;
        }
    }
    selectedItemEvent(event);
}

void ListView::selectedItemEvent(TouchEventType event) {
    if (!listViewCallback_) {
        return;
    }
    // Holds the list alive during the callback, which may remove it from its parent and drop the
    // last other reference.
    retain();
    // Whatever isn't BEGAN counts as the end of the selection, so the receiver can't tell from
    // this event how the touch finished.
    listViewCallback_(this, event == TouchEventType::BEGAN ? EventType::ON_SELECTED_ITEM_START
                                                           : EventType::ON_SELECTED_ITEM_END);
    release();
}

} // namespace ui
} // namespace cocos2d
