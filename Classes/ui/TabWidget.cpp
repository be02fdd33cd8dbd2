/*
 * Pairs each tab button with a page, keeps the buttons in a list view bar and shows the page of
 * the selected tab. Clicks, focus gains and the owner's own calls all end in setSelectedIndex,
 * which hides the old page, brings in the new one and reports the change. addTab creates the bar
 * on first use and selects the first tab by itself. relayout sizes the bar and the pages, while
 * pageOrigin gives the spot where a page comes to rest, so the two must agree for each bar
 * position.
 */
#include "ui/TabWidget.h"

#include <algorithm>
#include <new>

#include "2d/CCActionInterval.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "core/CreateNode.h"
#include "ui/FocusManager.h"
#include "ui/UIListView.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

TabWidget* TabWidget::create() {
    return createNode<TabWidget>();
}

// Clipping cuts off the part of a page that lies outside the widget while it slides in.
TabWidget::TabWidget() { setClippingEnabled(true); }

TabWidget::~TabWidget() {
    tabChanged = nullptr;
    tabs.clear();
}

bool TabWidget::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    auto* focus = cocos2d::EventListenerFocus::create();
    // Focus events arrive for widgets anywhere, hence the isTab filter. The listener is registered
    // with this node's scene graph priority, so the dispatcher drops it along with the node and
    // the captured pointer does not outlive it.
    focus->onFocusChanged = [this](Widget*, Widget* gained) {
        if (!selectOnFocus || !isTab(gained)) return;
        for (size_t i = 0; i < tabs.size(); ++i) {
            if (tabs[i].first == gained) setSelectedIndex(static_cast<int>(i), kAnimated);
        }
    };
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(focus, this);
    return true;
}

void TabWidget::setContentSize(const Size& size) {
    cocos2d::ui::Layout::setContentSize(size);
    relayout();
}

// An index out of range gives null, which setSelectedIndex relies on: before the first selection
// it asks for page -1.
cocos2d::Node* TabWidget::getPage(int index) const {
    return index < 0 || index >= getTabCount() ? nullptr : tabs[static_cast<size_t>(index)].second;
}

Widget* TabWidget::getTab(int index) const {
    return index < 0 || index >= getTabCount() ? nullptr : tabs[static_cast<size_t>(index)].first;
}

bool TabWidget::isTab(Widget* widget) const {
    if (!widget) return false;
    return std::any_of(tabs.begin(), tabs.end(), [widget](const auto& tab) { return tab.first == widget; });
}

void TabWidget::addTab(Widget* tab, cocos2d::Node* page) {
    if (!tab || !page) return;
    if (!bar) {
        bar = cocos2d::ui::ListView::create();
        bar->setAnchorPoint(Vec2::ZERO);
        bar->setScrollBarEnabled(false);
        addChild(bar);
    }
    tab->setAnchorPoint(Vec2::ZERO);
    const int index = getTabCount();
    // A widget holds one click listener, so the tab's earlier one is kept and called from the new
    // one, after the selection has changed. The captured index stays right because tabs are
    // appended and never reordered.
    Widget::ccWidgetClickCallback previous = tab->getClickEventListener();
    tab->addClickEventListener([this, index, previous](cocos2d::Ref* sender) {
        if (selectedIndex != index) setSelectedIndex(index, kAnimated);
        if (previous) previous(sender);
    });
    // The bar is as wide and as high as its largest tab in each direction: tabs of 120 x 60 and
    // 150 x 50 give 150 x 60.
    barWidth = std::max(barWidth, tab->getContentSize().width);
    barHeight = std::max(barHeight, tab->getContentSize().height);
    bar->pushBackCustomItem(tab);

    page->setVisible(false);
    page->setAnchorPoint(Vec2::ZERO);
    page->setPosition(Vec2::ZERO);
    if (auto* widget = dynamic_cast<Widget*>(page)) widget->ignoreContentAdaptWithSize(false);
    addChild(page);
    // The pair must be stored before relayout, which sizes the pages in the list, and before
    // setSelectedIndex, which refuses an index beyond it.
    tabs.emplace_back(tab, page);
    relayout();
    // The first tab added becomes the selection, and a callback already set hears of it as a
    // change from -1 to 0.
    if (selectedIndex < 0) setSelectedIndex(0, kAnimated);

    // Entering the bar from outside always lands on the selected tab.
    FocusManager::getInstance()->addFocusInterceptor(tab, [this](Widget* from, Widget* to) {
        if (isTab(from) || !isTab(to)) return false;
        if (Widget* selected = getTab(selectedIndex)) FocusManager::setFocus(selected);
        return true;
    });
}

void TabWidget::relayout() {
    if (!bar) return;
    // Fractions are cut off, so 640.7 counts as 640.
    const float w = static_cast<float>(static_cast<int>(getContentSize().width));
    const float h = static_cast<float>(static_cast<int>(getContentSize().height));
    const float s = static_cast<float>(spacing);
    const float o = static_cast<float>(barOffset);
    Size pageSize;
    switch (barPosition) {
    // The page gets what the bar and the spacing leave. At 800 x 600 with a bar 60 high and a
    // spacing of 10, pages are 800 x 530 and pageOrigin puts them at y 70.
    case kBarBottom:
        bar->setDirection(cocos2d::ui::ScrollView::Direction::HORIZONTAL);
        bar->setContentSize(Size(w, barHeight));
        bar->setPosition(Vec2(o, 0));
        pageSize = Size(w, h - barHeight - s);
        break;
    case kBarLeft:
        bar->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
        bar->setContentSize(Size(barWidth, h));
        bar->setPosition(Vec2(0, o));
        pageSize = Size(w - barWidth - s, h);
        break;
    case kBarRight:
        bar->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
        bar->setContentSize(Size(barWidth, h));
        bar->setPosition(Vec2(w - barWidth, o));
        pageSize = Size(w - barWidth - s, h);
        break;
    default:
        bar->setDirection(cocos2d::ui::ScrollView::Direction::HORIZONTAL);
        bar->setContentSize(Size(w, barHeight));
        bar->setPosition(Vec2(o, h - barHeight));
        pageSize = Size(w, h - barHeight - s);
        break;
    }
    bar->setItemsMargin(static_cast<float>(itemsMargin));
    for (auto& tab : tabs) tab.second->setContentSize(pageSize);
}

// A bar at the bottom or on the left pushes the page away from the corner; with the bar on top or
// on the right the page starts at zero.
Vec2 TabWidget::pageOrigin() const {
    const float s = static_cast<float>(spacing);
    switch (barPosition) {
    case kBarBottom: return Vec2(0, s + barHeight);
    case kBarLeft: return Vec2(s + barWidth, 0);
    default: return Vec2::ZERO;
    }
}

void TabWidget::setSelectedIndex(int index, bool animated) {
    if (index < 0 || index >= getTabCount() || index == selectedIndex) return;
    const bool forward = selectedIndex < 0 || index > selectedIndex;
    cocos2d::Node* oldPage = getPage(selectedIndex);
    cocos2d::Node* newPage = getPage(index);
    // A slide still running from an earlier change would go on moving its page, so both pages are
    // stopped before anything is placed.
    if (oldPage) oldPage->stopAllActions();
    newPage->stopAllActions();
    if (oldPage) oldPage->setVisible(false);
    const Vec2 origin = pageOrigin();
    if (!animated) {
        newPage->setPosition(origin);
    } else {
        const float w = static_cast<float>(static_cast<int>(getContentSize().width));
        const float h = static_cast<float>(static_cast<int>(getContentSize().height));
        const bool horizontalBar = barPosition == kBarTop || barPosition == kBarBottom;
        // The page starts 0.3 of the widget's size away. At a width of 1000 a higher index comes
        // in from x 300 and a lower one from x -300. Beside a vertical bar of height 600, a higher
        // index rises from 180 below its resting place.
        if (horizontalBar) {
            newPage->setPosition(Vec2((forward ? kSlideShare : -kSlideShare) * w, origin.y));
        } else {
            newPage->setPosition(Vec2(origin.x, (forward ? -kSlideShare : kSlideShare) * h));
        }
        newPage->runAction(cocos2d::MoveTo::create(kSlideSeconds, origin));
    }
    newPage->setVisible(true);
    const int previous = selectedIndex;
    // While the callback runs, getSelectedIndex() still returns the old index; the new one is the
    // second argument.
    if (tabChanged) tabChanged(previous, index);
    selectedIndex = index;
}
