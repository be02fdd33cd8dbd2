#include "ui/ListScroll.h"

#include <algorithm>

#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerFocus.h"
#include "base/CCEventListenerMouse.h"
#include "base/CCEventMouse.h"
#include "ui/UIScrollView.h"

namespace list_scroll {

namespace {

// Where the rows' container may stand: at (view height - content height)
// the first row is at the top, at 0 the last is at the bottom.
float lowestContainerY(cocos2d::ui::ScrollView* list) {
    return std::min(0.0f, list->getContentSize().height - list->getInnerContainerSize().height);
}

void moveContainerTo(cocos2d::ui::ScrollView* list, float y) {
    cocos2d::Vec2 at = list->getInnerContainerPosition();
    at.y = std::clamp(y, lowestContainerY(list), 0.0f);
    list->stopAutoScroll();
    list->setInnerContainerPosition(at);
}

bool isInside(cocos2d::Node* node, cocos2d::Node* ancestor) {
    for (cocos2d::Node* parent = node ? node->getParent() : nullptr; parent; parent = parent->getParent()) {
        if (parent == ancestor) return true;
    }
    return false;
}

}  // namespace

void followWheel(cocos2d::ui::ScrollView* list, float step) {
    if (!list) return;
    auto* wheel = cocos2d::EventListenerMouse::create();
    wheel->onMouseScroll = [list, step](cocos2d::EventMouse* event) {
        const float notches = event->getScrollY();
        if (notches == 0 || !list->isVisible()) return;
        const cocos2d::Vec2 cursor = list->convertToNodeSpace(event->getLocation());
        const cocos2d::Size view = list->getContentSize();
        if (cursor.x < 0 || cursor.y < 0 || cursor.x > view.width || cursor.y > view.height) return;
        moveContainerTo(list, list->getInnerContainerPosition().y + notches * step);
        event->stopPropagation();
    };
    list->getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheel, list);
}

void followFocus(cocos2d::ui::ScrollView* list) {
    if (!list) return;
    auto* focus = cocos2d::EventListenerFocus::create();
    focus->onFocusChanged = [list](cocos2d::ui::Widget*, cocos2d::ui::Widget* gained) {
        if (!gained || !isInside(gained, list->getInnerContainer())) return;
        // The widget's edges in the list's own space, against the view.
        const cocos2d::Size size = gained->getContentSize();
        const float bottom = list->convertToNodeSpace(gained->convertToWorldSpace(cocos2d::Vec2::ZERO)).y;
        const float top = list->convertToNodeSpace(gained->convertToWorldSpace(cocos2d::Vec2(0, size.height))).y;
        const float view = list->getContentSize().height;
        const float y = list->getInnerContainerPosition().y;
        if (top > view) {
            moveContainerTo(list, y - (top - view));
        } else if (bottom < 0) {
            moveContainerTo(list, y - bottom);
        }
    };
    list->getEventDispatcher()->addEventListenerWithSceneGraphPriority(focus, list);
}

}  // namespace list_scroll
