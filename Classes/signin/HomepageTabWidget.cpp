/*
 * Builds the row of titles with their pages and joins the ways of changing tabs. Triggers and page
 * swipes go through selectNextTab and selectPreviousTab, which select first and then put the focus
 * on the side entered. A focused title is selected by update after its dwell, and a tab action
 * event runs the title's click listener. The titles share one selection sprite, which is a child
 * of the widget. Tab indices count the titles added, not the entries of the answer, so the two
 * differ once an entry is left out.
 */
#include "signin/HomepageTabWidget.h"
#include "base/CCScheduler.h"

#include <cstdint>
#include <functional>
#include <new>

#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/UiThread.h"
#include "signin/HomepageTabItem.h"
#include "signin/HomepageTabModule.h"
#include "signin/HomepageTabPage.h"
#include "ui/FocusManager.h"

using cocos2d::Vec2;

namespace {

const char* const kSelectionFrame = "navigate_select.png";
const char* const kRedDotFrame = "redpoint_img.png";
const cocos2d::Color3B kWhite(255, 255, 255);
const cocos2d::Color3B kGreen(0, 255, 0);

// A module without tiles gives null here, and the focus then stays where it is.
void focusOn(HomepageTabItem* tile) {
    if (tile) FocusManager::setFocus(tile);
}

}  // namespace

// ----- the title of one tab --------------------------------------------------

HomepageTabWidget::TabText* HomepageTabWidget::TabText::create(cocos2d::Sprite* selectionFrame,
                                                               HomepageTabWidget* tabWidget) {
    return createNode<TabText>(selectionFrame, tabWidget);
}

bool HomepageTabWidget::TabText::init() {
    if (!cocos2d::ui::Text::init()) return false;
    redDot = cocos2d::Sprite::createWithSpriteFrameName(kRedDotFrame);
    if (redDot) {
        redDot->setPosition(Vec2(125, 52));
        redDot->setVisible(false);
        addChild(redDot);
    }
    // Each title searches its own page again, so the event needs to carry no data. The dot stays
    // hidden until the first such event arrives.
    auto* marks = cocos2d::EventListenerCustom::create(kTabReddotEvent, [this](cocos2d::EventCustom*) {
        if (redDot) redDot->setVisible(pageHasMark());
    });
    ui_thread::dispatcher()->addEventListenerWithSceneGraphPriority(marks, this);
    addClickEventListener([this](cocos2d::Ref*) { onClicked(); });
    return true;
}

bool HomepageTabWidget::TabText::pageHasMark() const {
    if (!page) return false;
    bool marked = false;
    // A named std::function lets the lambda call itself. The walk goes depth first, and marked is
    // tested before each child so that the outer levels stop too once a deeper one has found a
    // mark.
    std::function<void(cocos2d::Node*)> walk = [&](cocos2d::Node* node) {
        for (cocos2d::Node* child : node->getChildren()) {
            if (marked) return;
            auto* tile = dynamic_cast<HomepageTabItem*>(child);
            if (tile && tile->hasVisibleMark()) {
                marked = true;
                return;
            }
            walk(child);
        }
    };
    walk(page);
    return marked;
}

void HomepageTabWidget::TabText::updateDisplayedColor(const cocos2d::Color3B& parentColor) {
    cocos2d::ui::Text::updateDisplayedColor(parentColor);
    // Colours are multiplied down the tree: a red of (255, 0, 0) under the chosen title's green
    // (0, 255, 0) would come out black. Passing white after the base call gives the dot its own
    // colour back.
    if (redDot) redDot->updateDisplayedColor(cocos2d::Color3B::WHITE);
}

void HomepageTabWidget::TabText::onClicked() {
    // The page is looked up by the selected index, not taken from the page field, so the click
    // acts on whichever tab is selected when it runs.
    auto* shown = dynamic_cast<HomepageTabPage*>(tabWidget->getPage(tabWidget->getSelectedIndex()));
    if (!shown) return;
    shown->jumpToLeft();
    if (FocusManager::getInputMode() == 1 && shown->getFirstModule()) {
        focusOn(shown->getFirstModule()->getFirstItem());
    }
}

void HomepageTabWidget::TabText::onPressStateChangedToPressed() {
    cocos2d::ui::Text::onPressStateChangedToPressed();
    if (!selectionFrame || !tabWidget) return;
    selectionFrame->setVisible(true);
    selectionFrame->stopAllActions();
    const WorldFrame title = NodeUtils::getWorldFrame(this);
    const WorldFrame widget = NodeUtils::getWorldFrame(tabWidget);
    // The sprite is a child of the widget, so the widget's corner is subtracted from world
    // positions: a title at 300 in a widget at 60 puts it at x 245. Its anchor is the lower left
    // corner, set in the widget's init.
    selectionFrame->setPosition(Vec2(title.left + 5 - widget.left, title.bottom - widget.bottom));
}

void HomepageTabWidget::TabText::onPressStateChangedToNormal() {
    cocos2d::ui::Text::onPressStateChangedToNormal();
    // This hides the shared sprite whichever title placed it last. When the highlight moves, the
    // old title must therefore return to normal before the new one is pressed.
    if (selectionFrame) selectionFrame->setVisible(false);
}

// ----- the widget ------------------------------------------------------------

HomepageTabWidget* HomepageTabWidget::create(const ptc::homepage_content::response& content) {
    return createNode<HomepageTabWidget>(content);
}

bool HomepageTabWidget::init() {
    if (!TabWidget::init()) return false;
    setBarOffset(kBarOffset);
    setSpacing(kPageSpacing);
    setTabChangedCallback([this](int oldIndex, int newIndex) { onTabChanged(oldIndex, newIndex); });

    selectionFrame = cocos2d::Sprite::createWithSpriteFrameName(kSelectionFrame);
    if (selectionFrame) {
        selectionFrame->setAnchorPoint(Vec2::ZERO);
        selectionFrame->setVisible(false);
        addChild(selectionFrame);
    }

    tabTitles.clear();
    const auto& tabs = content->content().tabpage();
    for (size_t i = 0; i < tabs.size(); ++i) {
        const ptc::homepage_tab_entity& tab = tabs[i];
        if (tab.has_show_after()) continue;
        TabText* title = TabText::create(selectionFrame, this);
        HomepageTabPage* page = HomepageTabPage::create(tab);
        if (!title || !page) continue;
        title->setFocusEnabled(true);
        title->setTouchEnabled(true);
        // Keeps the fixed title size; otherwise the widget would shrink or grow to its text and
        // the centring below would have no room to act in.
        title->ignoreContentAdaptWithSize(false);
        title->setContentSize(cocos2d::Size(kTitleWidth, kTitleHeight));
        title->setFontSize(kTitleFontSize);
        title->setString(tab.name());
        title->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
        title->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
        addTab(title, page);
        title->setPage(page);
        // If two entries carry the same id, the later title replaces the earlier one in this map,
        // though both stay in the bar.
        tabTitles[tab.banner_tab_id()] = title;
        // The bar's ends lead nowhere, by the entry's place in the index.
        if (i == 0) {
            title->setLeftFocusWidget(cocos2d::ui::Widget::INVALIDP);
        } else if (i + 1 == tabs.size()) {
            title->setRightFocusWidget(cocos2d::ui::Widget::INVALIDP);
        }
    }

    listenForTriggers();
    listenForTabAction();
    scheduleUpdate();
    return true;
}

void HomepageTabWidget::onEnter() {
    TabWidget::onEnter();
    scheduleUpdate();
    // Only a focused title that is not yet chosen needs the update: it
    // counts the dwell that chooses it.
    getScheduler()->setUpdateIdleTest(this, [this] {
        for (int index = 0; index < getTabCount(); ++index) {
            cocos2d::ui::Widget* title = getTab(index);
            // Returning true means there is nothing to do. The test on focusedIndex matters when
            // the focus comes back to the chosen title from another one: update must run once more
            // to record the move.
            if (title && title->isFocused()) return index == focusedIndex && index == getSelectedIndex();
        }
        return true;
    });
}

void HomepageTabWidget::onTabChanged(int oldIndex, int newIndex) {
    // White goes first, so if both indices name the same title it still ends up green.
    if (auto* old = dynamic_cast<cocos2d::ui::Text*>(getTab(oldIndex))) old->setColor(kWhite);
    if (auto* chosen = dynamic_cast<cocos2d::ui::Text*>(getTab(newIndex))) chosen->setColor(kGreen);
}

void HomepageTabWidget::listenForTriggers() {
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (key == kLeftTrigger) selectPreviousTab();
        if (key == kRightTrigger) selectNextTab();
    };
    ui_thread::dispatcher()->addEventListenerWithSceneGraphPriority(pad, this);
}

void HomepageTabWidget::listenForTabAction() {
    auto* action = cocos2d::EventListenerCustom::create(kTabActionEvent, [this](cocos2d::EventCustom* event) {
        // The tab id travels in the user-data slot itself.
        const int tabId = static_cast<int>(reinterpret_cast<intptr_t>(event->getUserData()));
        // An id of 7 arrives as the pointer value 7 and is never followed as an address. An id
        // without a title, such as that of a tab left out, is ignored.
        auto found = tabTitles.find(tabId);
        if (found == tabTitles.end()) return;
        TabText* title = found->second;
        if (auto click = title->getClickEventListener()) click(title);
    });
    ui_thread::dispatcher()->addEventListenerWithSceneGraphPriority(action, this);
}

HomepageTabPage* HomepageTabWidget::getTabPage(int index) const {
    return dynamic_cast<HomepageTabPage*>(getPage(index));
}

void HomepageTabWidget::takeFocusOver(std::optional<int> itemId) {
    cocos2d::ui::Widget* title = getTab(getSelectedIndex());
    HomepageTabPage* page = getTabPage(getSelectedIndex());
    HomepageTabItem* tile = nullptr;
    if (page && itemId) {
        NodeUtils::forEachChild(
            page,
            [&tile, itemId](cocos2d::Node* node) {
                auto* candidate = dynamic_cast<HomepageTabItem*>(node);
                // A reflection copies its tile's record but takes no focus.
                if (!tile && candidate && candidate->isFocusEnabled() && candidate->getRecord().item_id() == *itemId) {
                    tile = candidate;
                }
            },
            true);
        // Only a request that names an item falls back to the first tile. If the page has no first
        // module, or that module no tile, the title takes the focus instead.
        if (!tile && page->getFirstModule()) tile = page->getFirstModule()->getFirstItem();
    }
    if (tile) {
        FocusManager::setFocus(tile);
    } else if (title) {
        FocusManager::setFocus(title);
    }
}

void HomepageTabWidget::enterAtStart(HomepageTabPage* page) {
    if (!page || !page->getFirstModule()) return;
    // The jump comes before the focus, so that the page's focus listener measures the tile from
    // the new position. Without a first module neither the list nor the focus moves.
    page->jumpToLeft();
    focusOn(page->getFirstModule()->getFirstItem());
}

void HomepageTabWidget::enterAtEnd(HomepageTabPage* page) {
    if (!page || !page->getLastModule()) return;
    page->jumpToRight();
    focusOn(page->getLastModule()->getLastItem());
}

void HomepageTabWidget::selectNextTab() {
    const int next = getSelectedIndex() + 1;
    // With four tabs and index 3 selected, next is 4, so no tab changes and the current page goes
    // to its own end.
    if (next < getTabCount()) {
        setSelectedIndex(next, kAnimated);
        enterAtStart(getTabPage(next));
    } else {
        enterAtEnd(getTabPage(getSelectedIndex()));
    }
}

void HomepageTabWidget::selectPreviousTab() {
    const int previous = getSelectedIndex() - 1;
    if (previous >= 0) {
        setSelectedIndex(previous, kAnimated);
        // The previous page is entered at its end, so the way to the left goes on from its last
        // tile.
        enterAtEnd(getTabPage(previous));
    } else {
        enterAtStart(getTabPage(getSelectedIndex()));
    }
}

void HomepageTabWidget::update(float) {
    const double now = cocos2d::Director::getInstance()->now();
    for (int index = 0; index < getTabCount(); ++index) {
        cocos2d::ui::Widget* title = getTab(index);
        if (!title || !title->isFocused()) continue;
        if (index == focusedIndex) {
            // The frame that first sees a title focused only records the time; later frames
            // compare against it. A title recorded at 10.0 is selected by the first update after
            // 10.8, and moving to another title starts the count again.
            if (now - focusedSince > kDwellSeconds) setSelectedIndex(index, kAnimated);
        } else {
            focusedIndex = index;
            focusedSince = now;
        }
        return;
    }
}
