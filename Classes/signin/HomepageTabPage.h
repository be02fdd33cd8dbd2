// The page of one home page tab: its modules side by side in a list that
// scrolls sideways between two empty spacers. A long swipe (more than 500
// design pixels) at an end of the list, where it cannot scroll further,
// changes the tab.
//
// Every tile stays within reach although the list is wider than the screen:
// the tile that takes the focus is scrolled wholly into view, the left and
// right keys bring the next tile beyond the screen's edge in before they
// change tabs, and the mouse wheel scrolls the list (the focus then moves to
// a tile that stays in view).
#pragma once

#include "api/records/calls_catalogue.h"
#include "core/CreateNode.h"
#include "ui/UIListView.h"

namespace cocos2d {
class EventMouse;
}

class HomepageTabItem;
class HomepageTabModule;

class HomepageTabPage : public cocos2d::ui::ListView {
public:
    static constexpr float kSpacerSize = 90;
    static constexpr float kSwipeDistance = 500;
    static constexpr float kScreenWidth = 1920;
    // A tile scrolled into view keeps this much room to the page's edge, so
    // its focus frame and its press zoom show whole.
    static constexpr float kViewMargin = 90;
    // Design pixels the list moves per notch of the wheel.
    static constexpr float kWheelStep = 320;
    static constexpr float kRevealSeconds = 0.25f;

    static HomepageTabPage* create(const ptc::homepage_tab_entity& tab);

    bool init() override;

    // Null when the tab's first (last) module entry is not shown.
    HomepageTabModule* getFirstModule() const { return firstModule; }
    HomepageTabModule* getLastModule() const { return lastModule; }
    bool isSwiping() const { return swiping; }

    // The left and right keys at a tile with nothing beside it on screen:
    // focuses the nearest tile of this page beyond that edge, which the
    // focus then scrolls into view. False when there is none (the keys then
    // change tabs).
    bool revealBeside(HomepageTabItem* from, bool towardsEnd);
    // Scrolls the list so that the tile stands wholly inside the page.
    void keepInView(cocos2d::ui::Widget* tile, bool animated);
    // Where the inner container stands once a running scroll has ended.
    float restingOffset() const;

private:
    friend struct ::CreateNodeAccess;
    explicit HomepageTabPage(const ptc::homepage_tab_entity& tab) : tab(&tab) {}
    void addSpacer();
    void onTouch(TouchEventType type);
    // The list can still scroll both ways: the first module starts left of
    // the screen's edge and the last one ends right of the other.
    bool canScrollBothWays(bool inclusive) const;
    void listenForFocus();
    void listenForWheel();
    void onWheel(cocos2d::EventMouse* event);
    void onScrollEvent(cocos2d::ui::ScrollView::EventType type);
    // The focused tile of this page, or null.
    HomepageTabItem* focusedTile() const;
    // True when the frame lies wholly between the page's edges.
    bool whollyInView(cocos2d::Node* tile) const;
    // After the user scrolled the focused tile out of view, the focus moves
    // to the tile in view nearest to it.
    void keepFocusInView();

    // Read only while init runs.
    const ptc::homepage_tab_entity* tab;
    HomepageTabModule* firstModule = nullptr;
    HomepageTabModule* lastModule = nullptr;
    bool swiping = false;
    cocos2d::Vec2 swipeStart;
};
