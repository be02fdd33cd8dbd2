// The 460-unit tab column of the money pages (recharge, payment history,
// point cards): the column's backing, back arrow and title, and a table of
// tab buttons (tag 2). The tab shown draws its title green, the others grey.
// Resting the keyboard or gamepad focus on a tab for 0.8 s shows it and
// leaves the focus on the tab; a click shows it at once and moves the focus
// into its content. B in the content brings the focus back to the shown
// tab; B in the column leaves the page (the page asks `takeBack`).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "2d/CCNode.h"
#include "base/ccTypes.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"

class TabColumn : public cocos2d::Node,
                  public cocos2d::extension::TableViewDataSource,
                  public cocos2d::extension::TableViewDelegate {
public:
    static constexpr int kTabTag = 2;
    static constexpr float kWidth = 460;
    static constexpr float kRestSeconds = 0.8f;
    static const cocos2d::Color3B kShownColour;
    static const cocos2d::Color3B kOtherColour;

    struct Hooks {
        // Makes the content of a tab the visible one (the others hidden);
        // byClick is false when the focus rested on the tab.
        std::function<void(int index, bool byClick)> show;
        // Moves the focus into a tab's content; false when it has nothing
        // to focus (the focus then stays where it is).
        std::function<bool(int index)> focusContent;
    };

    // The column with its title text and tab buttons of `buttonSize`.
    static TabColumn* create(const std::string& title, Hooks hooks,
                             const cocos2d::Size& buttonSize = cocos2d::Size(300, 75));
    ~TabColumn() override;

    // New titles: the table is rebuilt; the shown tab stays by index.
    void setTitles(std::vector<std::string> titles);
    const std::vector<std::string>& getTitles() const { return titles; }

    // Shows a tab as a click would (moving the focus into it when asked).
    // Showing the tab already shown only moves the focus.
    void select(int index, bool focusIn);
    // Marks a tab as shown without telling the page (its first content is
    // already up).
    void setShownIndex(int index);

    // The B key: true when the focus went back to the shown tab (the page
    // stays); false when the page should leave.
    bool takeBack();

    int getShownIndex() const { return shown; }
    int getPendingIndex() const { return pending; }
    bool isRestPending() const;
    cocos2d::extension::TableView* getTable() const { return table; }
    // The button of a tab on screen, or null.
    cocos2d::ui::Button* buttonAt(int index) const;
    cocos2d::ui::Text* getTitleText() const { return titleText; }

    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView*) override { return cocos2d::Size(300, 86); }
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView*) override {
        return static_cast<ssize_t>(titles.size());
    }
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

private:
    friend struct CreateNodeAccess;
    TabColumn(Hooks hooks, const cocos2d::Size& buttonSize) : hooks(std::move(hooks)), buttonSize(buttonSize) {}
    bool initWithTitle(const std::string& title);

    void onTabFocused(int index, cocos2d::ui::Button* button, cocos2d::ui::Widget* gained);
    void onTabClicked(int index);
    void showRested();
    void showTab(int index, bool byClick);
    // Rebuilds the cells (which recolours the titles), keeping the scroll
    // position and a focus that was on a tab.
    void reloadKeepingFocus();
    void recolour(cocos2d::ui::Button* nowShown);

    Hooks hooks;
    cocos2d::Size buttonSize;
    std::vector<std::string> titles;
    cocos2d::extension::TableView* table = nullptr;
    cocos2d::ui::Text* titleText = nullptr;
    cocos2d::ui::Button* shownButton = nullptr;
    int shown = 0;
    int pending = -1;
};
