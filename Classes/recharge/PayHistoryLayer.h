// The payment history's content: the tab column of the four kinds of past
// payment and the shown tab's table beside it. The coin tab is made at once;
// the others when they are first shown, and then kept with their page.
#pragma once

#include <array>

#include "2d/CCLayer.h"

class PayHistoryBaseLayer;
class TabColumn;

class PayHistoryLayer : public cocos2d::Layer {
public:
    static constexpr int kTabCount = 4;

    static PayHistoryLayer* create();
    bool init() override;

    // The B key: back to the shown tab from its table; false when the page
    // should leave.
    bool returnToColumn();

    TabColumn* getColumn() const { return column; }
    // The tab layer of an index, null until it was first shown.
    PayHistoryBaseLayer* tabAt(int index) const;
    PayHistoryBaseLayer* shownTab() const;

private:
    friend struct CreateNodeAccess;
    PayHistoryLayer() = default;

    void showTab(int index, bool byClick);
    bool focusTab(int index);

    TabColumn* column = nullptr;
    std::array<PayHistoryBaseLayer*, kTabCount> tabs{};
    // The tab a click has just switched to: it takes the focus even before
    // its first page arrives.
    int clickedTab = -1;
};
