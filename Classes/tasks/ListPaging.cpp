/*
 * Moves a scroll view by one visible page, working from the position of its inner container.
 */
#include "tasks/ListPaging.h"

#include <algorithm>

#include "ui/UIScrollView.h"

namespace list_paging {

void pageByViewHeight(cocos2d::ui::ScrollView* list, bool towardsEnd) {
    if (!list) return;
    const float height = list->getContentSize().height;
    const int lowest = static_cast<int>(height - list->getInnerContainerSize().height);
    if (lowest >= 0) return;  // everything fits
    float y = list->getInnerContainerPosition().y;
    if (towardsEnd) {
        y = std::min(y + height, 0.0f);
    } else {
        y = std::max(y - height, static_cast<float>(lowest));
    }
    // The start is y = lowest, the end y = 0: with view 600 and inner 2000, y goes from -1400 to
    // -800, which gives 42.
    const int percent = static_cast<int>((1 - y / static_cast<float>(lowest)) * 100);
    list->scrollToPercentVertical(static_cast<float>(percent), 0.5f, true);
}

}  // namespace list_paging
