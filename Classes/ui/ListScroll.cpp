/*
 * Passes a page's wheel step and focus following to its scroll view, ignoring null.
 */
#include "ui/ListScroll.h"

#include "ui/UIScrollView.h"

namespace list_scroll {

void followWheel(cocos2d::ui::ScrollView* list, float step) {
    if (list) list->setWheelStep(step);
}

void followFocus(cocos2d::ui::ScrollView* list) {
    if (list) list->setFollowFocus(true);
}

}  // namespace list_scroll
