// The video centre as the user meets it: the tabs and grids against the
// test web API on a pumped director, moved by keys, the gamepad and touches.
#include <string>
#include <vector>

#include "VideoListTestSupport.h"
#include "arena/ArenaVideoScene.h"
#include "base/CCController.h"
#include "base/CCEventDispatcher.h"
#include "core/NodeUtils.h"
#include "extension/CCTableView.h"
#include "core/Utils.h"
#include "ui/AdvertQueue.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "video/GameChallengeVideoScene.h"
#include "video/GameShortVideoScene.h"
#include "video/GameVideoListGridView.h"
#include "video/GameVideoListItemLayout.h"
#include "video/GameVideoListLayer.h"
#include "video/GameVideoListScene.h"
#include "video/PlayGameShortVideoScene.h"

namespace {

using cocos2d::EventKeyboard;
using cocos2d::Vec2;
using video_test::VideoListFixture;

// Gamepad button codes as in cocos2d::Controller::Key, kept as plain ints for padStroke and
// triggerButtonEvent.
constexpr int kKeyA = 1004;
constexpr int kKeyLT = 1017;
constexpr int kKeyRT = 1018;

// A case first edits the service's tables if it needs to, then calls open(), which sets `layer`;
// waitForGrid and the checks depend on it. Input goes through stroke, padStroke and tap, and
// pump.advance moves the clock past the delay between focusing a tab and selecting it.
class VideoCentreTest : public VideoListFixture {
protected:
    // Opens the centre and waits for its tabs and the first grid's cells.
    GameVideoListLayer* open(const std::string& tabType = "") {
        // An empty type goes through the create() without an argument, so both ways of making the
        // scene are exercised.
        GameVideoListScene* scene = push(tabType.empty() ? GameVideoListScene::create()
                                                         : GameVideoListScene::create(tabType));
        layer = scene->getLayer();
        // The clock stands still while the service answers: the tab switch
        // waits for the focus to rest, which a slow answer must not use up.
        // The first key or tap of a case must find the focus on the page.
        EXPECT_TRUE(pump.settleUntil([&] {
            return layer->getCurrentGrid() && gridReady(layer->getCurrentGrid()) && focused() &&
                   NodeUtils::isDescendant(layer, focused());
        }));
        // ASSERT macros need a void function, so the wait above uses EXPECT: when it runs out the
        // failure is recorded and the case still goes on with this layer.
        return layer;
    }
    // A grid holds either short videos or arena videos, depending on its tab, so either list being
    // there means that its page has arrived.
    static bool gridReady(GameVideoListGridView* grid) { return grid->getVideos() || grid->getArenaVideos(); }
    bool waitForGrid(int index) {
        // The slot stays null until its tab is selected, hence the null test first. For a tab that
        // is never selected the wait runs out and returns false.
        return pumpUntil([&] { return layer->getGrids()[index] && gridReady(layer->getGrids()[index]); });
    }
    static cocos2d::ui::Widget* focused() { return FocusManager::getFocusedWidget(); }
    // Read at the moment of the call, so take it right before the tap: a node that scrolls or
    // slides afterwards is no longer there.
    static Vec2 centreOf(cocos2d::Node* node) {
        const WorldFrame frame = NodeUtils::getWorldFrame(node);
        return Vec2(frame.centerX, frame.centerY);
    }
    template <class Page>
    static Page* topAs() {
        // The cast gives null when another kind of page is on top, so the result also serves as
        // the test of which page is showing.
        return dynamic_cast<Page*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
    }
    // The grid scrolled to its end, and the scroll announced as often as given.
    static void scrollToEnd(GameVideoListGridView* grid, int times) {
        GridView* view = grid->getGridView();
        view->setContentOffset(Vec2(0, view->maxContainerOffset().y), false);
        for (int i = 0; i < times; ++i) grid->scrollViewDidScroll(view);
    }

    // Borrowed from the scene that open() pushed and null before that; it is good only while that
    // scene lives. A later open() points it at the new one.
    GameVideoListLayer* layer = nullptr;
};

TEST_F(VideoCentreTest, WithoutATabTypeTheFirstTabTakesTheFocusAndOnlyItsGridIsMade) {
    open();
    EXPECT_EQ(focused(), layer->tabButtonAt(0));
    EXPECT_EQ(layer->getSelectedIndex(), 0);
    // There is one slot per tab from the start, but a grid is made only when its tab is first
    // selected, so the other four are null.
    ASSERT_EQ(layer->getGrids().size(), 5u);
    EXPECT_EQ(layer->getGrids()[0], layer->getCurrentGrid());
    for (size_t i = 1; i < 5; ++i) EXPECT_EQ(layer->getGrids()[i], nullptr) << i;
    EXPECT_EQ(layer->tabButtonAt(0)->getTitleColor(), cocos2d::Color3B(35, 175, 55));
    EXPECT_EQ(layer->tabButtonAt(1)->getTitleColor(), cocos2d::Color3B(153, 153, 153));
    // A second is longer than the delay before a focused tab is selected, so a switch still
    // pending would show up here.
    pump.advance(1.0);
    EXPECT_EQ(layer->getSelectedIndex(), 0);
}

TEST_F(VideoCentreTest, ATabTypeSelectsItsTabWhenTheFocusHasRestedThere) {
    struct Case {
        const char* name;
        // The first string is the tab's name and the second its type, which is what `type` is
        // compared with. In the second case "hot" stands at 0 and 2 and the later one wins; a type
        // that matches nothing leaves the first tab.
        std::vector<std::pair<std::string, std::string>> tabs;
        std::string type;
        int selected;
    };
    const std::vector<Case> cases = {
        {"the fourth tab", {{"a", "hot"}, {"b", "new"}, {"c", "fast"}, {"d", "bygame"}}, "bygame", 3},
        {"the last of equal types", {{"a", "hot"}, {"b", "new"}, {"c", "hot"}, {"d", "fast"}}, "hot", 2},
        {"an unknown type", {{"a", "hot"}, {"b", "new"}, {"c", "fast"}}, "nothing", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tables must be changed before open(), which pushes the scene that asks for the tabs.
        edit([&](Tables& t) { t.tabs = c.tabs; });
        open(c.type);
        EXPECT_EQ(focused(), layer->tabButtonAt(c.selected));
        EXPECT_EQ(layer->getCurrentGrid(), layer->getGrids()[0]) << "the first tab's grid shows meanwhile";
        // The two waits bracket the delay: after 0.5 seconds the first tab must still be selected,
        // after 0.5 + 0.4 = 0.9 the focused one must be.
        pump.advance(0.5);
        EXPECT_EQ(layer->getSelectedIndex(), 0);
        pump.advance(0.4);
        EXPECT_EQ(layer->getSelectedIndex(), c.selected);
        EXPECT_EQ(layer->getCurrentGrid(), layer->getGrids()[c.selected]);
        EXPECT_EQ(layer->tabButtonAt(c.selected)->getTitleColor(), cocos2d::Color3B(35, 175, 55));
        // For the unknown type the selected grid is the first one itself, which of course stays
        // visible.
        if (c.selected != 0) {
            EXPECT_FALSE(layer->getGrids()[0]->isVisible());
        }
        // popScene takes effect only when the director runs on, so a couple of frames pass before
        // the next case opens its own centre.
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(VideoCentreTest, QuickFocusMovesSelectOnlyWhereTheFocusRestsAndTheGridCancelsTheSwitch) {
    open();
    stroke(EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    // Each of the two tabs on the way holds the focus for just 0.3 seconds, less than the delay,
    // although 0.6 pass in all. Every move must start the wait anew; if it ran on from the first
    // press, a tab in between could be selected.
    pump.advance(0.3);
    stroke(EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    pump.advance(0.3);
    stroke(EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    ASSERT_EQ(focused(), layer->tabButtonAt(3));
    pump.advance(0.9);
    EXPECT_EQ(layer->getSelectedIndex(), 3);
    // Empty slots prove that the tabs passed over were not selected even for a moment, since
    // selecting one would have made its grid.
    EXPECT_EQ(layer->getGrids()[1], nullptr);
    EXPECT_EQ(layer->getGrids()[2], nullptr);
    // The grid needs its cells before the focus can move into it with the right arrow below.
    ASSERT_TRUE(waitForGrid(3));

    // Down to the next tab, then into the grid before the switch is due.
    stroke(EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    ASSERT_EQ(focused(), layer->tabButtonAt(4));
    // Up returns to the selected tab and Right enters its grid, with no pump.advance in between,
    // so the switch to tab 4 is still pending when the focus leaves it. The full second afterwards
    // shows that it was dropped and not merely late.
    stroke(EventKeyboard::KeyCode::KEY_UP_ARROW);
    stroke(EventKeyboard::KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(focused(), layer->getGrids()[3]->itemAt(0));
    pump.advance(1.0);
    EXPECT_EQ(layer->getSelectedIndex(), 3);
    EXPECT_EQ(layer->getGrids()[4], nullptr);

    // Left from the grid's first column is the selected tab again.
    stroke(EventKeyboard::KeyCode::KEY_LEFT_ARROW);
    ASSERT_EQ(focused(), layer->tabButtonAt(3));
    EXPECT_EQ(layer->tabButtonAt(3)->getTitleText(), "按游戏");
    pump.advance(1.0);
    EXPECT_EQ(layer->getSelectedIndex(), 3);
}

TEST_F(VideoCentreTest, AClickSelectsAtOnceAndAnExistingGridTakesTheFocus) {
    open();
    tap(centreOf(layer->tabButtonAt(2)));
    // Checked with no wait after the tap: a click does not go through the delay that a moved focus
    // does.
    EXPECT_EQ(layer->getSelectedIndex(), 2);
    ASSERT_NE(layer->getGrids()[2], nullptr);
    EXPECT_EQ(layer->getCurrentGrid(), layer->getGrids()[2]);
    ASSERT_TRUE(waitForGrid(2));
    ASSERT_TRUE(pumpUntil([&] { return focused() == layer->getGrids()[2]->itemAt(0); }))
        << "a new grid focuses its first cell when its page arrives";

    // This grid already has its cells, so the focus must be in it immediately, where the new grid
    // above had to wait for its page.
    tap(centreOf(layer->tabButtonAt(0)));
    EXPECT_EQ(layer->getSelectedIndex(), 0);
    EXPECT_EQ(focused(), layer->getGrids()[0]->itemAt(0));
    EXPECT_FALSE(layer->getGrids()[2]->isVisible());
    // The taps also touched the tabs' focus; a second later no delayed switch may have undone the
    // choice.
    pump.advance(1.0);
    EXPECT_EQ(layer->getSelectedIndex(), 0);
}

TEST_F(VideoCentreTest, LtAndRtPageTheGridOnRelease) {
    // Eleven videos: one page, nothing more to load while paging.
    edit([](Tables& t) { t.entriesByType["hot"] = 11; });
    plugPad();
    open();
    // The offset is negative at the top of the list and rises to 0 at its end, so paging down adds
    // to it. Eleven videos at three to a row make 3 + 3 + 3 + 2, the four rows named below.
    GridView* view = layer->getCurrentGrid()->getGridView();
    const float top = view->getContentOffset().y;
    ASSERT_LT(view->minContainerOffset().y, -400) << "four rows are taller than the grid";
    padStroke(kKeyLT);
    pump.advance(1.0);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, top) << "LT at the top stays";

    // Press and release are sent separately, unlike with padStroke, to look at the offset while
    // the button is still down.
    cocos2d::Controller::triggerButtonEvent("catalogue pad", 21, kKeyRT, true, "catalogue-pad");
    pump.advance(0.5);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, top) << "a press alone does nothing";
    cocos2d::Controller::triggerButtonEvent("catalogue pad", 21, kKeyRT, false, "catalogue-pad");
    pump.advance(1.0);
    // A page is 870, stopped at the end of the list: from -1000 it would reach -130, while from
    // -600 it stops at 0 instead of 270.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, std::min(top + 870, 0.0f));
    padStroke(kKeyLT);
    pump.advance(1.0);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, top);
}

TEST_F(VideoCentreTest, BackGoesFromTheGridToTheTabThenLeaves) {
    open();
    // Back depends on where the focus is, so the case first moves it into the grid. The first
    // Escape only returns it to the tab; the second, pressed on the tab, closes the page.
    stroke(EventKeyboard::KeyCode::KEY_RIGHT_ARROW);
    ASSERT_EQ(focused(), layer->getCurrentGrid()->itemAt(0));
    stroke(EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_EQ(focused(), layer->tabButtonAt(0));
    EXPECT_NE(topAs<GameVideoListScene>(), nullptr);
    stroke(EventKeyboard::KeyCode::KEY_ESCAPE);
    pump.frames(2);
    EXPECT_EQ(topAs<GameVideoListScene>(), nullptr);
}

TEST_F(VideoCentreTest, AfterAClickedVideoOneEscapeLeavesWhileAPadWalkedFocusGoesToTheTabFirst) {
    struct Case {
        const char* name;
        bool byPointer;  // the video is tapped, else reached and opened with the pad
    };
    // Each pass opens a centre of its own, and the wait at the end of the pass makes sure the old
    // one is gone before the next is pushed.
    for (const Case& c : {Case{"tapped", true}, Case{"pad", false}}) {
        open();
        plugPad();
        GameVideoListItemLayout* second = layer->getCurrentGrid()->itemAt(1);
        if (c.byPointer) {
            tap(centreOf(second));
        } else {
            // Right into the grid and on to the second cell.
            for (int press = 0; press < 3 && focused() != second; ++press) padStroke(1013);
            // Two presses are enough from the tab, one to the first cell and one to the second.
            // The loop allows a third and stops as soon as the focus is there, so it cannot
            // overshoot.
            ASSERT_EQ(focused(), second) << c.name;
            padStroke(kKeyA);
        }
        ASSERT_TRUE(pumpUntil([] { return topAs<PlayGameShortVideoScene>() != nullptr; })) << c.name;
        ASSERT_TRUE(pumpUntilNoWaiting());
        // The scene is popped directly, with no key sent to the player, so the last input given is
        // still the tap or the pad's button.
        cocos2d::Director::getInstance()->popScene();
        ASSERT_TRUE(pumpUntil([] { return topAs<GameVideoListScene>() != nullptr; })) << c.name;
        pump.frames(2);
        // Both ways end with the same cell focused, so the different answers to Escape below can
        // only come from how the focus got there.
        ASSERT_EQ(focused(), second) << c.name;

        stroke(EventKeyboard::KeyCode::KEY_ESCAPE);
        pump.frames(2);
        if (!c.byPointer) {
            EXPECT_EQ(focused(), layer->tabButtonAt(0)) << c.name << ": back to the column first";
            ASSERT_NE(topAs<GameVideoListScene>(), nullptr) << c.name;
            stroke(EventKeyboard::KeyCode::KEY_ESCAPE);
            pump.frames(2);
        }
        EXPECT_TRUE(pumpUntil([] { return topAs<GameVideoListScene>() == nullptr; })) << c.name << ": left";
    }
}

TEST_F(VideoCentreTest, ReturningFromAVideoGivesTheFocusBackToItsCell) {
    open();
    stroke(EventKeyboard::KeyCode::KEY_RIGHT_ARROW);
    stroke(EventKeyboard::KeyCode::KEY_RIGHT_ARROW);
    // The pointer is kept across the visit to the player, so the last check asks for the very same
    // cell object and not just one at the same place.
    GameVideoListItemLayout* second = layer->getCurrentGrid()->itemAt(1);
    ASSERT_EQ(focused(), second);
    stroke(EventKeyboard::KeyCode::KEY_ENTER);
    ASSERT_TRUE(pumpUntil([] { return topAs<PlayGameShortVideoScene>() != nullptr; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    cocos2d::Director::getInstance()->popScene();
    ASSERT_TRUE(pumpUntil([] { return topAs<GameVideoListScene>() != nullptr; }));
    pump.frames(2);
    EXPECT_EQ(focused(), second);
}

TEST_F(VideoCentreTest, AFailedTabRequestOffersRetry) {
    // Only the first request fails; the retry gets the normal answer. It has to be set before the
    // push, which starts the request.
    api.answerOnce("video", "share_video_center_taps", webapitest::WebApiReply::failure(7, "维护中"));
    // Pushed by hand because open() waits for tabs and a grid, which this failure holds back.
    // `layer` stays null here, so the checks go through the scene.
    GameVideoListScene* scene = push(GameVideoListScene::create());
    DialogMessage* message = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        auto found = catalogue_test::dialogsOf<DialogMessage>();
        message = found.empty() ? nullptr : found.front();
        return message != nullptr;
    }));
    EXPECT_EQ(webapi_test::buttonTitles(message),
              (std::vector<std::string>{Utils::getString("common_retry"), Utils::getString("common_sure")}));
    EXPECT_EQ(scene->getLayer()->getTabTable(), nullptr) << "no tabs without an answer";

    cocos2d::ui::Button* retry = nullptr;
    // The button is found by its title, so the tap does not depend on the order of the buttons in
    // the dialog.
    for (cocos2d::ui::Button* button : webapi_test::descendantsOf<cocos2d::ui::Button>(message)) {
        if (button->getTitleText() == Utils::getString("common_retry")) retry = button;
    }
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(NodeUtils::isDescendant(scene, message)) << "the message stands over the centre";
    pump.advance(0.5);
    tap(centreOf(retry));
    ASSERT_TRUE(pumpUntil([&] { return scene->getLayer()->getTabTable() != nullptr; }));
    EXPECT_EQ(scene->getLayer()->getTabs().size(), 5u);
    // Two calls are the failed one and a single retry: the page must not have asked again by
    // itself.
    EXPECT_EQ(videoCalls("share_video_center_taps").size(), 2u);
}

}  // namespace
