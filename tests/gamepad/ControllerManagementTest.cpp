// The controller management page and its position dialog on a pumped
// director, with pads posed through the engine.
#include "GamepadTestSupport.h"

#include "2d/CCLabel.h"
#include "2d/CCScene.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "base/CCEventDispatcher.h"
#include "base/CCInputInjector.h"
#include "core/Utils.h"
#include "gamepad/ControlleManagementDialog.h"
#include "gamepad/ControllerManagementAdvancedSettingsScene.h"
#include "gamepad/ControllerManagementDialogItem.h"
#include "gamepad/ControllerManagementItem.h"
#include "gamepad/ControllerManagementLayer.h"
#include "gamepad/ControllerManagementNullLayer.h"
#include "gamepad/ControllerManagementScene.h"
#include "gamepad/HelperScene.h"
#include "gamepad/JoystickManager.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"

#include <algorithm>
#include <set>

using namespace gamepadtest;
using cocos2d::Controller;
using cocos2d::Director;
using cocos2d::Vec2;

namespace {

using Seats = std::vector<int>;

// A lit card's name label is expected in green and an idle one's in white, and the comparison is
// exact, so a change of tint on the page has to be repeated here.
const cocos2d::Color4B kGreen(49, 237, 77, 255);
const cocos2d::Color4B kWhite(255, 255, 255, 255);

bool sameColour(const cocos2d::Color4B& a, const cocos2d::Color4B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The tests read a null result as the dialog having closed, and a non-null one as it being open.
ControlleManagementDialog* openDialog() { return findDialog<ControlleManagementDialog>(); }

// The helpers that take a seat count from 0, while stroke and the pad calls take a device id. Seat
// 0 is the card titled "1P", and device 2 often sits on seat 1. Call openPage first: the card
// helpers go through the scene pointer, which starts out null.
class ControllerManagement : public GamepadTest {
protected:
    ControllerManagementScene* openPage() {
        scene = ControllerManagementScene::create();
        Director::getInstance()->pushScene(scene);
        // The director takes up a pushed scene in its own loop, so frames have to run before the
        // cards, the focus or the running scene can be checked.
        pump.frames(2);
        return scene;
    }
    ControllerManagementLayer* cards() const { return scene->getLayer(); }
    ControllerManagementItem* card(int seat) const { return cards()->getItem(seat); }

    // Press and release each get a frame of their own, so the page has processed both by the time
    // this returns. Tests that need a key to stay down call padButton directly instead.
    void stroke(int deviceId, int key) {
        padButton(deviceId, key, true);
        pump.frames(1);
        padButton(deviceId, key, false);
        pump.frames(1);
    }
    void tapOn(cocos2d::Node* node) {
        const cocos2d::Rect box = node->getBoundingBox();
        // A bounding box is expressed in the parent's space, so the parent does the conversion.
        // The node must therefore already be attached to one. Using the middle of the box hits the
        // node whatever its anchor point is.
        const Vec2 at = node->getParent()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
        cocos2d::InputInjector::getInstance()->tap(at);
        pump.frames(2);
    }
    // Needs the highlighted button and the green name together. A false result does not mean the
    // card is idle, since a pulsing card is neither; use idle() to check for rest.
    bool lit(int seat) const {
        return card(seat)->getPlayerButton()->isHighlighted() &&
               sameColour(card(seat)->getNameLabel()->getTextColor(), kGreen);
    }
    // Stricter than "not lit": scale and opacity must be back at their defaults and no action may
    // still run on the button, so a pulse that stopped halfway or left a trace behind fails.
    bool idle(int seat) const {
        ControllerManagementItem* item = card(seat);
        return !item->getPlayerButton()->isHighlighted() && sameColour(item->getNameLabel()->getTextColor(), kWhite) &&
               item->getPlayerButton()->getScale() == 1.0f && item->getPlayerButton()->getOpacity() == 255 &&
               item->getPlayerButton()->getNumberOfRunningActions() == 0;
    }
    // Button and name label animate together, so an action on just one of them does not count as a
    // pulse.
    bool pulsing(int seat) const {
        return card(seat)->getPlayerButton()->getNumberOfRunningActions() > 0 &&
               card(seat)->getNameLabel()->getNumberOfRunningActions() > 0;
    }
    // Opens the position dialog with the sort button.
    ControlleManagementDialog* sort() {
        // The result is null if the tap opened nothing, which is why callers assert on it before
        // use.
        tapOn(cards()->getSortButton());
        return openDialog();
    }

    // A plain pointer that the fixture does not retain; the director's scene stack keeps the page
    // alive. Once the page has been left, the tests merely compare the address.
    ControllerManagementScene* scene = nullptr;
};

} // namespace

TEST_F(ControllerManagement, TheNameRuleCutsLongNamesAtACharacterBoundary) {
    // Lengths are UTF-8 bytes, three for each Chinese character here. Up to 16 bytes pass
    // unchanged; longer names keep at most 15 bytes, cut back to a whole character, plus the dots.
    // The last name has 22 bytes: four letters and three characters make 13, and a fourth
    // character would end at byte 16, so it is dropped.
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"", ""},
        {"Xbox Controller!", "Xbox Controller!"},            // 16 bytes
        {"Xbox Controller!!", "Xbox Controller..."},         // 17: 15 bytes and "..."
        {"无线游戏手柄控制器", "无线游戏手..."},               // 27 bytes: five characters are 15
        {"ab无线游戏手柄", "ab无线游戏..."},                   // 20: the 15th byte ends no character
        {"abcd无线游戏手柄", "abcd无线游..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ControllerManagementItem::displayName(c.name), c.shown) << c.name;
    }
}

TEST_F(ControllerManagement, CardsFollowTheSeatsAndTheFocusRestsOnlyOnHeldSeats) {
    connectPad("Alpha", 1);
    connectPad("Bravo", 2);
    connectPad("Charlie", 3);
    // Leaves a gap in the middle: seats 0 and 2 are held while 1 and 3 are free. Charlie does not
    // move up.
    disconnectPad(2);
    openPage();
    ASSERT_TRUE(cards()->isVisible());
    EXPECT_FALSE(scene->getNullLayer()->isVisible());
    EXPECT_EQ(card(0)->getNameLabel()->getString(), "Alpha");
    EXPECT_EQ(card(1)->getNameLabel()->getString(), Utils::getString("controller_management_null"));
    EXPECT_TRUE(sameColour(card(1)->getNameLabel()->getTextColor(), kWhite));
    EXPECT_EQ(card(2)->getNameLabel()->getString(), "Charlie");
    EXPECT_EQ(card(3)->getNameLabel()->getString(), Utils::getString("controller_management_null"));
    // A free seat's card keeps its place in the grid, so seat 2 still starts the lower row instead
    // of sliding into the gap.
    EXPECT_EQ(card(1)->getPosition(), Vec2(1000, 620));
    EXPECT_EQ(card(2)->getPosition(), Vec2(520, 315));
    EXPECT_EQ(card(0)->getPlayerButton()->getTitleText(), "1P");

    EXPECT_EQ(FocusManager::getFocusedWidget(), card(0)->getBackground());
    // Wherever the pad steers, the free seat's card is never the stop.
    const auto roam = [&](cocos2d::ui::Widget* never) {
        std::set<cocos2d::ui::Widget*> visited;
        for (int key : {Controller::BUTTON_DPAD_RIGHT, Controller::BUTTON_DPAD_DOWN, Controller::BUTTON_DPAD_LEFT,
                        Controller::BUTTON_DPAD_UP, Controller::BUTTON_DPAD_RIGHT, Controller::BUTTON_DPAD_RIGHT,
                        Controller::BUTTON_DPAD_UP, Controller::BUTTON_DPAD_LEFT, Controller::BUTTON_DPAD_DOWN}) {
            stroke(1, key);
            // The stop is recorded after each stroke, so the card focused at the start counts only
            // if the pad comes back to it.
            visited.insert(FocusManager::getFocusedWidget());
        }
        // Requiring the card of seat 2 as a stop proves that the focus really moved; without it, a
        // pad that steers nothing would pass as avoiding the free card.
        return visited.count(never) == 0 && visited.count(card(2)->getBackground()) == 1;
    };
    EXPECT_TRUE(roam(card(1)->getBackground()));

    // A pad on the free seat makes its card reachable on the next frame.
    connectPad("Delta", 4);
    // The new pad takes the lowest free seat, 1, and not seat 3 after Charlie.
    pump.frames(1);
    EXPECT_EQ(card(1)->getNameLabel()->getString(), "Delta");
    EXPECT_FALSE(roam(card(1)->getBackground()));
}

// The held cards rest while no seat changes; a pad coming or going wakes
// them and its card shows it on the next frame.
TEST_F(ControllerManagement, TheCardsRestUntilASeatChanges) {
    connectPad("Alpha", 1);
    connectPad("Bravo", 2);
    openPage();
    cocos2d::Scheduler* scheduler = Director::getInstance()->getScheduler();
    // A positive wait means the scheduler has nothing due right now, so the cards are not asking
    // for work on each frame.
    const auto rests = [&] { return scheduler->secondsUntilDue() > 0; };
    // Asserted because the later waits show a wake-up only if the page had come to rest first.
    ASSERT_TRUE(pumpUntil(rests)) << "the seats stand";
    connectPad("Charlie", 3);
    ASSERT_TRUE(pumpUntil([&] { return card(2)->getNameLabel()->getString() == "Charlie"; }));
    EXPECT_TRUE(pumpUntil(rests));
    // Device 2 sits on seat 1, so that card must empty while Alpha's on seat 0 keeps its name.
    disconnectPad(2);
    ASSERT_TRUE(pumpUntil(
        [&] { return card(1)->getNameLabel()->getString() == Utils::getString("controller_management_null"); }));
    EXPECT_TRUE(pumpUntil(rests));
    EXPECT_EQ(card(0)->getNameLabel()->getString(), "Alpha");
}

TEST_F(ControllerManagement, TheEmptyStateComesAndGoesWithTheLastPadAndBLeaves) {
    openPage();
    ASSERT_TRUE(scene->getNullLayer()->isVisible());
    EXPECT_FALSE(cards()->isVisible());
    // With no card to rest on, the focus falls to the phone button; it must move to a card when a
    // pad arrives and back again when the last one goes.
    EXPECT_EQ(FocusManager::getFocusedWidget(), scene->getNullLayer()->getPhoneButton());

    connectPad("Alpha", 1);
    pump.frames(1);
    EXPECT_TRUE(cards()->isVisible());
    EXPECT_FALSE(scene->getNullLayer()->isVisible());
    EXPECT_EQ(FocusManager::getFocusedWidget(), card(0)->getBackground());

    disconnectPad(1);
    pump.frames(1);
    EXPECT_TRUE(scene->getNullLayer()->isVisible());
    EXPECT_EQ(FocusManager::getFocusedWidget(), scene->getNullLayer()->getPhoneButton());

    // The phone page is one tap away; B comes back, and B again leaves.
    tapOn(scene->getNullLayer()->getPhoneButton());
    ASSERT_NE(dynamic_cast<HelperScene*>(Director::getInstance()->getRunningVirtualScene()), nullptr);
    // No pad is connected at this point, so the return goes through the director instead of a B
    // press. Bravo is connected afterwards to supply the B that leaves the page.
    Director::getInstance()->popScene();
    pump.frames(2);
    ASSERT_EQ(Director::getInstance()->getRunningVirtualScene(), scene);
    connectPad("Bravo", 2);
    pump.frames(1);
    stroke(2, Controller::BUTTON_B);
    EXPECT_NE(Director::getInstance()->getRunningVirtualScene(), scene);
}

TEST_F(ControllerManagement, AHeldKeyLightsItsSeatAndTheLastReleasePulsesOnce) {
    connectPad("Alpha", 1);
    connectPad("Bravo", 2);
    openPage();
    padButton(2, Controller::BUTTON_Y, true);
    pump.frames(1);
    EXPECT_TRUE(lit(1));
    EXPECT_TRUE(idle(0));
    // No new event arrives during these frames, so the light has to come from the key still being
    // held, not from the press itself.
    pump.frames(10);
    EXPECT_TRUE(lit(1)) << "stays lit while held";

    padButton(2, Controller::BUTTON_Y, false);
    // Lands about halfway through the 0.4 s pulse, where the button is enlarged and the name
    // partly faded. The further 0.3 s brings the total to 0.5 s, past its end.
    pump.advance(0.2);
    ASSERT_TRUE(pulsing(1));
    const float scale = card(1)->getPlayerButton()->getScale();
    EXPECT_GT(scale, 1.2f);
    EXPECT_LT(scale, 1.6f);
    EXPECT_LT(card(1)->getNameLabel()->getOpacity(), 255);
    pump.advance(0.3);
    EXPECT_TRUE(idle(1)) << "back to white and plain after 0.4 s";

    // Two keys: only the last release pulses.
    padButton(2, Controller::BUTTON_X, true);
    padButton(2, Controller::BUTTON_Y, true);
    padButton(2, Controller::BUTTON_X, false);
    // After these three events Y alone is still down, so the release of X must leave the card lit
    // without a pulse.
    pump.frames(1);
    EXPECT_FALSE(pulsing(1));
    EXPECT_TRUE(lit(1));
    padButton(2, Controller::BUTTON_Y, false);
    pump.frames(1);
    EXPECT_TRUE(pulsing(1));
}

TEST_F(ControllerManagement, TriggersAndSticksCountAsHeldPastTheirThresholds) {
    connectPad("Alpha", 1);
    openPage();
    enum Card { Idle, Lit, Pulse };
    // The steps run in order and each builds on the state before it: a trigger at 100 is Idle at
    // first but a Pulse after 255, because it then counts as a release. Triggers are held above
    // 100, sticks beyond 20000 in either direction. The final 20000.9 still counts as released, so
    // a fraction over the limit is not enough.
    const struct Step {
        int key;
        float value;
        Card after;
    } steps[] = {
        {Controller::AXIS_LEFT_TRIGGER, 100, Idle},
        {Controller::AXIS_LEFT_TRIGGER, 101, Lit},
        {Controller::AXIS_LEFT_TRIGGER, 255, Lit},
        {Controller::AXIS_LEFT_TRIGGER, 100, Pulse}, // released: one pulse
        {Controller::AXIS_LEFT_TRIGGER, 0, Idle},    // idle values do nothing more
        {Controller::JOYSTICK_LEFT_X, -20000, Idle},
        {Controller::JOYSTICK_LEFT_X, -20001, Lit},
        {Controller::JOYSTICK_RIGHT_Y, 32767, Lit},
        {Controller::JOYSTICK_LEFT_X, 20000, Lit}, // the right stick is still held
        {Controller::JOYSTICK_RIGHT_Y, 20000.9f, Pulse},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.key << " = " << step.value);
        // Any pulse before this step has ended.
        pump.advance(0.5);
        padAxis(1, step.key, step.value);
        pump.frames(1);
        EXPECT_EQ(pulsing(0), step.after == Pulse);
        // In mid-pulse the card is in transition, so the two resting states are not checked for
        // that step.
        if (step.after != Pulse) {
            EXPECT_EQ(lit(0), step.after == Lit);
            EXPECT_EQ(idle(0), step.after == Idle);
        }
    }
}

TEST_F(ControllerManagement, AClickOnAHeldCardOpensItsSettingsAndOnAFreeOneNothing) {
    connectPad("Alpha", 1);
    openPage();
    tapOn(card(1)->getBackground());
    EXPECT_EQ(Director::getInstance()->getRunningVirtualScene(), scene) << "a free seat has no settings";
    tapOn(card(0)->getBackground());
    auto* settings =
        dynamic_cast<ControllerManagementAdvancedSettingsScene*>(Director::getInstance()->getRunningVirtualScene());
    // The cast gives null for any other kind of scene, so this has to hold before the seat is
    // read.
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getSeat(), 0);
}

TEST_F(ControllerManagement, StartOrderTakesTheFirstSeatsAndTheRestFollowInTheirOldOrder) {
    connectPad("Alpha", 1);
    connectPad("Bravo", 2);
    connectPad("Charlie", 3);
    openPage();
    ControlleManagementDialog* dialog = sort();
    ASSERT_NE(dialog, nullptr);
    // The later A press confirms through this focus, so it must rest here from the start.
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getConfirmButton());
    // The prompt goes through the same shortening as a pad name, so the expected text has to as
    // well.
    EXPECT_EQ(dialog->getItem(0)->getNameLabel()->getString(),
              ControllerManagementItem::displayName(Utils::getString("controller_management_dialog_press_start")));
    EXPECT_TRUE(dialog->getItem(0)->getPlayerImageSelected()->isVisible());

    stroke(3, Controller::BUTTON_START);
    EXPECT_EQ(dialog->getItem(0)->getNameLabel()->getString(), "Charlie");
    EXPECT_FALSE(dialog->getItem(0)->getPlayerImageSelected()->isVisible());
    EXPECT_TRUE(dialog->getItem(1)->getPlayerImageSelected()->isVisible());
    stroke(3, Controller::BUTTON_START); // again: told, nothing moves
    EXPECT_EQ(dialog->getAssignedCount(), 1);
    EXPECT_TRUE(dialog->getItem(1)->getPlayerImageSelected()->isVisible());
    EXPECT_EQ(toasts(log).back(), Utils::formatLocalized("controller_management_sorted", std::string("Charlie")));
    stroke(1, Controller::BUTTON_START);
    EXPECT_EQ(dialog->getItem(1)->getNameLabel()->getString(), "Alpha");
    EXPECT_EQ(seatIds(), (Seats{1, 2, 3, -1})) << "nothing changes before the confirmation";

    // Connecting the pads may already have raised seat events, so only the difference across the
    // confirmation is compared.
    const int before = seatEvents;
    stroke(1, Controller::BUTTON_A); // the focused confirm button
    EXPECT_EQ(openDialog(), nullptr);
    // Charlie and Alpha pressed Start in that order and take seats 0 and 1; Bravo did not and
    // follows on seat 2.
    EXPECT_EQ(seatIds(), (Seats{3, 1, 2, -1}));
    EXPECT_EQ(seatEvents - before, 1) << "the table is replaced at once";
    // Each pad's own record must agree with its new index, not just the order of the table.
    for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(JoystickManager::getInstance()->getJoystickInfo(seat)->position, seat);
    const std::vector<std::string> shown = toasts(log);
    // Bravo was seated without choosing, which is what this toast announces. It must appear once.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), Utils::getString("controller_management_auto_allocation")), 1);
}

TEST_F(ControllerManagement, ConfirmingWithoutStartPacksTheSeatsInTheirOldOrder) {
    connectPad("Alpha", 1);
    connectPad("Bravo", 2);
    connectPad("Charlie", 3);
    disconnectPad(2);
    openPage();
    ASSERT_NE(sort(), nullptr);
    stroke(1, Controller::BUTTON_A);
    // The seats were 1, -1, 3, -1. Confirming closes the gap, so Charlie moves from seat 2 to seat
    // 1, and the toast appears once although both pads were placed automatically.
    EXPECT_EQ(seatIds(), (Seats{1, 3, -1, -1}));
    const std::vector<std::string> shown = toasts(log);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), Utils::getString("controller_management_auto_allocation")), 1);
}

TEST_F(ControllerManagement, WhenEveryoneChoseNothingIsAnnouncedAndFourStartsFillTheRows) {
    for (int id = 1; id <= 4; ++id) connectPad(nameOf(id), id);
    openPage();
    ControlleManagementDialog* dialog = sort();
    ASSERT_NE(dialog, nullptr);
    for (int id : {4, 2, 3, 1}) stroke(id, Controller::BUTTON_START);
    // After the fourth Start no row is left waiting, so none may show the selected image.
    for (int row = 0; row < 4; ++row) EXPECT_FALSE(dialog->getItem(row)->getPlayerImageSelected()->isVisible()) << row;
    EXPECT_EQ(dialog->getAssignedCount(), 4);
    stroke(1, Controller::BUTTON_A);
    // The order matches the Start presses exactly. With no pad left over to place, the automatic
    // toast must be absent.
    EXPECT_EQ(seatIds(), (Seats{4, 2, 3, 1}));
    const std::vector<std::string> shown = toasts(log);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), Utils::getString("controller_management_auto_allocation")), 0);
}

TEST_F(ControllerManagement, BOrCancelKeepTheSeatsAndADisconnectClosesWithItsToast) {
    connectPad("Alpha", 1);
    connectPad("Bravo", 2);
    openPage();
    ASSERT_NE(sort(), nullptr);
    stroke(2, Controller::BUTTON_START);
    // Bravo has already claimed the first row, so an unchanged table afterwards shows that the
    // choice was discarded with the dialog.
    stroke(2, Controller::BUTTON_B);
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_EQ(seatIds(), (Seats{1, 2, -1, -1}));
    EXPECT_EQ(Director::getInstance()->getRunningVirtualScene(), scene) << "B closed only the dialog";

    ControlleManagementDialog* dialog = sort();
    ASSERT_NE(dialog, nullptr);
    stroke(2, Controller::BUTTON_START);
    tapOn(dialog->getCancelButton());
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_EQ(seatIds(), (Seats{1, 2, -1, -1}));

    ASSERT_NE(sort(), nullptr);
    stroke(2, Controller::BUTTON_START);
    disconnectPad(1);
    pump.frames(1);
    EXPECT_EQ(openDialog(), nullptr);
    // Alpha's seat empties and Bravo stays on seat 1. Had his Start been applied, he would be on
    // seat 0.
    EXPECT_EQ(seatIds(), (Seats{-1, 2, -1, -1})) << "the seats chosen so far are dropped";
    EXPECT_EQ(toasts(log).back(), Utils::formatLocalized("controller_management_disconnect", std::string("Alpha")));
}

TEST_F(ControllerManagement, TheSortForgetsHeldKeysSoTheNextReleasePulses) {
    connectPad("Alpha", 1);
    openPage();
    padButton(1, Controller::BUTTON_X, true);
    padButton(1, Controller::BUTTON_Y, true);
    pump.frames(1);
    ASSERT_TRUE(lit(0));
    // Called directly because tapOn would pump frames; this way the light must be gone as soon as
    // the call returns.
    cards()->onSortClicked();
    EXPECT_FALSE(lit(0));
    ControlleManagementDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // Dismissed without confirming, so the release of X below arrives with the page back in front
    // and the seats unchanged.
    dialog->dismiss();
    pump.frames(1);
    // Y is still physically down. If the page still counted it, this release would leave the card
    // lit, as in the two-key case above.
    padButton(1, Controller::BUTTON_X, false);
    pump.frames(1);
    EXPECT_TRUE(pulsing(0)) << "Y is forgotten, so releasing X pulses";
}
