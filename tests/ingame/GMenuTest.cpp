/*
 * Drives a GMenu by keyboard, gamepad and touch and checks its focus ring, the opening and closing
 * of sub-lists, and how a closing activation travels up to the enclosing menu. TestEntry supplies
 * the entries: activating one either answers a fixed result or fills a new list of child entries
 * and opens it as a sub-list. The fixture adds the entries, links the ring after the last of them
 * and pumps a frame. Focus is global state in FocusManager, so the cases that send strokes first
 * set a known starting point.
 */
#include <functional>
#include <vector>

#include "UiTestSupport.h"

#include "ingame/GMenu.h"
#include "ingame/GameMenuItem.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"

using namespace cocos2d;

namespace {

constexpr int kPadA = 1004;

// An entry whose sub-list (when it has one) holds `subCount` plain entries,
// and whose activation answers `closes`. It counts its activations.
class TestEntry : public GameMenuItem {
public:
    // Returns an autoreleased entry, or nullptr when init() fails; a menu has to take it before
    // the pool drains, or the pointer goes stale.
    static TestEntry* create(bool withSubMenu, bool closes, int subCount = 2) {
        auto* entry = new TestEntry(withSubMenu, closes, subCount);
        if (entry->init()) {
            entry->autorelease();
            return entry;
        }
        delete entry;
        return nullptr;
    }
    bool hasSubMenu() override { return withSubMenu; }
    bool activate() override {
        ++activations;
        if (!withSubMenu) return closes;
        subEntries.clear();
        // The children are plain entries that answer true, so activating one in the sub-list asks
        // for a close. The vector holds bare pointers, and clearing it first keeps only the
        // entries of the latest activation.
        for (int i = 0; i < subCount; ++i) subEntries.push_back(TestEntry::create(false, true));
        return openSubMenuOf(kWidth, subEntries);
    }
    GMenu* sub() const { return static_cast<GMenu*>(getSubMenu()); }

    // The look the entry shows: the green bar's opacity and the marker.
    GMenuItem::MenuItemState look() const {
        // Relies on the marker being the first child. A visible marker over a bar with opacity
        // above 0 gives -1, so a mix of two looks is not taken for OPENED.
        const bool marker = getChildren().at(0)->isVisible();
        if (marker) return getBackGroundColorOpacity() == 0 ? OPENED : static_cast<MenuItemState>(-1);
        return getBackGroundColorOpacity() == 255 ? FOCUSED : NORMAL;
    }

    int activations = 0;
    std::vector<GMenuItem*> subEntries;

private:
    TestEntry(bool withSubMenu, bool closes, int subCount)
        : withSubMenu(withSubMenu), closes(closes), subCount(subCount) {}
    bool withSubMenu;
    bool closes;
    int subCount;
};

} // namespace

class GMenuTest : public UiTest {
protected:
    // A top-level menu of entries at the left of the screen, its top at y 900.
    GMenu* addMenu(const std::vector<TestEntry*>& entries) {
        auto* menu = GMenu::create(nullptr);
        for (auto* entry : entries) menu->addItem(entry);
        menu->linkFocusRing();
        // Three entries give a height of 210; with the anchor at the top left, the menu then
        // reaches from y 900 down to 690.
        menu->setContentSize(Size(GameMenuItem::kWidth, 70.0f * static_cast<float>(entries.size())));
        menu->setAnchorPoint(Vec2(0, 1));
        menu->setPosition(Vec2(100, 900));
        page->addChild(menu);
        pump.frames(1);
        return menu;
    }
    ui::Widget* focused() const { return FocusManager::getFocusedWidget(); }
};

TEST_F(GMenuTest, FocusRingWrapsAtBothEndsAndAOneEntryMenuLeadsBackToItself) {
    auto* only = TestEntry::create(false, false);
    addMenu({only});
    EXPECT_EQ(only->getUpFocusWidget(), only);
    EXPECT_EQ(only->getDownFocusWidget(), only);

    page->removeAllChildren();
    auto* first = TestEntry::create(false, false);
    auto* middle = TestEntry::create(false, false);
    auto* last = TestEntry::create(false, false);
    addMenu({first, middle, last});
    FocusManager::setFocus(first);
    pump.frames(1);
    stroke(KeyCode::KEY_UP_ARROW);
    EXPECT_EQ(focused(), last);
    stroke(KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(focused(), first);
    stroke(KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(focused(), middle);
    EXPECT_EQ(middle->look(), GMenuItem::FOCUSED);
    EXPECT_EQ(first->look(), GMenuItem::NORMAL);
    // Entries without a sub-list are never activated by focus alone.
    EXPECT_EQ(first->activations + middle->activations + last->activations, 0);
}

TEST_F(GMenuTest, SubListOpensOnFocusMarksItsOpenerAndClosesWhenFocusLeaves) {
    auto* opener = TestEntry::create(true, false);
    auto* below = TestEntry::create(false, false);
    addMenu({opener, below});

    FocusManager::setFocus(opener);
    pump.frames(1);
    ASSERT_NE(opener->sub(), nullptr) << "focus alone opens the sub-list";
    EXPECT_EQ(opener->look(), GMenuItem::FOCUSED);
    // Beside the opener, top edges level, 70 per entry.
    EXPECT_EQ(opener->sub()->getPosition(), Vec2(GameMenuItem::kWidth + 5, GameMenuItem::kHeight));
    EXPECT_EQ(opener->sub()->getContentSize(), Size(GameMenuItem::kWidth, 140));

    // A on the opener goes into the open sub-list.
    padStroke(kPadA);
    ASSERT_EQ(focused(), opener->subEntries[0]);
    EXPECT_EQ(opener->look(), GMenuItem::OPENED);
    EXPECT_EQ(static_cast<TestEntry*>(opener->subEntries[0])->look(), GMenuItem::FOCUSED);
    // Still 1: focus did the activation, and A only moved into the list it had opened. A second
    // activation would have replaced subEntries.
    EXPECT_EQ(opener->activations, 1);

    // Left leads back to the opener, which keeps its sub-list.
    stroke(KeyCode::KEY_LEFT_ARROW);
    EXPECT_EQ(focused(), opener);
    EXPECT_EQ(opener->look(), GMenuItem::FOCUSED);
    EXPECT_NE(opener->sub(), nullptr);

    // Focus on the neighbour closes the sub-list.
    FocusManager::setFocus(below);
    pump.frames(1);
    EXPECT_EQ(opener->sub(), nullptr);
    EXPECT_EQ(opener->look(), GMenuItem::NORMAL);
    EXPECT_EQ(below->look(), GMenuItem::FOCUSED);
}

TEST_F(GMenuTest, TouchOnAnOpenerWithItsSubListOpenOpensNoSecondOne) {
    auto* opener = TestEntry::create(true, false);
    GMenu* menu = addMenu({opener});
    FocusManager::setFocus(opener);
    pump.frames(1);
    ASSERT_NE(opener->sub(), nullptr);
    const Vec2 centre = opener->convertToWorldSpace(Vec2(GameMenuItem::kWidth / 2, GameMenuItem::kHeight / 2));
    tap(centre.x, centre.y);
    EXPECT_EQ(opener->activations, 2) << "a touch activates the opener again";
    int subLists = 0;
    // Each comparison adds 0 or 1, so a second sub-list under the same tag would give 2.
    for (auto* child : opener->getChildren()) subLists += child->getTag() == GMenuItem::SUB_MENU_TAG;
    EXPECT_EQ(subLists, 1);
    EXPECT_NE(menu->getParent(), nullptr);
}

TEST_F(GMenuTest, ActivationThatClosesInASubListClosesTheEnclosingMenu) {
    struct Case {
        const char* name;
        bool outerCallback;
    };
    for (const Case& c : {Case{"through the top-level close callback", true}, Case{"by removing the menu", false}}) {
        SCOPED_TRACE(c.name);
        page->removeAllChildren();
        auto* opener = TestEntry::create(true, false);
        GMenu* menu = addMenu({opener});
        int closes = 0;
        if (c.outerCallback) menu->setCloseCallback([&closes] { ++closes; });
        // Closing can take the menu off the page and drop its last reference; the extra retain
        // keeps the pointer usable for the checks below until release().
        menu->retain();
        FocusManager::setFocus(opener);
        pump.frames(1);
        padStroke(kPadA);
        ASSERT_EQ(focused(), opener->subEntries[0]);
        // The first A enters the sub-list and this one activates its first child, which answers
        // true. With a callback set the menu only reports the close and stays on its parent;
        // without one it is removed.
        padStroke(kPadA);
        if (c.outerCallback) {
            EXPECT_EQ(closes, 1);
            EXPECT_NE(menu->getParent(), nullptr);
        } else {
            EXPECT_EQ(menu->getParent(), nullptr);
        }
        menu->release();
    }
}
