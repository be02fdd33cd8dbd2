/*
 * Drives the spectator menu through keys, gamepad buttons, touches and a close event, and checks
 * when its panel opens and closes. The fixture puts the menu on the page over a record that the
 * test owns and collects each state the menu announces, 1 for open and 0 for closed, in order.
 * Cases compare that list with isMenuOpen() and the eye pictures. The last two look into the
 * panel's content: the running time read from the record, and the placing of the header above the
 * list.
 */
#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

#include "UiTestSupport.h"

#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/LanguageManager.h"
#include "ingame/ObserveMenu.h"
#include "ingame/ObserveMenuImpl.h"
#include "ingame/ObserveMenuLayout.h"
#include "ui/UIText.h"
#include "lobby/GameSceneParam.h"

using namespace cocos2d;

namespace {
constexpr int kPadA = 1004;
constexpr int kPadB = 1005;
} // namespace

// The spectator menu where the game scene puts it, with every
// "OBSERVEMENU_STATE" it announces recorded.
class ObserveMenuTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The header case compares texts in Chinese, so the string table is loaded before the menu
        // creates its labels.
        std::ifstream table(ZERVA_SOURCE_DIR "/Resource/res/strings/zh-CN/strings.xml");
        std::stringstream text;
        text << table.rdbuf();
        ASSERT_TRUE(LanguageManager::getInstance()->loadFromText(text.str()));
        // Listens before the menu exists, so that no announcement is missed.
        states = EventListenerCustom::create(OBSERVEMENU_STATE, [this](EventCustom* event) {
            // The state travels in the user data pointer itself, not behind it. Going through
            // intptr_t is needed because a pointer does not convert directly to a narrower int.
            announced.push_back(static_cast<int>(reinterpret_cast<intptr_t>(event->getUserData())));
        });
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(states, 1);
        menu = ObserveMenu::create(&param);
        menu->setAnchorPoint(Vec2(0.5f, 0.5f));
        menu->setPosition(Vec2(128, 970));
        page->addChild(menu);
        pump.frames(1);
    }
    void TearDown() override {
        // A listener with a fixed priority belongs to no node, so nothing removes it along with
        // the page. Left in place, it would write into a fixture that is gone.
        Director::getInstance()->getEventDispatcher()->removeEventListener(states);
        UiTest::TearDown();
    }
    bool openEyeShown() const {
        // Both pictures are checked: the one tagged 1 must show and the one tagged 0 must be
        // hidden, so a state with both visible counts as not open.
        return menu->getChildByTag(1)->isVisible() && !menu->getChildByTag(0)->isVisible();
    }

    // The menu receives the address of this record, so later changes to it, such as a new
    // observable game, reach the menu without creating it again.
    GameSceneParam param;
    ObserveMenu* menu = nullptr;
    EventListenerCustom* states = nullptr;
    std::vector<int> announced;
};

// With A and B pressed in turn, the last key is B: releasing A does nothing and releasing B opens.
// The final list of 1 and 0 shows that C, pressed while open, announced nothing either.
TEST_F(ObserveMenuTest, OnlyTheReleaseOfTheLastPressedKeyOpensAndOnlyEscapeCloses) {
    press(KeyCode::KEY_A);
    press(KeyCode::KEY_B);
    release(KeyCode::KEY_A);
    EXPECT_FALSE(menu->isMenuOpen()) << "A was not the last key pressed";
    release(KeyCode::KEY_B);
    EXPECT_TRUE(menu->isMenuOpen());
    EXPECT_TRUE(openEyeShown());
    stroke(KeyCode::KEY_C);
    EXPECT_TRUE(menu->isMenuOpen()) << "other keys leave it open";
    stroke(KeyCode::KEY_ESCAPE);
    EXPECT_FALSE(menu->isMenuOpen());
    EXPECT_FALSE(openEyeShown());
    EXPECT_EQ(announced, (std::vector<int>{1, 0}));
}

// The second A shows that a button does not toggle the panel as a touch does.
TEST_F(ObserveMenuTest, AnyButtonOpensOnlyBCloses) {
    padStroke(kPadA);
    EXPECT_TRUE(menu->isMenuOpen());
    padStroke(kPadA);
    EXPECT_TRUE(menu->isMenuOpen());
    padStroke(kPadB);
    EXPECT_FALSE(menu->isMenuOpen());
}

TEST_F(ObserveMenuTest, TouchesThatNoWidgetTakesToggleThePanel) {
    tap(1500, 300);
    EXPECT_TRUE(menu->isMenuOpen());
    tap(1500, 300);
    EXPECT_FALSE(menu->isMenuOpen());
}

TEST_F(ObserveMenuTest, CloseRequestWaitsForTheNextPassAndRemovalWhileOpenAnnouncesClosed) {
    stroke(KeyCode::KEY_SPACE);
    ASSERT_TRUE(menu->isMenuOpen());
    // The event is delivered during this call, yet the menu only notes the request. Closing at
    // once would take the panel away beneath the click that is still being handled.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(OBSERVEMENU_MENU_CLOSE);
    EXPECT_TRUE(menu->isMenuOpen()) << "closes after the click that asked";
    pump.frames(1);
    EXPECT_FALSE(menu->isMenuOpen());

    stroke(KeyCode::KEY_SPACE);
    ASSERT_TRUE(menu->isMenuOpen());
    // Drops the states of the first half, so that only the announcement caused by the removal is
    // left to compare.
    announced.clear();
    // The spectator takes a seat: the game scene drops the menu.
    menu->removeFromParent();
    EXPECT_EQ(announced, (std::vector<int>{0})) << "the cursor must hear the panel closed";
}

TEST_F(ObserveMenuTest, HeaderShowsTheRunningTimeInHoursAndMinutesAndFollowsTheRecord) {
    auto* content = static_cast<ObserveMenuLayout*>(menu->getChildByTag(ObserveMenu::kPanelTag)->getChildByTag(1));
    auto timeText = [content] {
        auto* background = content->getChildByTag(ObserveMenuLayout::kBackgroundTag);
        std::string text;
        // Searches all labels of the header for the one with the hour unit, as the label has no
        // tag to find it by. The text stays empty when none matches.
        for (auto* child : background->getChildren()) {
            auto* label = dynamic_cast<ui::Text*>(child);
            if (label && label->getString().find("\xE5\xB0\x8F\xE6\x97\xB6") != std::string::npos) text = label->getString();
        }
        return text;
    };
    // The literal is split before the digit because a hex escape takes in every hex digit that
    // follows; joined, the 0 would become part of the escape.
    EXPECT_EQ(timeText(), "0\xE5\xB0\x8F\xE6\x97\xB6" "0\xE5\x88\x86\xE9\x92\x9F") << "no running time yet";
    Tarnix::GlsObservableGameList::ObservableGame watched;
    watched.id = 9;
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the header drops the seconds.
    watched.playSeconds = 3725;
    param.setObservableGame(watched);
    pump.advance(5.1);
    EXPECT_EQ(timeText(), "1\xE5\xB0\x8F\xE6\x97\xB6" "2\xE5\x88\x86\xE9\x92\x9F") << "refreshed within 5 s";
}

TEST_F(ObserveMenuTest, NothingOfTheHeaderStandsOverTheFirstRow) {
    padStroke(kPadA);
    ASSERT_TRUE(menu->isMenuOpen());
    pump.advance(1.0);  // the panel's opening grows it to its size
    auto* content = static_cast<ObserveMenuLayout*>(menu->getChildByTag(ObserveMenu::kPanelTag)->getChildByTag(1));
    ASSERT_NE(content, nullptr);
    Node* background = content->getChildByTag(ObserveMenuLayout::kBackgroundTag);
    Node* list = background->getChildByTag(ObserveMenuLayout::kListTag);
    ASSERT_NE(list, nullptr);
    // Both edges are taken in world coordinates, because the list and the header pieces have their
    // own positions and scale.
    const float listTop = list->convertToWorldSpace(Vec2(0, list->getContentSize().height)).y;
    // Guards the comparison: while the panel is still folded, the list has hardly any height and
    // the check below would say little.
    ASSERT_GT(listTop - list->convertToWorldSpace(Vec2::ZERO).y, 100) << "the panel is open at its size";
    int pictures = 0;
    for (Node* child : background->getChildren()) {
        if (child == list || !child->isVisible()) continue;
        const float bottom = child->convertToWorldSpace(Vec2::ZERO).y;
        // Half a unit is allowed for rounding.
        EXPECT_GE(bottom + 0.5f, listTop) << "a header piece at " << child->getPositionY() << " reaches into the rows";
        ++pictures;
    }
    // Without this count the case would pass with an empty or hidden header, since the loop would
    // have nothing to compare.
    EXPECT_GE(pictures, 3) << "the header's pictures and texts were looked at";
}
