// The on-screen controller built from a layout in a test scene (the in-game
// form, mode 1): what its controls send as gamepad input, in play and while
// edited, and the two stick modes driven by touches on free screen.
#include "VgcTestSupport.h"

#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "core/UserProfile.h"
#include "vgc/CustomVirtualGameControllerManagement.h"
#include "vgc/GameControllerButton.h"
#include "vgc/GameControllerJoystick.h"
#include "vgc/GameControllerInput.h"
#include "vgc/VirtualGameController.h"

#include <string>
#include <vector>

using namespace cocos2d;
using namespace cocos2d::ui;
using namespace vgc_test;

namespace {

using Store = CustomVirtualGameControllerManagement;

// A: (960, 540) 96 x 96; the left stick at (192, 324) 192 x 192; the right
// stick at (1344, 324); the trigger LT at (100, 900); the switch X at
// (1800, 900); the right-stick button "rs" at (1500, 700).
std::string layout(bool touchMode, bool movable) {
    // Positions and sizes are fractions of the 1920 x 1080 page: x 0.1 is 192 and h 0.0889 is
    // 96.01, so the figures above are rounded. The two flags go in as bare JSON words, without
    // quotes.
    return std::string(R"({"vgc":{"bg":"","w":"1","h":"1","opacityPercent":"70","isMovable":)") +
           (movable ? "true" : "false") + R"(,"isTouchMode":)" + (touchMode ? "true" : "false") +
           R"(,"sensitivity":1.5},"tip":{"x":"0.5","y":"0.5","w":"0.1","h":"0.05"},)"
           R"("editWidgets":[{"name":"rubbish","normal":"edit_rubbish_normal.png","press":"edit_rubbish_press.png","x":"0.5","y":"0.87","w":"0.06","h":"0.1067"},)"
           R"({"name":"pencil","normal":"edit_pencil_normal.png","press":"edit_pencil_press.png","x":"0.965","y":"0.93","w":"0.045","h":"0.08"}],)"
           R"("items":[)"
           R"({"type":"button","name":"a","normal":"button_a_normal.png","press":"button_a_press.png","disable":"button_a_disable.png","hide":"normal","x":"0.5","y":"0.5","w":"0.05","h":"0.0889"},)"
           R"({"type":"joystick","name":"l","bg":"joystick_bg.png","effect":"joystick_bg_effect.png","normal":"joystick_l_normal.png","press":"joystick_l_normal.png","disable":"joystick_l_normal1.png","hide":"normal","x":"0.1","y":"0.3","w":"0.1","h":"0.1778"},)"
           R"({"type":"joystick","name":"r","bg":"joystick_bg.png","effect":"joystick_bg_effect.png","normal":"joystick_r_normal.png","press":"joystick_r_press.png","disable":"joystick_r_normal.png","hide":"normal","x":"0.7","y":"0.3","w":"0.1","h":"0.1778"},)"
           R"({"type":"trigger","name":"lt","normal":"button_lt_normal.png","press":"button_lt_press.png","disable":"button_lt_press.png","x":"0.0521","y":"0.8333","w":"0.05","h":"0.15"},)"
           R"({"type":"switch","name":"x","normal":"button_x_normal.png","press":"button_x_press.png","disable":"button_x_disable.png","x":"0.9375","y":"0.8333","w":"0.05","h":"0.0889"},)"
           R"({"type":"button","name":"rs","normal":"button_rs_normal.png","press":"button_rs_press.png","disable":"button_rs_disable.png","hide":"normal","x":"0.78125","y":"0.6481","w":"0.05","h":"0.0889"}]})";
}

// One gamepad event as the listener heard it. An axis entry keeps the key but not the value, so
// the tests can tell that an axis was sent and not how far it was pushed.
struct Heard {
    std::string device;
    char kind;  // 'd' key down, 'u' key up, 'a' axis
    int key;
    bool operator==(const Heard& other) const {
        return device == other.device && kind == other.kind && key == other.key;
    }
};

std::ostream& operator<<(std::ostream& out, const Heard& h) { return out << h.device << " " << h.kind << h.key; }

// Collects what a gamepad listener hears while a test touches the built controller. A test calls
// build() first, since controller is null until then, and clears heard between steps, because the
// list keeps growing over the whole test.
class ControllerPlayTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The store is a singleton that outlives the test, so it is reset here and again in
        // TearDown; the layout named P would otherwise still be listed for the next test.
        Store::getInstance()->resetForTesting();
        // The first-use guide would take the touches of the edit cases.
        UserProfile::getInstance()->setCustomIsFirstEnterVirtualGameControllerCustom(false);
        listener = EventListenerController::create();
        listener->onKeyDown = [this](Controller* c, int key, Event*) { heard.push_back({c->getDeviceName(), 'd', key}); };
        listener->onKeyUp = [this](Controller* c, int key, Event*) { heard.push_back({c->getDeviceName(), 'u', key}); };
        listener->onAxisEvent = [this](Controller* c, int key, Event*) {
            heard.push_back({c->getDeviceName(), 'a', key});
        };
        // Priority 1 because cocos2d keeps 0 for listeners bound to scene nodes. A listener with a
        // fixed priority goes with no node, so TearDown has to remove it.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }
    void TearDown() override {
        // The callbacks capture this fixture, so the listener has to be gone before the fixture is
        // destroyed.
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        if (controller) controller->removeFromParent();
        Store::getInstance()->resetForTesting();
        ControlsTest::TearDown();
    }

    // Puts a controller with the layout on the page. The layout has to be in the store and named
    // current before create(), which is given nothing but the mode.
    void build(bool touchMode = false, bool movable = false) {
        Store::getInstance()->getConfigList().emplace_back("P", layout(touchMode, movable));
        CustomVirtualGameControllerManagement::setCurrentName("P");
        controller = VirtualGameController::create(1);
        ASSERT_NE(controller, nullptr);
        // At the middle of the page, so that a layout position is also the page position to touch:
        // the A button at 0.5, 0.5 answers a touch at (960, 540).
        controller->setPosition(Vec2(960, 540));
        page->addChild(controller);
        pump.frames(1);
    }
    // The payload goes through as a bare pointer, and the receiver reads it by the event's name:
    // two ints for the joystick mode, a float for opacity and sensitivity. Dispatch is
    // synchronous, so a local variable of the caller lives long enough.
    void send(const char* event, void* payload = nullptr) {
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, payload);
    }
    template <class T>
    T* control(const std::string& name) const {
        return dynamic_cast<T*>(controller->findControl(name));
    }
    bool heardKind(char kind) const {
        for (const Heard& h : heard)
            if (h.kind == kind) return true;
        return false;
    }
    // The listener gets engine key codes, so an expected object is translated before it is
    // compared.
    static int key(Def::OBJECT object) { return Def::engineKey(object); }

    VirtualGameController* controller = nullptr;
    EventListenerController* listener = nullptr;
    std::vector<Heard> heard;
};

const std::string kPad = GameControllerInput::kDeviceName;

TEST_F(ControllerPlayTest, ControlTouchesReachTheGamepadListenerAsTheDefaultController) {
    build();
    EXPECT_EQ(controller->getButtons().size(), 2u);
    EXPECT_EQ(controller->getSticks().size(), 2u);
    EXPECT_EQ(controller->getTriggers().size(), 1u);
    EXPECT_EQ(controller->getSwitches().size(), 1u);
    EXPECT_FALSE(controller->getChildByTag(VirtualGameController::kShadeTag)->isVisible()) << "mode 1 starts in play";

    down(1, Vec2(960, 540));
    up(1, Vec2(960, 540));
    EXPECT_EQ(heard, (std::vector<Heard>{{kPad, 'd', key(Def::A)}, {kPad, 'u', key(Def::A)}}));

    heard.clear();
    down(2, Vec2(192 + 40, 324));  // the left stick, pushed right
    up(2, Vec2(192 + 40, 324));
    EXPECT_TRUE(heardKind('a')) << "the stick sends its axes";

    // A second build of a built controller is refused and changes nothing.
    EXPECT_FALSE(controller->loadConfig(layout(false, false), 1920, 1080));
    EXPECT_EQ(controller->getButtons().size(), 2u);
}

TEST_F(ControllerPlayTest, WhileEditingTriggersAndSwitchesKeepSendingAndButtonsDoNot) {
    build();
    send(VirtualGameController::kEventWaitingEdit);
    EXPECT_TRUE(controller->getChildByTag(VirtualGameController::kShadeTag)->isVisible());
    EXPECT_EQ(control<GameControllerButton>("a")->getState(), GameControlWidgetState::STATE_EDITING);

    down(1, Vec2(960, 540));
    up(1, Vec2(960, 540));
    EXPECT_TRUE(heard.empty()) << "an edited button only asks to be picked";

    // The trigger is 0.15 of 1080, or 162, high around 900, so its top is at 981 and 950 still
    // lies on it.
    down(2, Vec2(100, 950));  // the trigger's upper half
    up(2, Vec2(100, 950));
    EXPECT_TRUE(heardKind('a')) << "the trigger still sends its axis";
    heard.clear();
    down(3, Vec2(1800, 900));  // the switch flips on
    up(3, Vec2(1800, 900));
    // One tap gives a key down and no key up, because a switch holds its key until the next tap.
    EXPECT_EQ(heard, (std::vector<Heard>{{kPad, 'd', key(Def::X)}}));

    send(VirtualGameController::kEventNormal);
    EXPECT_FALSE(controller->getChildByTag(VirtualGameController::kShadeTag)->isVisible());
    heard.clear();
    down(1, Vec2(960, 540));
    up(1, Vec2(960, 540));
    EXPECT_EQ(heard, (std::vector<Heard>{{kPad, 'd', key(Def::A)}, {kPad, 'u', key(Def::A)}}));
}

TEST_F(ControllerPlayTest, TheMovableLeftStickComesUnderATouchLeftOf850AndGoesHomeOnRelease) {
    build(false, true);
    auto* stick = control<GameControllerJoystick>("l");
    ASSERT_NE(stick, nullptr);
    const Vec2 home = stick->getPosition();
    // The stick is 192 across, so its centre keeps 96 from the limits. A touch at x 849.9 would
    // put its right edge at 945.9; it is held at 850 - 96 = 754. At x 850 the touch is outside the
    // area and the stick stays home. In the corner (20, 30) becomes (96, 96), and at the top y
    // 1070 becomes 984.
    const struct {
        Vec2 touch;
        Vec2 expected;  // where the stick stands while the finger is down
    } cases[] = {
        {{849.9f, 600}, {850 - 96, 600}},   // clamped: its right edge at 850
        {{850, 600}, home},                 // outside the movable area
        {{20, 30}, {96, 96}},               // the corner: its edges on the screen's
        {{500, 1070}, {500, 1080 - 96}},
        {{960, 540}, home},                 // on a button: the button's touch
    };
    for (const auto& row : cases) {
        down(1, row.touch);
        // The tolerance takes up the rounding in the layout: 0.1778 of 1080 is 192.02, so half the
        // height is 96.01 and not 96.
        EXPECT_NEAR(stick->getPosition().x, row.expected.x, 0.05) << row.touch.x << ", " << row.touch.y;
        EXPECT_NEAR(stick->getPosition().y, row.expected.y, 0.05) << row.touch.x << ", " << row.touch.y;
        up(1, row.touch);
        EXPECT_EQ(stick->getPosition(), home) << "home again after " << row.touch.x;
    }

    // While edited it follows nothing.
    send(VirtualGameController::kEventWaitingEdit);
    // A frame passes so that the controller can drop the stick from what it follows before the
    // touch comes.
    pump.frames(1);
    down(1, Vec2(600, 600));
    EXPECT_EQ(stick->getPosition(), home);
    up(1, Vec2(600, 600));
}

// The controller in play lets the loop rest while nothing is touched; a
// change of the movable stick's state wakes it, and the stick follows the
// new state on the next frame.
TEST_F(ControllerPlayTest, TheControllerRestsUntilAStickChangesWhatItFollows) {
    build(false, true);
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // A time above zero means nothing is due now, so the loop may sleep.
    const auto rests = [&] { return scheduler->secondsUntilDue() > 0; };
    ASSERT_TRUE(pumpUntil(rests)) << "in play, untouched";
    auto* stick = control<GameControllerJoystick>("l");
    ASSERT_NE(stick, nullptr);
    EXPECT_FALSE(stick->isOwnTouch()) << "the movable stick follows the controller's listener";
    // Changing the movable flag does not switch the touch handling by itself; the next frame does.
    // The change therefore has to make a frame due, or the stick would keep its old handling while
    // the loop sleeps.
    stick->setMovable(0);
    EXPECT_FALSE(rests()) << "the stick's state changed";
    pump.frames(1);
    EXPECT_TRUE(stick->isOwnTouch()) << "a fixed stick takes its own touches";
    EXPECT_TRUE(rests());
    down(1, Vec2(600, 600));
    up(1, Vec2(600, 600));
    EXPECT_TRUE(pumpUntil(rests));
}

TEST_F(ControllerPlayTest, TouchModeHidesTheRightStickShowsRsAndTurnsAFreeDragIntoStickValues) {
    build();
    auto* right = control<GameControllerJoystick>("r");
    auto* rs = control<GameControllerButton>("rs");
    auto* left = control<GameControllerJoystick>("l");
    EXPECT_TRUE(right->isVisible());
    EXPECT_FALSE(rs->isVisible());

    // The first value turns touch mode on with 1 and off with 0. The second is the left stick's
    // movable value, where -1 means no change.
    int modes[2] = {1, -1};
    send(VirtualGameController::kEventJoystickMode, modes);
    EXPECT_FALSE(right->isVisible());
    EXPECT_TRUE(rs->isVisible());
    EXPECT_TRUE(right->isTouchMode());
    EXPECT_TRUE(controller->getSettings().isTouchMode);
    EXPECT_EQ(left->getMovable(), 0) << "-1 leaves the left stick alone";

    // A drag on free screen becomes right-stick values through its update.
    down(1, Vec2(1300, 800));
    for (int step = 1; step <= 3; ++step) move(1, Vec2(1300.0f + 10.0f * step, 800));
    // The stick sends its push from a frame update, not from the touch events, so frames have to
    // run while the finger is down. The frames after the lift let it come back to the centre.
    pump.frames(2);
    up(1, Vec2(1330, 800));
    pump.frames(2);
    EXPECT_TRUE(heardKind('a')) << "touch mode drives the right stick's axes";

    modes[0] = 0;
    send(VirtualGameController::kEventJoystickMode, modes);
    EXPECT_TRUE(right->isVisible());
    EXPECT_FALSE(rs->isVisible());
}

TEST_F(ControllerPlayTest, AHiddenRightStickSwitchedIntoTouchModeWaitsAtTheCentreInPlay) {
    build();
    auto* right = control<GameControllerJoystick>("r");
    // State, visibility and the entry in the hidden map are set by hand; together they make up a
    // hidden control.
    right->setState(GameControlWidgetState::STATE_HIDDEN);
    right->setVisible(false);
    controller->getHiddenMap()["r"] = right;

    int modes[2] = {1, 1};
    send(VirtualGameController::kEventJoystickMode, modes);
    // Touch mode needs the stick as the sender of the drag's values, so it leaves the hidden state
    // and the hidden map. It is still invisible, now because touch mode does not show it.
    EXPECT_EQ(right->getState(), GameControlWidgetState::STATE_NORMAL);
    EXPECT_EQ(right->getPosition(), Vec2(960, 540));
    EXPECT_FALSE(right->isVisible());
    EXPECT_EQ(controller->getHiddenMap().count("r"), 0u);
    EXPECT_EQ(control<GameControllerJoystick>("l")->getMovable(), 1);
    EXPECT_TRUE(controller->getSettings().isMovable);
}

TEST_F(ControllerPlayTest, SettingsEventsStoreOpacityAndSensitivity) {
    build();
    // The slider's 0 to 100 maps to 1 + slider / 100, so 50 gives 1.5. The layout also starts at
    // 1.5; the row for 0 comes first, so the second row still has to change the value.
    const struct {
        float slider;
        float sensitivity;
    } cases[] = {{0, 1.0f}, {50, 1.5f}, {100, 2.0f}};
    for (const auto& row : cases) {
        float value = row.slider;
        send(VirtualGameController::kEventSensitivity, &value);
        EXPECT_FLOAT_EQ(controller->getSettings().sensitivity, row.sensitivity) << row.slider;
    }
    float opacity = 40;
    send(VirtualGameController::kEventOpacity, &opacity);
    EXPECT_FLOAT_EQ(controller->getSettings().opacityPercent, 40);
    send(VirtualGameController::kEventOpacity);  // no payload: ignored
    EXPECT_FLOAT_EQ(controller->getSettings().opacityPercent, 40);
}

} // namespace
