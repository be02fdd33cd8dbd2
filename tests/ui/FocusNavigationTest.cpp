/*
 * Checks where the focus goes on arrow keys, D-pad, TAB, touches and direct calls, and what keeps
 * it in place. The fixture gives a grid of three by three widgets, with the row counted from the
 * top as first index and the column from the left as second; its tests set a focus, send input and
 * read the focused widget back. Other tests call the geometric search, the frame intersection and
 * the key lists directly. Input also sets a mode, 0 after a touch and 1 after a key or stick, and
 * the highlight depends on it, so the order of inputs within a test matters.
 */
#include "UiTestSupport.h"

#include <functional>

#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "2d/CCScene.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"

using namespace cocos2d;
using ui::Widget;

class FocusGrid : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        addGrid();
        pump.frames(1);
    }
    Widget* focused() const { return FocusManager::getFocusedWidget(); }
};

TEST_F(FocusGrid, FirstDirectionKeyFocusesTheWidgetNearestTheTopLeftCorner) {
    // A widget at the top of the screen's middle is nearer the top edge but
    // farther from the corner.
    addBox(860, 950);
    pump.frames(1);
    stroke(KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(focused(), grid[0][0]);
    EXPECT_TRUE(grid[0][0]->isHighlighted());
}

TEST_F(FocusGrid, ArrowKeysAndDpadMoveToTheNeighbours) {
    // One direction, with the keyboard key and the pad key that must both lead to the same
    // neighbour of the middle widget.
    struct Case {
        KeyCode key;
        int padKey;
        int row;
        int column;
    };
    const Case cases[] = {
        {KeyCode::KEY_UP_ARROW, 1010, 0, 1},
        {KeyCode::KEY_DOWN_ARROW, 1011, 2, 1},
        {KeyCode::KEY_LEFT_ARROW, 1012, 1, 0},
        {KeyCode::KEY_RIGHT_ARROW, 1013, 1, 2},
    };
    for (const Case& c : cases) {
        FocusManager::setFocus(grid[1][1]);
        stroke(c.key);
        EXPECT_EQ(focused(), grid[c.row][c.column]) << "key " << static_cast<int>(c.key);
        EXPECT_FALSE(grid[1][1]->isFocused());
        EXPECT_FALSE(grid[1][1]->isHighlighted());

        // Back to the middle, so that the pad starts from the same place as the key did.
        FocusManager::setFocus(grid[1][1]);
        padStroke(c.padKey);
        EXPECT_EQ(focused(), grid[c.row][c.column]) << "pad key " << c.padKey;
    }
}

TEST_F(FocusGrid, DisabledFocusedWidgetIsForgottenAndKeysStartOver) {
    FocusManager::setFocus(grid[2][2]);
    grid[2][2]->setEnabled(false);
    // The manager drops a focus that can no longer be used when it is asked for it, not only on
    // the next key.
    EXPECT_EQ(focused(), nullptr);
    stroke(KeyCode::KEY_LEFT_ARROW);
    // The corner, not a neighbour of the disabled widget: with no focus left, the first direction
    // key starts over whatever its direction.
    EXPECT_EQ(focused(), grid[0][0]);
}

TEST_F(FocusGrid, NothingFocusableMeansNoMove) {
    for (auto& row : grid) {
        for (Widget* widget : row) widget->setVisible(false);
    }
    // One key each for moving by direction, walking the tree and activating; all three must cope
    // with there being no focus and no candidate.
    for (KeyCode key : {KeyCode::KEY_DOWN_ARROW, KeyCode::KEY_TAB, KeyCode::KEY_ENTER}) {
        stroke(key);
        EXPECT_EQ(focused(), nullptr);
    }
}

TEST_F(FocusGrid, EdgeOfTheGridKeepsTheFocus) {
    FocusManager::setFocus(grid[0][0]);
    // Arrow keys do not wrap around at the border, unlike TAB.
    stroke(KeyCode::KEY_UP_ARROW);
    stroke(KeyCode::KEY_LEFT_ARROW);
    EXPECT_EQ(focused(), grid[0][0]);
}

TEST_F(FocusGrid, TabWalksTheTreeAndWrapsAround) {
    FocusManager::setFocus(grid[2][2]);
    stroke(KeyCode::KEY_TAB);
    // The tree order is row by row, so the last widget is followed by the first, and that one by
    // its right neighbour.
    EXPECT_EQ(focused(), grid[0][0]);
    stroke(KeyCode::KEY_TAB);
    EXPECT_EQ(focused(), grid[0][1]);

    // A focused widget that is off screen: TAB goes to the first one.
    Widget* away = addBox(3000, 500);
    FocusManager::setFocus(away);
    stroke(KeyCode::KEY_TAB);
    EXPECT_EQ(focused(), grid[0][0]);
}

TEST_F(FocusGrid, InvalidLinkBlocksAndOtherLinksAreFollowed) {
    // INVALIDP is a marker and not a widget: it closes this direction, although grid[0][1] lies
    // right above and would be found by position.
    grid[1][1]->setUpFocusWidget(Widget::INVALIDP);
    // By position, Right would lead to grid[1][2]. Linking to the lower left widget shows that the
    // link comes before the search.
    grid[1][1]->setRightFocusWidget(grid[2][0]);
    FocusManager::setFocus(grid[1][1]);
    stroke(KeyCode::KEY_UP_ARROW);
    EXPECT_EQ(focused(), grid[1][1]);
    stroke(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(focused(), grid[2][0]);
}

TEST_F(FocusGrid, FirstInterceptorThatRefusesEndsTheMove) {
    int secondAsked = 0;
    // Returning true refuses the focus. The interceptors belong to the widget that would receive
    // it, not to the one that has it, and are asked in the order they were added until one
    // refuses.
    FocusManager::getInstance()->addFocusInterceptor(grid[0][1], [](Widget*, Widget*) { return true; });
    FocusManager::getInstance()->addFocusInterceptor(grid[0][1], [&](Widget*, Widget*) {
        ++secondAsked;
        return false;
    });
    FocusManager::setFocus(grid[1][1]);
    stroke(KeyCode::KEY_UP_ARROW);
    EXPECT_EQ(focused(), grid[1][1]);
    EXPECT_EQ(secondAsked, 0);
}

TEST_F(FocusGrid, HiddenDisabledAndClippedWidgetsAreSkipped) {
    grid[0][1]->setVisible(false);
    grid[1][0]->setEnabled(false);
    // A clipping layout whose frame does not hold the widget cuts it away
    // even though it lies on the screen.
    auto* clip = ui::Layout::create();
    clip->setClippingEnabled(true);
    clip->setContentSize(Size(100, 100));
    clip->setPosition(Vec2(1500, 900));
    page->addChild(clip);
    // The clip's frame runs from 0 to 100 in its own coordinates, and a widget 50 wide at -200
    // ends well before it.
    Widget* clipped = addBox(-200, -200, 50, 50, clip);
    pump.frames(1);
    EXPECT_FALSE(FocusManager::isOnScreen(clipped));

    FocusManager::setFocus(grid[1][1]);
    stroke(KeyCode::KEY_UP_ARROW);
    // Column above is hidden: the widened search takes the nearest centre.
    // Both corners are as far: the earlier in tree order wins.
    EXPECT_EQ(focused(), grid[0][0]);
    FocusManager::setFocus(grid[1][1]);
    stroke(KeyCode::KEY_LEFT_ARROW);
    // Which widget gets the focus instead is left open; the disabled one must not.
    EXPECT_NE(focused(), grid[1][0]);
}

TEST_F(FocusGrid, WidgetInsideAClippingListViewCountsAsOnScreen) {
    auto* list = ui::ListView::create();
    list->setClippingEnabled(true);
    list->setContentSize(Size(400, 200));
    list->setPosition(Vec2(1700, 0));
    page->addChild(list);
    // Overlapping the visible area is enough to count as on screen; the frame need not fit into
    // it.
    Widget* half = addBox(100, 0, 300, 100, list); // reaches past the right edge
    Widget* none = addBox(-300, 500, 100, 100);     // wholly left of the screen
    pump.frames(1);
    EXPECT_TRUE(FocusManager::isOnScreen(half));
    EXPECT_FALSE(FocusManager::isOnScreen(none));
}

TEST(FocusNearest, WidenedSearchAndTieBreaks) {
    cocos2d::testing::FramePump pump;
    auto* scene = ZervaVirtualScene::create();
    Director::getInstance()->runWithScene(scene);
    pump.frames(1);
    // Places a box by its lower left corner, so frames and centres can be worked out from the
    // arguments. Content adaption has to be off before the size is set, or the widget would keep
    // the size of its empty content.
    auto box = [&](float x, float y, float w, float h) {
        auto* widget = Widget::create();
        widget->setFocusEnabled(true);
        widget->ignoreContentAdaptWithSize(false);
        widget->setAnchorPoint(Vec2::ZERO);
        widget->setContentSize(Size(w, h));
        widget->setPosition(Vec2(x, y));
        scene->addChild(widget);
        return widget;
    };
    Widget* top = box(900, 800, 120, 100);
    // Two below, neither under more than half of the top one's column.
    Widget* farLeft = box(500, 300, 200, 100);
    // The top box spans x from 900 to 1020 and has its centre at (960, 850). This centre, (1200,
    // 550), is about 384 away; that of the left box, (600, 350), is about 616 away.
    Widget* nearRight = box(1100, 500, 200, 100);
    pump.frames(1);
    // The flag allows the widened search. Without it only widgets in the column below count, and
    // there are none.
    EXPECT_EQ(FocusManager::findDownWidget(top, false), nullptr);
    EXPECT_EQ(FocusManager::findDownWidget(top, true), nearRight);
    (void)farLeft;

    // Equal distances: the earlier in tree order wins.
    Widget* a = box(100, 100, 50, 50);
    Widget* b = box(300, 100, 50, 50);
    pump.frames(1);
    WorldFrame everywhere;
    everywhere.right = 1920;
    everywhere.top = 1080;
    // The centres are (125, 125) and (325, 125), both 100 away from the point (225, 125). Swapping
    // the list swaps the winner, so a tie goes to the widget listed first.
    EXPECT_EQ(FocusManager::findNearestWidget(FocusMove::DOWN, {a, b}, nullptr, everywhere, 225, 125), a);
    EXPECT_EQ(FocusManager::findNearestWidget(FocusMove::DOWN, {b, a}, nullptr, everywhere, 225, 125), b);
}

TEST(FocusFrames, IntersectionNeedsPositiveArea) {
    // The values are left, bottom, right, top and then the centre.
    WorldFrame a{0, 0, 100, 100, 50, 50};
    WorldFrame touching{100, 0, 200, 100, 150, 50};
    WorldFrame overlapping{50, 50, 150, 150, 100, 100};
    WorldFrame out;
    // The frames share the edge x = 100, which makes an overlap of zero width and therefore none.
    // The result pointer may be null when only the answer matters.
    EXPECT_FALSE(FocusManager::intersectFrames(a, touching, nullptr));
    ASSERT_TRUE(FocusManager::intersectFrames(a, overlapping, &out));
    EXPECT_EQ(out.left, 50);
    EXPECT_EQ(out.bottom, 50);
    EXPECT_EQ(out.right, 100);
    EXPECT_EQ(out.top, 100);
    // The centre is worked out anew for the overlap, (50 + 100) / 2 = 75, and not taken from
    // either frame.
    EXPECT_EQ(out.centerX, 75);
    EXPECT_EQ(out.centerY, 75);
}

TEST_F(FocusGrid, ModeSwitchAnnouncesAndFirstKeyOnlyHighlights) {
    int announced = 0;
    Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        USER_CONTROLLER_CHANGE_ACTION, [&](EventCustom*) { ++announced; });
    FocusManager::setFocus(grid[1][1]);
    tap(10, 540); // touch: mode 0, the highlight goes
    EXPECT_EQ(FocusManager::getInputMode(), 0);
    EXPECT_FALSE(grid[1][1]->isHighlighted());
    // A touch hides the highlight but does not take the focus, so the keys can pick up where they
    // left off.
    EXPECT_TRUE(grid[1][1]->isFocused());

    stroke(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(FocusManager::getInputMode(), 1);
    // The key that changes the mode only brings the highlight back. The same key has to be pressed
    // again to move.
    EXPECT_EQ(focused(), grid[1][1]);
    EXPECT_TRUE(grid[1][1]->isHighlighted());
    stroke(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(focused(), grid[1][2]);
    // One announcement for the change to touch and one for the change back. The second key changes
    // no mode and announces nothing.
    EXPECT_EQ(announced, 2);
}

TEST_F(FocusGrid, EnterActivatesEvenRightAfterTheModeSwitch) {
    int clicks = 0;
    // With PLIST the name is looked up among the loaded sprite frames, not as a file.
    auto* button = ui::Button::create("button_normal.png", "", "", Widget::TextureResType::PLIST);
    button->setPosition(Vec2(960, 1000));
    button->addClickEventListener([&](Ref*) { ++clicks; });
    page->addChild(button);
    FocusManager::setFocus(button);
    tap(10, 540);
    // An arrow key would only bring the highlight back here, but ENTER does its work on the first
    // stroke.
    stroke(KeyCode::KEY_ENTER);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FocusGrid, AnalogStickSwitchesModeWithoutMoving) {
    FocusManager::setFocus(grid[1][1]);
    tap(10, 540);
    // A strong push of the left stick to the right, which could pass for a Right key: it changes
    // the mode and shows the highlight, but the focus must stay.
    Controller::triggerAxisEvent("test pad", 7, Controller::JOYSTICK_LEFT_X, 0.8f, "ui-test-pad");
    pump.frames(1);
    EXPECT_EQ(FocusManager::getInputMode(), 1);
    EXPECT_EQ(focused(), grid[1][1]);
    EXPECT_TRUE(grid[1][1]->isHighlighted());
}

TEST_F(FocusGrid, TapFocusesAWidgetWithoutItsOwnTouchCallback) {
    // Widgets hear touches only when this is on; being focusable is not enough.
    grid[2][2]->setTouchEnabled(true);
    FocusManager::setFocus(grid[0][0]);
    tap(1400, 250);
    EXPECT_EQ(focused(), grid[2][2]);
    // The tap has set mode 0, so the new focus is there but not shown.
    EXPECT_FALSE(grid[2][2]->isHighlighted());
    EXPECT_FALSE(grid[0][0]->isFocused());
}

TEST_F(FocusGrid, AFocusThePageMovesDuringAPressLeavesThePressToClick) {
    // A finger is on one widget when the page moves the focus away from it
    // (its list's first page has arrived): the release is still a click.
    struct Case {
        const char* how;
        std::function<void(Widget* pressed)> move;
    };
    // Three ways to lose the focus: another widget takes it, the pressed widget gives it up, or it
    // is set to nothing. All must leave the press alone.
    const Case cases[] = {
        {"to another widget", [this](Widget*) { FocusManager::setFocus(grid[0][0]); }},
        {"off the pressed one", [](Widget* pressed) { FocusManager::clearFocus(pressed); }},
        {"to nothing", [](Widget*) { FocusManager::setFocus(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Widget* pressed = grid[2][2];
        pressed->setTouchEnabled(true);
        int clicks = 0;
        // The counter is new in each round, and the new callback replaces that of the round
        // before.
        pressed->addClickEventListener([&](Ref*) { ++clicks; });
        // Starts elsewhere, so the check after the touch proves that the finger brought the focus.
        FocusManager::setFocus(grid[0][0]);
        const Vec2 finger(1400, 250);
        // Press and release are sent apart, since the focus has to move while the finger is down.
        InputInjector::getInstance()->touchBegan(0, finger);
        pump.frames(1);
        ASSERT_EQ(focused(), pressed);
        ASSERT_TRUE(pressed->isHighlighted());
        c.move(pressed);
        EXPECT_FALSE(pressed->isFocused());
        // In touch mode the highlight comes from the press, not from the focus, so it must last
        // until the finger is lifted.
        EXPECT_TRUE(pressed->isHighlighted()) << "still pressed";
        InputInjector::getInstance()->touchEnded(0, finger);
        pump.frames(1);
        EXPECT_EQ(clicks, 1);
        EXPECT_FALSE(pressed->isHighlighted());
        // Unpressed, a focus that goes takes its highlight along as before.
        stroke(KeyCode::KEY_RIGHT_ARROW);
        // The key stroke has brought mode 1 back; in touch mode this focus would show no highlight
        // to lose.
        FocusManager::setFocus(pressed);
        ASSERT_TRUE(pressed->isHighlighted());
        FocusManager::setFocus(grid[0][0]);
        EXPECT_FALSE(pressed->isHighlighted());
    }
}

TEST_F(FocusGrid, ScopedListenersHearOnlyWhileTheirOwnerHasTheFocus) {
    std::vector<std::string> heard;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](EventKeyboard::KeyCode, Event* event) {
        heard.push_back("released");
        // The move is made on the release as well, and later than this listener, so stopping the
        // event here prevents it.
        event->stopPropagation();
    };
    // Ties the listener to grid[1][1]: it is silent while another widget has the focus, and the
    // key then moves the focus as usual.
    FocusManager::getInstance()->addListener(grid[1][1], listener);
    FocusManager::setFocus(grid[0][0]);
    stroke(KeyCode::KEY_DOWN_ARROW);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(focused(), grid[1][0]);
    FocusManager::setFocus(grid[1][1]);
    // The listener stops the event, so the focus stays.
    stroke(KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(focused(), grid[1][1]);
}

TEST_F(FocusGrid, DeletedNodeLeavesNoEntryAndKeepsItsOwnDeleteCallback) {
    Widget* doomed = addBox(50, 50, 50, 50);
    int ownCallback = 0;
    // A node has a single slot for this callback. The manager also has to learn of the deletion,
    // and must do so without taking the slot from its user.
    doomed->setOnDeleteCallback([&](Node*) { ++ownCallback; });
    auto* listener = EventListenerKeyboard::create();
    listener->retain();
    pump.frames(1); // drains the autorelease pool: only our reference is left
    FocusManager* focus = FocusManager::getInstance();
    focus->addListener(doomed, listener);
    focus->addFocusInterceptor(doomed, [](Widget*, Widget*) { return false; });
    focus->setActivateKeys(doomed, {1004, 1007});
    // One reference is ours and one is the manager's, which keeps the listener alive as long as
    // its entry exists.
    EXPECT_EQ(listener->getReferenceCount(), 2u);
    EXPECT_TRUE(focus->hasEntriesFor(doomed));
    doomed->removeFromParent();
    pump.frames(1);
    EXPECT_EQ(ownCallback, 1);
    EXPECT_FALSE(focus->hasEntriesFor(doomed));
    // Back to our own reference: the manager has released the listener together with the entry of
    // the deleted widget.
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    listener->release();
}

TEST(FocusActivateKeys, ListEndsAtTheFirstValueThatIsNoGamepadKey) {
    cocos2d::testing::FramePump pump;
    auto* widget = Widget::create();
    widget->retain();
    FocusManager* focus = FocusManager::getInstance();
    focus->setActivateKeys(widget, 1004, 1007, 0, 1008);
    // The 0 ends the list, so 1008 is not read.
    EXPECT_EQ(*focus->getActivateKeys(widget), (std::set<int>{1004, 1007}));
    focus->setActivateKeys(widget, {1005, 5, 1006});
    // The 5 is no gamepad key and ends the list as 0 does; it is not merely skipped, or 1006 would
    // be in the set.
    EXPECT_EQ(*focus->getActivateKeys(widget), (std::set<int>{1005}));
    widget->release();
    // With no fixture to clean up, the test drops the manager itself, so no key list is carried
    // into the next test.
    FocusManager::destroyInstance();
}

// The first page of the program gives a widget the focus while it is built,
// before the director runs any scene.
TEST(FocusBeforeAnyPage, AWidgetOfTheFirstPageTakesTheFocusWhileItIsBuilt) {
    cocos2d::testing::FramePump pump;
    // The test means nothing with a scene running, so it stops here if an earlier one is still
    // there.
    ASSERT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    auto* button = ui::Button::create();
    button->setFocusEnabled(true);
    // No parent holds the button, so this reference keeps it alive until the release at the end.
    button->retain();
    FocusManager::setFocus(button);
    EXPECT_TRUE(button->isFocused());
    // The focus is taken away before the button is released, so it does not stay on a widget that
    // is about to go.
    FocusManager::setFocus(nullptr);
    button->release();
}
