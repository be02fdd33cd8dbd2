// The body of the home page: a row of tab titles and below it one sideways
// scrolling page per tab, built from one home page index answer. Tabs change
// by touch, by the gamepad's triggers (on release), by a keyboard or gamepad
// focus that rests on a title for more than 0.8 s, by a long swipe at an end
// of a page, by the left and right keys at the page's outer tiles, and by
// "TO_HOME_TAB_ACTION" with a tab id. A title shows a red dot while a tile
// of its own page shows a mark. UI thread only.
#pragma once

#include <map>
#include <optional>

#include "api/records/calls_catalogue.h"
#include "core/CreateNode.h"
#include "ui/TabWidget.h"
#include "ui/UIText.h"

namespace cocos2d {
class Sprite;
}

class HomepageTabPage;

class HomepageTabWidget : public TabWidget {
public:
    static constexpr const char* kTabActionEvent = "TO_HOME_TAB_ACTION";
    static constexpr const char* kTabReddotEvent = "HOMEPAGE_TAB_REDDOT_UPDATE";
    static constexpr int kBarOffset = 90;
    static constexpr int kPageSpacing = 56;
    static constexpr float kTitleWidth = 150;
    static constexpr float kTitleHeight = 65;
    static constexpr int kTitleFontSize = 40;
    static constexpr double kDwellSeconds = 0.8;
    static constexpr int kLeftTrigger = 1017;
    static constexpr int kRightTrigger = 1018;

    // The title of one tab. Pressed or focused, it moves the widget's one
    // selection sprite under itself; a click scrolls its page to the start
    // and, in key mode, focuses the page's first tile.
    class TabText : public cocos2d::ui::Text {
    public:
        static TabText* create(cocos2d::Sprite* selectionFrame, HomepageTabWidget* tabWidget);

        bool init() override;

        void setPage(HomepageTabPage* shown) { page = shown; }
        HomepageTabPage* getPage() const { return page; }
        cocos2d::Sprite* getRedDot() const { return redDot; }
        // Whether a tile of the title's page shows a mark.
        bool pageHasMark() const;
        // The lit title is drawn green by its colour; its red dot keeps its own.
        void updateDisplayedColor(const cocos2d::Color3B& parentColor) override;

    protected:
        void onPressStateChangedToNormal() override;
        void onPressStateChangedToPressed() override;

    private:
        friend struct ::CreateNodeAccess;
        TabText(cocos2d::Sprite* frame, HomepageTabWidget* owner) : selectionFrame(frame), tabWidget(owner) {}
        void onClicked();

        cocos2d::Sprite* selectionFrame = nullptr;
        HomepageTabWidget* tabWidget = nullptr;
        HomepageTabPage* page = nullptr;
        cocos2d::Sprite* redDot = nullptr;
    };

    static HomepageTabWidget* create(const ptc::homepage_content::response& content);

    bool init() override;
    void onEnter() override;
    void update(float delta) override;

    // One tab to the right (left); past the last (first) tab the page
    // scrolls to its end and the focus goes to its outer tile.
    void selectNextTab();
    void selectPreviousTab();

    // For a bar built anew under a player's focus (the index answered again):
    // the focus goes to the tile of that item on the page shown, else to its
    // first tile; with no item (the focus stood on the titles) to the
    // selected title.
    void takeFocusOver(std::optional<int> itemId);

    // The shown titles by tab id ("banner_tab_id").
    const std::map<int, TabText*>& getTabTitles() const { return tabTitles; }
    HomepageTabPage* getTabPage(int index) const;
    cocos2d::Sprite* getSelectionFrame() const { return selectionFrame; }

private:
    friend struct ::CreateNodeAccess;
    explicit HomepageTabWidget(const ptc::homepage_content::response& answer) : content(&answer) {}
    void onTabChanged(int oldIndex, int newIndex);
    void listenForTriggers();
    void listenForTabAction();
    // Scrolls the page to one end and focuses that end's outer tile.
    static void enterAtStart(HomepageTabPage* page);
    static void enterAtEnd(HomepageTabPage* page);

    std::map<int, TabText*> tabTitles;
    // Read only while init runs.
    const ptc::homepage_content::response* content;
    cocos2d::Sprite* selectionFrame = nullptr;
    // The title last seen holding the focus, and since when (the director's
    // clock: it holds still while the program does).
    int focusedIndex = -1;
    double focusedSince = 0;
};
