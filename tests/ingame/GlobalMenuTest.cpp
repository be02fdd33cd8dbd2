/*
 * Feeds simulated keys, pad buttons and taps to a GlobalMenu overlay, then looks at the node tree,
 * the focus and the recorded command keys to see what opened. Each test begins with start(), which
 * puts a new overlay on the page, and the input helpers and frame pump move it on from there. A
 * GameMenu is looked for among the overlay's children, but the battle question among those of the
 * running scene. The param object is shared by all overlays of one test, so state left in it
 * carries over unless it is reset.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"

#include "2d/CCScene.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/ZervaEventData.h"
#include "game/GameCommands.h"
#include "ingame/GMenu.h"
#include "ingame/GameMenu.h"
#include "ingame/GlobalMenu.h"
#include "lobby/GameSceneParam.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"

using namespace cocos2d;

namespace {

constexpr int kLeftShoulder = 1015;
constexpr int kStart = 1021;
constexpr int kSelect = 1022;

} // namespace

// The overlay over a game whose start block is built from an assigned game
// server; `spectating` and `mode` are set on that block afterwards.
class GlobalMenuTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Tarnix::GlsConnectGSInfo server;
        server.roomId = 77;
        server.gsAddress = "127.0.0.1";
        param.setGsInfo(server);
        param.buildStartInfo();
        // The callback captures this and the dispatcher outlives the fixture, so TearDown has to
        // remove the listener. Events without user data are skipped; any other payload is taken to
        // be a ZervaEventData.
        commands = EventListenerCustom::create(GameEvents::kCommandEvent, [this](EventCustom* event) {
            if (auto* data = static_cast<ZervaEventData*>(event->getUserData())) sent.push_back(data->key);
        });
        // A fixed priority must not be 0, which cocos2d reserves for scene graph listeners.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(commands, 1);
    }
    void TearDown() override {
        Director::getInstance()->getEventDispatcher()->removeEventListener(commands);
        // Menus dropped with their page never ran their close.
        Controller::s_joystickMapDpadFlagRef = 0;
        UiTest::TearDown();
    }

    // A fresh overlay on an empty page; the game's state as given.
    void start(int spectating = 0, int mode = 2) {
        // This drops the previous overlay, so it can't react to the next strokes; the old overlay
        // pointer must not be used until it is reassigned below.
        page->removeAllChildren();
        // Both values are written before create(), so the overlay never sees those of an earlier
        // start().
        param.currentStartInfo().desc.spectating = spectating;
        param.currentStartInfo().desc.gameMode = mode;
        overlay = GlobalMenu::create(&param);
        page->addChild(overlay);
        // Cleared after the overlay is built, so that commands sent during its creation are not
        // counted.
        sent.clear();
        pump.frames(1);
    }
    int menusShown() const {
        int count = 0;
        // Only direct children count; each successful cast adds 1.
        for (auto* child : overlay->getChildren()) count += dynamic_cast<GameMenu*>(child) != nullptr;
        return count;
    }
    bool battleQuestionShown() const {
        for (auto* child : Director::getInstance()->getRunningScene()->getChildren()) {
            if (dynamic_cast<DialogMessage*>(child)) return true;
        }
        return false;
    }
    int clearKeySent() const {
        int count = 0;
        for (const auto& key : sent) count += key == GameEvents::kClearKeyCode;
        return count;
    }

    GameSceneParam param;
    // Not owned: the page holds it as a child, and removing the page's children leaves this
    // pointer stale.
    GlobalMenu* overlay = nullptr;
    EventListenerCustom* commands = nullptr;
    std::vector<std::string> sent;
};

TEST_F(GlobalMenuTest, CtrlAndAltReleasedInEitherOrderOpenTheMenuOnce) {
    struct Case {
        const char* name;
        std::vector<std::pair<KeyCode, bool>> strokes; // key, pressed
        int menus;
    };
    // In the first case the menu is due when Alt goes up with Ctrl still down; the later Ctrl up
    // must not add a second, so the count stays 1. The right-hand case never releases Ctrl, which
    // shows that the first release is enough.
    const Case cases[] = {
        {"Ctrl, Alt, Alt up, Ctrl up",
         {{KeyCode::KEY_CTRL, true}, {KeyCode::KEY_ALT, true}, {KeyCode::KEY_ALT, false}, {KeyCode::KEY_CTRL, false}},
         1},
        {"Alt, Ctrl, Ctrl up, Alt up",
         {{KeyCode::KEY_ALT, true}, {KeyCode::KEY_CTRL, true}, {KeyCode::KEY_CTRL, false}, {KeyCode::KEY_ALT, false}},
         1},
        {"right-hand keys",
         {{KeyCode::KEY_RIGHT_CTRL, true}, {KeyCode::KEY_RIGHT_ALT, true}, {KeyCode::KEY_RIGHT_ALT, false}},
         1},
        {"Ctrl alone", {{KeyCode::KEY_CTRL, true}, {KeyCode::KEY_CTRL, false}}, 0},
        {"Ctrl up before Alt down",
         {{KeyCode::KEY_CTRL, true}, {KeyCode::KEY_CTRL, false}, {KeyCode::KEY_ALT, true}, {KeyCode::KEY_ALT, false}},
         0},
        {"the menu key", {{KeyCode::KEY_MENU, true}, {KeyCode::KEY_MENU, false}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        for (const auto& [key, pressed] : c.strokes) pressed ? press(key) : release(key);
        EXPECT_EQ(menusShown(), c.menus);
        EXPECT_EQ(clearKeySent(), c.menus) << "the game releases its held keys before the menu shows";
        EXPECT_EQ(param.isGlobalMenuVisible(), c.menus == 1);
        page->removeAllChildren();
        // The next case reuses the same param and expects the flag to match its own count, so it
        // must start out false.
        param.setGlobalMenuVisible(false);
    }
}

TEST_F(GlobalMenuTest, StartOpensAfterBeingHeldOneAndAHalfSeconds) {
    start();
    padDown(kStart);
    pump.advance(1.4);
    padUp(kStart);
    // If the release did not cancel the hold, 1.4 + 1.0 = 2.4 s would pass the 1.5 s limit and
    // open the menu here.
    pump.advance(1.0);
    EXPECT_EQ(menusShown(), 0) << "1.4 s is a press, not a hold";

    padDown(kStart);
    pump.advance(1.55);
    // Checked before padUp, so the menu has to open while the button is still down, and the
    // release must not open another.
    EXPECT_EQ(menusShown(), 1);
    padUp(kStart);
    EXPECT_EQ(menusShown(), 1);
}

TEST_F(GlobalMenuTest, LeftShoulderAndSelectOpenOnlyWhenExactlyTheyAreHeld) {
    start();
    padDown(1004);
    padDown(kLeftShoulder);
    padDown(kSelect);
    EXPECT_EQ(menusShown(), 0) << "A is held as well";
    padUp(kSelect);
    padUp(kLeftShoulder);
    padUp(1004);

    padDown(kLeftShoulder);
    padDown(kSelect);
    EXPECT_EQ(menusShown(), 1);
    // A second request while the menu is shown stacks no second one.
    padUp(kSelect);
    // The left shoulder is still down, so pressing Select again completes the exact pair a second
    // time.
    padDown(kSelect);
    EXPECT_EQ(menusShown(), 1);
}

TEST_F(GlobalMenuTest, SpectatorsAndControllerEditingKeepTheKeysButTheSceneCommandStillOpens) {
    // Every key and button is released again within its own step, so no combination is spoiled by
    // one left over from the step before.
    auto openEveryWay = [this] {
        press(KeyCode::KEY_CTRL);
        press(KeyCode::KEY_ALT);
        release(KeyCode::KEY_ALT);
        release(KeyCode::KEY_CTRL);
        stroke(KeyCode::KEY_MENU);
        padDown(kStart);
        pump.advance(1.6);
        padUp(kStart);
        padDown(kLeftShoulder);
        padDown(kSelect);
        padUp(kSelect);
        padUp(kLeftShoulder);
    };
    start(1);
    openEveryWay();
    EXPECT_EQ(menusShown(), 0);
    auto* command = ZervaEventData::create("GAMESCENE_STANDARD_GLOBAL_MENU", 0);
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GameEvents::kSceneEvent, command);
    EXPECT_EQ(menusShown(), 1);

    start();
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("VIRTUAL_GAME_CONTROLLER_CHANGE_TO_WAITING_EDIT");
    press(KeyCode::KEY_CTRL);
    press(KeyCode::KEY_ALT);
    release(KeyCode::KEY_ALT);
    stroke(KeyCode::KEY_MENU);
    EXPECT_EQ(menusShown(), 0);
    // The ignored release left both keys held: the next release opens.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("VIRTUAL_GAME_CONTROLLER_CHANGE_TO_NORMAL");
    release(KeyCode::KEY_CTRL);
    EXPECT_EQ(menusShown(), 1);
}

TEST_F(GlobalMenuTest, ABattleAsksToLeaveInsteadAndSendsNoKeyRelease) {
    start(0, 5);
    press(KeyCode::KEY_CTRL);
    press(KeyCode::KEY_ALT);
    release(KeyCode::KEY_ALT);
    EXPECT_EQ(menusShown(), 0);
    EXPECT_TRUE(battleQuestionShown());
    EXPECT_EQ(clearKeySent(), 0);
}

// A game played by the mouse, the menu opened by Ctrl and Alt: the menu
// opens with no entry focused, and the first Up or Down already takes the
// focus into it (there is no focus whose highlight it would only show); the
// next Down moves on.
TEST_F(GlobalMenuTest, TheFirstArrowAfterTheMouseTakesTheFocusIntoTheMenu) {
    for (KeyCode first : {KeyCode::KEY_DOWN_ARROW, KeyCode::KEY_UP_ARROW}) {
        SCOPED_TRACE(first == KeyCode::KEY_DOWN_ARROW ? "Down" : "Up");
        start();
        // Focus is static and outlasts the overlay, so it is cleared before each direction is
        // tried.
        ui::Widget::cleanFocusWidget();
        tap(1900, 100);
        ASSERT_EQ(FocusManager::getInputMode(), 0);
        press(KeyCode::KEY_CTRL);
        press(KeyCode::KEY_ALT);
        release(KeyCode::KEY_ALT);
        release(KeyCode::KEY_CTRL);
        ASSERT_EQ(menusShown(), 1);
        // Waits until the slide is over, with 0.1 s to spare, before the entries are examined.
        pump.advance(GameMenu::kSlideSeconds + 0.1);
        GMenu* list = nullptr;
        // A std::function because the lambda calls itself by name. The walk is depth first and
        // keeps the first GMenu it meets.
        std::function<void(Node*)> find = [&](Node* node) {
            if (!list) list = dynamic_cast<GMenu*>(node);
            for (auto* child : node->getChildren()) find(child);
        };
        find(overlay);
        ASSERT_NE(list, nullptr);
        const auto entries = list->getItems();
        // With only two entries the next and the previous one would be the same, and a Down that
        // moved the wrong way would go unnoticed.
        ASSERT_GE(entries.size(), 3u);
        EXPECT_EQ(FocusManager::getFocusedWidget(), nullptr) << "the menu opens with no entry focused";

        stroke(first);
        ui::Widget* focused = FocusManager::getFocusedWidget();
        const auto at = std::find(entries.begin(), entries.end(), focused);
        ASSERT_NE(at, entries.end()) << "the first arrow focuses an entry";
        EXPECT_TRUE(focused->isHighlighted());
        stroke(KeyCode::KEY_DOWN_ARROW);
        // Down wraps at the end: with three entries, focus on index 2 is expected to go to index
        // 0, and focus on index 0 to index 1.
        const auto next = at + 1 == entries.end() ? entries.begin() : at + 1;
        EXPECT_EQ(FocusManager::getFocusedWidget(), *next) << "the next Down moves on";
        page->removeAllChildren();
        param.setGlobalMenuVisible(false);
        Controller::s_joystickMapDpadFlagRef = 0;
    }
}
