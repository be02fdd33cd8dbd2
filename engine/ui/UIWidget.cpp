/*
 * Base behaviour of UI nodes: touches, look states, size and position relative to the parent, and
 * the keyboard focus. A touch enters through the listener made by setTouchEnabled, passes
 * onTouchBegan, onTouchMoved and onTouchEnded, which keep the highlight and tell the parent
 * widgets, and ends in the callbacks. A new size runs onSizeChanged, which hands it down to child
 * widgets that are sized or placed by percentage. The focus is one static pointer shared by all
 * widgets, and dispatchFocusEvent is the step that moves it and tells both sides.
 */
#include "ui/UIWidget.h"

#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "base/CCEvent.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCTouch.h"
#include "ui/UILayout.h"
#include "ui/UIScrollView.h"

namespace cocos2d {
namespace ui {

namespace {
// A real object's address can never equal this, and nothing dereferences it.
Widget* sentinelWidget() {
    static char storage;
    return reinterpret_cast<Widget*>(&storage);
}

EventDispatcher* dispatcherOf(Node* node) {
    // A node without a dispatcher of its own falls back to the director's.
    EventDispatcher* dispatcher = node->getEventDispatcher();
    return dispatcher ? dispatcher : Director::getInstance()->getEventDispatcher();
}
} // namespace

Widget* const Widget::INVALIDP = sentinelWidget();
Widget* Widget::s_focusedWidget = nullptr;
bool Widget::s_focusByPointer = false;

Widget::Widget() = default;

Widget::~Widget() {
    // The focus pointer holds no reference, so a dying widget has to clear it here; no focus event
    // is sent for this.
    if (s_focusedWidget == this) {
        s_focusedWidget = nullptr;
    }
    // The listener's lambdas capture this, so it has to leave the dispatcher before the object
    // goes.
    setTouchEnabled(false);
    CC_SAFE_RELEASE(layoutParameter_);
}

// The result is autoreleased: a caller that wants to keep it retains it or adds it to a parent.
// When init fails the half-made widget is deleted and null returned.
Widget* Widget::create() {
    auto* widget = new (std::nothrow) Widget();
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

bool Widget::init() {
    if (!ProtectedNode::init()) {
        return false;
    }
    // Comes first because the calls below run the look hooks and, through onSizeChanged,
    // adaptRenderers, which work on what is made here.
    initRenderer();
    setBright(true);
    ignoreContentAdaptWithSize(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void Widget::onEnter() {
    ProtectedNode::onEnter();
    // Percentages set before the widget had a parent, or while the parent had another size, take
    // effect here.
    updateSizeAndPosition();
    // Widgets that draw their look only in the focus hook are shown right.
    onFocusStateChanged(focused_);
}

void Widget::onExit() {
    ProtectedNode::onExit();
}

// ----- states -----

void Widget::setEnabled(bool enabled) {
    // The touch listener stays registered while disabled; onTouchBegan turns touches down by
    // asking isEnabled.
    enabled_ = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    if (bright_) {
        // setBrightStyle returns early on an unchanged style. Going dark leaves brightStyle_ at,
        // say, NORMAL, so without this reset the normal look would not be drawn again over the
        // disabled one.
        brightStyle_ = BrightStyle::NONE;
        setBrightStyle(BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style) {
    if (brightStyle_ == style) {
        return;
    }
    brightStyle_ = style;
    switch (brightStyle_) {
    case BrightStyle::NORMAL:
        onPressStateChangedToNormal();
        break;
    case BrightStyle::HIGHLIGHT:
        onPressStateChangedToPressed();
        break;
    default:
        break;
    }
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlight_) {
        return;
    }
    // Recorded even when the widget is not bright and keeps its disabled look, since onTouchEnded
    // reads this flag to tell a click from a cancel.
    highlight_ = highlighted;
    if (bright_) {
        setBrightStyle(highlight_ ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

// ----- touch -----

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) {
        return;
    }
    touchEnabled_ = enabled;
    if (touchEnabled_) {
        touchListener_ = EventListenerTouchOneByOne::create();
        // create() gives an autoreleased listener; this reference belongs to touchListener_ and is
        // given back when touch is turned off.
        touchListener_->retain();
        touchListener_->setSwallowTouches(true);
        touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        // Scene graph priority offers a touch to the nodes drawn on top first. The lambdas call
        // the virtual handlers, so a subclass such as WebView gets its touches through the same
        // listener.
        dispatcherOf(this)->addEventListenerWithSceneGraphPriority(touchListener_, this);
    } else if (touchListener_) {
        dispatcherOf(this)->removeEventListener(touchListener_);
        touchListener_->release();
        touchListener_ = nullptr;
    }
}

void Widget::setSwallowTouches(bool swallow) {
    // The setting lives in the listener, so it does nothing while touch is off, and each new
    // listener starts out swallowing.
    if (touchListener_) {
        touchListener_->setSwallowTouches(swallow);
    }
}

bool Widget::isSwallowTouches() const {
    return touchListener_ && touchListener_->isSwallowTouches();
}

bool Widget::isAncestorsVisible(Node* node) {
    // Starts at the node itself and climbs to the root; one hidden node on the way hides it.
    for (Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

bool Widget::isAncestorsEnabled() {
    // Starts at the parent, so the widget's own state is checked apart. Plain nodes have no
    // enabled state and are stepped over without ending the climb.
    for (Node* n = getParent(); n; n = n->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(n)) {
            if (!widget->isEnabled()) {
                return false;
            }
        }
    }
    return true;
}

bool Widget::hitTest(const Vec2& point, const Camera* /*camera*/, Vec3* /*p*/) const {
    // Testing in node space takes position, scale and rotation into account. The node's origin is
    // its lower left corner whatever the anchor, so the rectangle starts at 0, 0.
    Vec2 local = convertToNodeSpace(point);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& point) {
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* layout = dynamic_cast<Layout*>(n);
        // A child may reach beyond a clipping layout; a touch on the part cut off must not count
        // as a hit.
        if (layout && layout->isClippingEnabled() && !layout->hitTest(point)) {
            return false;
        }
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event* /*unusedEvent*/) {
    bool hit = false;
    if (isVisible() && isEnabled() && isAncestorsEnabled() && isAncestorsVisible(this)) {
        touchBeganPosition_ = touch->getLocation();
        hit = hitTest(touchBeganPosition_) && isClippingParentContainsPoint(touchBeganPosition_);
    }
    if (!hit) {
        // Refusing here means the listener gets no move, end or cancel for this touch, and it goes
        // on to others.
        return false;
    }
    setHighlighted(true);
    if (propagateTouchEvents_) {
        propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    }
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* /*unusedEvent*/) {
    touchMovePosition_ = touch->getLocation();
    // The highlight follows the finger out and back in, and its last value decides what
    // onTouchEnded reports.
    setHighlighted(hitTest(touchMovePosition_));
    if (propagateTouchEvents_) {
        propagateTouchEvent(TouchEventType::MOVED, this, touch);
    }
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event* /*unusedEvent*/) {
    touchEndPosition_ = touch->getLocation();
    if (propagateTouchEvents_) {
        propagateTouchEvent(TouchEventType::ENDED, this, touch);
    }
    // Read before the reset below clears it. Pressing, dragging out and letting go ends in
    // CANCELED; dragging back in before letting go ends in ENDED and a click.
    bool highlight = highlight_;
    setHighlighted(false);
    if (highlight) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
}

void Widget::onTouchCancelled(Touch* /*touch*/, Event* /*unusedEvent*/) {
    setHighlighted(false);
    cancelUpEvent();
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    propagateTouchEvent(event, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // The default interceptTouchEvent calls this again on the parent, so an event climbs widget by
    // widget until an override keeps it or the direct parent is not a widget.
    if (Widget* parent = getWidgetParent()) {
        parent->interceptTouchEvent(event, sender, touch);
    }
}

// The callbacks may remove the widget; a reference keeps it alive until they return.
void Widget::pushDownEvent() {
    retain();
    if (touchEventCallback_) {
        touchEventCallback_(this, TouchEventType::BEGAN);
    }
    if (ccEventCallback_) {
        ccEventCallback_(this, static_cast<int>(TouchEventType::BEGAN));
    }
    release();
}

void Widget::moveEvent() {
    retain();
    if (touchEventCallback_) {
        touchEventCallback_(this, TouchEventType::MOVED);
    }
    if (ccEventCallback_) {
        ccEventCallback_(this, static_cast<int>(TouchEventType::MOVED));
    }
    release();
}

void Widget::releaseUpEvent() {
    retain();
    // The focus follows the finger: focus listeners run before the click.
    if (focusEnabled_) {
        requestFocus(true);
    }
    if (touchEventCallback_) {
        touchEventCallback_(this, TouchEventType::ENDED);
    }
    if (ccEventCallback_) {
        ccEventCallback_(this, static_cast<int>(TouchEventType::ENDED));
    }
    // The click comes last, after both touch callbacks have seen ENDED.
    if (clickEventListener_) {
        clickEventListener_(this);
    }
    release();
}

void Widget::cancelUpEvent() {
    retain();
    if (touchEventCallback_) {
        touchEventCallback_(this, TouchEventType::CANCELED);
    }
    if (ccEventCallback_) {
        ccEventCallback_(this, static_cast<int>(TouchEventType::CANCELED));
    }
    release();
}

// ----- size and position -----

void Widget::setContentSize(const Size& contentSize) {
    // Kept even when the adaptation overrides it below, so that turning the adaptation off can
    // bring it back.
    customSize_ = contentSize;
    if (unifySize_) {
        // the custom size wins whatever the adaptation
    } else if (ignoreSize_) {
        ProtectedNode::setContentSize(getVirtualRendererSize());
        onSizeChanged();
        return;
    }
    ProtectedNode::setContentSize(contentSize);
    if (Node* parent = getParent()) {
        const Size& parentSize = parent->getContentSize();
        // Keeps the percentage in step with a size given outright: 200 wide in a parent of 800
        // gives 0.25. A parent without width gives 0 instead of a division by zero.
        sizePercent_.x = parentSize.width > 0.0f ? customSize_.width / parentSize.width : 0.0f;
        sizePercent_.y = parentSize.height > 0.0f ? customSize_.height / parentSize.height : 0.0f;
    }
    onSizeChanged();
}

void Widget::setSizePercent(const Vec2& percent) {
    sizePercent_ = percent;
    Size size = customSize_;
    // Without a parent only the percentage is stored and the size stays; a widget of
    // SizeType::PERCENT works it out in updateSizeAndPosition on entering.
    if (Node* parent = getParent()) {
        size = Size(parent->getContentSize().width * percent.x, parent->getContentSize().height * percent.y);
    }
    customSize_ = size;
    if (!ignoreSize_) {
        ProtectedNode::setContentSize(size);
    }
    onSizeChanged();
}

void Widget::updateSizeAndPosition() {
    if (Node* parent = getParent()) {
        updateSizeAndPosition(parent->getContentSize());
    }
}

void Widget::updateSizeAndPosition(const Size& parentSize) {
    // With a parent of 800 x 600 and percentages 0.5 and 0.25 the size becomes 400 x 150. The base
    // class's setter is used because the widget's own would derive the percentages anew, and a
    // parent of zero size would wipe them to 0.
    if (sizeType_ == SizeType::PERCENT && !ignoreSize_) {
        Size size(parentSize.width * sizePercent_.x, parentSize.height * sizePercent_.y);
        customSize_ = size;
        ProtectedNode::setContentSize(size);
        onSizeChanged();
    }
    if (positionType_ == PositionType::PERCENT) {
        ProtectedNode::setPosition(Vec2(parentSize.width * positionPercent_.x, parentSize.height * positionPercent_.y));
    }
}

void Widget::onSizeChanged() {
    // contentSize_ must be set before this runs. Children sized by percentage call their own
    // onSizeChanged in turn, so a change travels down the tree until it meets a widget that keeps
    // its size.
    adaptRenderers();
    for (Node* child : getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            widget->updateSizeAndPosition(contentSize_);
        }
    }
}

void Widget::setPosition(const Vec2& position) {
    if (Node* parent = getParent()) {
        const Size& parentSize = parent->getContentSize();
        positionPercent_.x = parentSize.width > 0.0f ? position.x / parentSize.width : 0.0f;
        positionPercent_.y = parentSize.height > 0.0f ? position.y / parentSize.height : 0.0f;
    }
    ProtectedNode::setPosition(position);
}

void Widget::setPositionPercent(const Vec2& percent) {
    positionPercent_ = percent;
    if (Node* parent = getParent()) {
        const Size& parentSize = parent->getContentSize();
        ProtectedNode::setPosition(Vec2(parentSize.width * percent.x, parentSize.height * percent.y));
    }
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    // With a unified size the flag is left as it was and the custom size is applied again.
    if (unifySize_) {
        setContentSize(customSize_);
        return;
    }
    ignoreSize_ = ignore;
    if (ignoreSize_) {
        ProtectedNode::setContentSize(getVirtualRendererSize());
    } else {
        ProtectedNode::setContentSize(customSize_);
    }
    onSizeChanged();
}

void Widget::updateContentSizeWithTextureSize(const Size& size) {
    // Adapting to the picture also makes it the size the page last set, so
    // turning adaptation off later keeps the picture's size.
    if (unifySize_ || ignoreSize_) {
        setContentSize(size);
    } else {
        // The size stays the same, but setting it again runs onSizeChanged, which fits the
        // renderers to the new picture.
        setContentSize(customSize_);
    }
}

Widget* Widget::getWidgetParent() {
    return dynamic_cast<Widget*>(getParent());
}

Vec2 Widget::getWorldPosition() const {
    return convertToWorldSpace(Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height));
}

float Widget::getLeftBoundary() const {
    // In the parent's coordinates, without rotation: at x 300, width 100, scale 2 and anchor 0.5
    // the left edge is 200 and the right edge 400.
    return position_.x - getScaleX() * contentSize_.width * anchorPoint_.x;
}

float Widget::getBottomBoundary() const {
    return position_.y - getScaleY() * contentSize_.height * anchorPoint_.y;
}

float Widget::getRightBoundary() const {
    return getLeftBoundary() + contentSize_.width * getScaleX();
}

float Widget::getTopBoundary() const {
    return getBottomBoundary() + contentSize_.height * getScaleY();
}

void Widget::setLayoutParameter(LayoutParameter* parameter) {
    if (parameter == layoutParameter_) {
        return;
    }
    // The new parameter is retained before the old one is released, in case the old one held the
    // last reference to it. Null just clears the field.
    CC_SAFE_RETAIN(parameter);
    CC_SAFE_RELEASE(layoutParameter_);
    layoutParameter_ = parameter;
}

LayoutParameter* Widget::getLayoutParameter() const {
    return layoutParameter_;
}

// ----- focus -----

void Widget::setFocused(bool focused) {
    // Changes this widget's look alone; the shared focus pointer does not move.
    focused_ = focused;
    onFocusStateChanged(focused);
}

void Widget::requestFocus() {
    if (this == s_focusedWidget) {
        return;
    }
    dispatchFocusEvent(s_focusedWidget, this);
}

void Widget::requestFocus(bool byPointer) {
    // Saved and put back so that a request made from inside a focus callback does not change the
    // flag for the outer one.
    const bool before = s_focusByPointer;
    s_focusByPointer = byPointer;
    requestFocus();
    s_focusByPointer = before;
}

Widget* Widget::getCurrentFocusedWidget() {
    return s_focusedWidget;
}

void Widget::cleanFocusWidget() {
    // Drops the focus silently: no widget is told and no event goes out.
    s_focusedWidget = nullptr;
}

Widget* Widget::findNextFocusedWidget(FocusDirection direction, Widget* current) {
    // When set, the hook alone decides, and current is ignored; otherwise the focus stays where it
    // is.
    if (onNextFocusedWidget) {
        return onNextFocusedWidget(direction);
    }
    return current;
}

void Widget::onFocusChange(Widget* widgetLostFocus, Widget* widgetGetFocus) {
    if (onFocusChanged) {
        onFocusChanged(widgetLostFocus, widgetGetFocus);
    }
}

void Widget::dispatchFocusEvent(Widget* widgetLoseFocus, Widget* widgetGetFocus) {
    // Moved before anyone is told, so callbacks that ask for the focused widget get the new one.
    // The reference taken next keeps this widget alive through them, as it is still needed for the
    // dispatcher below.
    s_focusedWidget = widgetGetFocus;
    retain();
    // The lists the widget stands in show it, before anyone hears of the
    // change; a widget the pointer focused stays where it was pointed at.
    if (!s_focusByPointer) {
        ScrollView::bringIntoView(widgetGetFocus);
    }
    // A widget off the stage is not told it lost the focus: its page may be
    // gone though something (the frame's autorelease pool) still holds it.
    if (widgetLoseFocus && widgetLoseFocus->isRunning()) {
        widgetLoseFocus->onFocusChange(widgetLoseFocus, widgetGetFocus);
    }
    if (widgetGetFocus && widgetGetFocus != widgetLoseFocus) {
        widgetGetFocus->onFocusChange(widgetLoseFocus, widgetGetFocus);
    }
    // Listeners of the dispatcher hear of the change after both widgets. The event can live on the
    // stack because dispatchEvent runs them before it returns.
    EventFocus event(widgetLoseFocus, widgetGetFocus);
    dispatcherOf(this)->dispatchEvent(&event);
    release();
}

} // namespace ui
} // namespace cocos2d
