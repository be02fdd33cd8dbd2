#pragma once

#include "2d/CCLayer.h"

#include <vector>

namespace cocos2d {

class EventListenerTouchOneByOne;
class Touch;
class Event;

namespace extension {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

// A window of viewSize onto a larger container that the user drags; a
// released drag glides on and slows down, then settles inside the bounds
// when bouncing is on. The container's position is the content offset.
class ScrollView : public Layer {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL, BOTH };

    static ScrollView* create(Size size, Node* container = nullptr);
    static ScrollView* create();

    ScrollView();
    ~ScrollView() override;

    bool init() override;
    virtual bool initWithViewSize(Size size, Node* container = nullptr);

    // Every change of the offset tells the delegate (scrollViewDidScroll).
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset();
    void setContentOffsetInDuration(Vec2 offset, float dt);
    void stopAnimatedContentOffset();
    bool isAnimatingOffset() const { return animating_; }

    Vec2 maxContainerOffset();
    Vec2 minContainerOffset();
    bool isNodeVisible(Node* node);

    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    float getZoomScale();

    // The node's own pause and resume (of its actions and timers) stay
    // callable beside these, which pause and resume its container.
    using Layer::pause;
    using Layer::resume;
    void pause(Ref* sender);
    void resume(Ref* sender);
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;
    void setSwallowTouches(bool needSwallow);
    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _touchMoved; }
    bool isBounceable() const { return _bounceable; }
    void setBounceable(bool bounceable) { _bounceable = bounceable; }

    Size getViewSize() const { return _viewSize; }
    void setViewSize(Size size);
    Node* getContainer();
    void setContainer(Node* container);
    Direction getDirection() const { return _direction; }
    virtual void setDirection(Direction direction) { _direction = direction; }
    ScrollViewDelegate* getDelegate() { return _delegate; }
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    void updateInset();
    bool isClippingToBounds() { return _clippingToBounds; }
    void setClippingToBounds(bool clippingToBounds) { _clippingToBounds = clippingToBounds; }
    // The view rectangle in world space, for hit tests and clipping.
    Rect getViewRect();

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;

    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeChild(Node* child, bool cleanup = true) override;

    // One frame of the glide after a released drag (the scheduler calls it).
    void deaccelerateScrolling(float dt);

protected:
    void relocateContainer(bool animated);
    void performedAnimatedScroll(float dt);
    bool hasVisibleParents() const;
    void updateTweenAction(float value, const std::string& key) { (void)value; (void)key; }

    ScrollViewDelegate* _delegate = nullptr;
    Direction _direction = Direction::BOTH;
    bool _dragging = false;
    Vec2 _contentOffset;
    Node* _container = nullptr;
    bool _touchMoved = false;
    Vec2 _maxInset;
    Vec2 _minInset;
    bool _bounceable = true;
    bool _clippingToBounds = true;
    Vec2 _scrollDistance;
    Vec2 _touchPoint;
    float _touchLength = 0.0f;
    std::vector<Touch*> _touches;
    Size _viewSize;
    float _minScale = 0.5f;
    float _maxScale = 3.0f;
    Rect _parentScissorRect;
    bool _scissorRestored = false;
    EventListenerTouchOneByOne* _touchListener = nullptr;

    bool animating_ = false;
    Vec2 animFrom_;
    Vec2 animTo_;
    float animElapsed_ = 0.0f;
    float animDuration_ = 0.0f;
};

} // namespace extension
} // namespace cocos2d
