/*
 * Declares a layer of dots tied to one page view, with a callback that passes the view's events on
 * to the owner.
 */
#pragma once

#include <functional>

#include "2d/CCLayer.h"
#include "core/CreateNode.h"
#include "ui/UIPageView.h"

namespace cocos2d {
namespace ui {
class ImageView;
}
} // namespace cocos2d

// The row of page dots under a paged view; it follows the view's turns.
class PageIndicator : public cocos2d::Layer {
public:
    using PageEvent = std::function<void(cocos2d::Ref*, cocos2d::ui::PageView::EventType)>;

    // init fails on a null pageView; an empty callback is allowed.
    static PageIndicator* create(cocos2d::ui::PageView* pageView, PageEvent callback);
    bool init() override;

    cocos2d::ui::ImageView* getSelectedDot() const { return selectedDot; }
    cocos2d::ui::ImageView* getBackground() const { return background; }

private:
    friend struct ::CreateNodeAccess;
    PageIndicator(cocos2d::ui::PageView* pageView, PageEvent callback)
        : pageView(pageView), pageEvent(std::move(callback)) {}
    void onPageEvent(cocos2d::Ref* sender, cocos2d::ui::PageView::EventType type);
    void select(int index);

    // Null while no dot has been selected, as with a view that has no pages.
    cocos2d::ui::ImageView* selectedDot = nullptr;
    // Stays null if the view had no pages at init.
    cocos2d::ui::ImageView* background = nullptr;
    // Not retained here.
    cocos2d::ui::PageView* pageView = nullptr;
    PageEvent pageEvent;
};
