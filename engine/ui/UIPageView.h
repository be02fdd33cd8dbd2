#pragma once

#include "ui/UIListView.h"

#include <functional>
#include <utility>

namespace cocos2d {
namespace ui {

// A list view of full-size pages that always comes to rest on one page: a
// release settles on the nearest page, a quick flick turns to the next one.
// TURNING is sent when a turn ends on another page.
class PageView : public ListView {
public:
    enum class EventType { TURNING };
    enum class TouchDirection { LEFT, RIGHT, UP, DOWN };
    using ccPageViewCallback = std::function<void(Ref*, EventType)>;
    // The page a turn is asked to, as the turn begins (a step, a settled
    // drag, a scroll request): what the view will show once its scroll ends.
    using TurnAskedCallback = std::function<void(ssize_t page)>;

    static PageView* create();

    PageView();
    ~PageView() override;

    bool init() override;

    void addPage(Widget* page);
    void insertPage(Widget* page, int idx);
    void removePage(Widget* page);
    void removePageAtIndex(ssize_t index);
    void removeAllPages();
    void scrollToPage(ssize_t idx);
    void scrollToPage(ssize_t idx, float time);
    void scrollToItem(ssize_t itemIndex);
    void scrollToItem(ssize_t itemIndex, float time);
    ssize_t getCurrentPageIndex() const { return currentPageIndex_; }
    ssize_t getCurPageIndex() const { return currentPageIndex_; }
    void setCurrentPageIndex(ssize_t index);
    void setCurPageIndex(ssize_t index) { setCurrentPageIndex(index); }
    void setCustomScrollThreshold(float threshold) { customScrollThreshold_ = threshold; }
    float getCustomScrollThreshold() const { return customScrollThreshold_; }
    void setIndicatorEnabled(bool enabled) { indicatorEnabled_ = enabled; }
    bool getIndicatorEnabled() const { return indicatorEnabled_; }
    void setAutoScrollStopEpsilon(float epsilon) { (void)epsilon; }

    void addEventListener(const ccPageViewCallback& callback) { pageViewCallback_ = callback; }
    // Called for every turn to another page than the current one, after
    // its scroll has begun; the callback may ask for another turn.
    void setTurnAskedListener(TurnAskedCallback callback) { turnAsked_ = std::move(callback); }

    void update(float dt) override;
    void doLayout() override;

protected:
    bool isUpdateIdle() const override { return ListView::isUpdateIdle() && !(turning_ && !autoScrolling_); }
    void handleReleaseLogic(Touch* touch);
    void onTouchEnded(Touch* touch, Event* unusedEvent) override;
    void onTouchCancelled(Touch* touch, Event* unusedEvent) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void settle();
    ssize_t nearestPage() const;

    ssize_t currentPageIndex_ = -1;
    ssize_t turningFrom_ = -1;
    bool turning_ = false;
    float customScrollThreshold_ = 0.0f;
    bool indicatorEnabled_ = false;
    ccPageViewCallback pageViewCallback_;
    TurnAskedCallback turnAsked_;
};

} // namespace ui
} // namespace cocos2d
