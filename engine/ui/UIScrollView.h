#pragma once

#include "ui/UILayout.h"

#include <deque>
#include <functional>

namespace cocos2d {
class EventListenerMouse;
class EventMouse;
namespace ui {

// A clipping layout whose children live in an inner container the user
// drags. A released drag keeps its speed and slows down (inertia); with
// bouncing on, a container dragged past an end springs back. Scroll events
// report the moves and the ends reached. It may also follow the mouse wheel
// and the focus (lists do both by themselves): the wheel over it moves the
// content, and a widget inside that takes the focus comes into view whole.
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP, SCROLL_TO_BOTTOM, SCROLL_TO_LEFT, SCROLL_TO_RIGHT, SCROLLING,
        BOUNCE_TOP, BOUNCE_BOTTOM, BOUNCE_LEFT, BOUNCE_RIGHT, CONTAINER_MOVED,
        SCROLLING_BEGAN, SCROLLING_ENDED, AUTOSCROLL_ENDED
    };
    using ccScrollViewCallback = std::function<void(Ref*, EventType)>;

    static ScrollView* create();

    ScrollView();
    ~ScrollView() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    virtual void setDirection(Direction dir);
    Direction getDirection() const { return direction_; }
    Layout* getInnerContainer() const { return innerContainer_; }
    // Never smaller than the view; the top edge stays where it was.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& pos);
    const Vec2& getInnerContainerPosition() const;

    void scrollToTop(float timeInSec, bool attenuated);
    void scrollToBottom(float timeInSec, bool attenuated);
    void scrollToLeft(float timeInSec, bool attenuated);
    void scrollToRight(float timeInSec, bool attenuated);
    void scrollToPercentVertical(float percent, float timeInSec, bool attenuated);
    void scrollToPercentHorizontal(float percent, float timeInSec, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float timeInSec, bool attenuated);
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;
    void stopAutoScroll();
    bool isAutoScrolling() const { return autoScrolling_; }
    bool isScrolling() const { return scrolling_; }

    void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
    bool isBounceEnabled() const { return bounceEnabled_; }
    void setInertiaScrollEnabled(bool enabled) { inertiaScrollEnabled_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertiaScrollEnabled_; }
    // How far past an end a drag may pull the content (0: a sixth of the view).
    void setPullMargin(float margin) { pullMargin_ = margin; }
    float getPullMargin() const { return pullMargin_; }
    // Keeps the distance from the top when the content changes size.
    void setStayPosition(bool stay) { stayPosition_ = stay; }
    bool isStayPosition() const { return stayPosition_; }

    void setScrollBarEnabled(bool enabled) { scrollBarEnabled_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBarEnabled_; }
    void setScrollBarAutoHideEnabled(bool enabled) { scrollBarAutoHide_ = enabled; }
    void setScrollBarOpacity(uint8_t opacity) { scrollBarOpacity_ = opacity; }
    void setScrollBarColor(const Color3B& color) { scrollBarColor_ = color; }
    void setScrollBarWidth(float width) { scrollBarWidth_ = width; }
    void setScrollBarPositionFromCorner(const Vec2& position) { (void)position; }

    void addEventListener(const ccScrollViewCallback& callback) { eventCallback_ = callback; }

    // A notch of the mouse wheel over the view moves a vertical content by
    // `step` points, never past either end; 0 lets the wheel pass by. While
    // the content can move at all the view takes the notch, also at an end,
    // so nothing under it scrolls instead.
    void setWheelStep(float step);
    float getWheelStep() const { return wheelStep_; }
    // With it on, a widget inside the view that the keys, the pad or a page
    // focus is brought into view at once: the content moves the least that
    // shows whole the row it stands in (the child of the content), or where
    // the row is larger than the view the widget itself, its top (or left)
    // edge first when that too is larger. A running scroll that shows it
    // anyway goes on; a finger holding the content keeps it where it is.
    void setFollowFocus(bool follow) { followFocus_ = follow; }
    bool isFollowingFocus() const { return followFocus_; }
    // Every view following the focus that the widget stands in shows it,
    // the innermost first, so an outer one sees where the inner one put it.
    static void bringIntoView(Widget* widget);
    // Moves the content the least that shows `node`, a descendant, whole.
    void scrollToShow(Node* node);

    // Children go into the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeChild(Node* child, bool cleanup = true) override;
    Vector<Node*>& getChildren() override;
    const Vector<Node*>& getChildren() const override;
    ssize_t getChildrenCount() const override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;
    void setLayoutType(Type type) override;
    Type getLayoutType() const override;

    bool onTouchBegan(Touch* touch, Event* unusedEvent) override;
    void onTouchMoved(Touch* touch, Event* unusedEvent) override;
    void onTouchEnded(Touch* touch, Event* unusedEvent) override;
    void onTouchCancelled(Touch* touch, Event* unusedEvent) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

    // The content offset limits: the container's lowest and highest position.
    Vec2 getMinPosition() const;
    Vec2 getMaxPosition() const;

protected:
    // Whether update() has nothing to do now (no scroll of its own runs), so
    // a resting loop need not tick for it; a subclass with more to do in its
    // update adds its own.
    virtual bool isUpdateIdle() const { return !autoScrolling_; }
    void onSizeChanged() override;
    void initRenderer() override;
    void handlePressLogic(Touch* touch);
    void handleMoveLogic(Touch* touch);
    void handleReleaseLogic(Touch* touch);
    void moveInnerContainer(const Vec2& delta, bool canStartBounceBack);
    void startAutoScrollToDestination(const Vec2& destination, float timeInSec, bool attenuated);
    void startBounceBackIfNeeded();
    Vec2 clampToBounds(const Vec2& position) const;
    Vec2 flattenVectorByDirection(const Vec2& vector) const;
    void dispatchEvent(EventType type);
    void processScrollEvents(const Vec2& before);
    virtual void onInnerMoved() {}
    // Called when the content comes to rest after a release; a list snaps
    // to its magnetic item here. Returns true when it started a move.
    virtual bool startMagneticScroll() { return false; }
    void onMouseScrolled(EventMouse* event);
    void showFocused(Widget* widget);
    // A descendant's box in the view's own space.
    Rect boxInView(Node* node) const;
    // Moves the content the least that shows the box (in the view's space).
    void showBox(const Rect& box);

    Layout* innerContainer_ = nullptr;
    Direction direction_ = Direction::VERTICAL;
    bool bounceEnabled_ = false;
    bool inertiaScrollEnabled_ = true;
    float pullMargin_ = 0.0f;
    bool stayPosition_ = false;
    bool scrollBarEnabled_ = true;
    bool scrollBarAutoHide_ = true;
    uint8_t scrollBarOpacity_ = 100;
    Color3B scrollBarColor_ = Color3B(52, 65, 87);
    float scrollBarWidth_ = 4.0f;
    float childFocusCancelOffset_ = 5.0f;
    float wheelStep_ = 0.0f;
    EventListenerMouse* wheelListener_ = nullptr;
    bool followFocus_ = false;

    bool scrolling_ = false;
    bool dragging_ = false;
    Vec2 touchStart_;
    Vec2 touchLast_;
    float touchTotal_ = 0.0f;
    std::deque<std::pair<Vec2, float>> recentMoves_;   // displacement, seconds since the previous move
    double lastMoveTime_ = 0.0;
    double now_ = 0.0;

    bool autoScrolling_ = false;
    Vec2 autoStart_;
    Vec2 autoTarget_;
    float autoElapsed_ = 0.0f;
    float autoDuration_ = 0.0f;
    bool autoAttenuated_ = true;
    bool autoIsBounce_ = false;
    bool autoIsMagnetic_ = false;

    ccScrollViewCallback eventCallback_;
};

} // namespace ui
} // namespace cocos2d
