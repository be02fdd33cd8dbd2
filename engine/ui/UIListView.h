#pragma once

#include "ui/UIScrollView.h"

#include <utility>
#include <vector>

namespace cocos2d {
namespace ui {

// A scroll view that stacks its items in a column (or a row) with a margin
// between them. Adding or removing items asks for a new layout, done before
// the next draw or by forceDoLayout/doLayout, once for any number of rows
// added meanwhile. Rows outside the view can be hidden
// (setVisibleFalseWhenCannotSee), or left out of drawing only while they
// stay visible to focus and hit tests (setCullItemsOutOfView), so long lists
// draw only what shows. A list follows the wheel and the focus by itself
// (see ScrollView); a page view, whose pages turn as a whole, does neither.
class ListView : public ScrollView {
public:
    // What a notch of the wheel moves the rows of a list by default.
    static constexpr float kWheelStep = 100.0f;

    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    enum class MagneticType { NONE, CENTER, BOTH_END, LEFT, RIGHT, TOP, BOTTOM };
    using ccListViewCallback = std::function<void(Ref*, EventType)>;

    static ListView* create();

    ListView();
    ~ListView() override;

    bool init() override;

    void setItemModel(Widget* model);
    void pushBackDefaultItem();
    void insertDefaultItem(ssize_t index);
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    void removeLastItem();
    void removeItem(ssize_t index);
    void removeAllItems();
    Widget* getItem(ssize_t index) const;
    Vector<Widget*>& getItems() { return items_; }
    ssize_t getIndex(Widget* item) const;

    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }
    void setMagneticType(MagneticType type) { magneticType_ = type; }
    MagneticType getMagneticType() const { return magneticType_; }
    void setMagneticAllowedOutOfBoundary(bool allowed) { magneticAllowedOutOfBoundary_ = allowed; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return itemsMargin_; }
    void setPadding(float left, float top, float right, float bottom);
    void setVisibleFalseWhenCannotSee(bool enabled);
    bool isVisibleFalseWhenCannotSee() const { return hideOutOfView_; }
    // With clipping on, rows wholly outside the view are skipped when the
    // list draws (they would be clipped away anyway).
    void setCullItemsOutOfView(bool enabled);
    bool isCullItemsOutOfView() const { return cullOutOfView_; }
    // A long list may make what its rows show only as they come near the
    // view: after each layout and each move of the rows, `near` hears the
    // run [first, end) of rows standing within `reach` points of the view.
    // It may fill those rows but not change their sizes or the list.
    using RowsNearView = std::function<void(ssize_t first, ssize_t end)>;
    void setRowsNearView(RowsNearView near, float reach);
    // Tells them now (a holder that let some moves pass asks afterwards).
    void tellRowsNearView();

    void setDirection(Direction dir) override;
    void requestDoLayout() override;
    void doLayout() override;
    // Gives an item the layout parameter its place in the list needs
    // (gravity and the margin to its neighbour).
    void remedyLayoutParameter(Widget* item);

    void jumpToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    void scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint,
                      float timeInSec = 1.0f);
    Widget* getCenterItemInCurrentView();
    Widget* getClosestItemToPositionInCurrentView(const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);

    ssize_t getCurSelectedIndex() const { return curSelectedIndex_; }
    void setCurSelectedIndex(int itemIndex);
    void addEventListener(const ccListViewCallback& callback) { listViewCallback_ = callback; }
    using ScrollView::addEventListener;

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeChild(Node* child, bool cleanup = true) override;

    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    void onSizeChanged() override;
    void onInnerMoved() override;
    bool startMagneticScroll() override;
    void updateItemVisibility();
    void cullItems();
    void cullAllItems(bool clipping);
    // The run of row indices [first, end) that may stand in the view, or
    // within `reach` points beyond its edges.
    std::pair<ssize_t, ssize_t> itemsInViewRange(float reach = 0) const;
    bool isItemInView(Widget* item) const;
    // The row's box in the list's own space, the inner container standing at `inner`.
    Rect itemBoxInView(Widget* item, const Vec2& inner) const;
    void remedyLayoutParameter(Widget* item, ssize_t index);
    void selectedItemEvent(TouchEventType event);
    Vec2 destinationForItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);

    Widget* model_ = nullptr;
    Vector<Widget*> items_;
    Gravity gravity_ = Gravity::CENTER_VERTICAL;
    MagneticType magneticType_ = MagneticType::NONE;
    bool magneticAllowedOutOfBoundary_ = true;
    float itemsMargin_ = 0.0f;
    float leftPadding_ = 0.0f;
    float topPadding_ = 0.0f;
    float rightPadding_ = 0.0f;
    float bottomPadding_ = 0.0f;
    bool hideOutOfView_ = false;
    bool cullOutOfView_ = false;
    bool refreshViewDirty_ = true;
    // The rows not culled lie in [shownFrom_, shownTo_); known until the rows
    // or their places change, then one pass over every row finds it anew.
    bool shownRangeKnown_ = false;
    bool shownRangeClipped_ = false;
    ssize_t shownFrom_ = 0;
    ssize_t shownTo_ = 0;
    std::vector<Node*> drawnItems_;
    ssize_t curSelectedIndex_ = -1;
    ccListViewCallback listViewCallback_;
    RowsNearView rowsNearView_;
    float rowsNearReach_ = 0.0f;
};

} // namespace ui
} // namespace cocos2d
