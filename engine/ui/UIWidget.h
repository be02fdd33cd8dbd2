#pragma once

#include "2d/CCProtectedNode.h"
#include "ui/UILayoutParameter.h"

#include <functional>

namespace cocos2d {

class Camera;
class EventListenerTouchOneByOne;
class Touch;
class Event;

namespace ui {

class Widget;
using ccWidgetClickCallback = std::function<void(Ref*)>;

// Base of the engine's widgets: press states, touch, focus flags and links,
// content adaptation and layout parameters.
//
// Touch: setTouchEnabled(true) binds a swallowing one-by-one listener to the
// widget; a touch begins only on the widget's own rectangle while it and all
// its ancestors are visible and every ancestor widget is enabled. The touch
// callback sees BEGAN, MOVED, ENDED/CANCELED; a release inside then calls
// the click callback.
//
// Focus: plain widgets are not focus candidates unless a page enables
// them; buttons and check boxes are (a message box's buttons take the focus
// without any call). requestFocus() makes this the engine's focus widget
// and sends EventFocus, but leaves the flag of the previous widget alone,
// so a page keeps its focused button while a dialog is up.
class Widget : public ProtectedNode {
public:
    enum class FocusDirection { LEFT, RIGHT, UP, DOWN };
    enum class PositionType { ABSOLUTE, PERCENT };
    enum class SizeType { ABSOLUTE, PERCENT };
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class TextureResType { LOCAL = 0, PLIST = 1 };
    enum class BrightStyle { NONE = -1, NORMAL, HIGHLIGHT };

    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = ui::ccWidgetClickCallback;
    using ccWidgetEventCallback = std::function<void(Ref*, int)>;

    // A focus link equal to this blocks navigation in that direction.
    static Widget* const INVALIDP;

    static Widget* create();

    Widget();
    ~Widget() override;

    bool init() override;

    // ----- states -----
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return brightStyle_; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlight_; }

    // ----- touch -----
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    void setPropagateTouchEvents(bool propagate) { propagateTouchEvents_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouchEvents_; }
    void addTouchEventListener(const ccWidgetTouchCallback& callback) { touchEventCallback_ = callback; }
    void addClickEventListener(const ccWidgetClickCallback& callback) { clickEventListener_ = callback; }
    void addCCSEventListener(const ccWidgetEventCallback& callback) { ccEventCallback_ = callback; }
    const ccWidgetTouchCallback& getTouchEventListener() const { return touchEventCallback_; }
    const ccWidgetClickCallback& getClickEventListener() const { return clickEventListener_; }
    EventListenerTouchOneByOne* getTouchListener() const { return touchListener_; }

    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }

    // True when the world point lies in the widget's rectangle.
    virtual bool hitTest(const Vec2& point, const Camera* camera = nullptr, Vec3* p = nullptr) const;
    // True unless a clipping ancestor layout cuts the point away.
    bool isClippingParentContainsPoint(const Vec2& point);

    virtual bool onTouchBegan(Touch* touch, Event* unusedEvent);
    virtual void onTouchMoved(Touch* touch, Event* unusedEvent);
    virtual void onTouchEnded(Touch* touch, Event* unusedEvent);
    virtual void onTouchCancelled(Touch* touch, Event* unusedEvent);
    // A parent scroll view hears its children's touches through this.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);

    // ----- size and position -----
    void setContentSize(const Size& contentSize) override;
    virtual void setSizePercent(const Vec2& percent);
    void setSizeType(SizeType type) { sizeType_ = type; }
    SizeType getSizeType() const { return sizeType_; }
    const Vec2& getSizePercent() { return sizePercent_; }
    void setPosition(const Vec2& position) override;
    using Node::setPosition;
    void setPositionPercent(const Vec2& percent);
    const Vec2& getPositionPercent() { return positionPercent_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    // With adaptation on (the default for pictures and texts) the content
    // size follows the picture or text; off, it is the size the page set.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    const Size& getCustomSize() const { return customSize_; }
    virtual Size getVirtualRendererSize() const { return contentSize_; }
    virtual Node* getVirtualRenderer() { return this; }
    Widget* getWidgetParent();
    Vec2 getWorldPosition() const;
    float getLeftBoundary() const;
    float getBottomBoundary() const;
    float getRightBoundary() const;
    float getTopBoundary() const;
    virtual void setFlippedX(bool flippedX) { flippedX_ = flippedX; onFlipsChanged(); }
    bool isFlippedX() const { return flippedX_; }
    virtual void setFlippedY(bool flippedY) { flippedY_ = flippedY; onFlipsChanged(); }
    bool isFlippedY() const { return flippedY_; }

    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter() const;
    void setActionTag(int tag) { actionTag_ = tag; }
    int getActionTag() const { return actionTag_; }
    void setCallbackName(const std::string& name) { callbackName_ = name; }
    const std::string& getCallbackName() const { return callbackName_; }
    void setCallbackType(const std::string& type) { callbackType_ = type; }
    const std::string& getCallbackType() const { return callbackType_; }
    void setUnifySizeEnabled(bool enable) { unifySize_ = enable; }
    bool isUnifySizeEnabled() const { return unifySize_; }

    // ----- focus -----
    bool isFocused() const { return focused_; }
    // Always calls onFocusStateChanged, so a widget redraws on every set.
    void setFocused(bool focused);
    bool isFocusEnabled() const { return focusEnabled_; }
    void setFocusEnabled(bool enable) { focusEnabled_ = enable; }
    void requestFocus();
    // The same; with `byPointer` the focus follows a touch or a click, and
    // the lists around the widget stay where they were pointed at.
    void requestFocus(bool byPointer);
    static Widget* getCurrentFocusedWidget();
    // Forgets the engine's focus widget (no flag changes).
    static void cleanFocusWidget();
    static void enableDpadNavigation(bool enable) { (void)enable; }
    virtual Widget* findNextFocusedWidget(FocusDirection direction, Widget* current);

    void setLeftFocusWidget(Widget* widget) { leftFocus_ = widget; }
    void setRightFocusWidget(Widget* widget) { rightFocus_ = widget; }
    void setUpFocusWidget(Widget* widget) { upFocus_ = widget; }
    void setDownFocusWidget(Widget* widget) { downFocus_ = widget; }
    Widget* getLeftFocusWidget() const { return leftFocus_; }
    Widget* getRightFocusWidget() const { return rightFocus_; }
    Widget* getUpFocusWidget() const { return upFocus_; }
    Widget* getDownFocusWidget() const { return downFocus_; }

    // Called with (lost, gained) when the engine's focus widget changes.
    std::function<void(Widget*, Widget*)> onFocusChanged;
    std::function<Widget*(FocusDirection)> onNextFocusedWidget;

    void onEnter() override;
    void onExit() override;

    static bool isAncestorsVisible(Node* node);
    bool isAncestorsEnabled();

protected:
    virtual void onFocusStateChanged(bool focused) { (void)focused; }
    virtual void onFocusChange(Widget* widgetLostFocus, Widget* widgetGetFocus);
    void dispatchFocusEvent(Widget* widgetLoseFocus, Widget* widgetGetFocus);

    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    virtual void onSizeChanged();
    virtual void adaptRenderers() {}
    virtual void onFlipsChanged() {}
    virtual void initRenderer() {}

    void pushDownEvent();
    void moveEvent();
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    void updateContentSizeWithTextureSize(const Size& size);

public:
    // Re-applies percent sizes and positions against the parent's size.
    void updateSizeAndPosition();
    void updateSizeAndPosition(const Size& parentSize);

protected:

    bool enabled_ = true;
    bool bright_ = true;
    bool touchEnabled_ = false;
    bool highlight_ = false;
    bool affectByClipping_ = false;
    bool ignoreSize_ = false;
    bool propagateTouchEvents_ = true;
    bool unifySize_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BrightStyle brightStyle_ = BrightStyle::NONE;
    SizeType sizeType_ = SizeType::ABSOLUTE;
    PositionType positionType_ = PositionType::ABSOLUTE;
    Vec2 sizePercent_;
    Vec2 positionPercent_;
    Size customSize_;
    int actionTag_ = 0;
    std::string callbackName_;
    std::string callbackType_;

    Vec2 touchBeganPosition_;
    Vec2 touchMovePosition_;
    Vec2 touchEndPosition_;
    EventListenerTouchOneByOne* touchListener_ = nullptr;
    ccWidgetTouchCallback touchEventCallback_;
    ccWidgetClickCallback clickEventListener_;
    ccWidgetEventCallback ccEventCallback_;

    bool focused_ = false;
    bool focusEnabled_ = false;
    Widget* leftFocus_ = nullptr;
    Widget* rightFocus_ = nullptr;
    Widget* upFocus_ = nullptr;
    Widget* downFocus_ = nullptr;
    LayoutParameter* layoutParameter_ = nullptr;

    static Widget* s_focusedWidget;
    static bool s_focusByPointer;
};

} // namespace ui
} // namespace cocos2d
