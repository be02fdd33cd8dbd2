#pragma once

#include "ui/WidgetsForward.h"

namespace list_paging {

// Scrolls a vertical list by one view height, towards its end (RT) or its
// start (LT), stopping at either end; a list whose rows fit does not move.
void pageByViewHeight(cocos2d::ui::ScrollView* list, bool towardsEnd);

}  // namespace list_paging
