// The page of one home page tab: its modules side by side in a list that
// scrolls sideways between two empty spacers. A long swipe (more than 500
// design pixels) at an end of the list, where it cannot scroll further,
// changes the tab.
#pragma once

#include "api/records/calls_catalogue.h"
#include "ui/UIListView.h"

class HomepageTabModule;

class HomepageTabPage : public cocos2d::ui::ListView {
public:
    static constexpr float kSpacerSize = 90;
    static constexpr float kSwipeDistance = 500;
    static constexpr float kScreenWidth = 1920;

    static HomepageTabPage* create(const ptc::homepage_tab_entity& tab);

    bool init() override;

    // Null when the tab's first (last) module entry is not shown.
    HomepageTabModule* getFirstModule() const { return firstModule; }
    HomepageTabModule* getLastModule() const { return lastModule; }
    bool isSwiping() const { return swiping; }

private:
    explicit HomepageTabPage(const ptc::homepage_tab_entity& tab) : tab(&tab) {}
    void addSpacer();
    void onTouch(TouchEventType type);
    // The list can still scroll both ways: the first module starts left of
    // the screen's edge and the last one ends right of the other.
    bool canScrollBothWays(bool inclusive) const;

    // Read only while init runs.
    const ptc::homepage_tab_entity* tab;
    HomepageTabModule* firstModule = nullptr;
    HomepageTabModule* lastModule = nullptr;
    bool swiping = false;
    cocos2d::Vec2 swipeStart;
};
