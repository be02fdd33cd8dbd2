// The on-screen controls as a finger meets them: what each one reports for
// injected touches on a pumped page.
#include "VgcTestSupport.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"
#include "base/CCTouch.h"
#include "ui/UIButton.h"
#include "vgc/GameControllerButton.h"
#include "vgc/GameControllerDpad.h"
#include "vgc/GameControllerImage.h"
#include "vgc/GameControllerJoystick.h"
#include "vgc/GameControllerSwitch.h"
#include "vgc/GameControllerTrigger.h"

#include <cmath>
#include <set>

using namespace cocos2d;
using namespace cocos2d::ui;
using namespace vgc_test;

namespace {

// Sends the opacity event of the settings dialog, with a percent from 0 to 100. The payload is the
// address of the parameter, which holds because the dispatch is over before this returns.
void sendOpacity(float percent) {
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(Def::kEventChangeToOpacity, &percent);
}

// ----------------------------------------------------------------- button

class ButtonTest : public ControlsTest {
protected:
    // Adds a 120 x 120 button, centred on the point, that writes into reports. The callback can be
    // left out, because a button without one treats touches differently.
    GameControllerButton* addButton(Def::OBJECT object, const Vec2& at, bool withCallback = true) {
        auto* button = GameControllerButton::create();
        button->setContentSize(Size(120, 120));
        button->setPosition(at);
        button->setObject(object);
        if (withCallback) button->setCallback(recorder());
        page->addChild(button);
        pump.frames(1);
        return button;
    }
};

TEST_F(ButtonTest, SlidingOffKeepsItPressedUntilTheFingerLifts) {
    auto* button = addButton(Def::A, Vec2(400, 400));
    down(1, Vec2(400, 400));
    EXPECT_EQ(button->getBrightStyle(), Widget::BrightStyle::HIGHLIGHT);
    move(1, Vec2(700, 400));  // off the button
    move(1, Vec2(900, 100));
    EXPECT_EQ(button->getBrightStyle(), Widget::BrightStyle::HIGHLIGHT) << "still shown pressed off the button";
    up(1, Vec2(900, 100));
    // The press belongs to the finger and not to the button's area: both moves are off the button
    // and still report MOVE with value 1, and the lift out there is a plain UP.
    const std::vector<Report> expected = {
        {Def::A, Def::DOWN, 1}, {Def::A, Def::MOVE, 1}, {Def::A, Def::MOVE, 1}, {Def::A, Def::UP, 0}};
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(button->getBrightStyle(), Widget::BrightStyle::NORMAL);
}

TEST_F(ButtonTest, TwoFingersOnTwoButtonsGiveTwoIndependentPairs) {
    addButton(Def::A, Vec2(400, 400));
    addButton(Def::B, Vec2(800, 400));
    down(1, Vec2(400, 400));
    down(2, Vec2(800, 400));
    up(1, Vec2(400, 400));
    EXPECT_EQ(reports, (std::vector<Report>{{Def::A, Def::DOWN, 1}, {Def::B, Def::DOWN, 1}, {Def::A, Def::UP, 0}}))
        << "the first finger's lift leaves the second button pressed";
    up(2, Vec2(800, 400));
    EXPECT_EQ(reports.back(), (Report{Def::B, Def::UP, 0}));
    EXPECT_EQ(reports.size(), 4u);
}

TEST_F(ButtonTest, WithoutACallbackReportsNothingAndItsTouchReachesWhatLiesBeneath) {
    int beneath = 0;
    // Covers 340 to 460 each way, the same square as the button centred on (400, 400), and is
    // added first so that it lies beneath.
    auto* below = addBox(340, 340, 120, 120);
    below->setTouchEnabled(true);
    below->addTouchEventListener([&](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::BEGAN) ++beneath;
    });
    addButton(Def::A, Vec2(400, 400), false);
    down(1, Vec2(400, 400));
    up(1, Vec2(400, 400));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(beneath, 1) << "the button does not swallow";
}

TEST_F(ButtonTest, HiddenButtonTakesNoTouchAndPlaysAgainWhenShown) {
    auto* button = addButton(Def::X, Vec2(400, 400));
    // State and visibility are separate, and a hidden control has both set; showing it again puts
    // both back.
    button->setState(GameControlWidgetState::STATE_HIDDEN);
    button->setVisible(false);
    down(1, Vec2(400, 400));
    up(1, Vec2(400, 400));
    EXPECT_TRUE(reports.empty());
    button->setState(GameControlWidgetState::STATE_NORMAL);
    button->setVisible(true);
    down(1, Vec2(400, 400));
    up(1, Vec2(400, 400));
    EXPECT_EQ(reports, (std::vector<Report>{{Def::X, Def::DOWN, 1}, {Def::X, Def::UP, 0}}));
}

TEST_F(ButtonTest, OpacityEventSetsThePercentOnEveryButtonButTheEditTools) {
    auto* play = addButton(Def::A, Vec2(300, 300));
    auto* pencil = addButton(Def::PENCIL, Vec2(600, 300));
    auto* rubbish = addButton(Def::RUBBISH, Vec2(900, 300));
    // The percent becomes percent / 100 * 255 with the fraction cut off: 70 gives 178.5 and so
    // 178, 50 gives 127.5 and so 127. The edit tools stay at 255, so they can still be seen when
    // the play button is at 0.
    const struct {
        float percent;
        int opacity;
    } rows[] = {{70, 178}, {100, 255}, {0, 0}, {50, 127}};
    for (const auto& row : rows) {
        sendOpacity(row.percent);
        EXPECT_EQ(play->getOpacity(), row.opacity) << row.percent;
        EXPECT_EQ(pencil->getOpacity(), 255) << row.percent;
        EXPECT_EQ(rubbish->getOpacity(), 255) << row.percent;
    }
}

// ----------------------------------------------------------- direction pad

class DpadTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        pad = GameControllerDpad::create();
        pad->setContentSize(Size(300, 300));
        pad->setPosition(centre);
        pad->setCallback(recorder());
        page->addChild(pad);
        pump.frames(1);
    }

    // A point `radius` from the centre, `degrees` anticlockwise from the right.
    Vec2 at(float degrees, float radius = 120) const {
        // y grows upward here, so a growing angle turns anticlockwise. The default radius of 120
        // is inside the pad's half width of 150 and beyond its dead zone of 42.4.
        const double a = degrees * M_PI / 180.0;
        return centre + Vec2(static_cast<float>(radius * std::cos(a)), static_cast<float>(radius * std::sin(a)));
    }

    // The pressed directions as objects. Segments count up, down, left, right; going through
    // getObjects() keeps the answer right after setObjects(). Being a set, it says nothing about
    // the order of presses.
    std::set<int> held() const {
        std::set<int> objects;
        for (int i = 0; i < 4; ++i) {
            if (pad->isSegmentPressed(i)) objects.insert(static_cast<int>(i == 0   ? pad->getObjects().up
                                                                         : i == 1 ? pad->getObjects().down
                                                                         : i == 2 ? pad->getObjects().left
                                                                                  : pad->getObjects().right));
        }
        return objects;
    }

    const Vec2 centre{600, 500};
    GameControllerDpad* pad = nullptr;
};

TEST_F(DpadTest, TheFingersAngleChoosesOneDirectionOrADiagonal) {
    // The rows fit eight sectors of 45 degrees: right alone up to 22.5, up and right to 67.5, then
    // up alone. So 240 is still a diagonal, as the one between left and down ends at 247.5, and
    // 250 is down alone.
    const struct {
        float degrees;
        std::set<int> pressed;
    } rows[] = {
        {10, {Def::DPAD_RIGHT}},
        {22.5f, {Def::DPAD_RIGHT}},  // the test is strict: the neighbour starts just after
        {30, {Def::DPAD_UP, Def::DPAD_RIGHT}},
        {80, {Def::DPAD_UP}},
        {135, {Def::DPAD_UP, Def::DPAD_LEFT}},
        {180, {Def::DPAD_LEFT}},
        {240, {Def::DPAD_DOWN, Def::DPAD_LEFT}},
        {250, {Def::DPAD_DOWN}},
        {270, {Def::DPAD_DOWN}},
        {-40, {Def::DPAD_DOWN, Def::DPAD_RIGHT}},
    };
    for (const auto& row : rows) {
        down(1, at(row.degrees));
        EXPECT_EQ(held(), row.pressed) << row.degrees << "°";
        up(1, at(row.degrees));
        EXPECT_TRUE(held().empty());
    }
}

TEST_F(DpadTest, IndicatorTurnsTowardTheFingerAndTheDeadZoneReleasesEverything) {
    down(1, at(90));
    // The picture points right at rotation 0 and cocos2d turns clockwise, so 90 degrees
    // anticlockwise comes out as 360 - 90 = 270.
    EXPECT_FLOAT_EQ(pad->getIndicator()->getRotation(), 270) << "clockwise rotation points up";
    EXPECT_EQ(pad->getIndicator()->getBrightStyle(), Widget::BrightStyle::HIGHLIGHT);
    // 0.2 of the half diagonal of a 300 x 300 pad is 42.4.
    move(1, at(45, 40));
    EXPECT_TRUE(held().empty());
    EXPECT_FLOAT_EQ(pad->getIndicator()->getRotation(), 0);
    EXPECT_EQ(pad->getIndicator()->getBrightStyle(), Widget::BrightStyle::NORMAL);
    move(1, centre);  // exactly at the centre: no angle, still the dead zone
    EXPECT_TRUE(held().empty());
    // The release is reported once, on entering the dead zone; the second move inside it adds
    // nothing.
    EXPECT_EQ(reports, (std::vector<Report>{{Def::DPAD_UP, Def::DOWN, 1}, {Def::DPAD_UP, Def::UP, 0}}));
}

TEST_F(DpadTest, SlidingThroughTheDiagonalAndJumpingAcrossReportInTestOrder) {
    down(1, at(90));
    move(1, at(45));
    move(1, at(5));
    // A direction is reported when it changes, not while it is held: at 45 degrees up is already
    // down and right is new, and at 5 degrees up ends while right goes on without a MOVE.
    EXPECT_EQ(reports, (std::vector<Report>{
                           {Def::DPAD_UP, Def::DOWN, 1}, {Def::DPAD_RIGHT, Def::DOWN, 1}, {Def::DPAD_UP, Def::UP, 0}}));
    up(1, at(5));
    reports.clear();
    down(1, at(90));
    move(1, at(0));  // straight from up to right in one move
    EXPECT_EQ(reports, (std::vector<Report>{
                           {Def::DPAD_UP, Def::DOWN, 1}, {Def::DPAD_UP, Def::UP, 0}, {Def::DPAD_RIGHT, Def::DOWN, 1}}))
        << "up is tested first, so it is released before right is pressed";
}

TEST_F(DpadTest, LiftingRestoresTheOpacityFromBeforeTheTouch) {
    pad->setWidgetOpacity(70 / 100.0f * 255);
    ASSERT_EQ(pad->getOpacity(), 178);
    down(1, at(90));
    EXPECT_EQ(pad->getOpacity(), 255);
    EXPECT_EQ(pad->getSegment(0)->getOpacity(), 255);
    // 40 percent would be 102. The lift writes back the 178 saved when the touch began, so this
    // value does not last.
    sendOpacity(40);  // the settings dialog changes it meanwhile
    up(1, at(90));
    EXPECT_EQ(pad->getOpacity(), 178);
    EXPECT_EQ(pad->getSegment(2)->getOpacity(), 178);
}

TEST_F(DpadTest, WithTwoFingersTheFirstSavesTheOpacityAndTheLastRestoresIt) {
    pad->setWidgetOpacity(178);
    down(1, at(90));
    // The pad is already at 255 when this finger lands. Saving the opacity again here would lose
    // the 178, and the pad would be left opaque after the last lift.
    down(2, at(0));
    up(1, at(90));
    EXPECT_EQ(pad->getOpacity(), 255) << "a finger still holds the pad";
    up(2, at(0));
    EXPECT_EQ(pad->getOpacity(), 178) << "not the 255 the second finger found";
    EXPECT_TRUE(held().empty());
}

TEST_F(DpadTest, AnAbxyPadReportsTheFaceButtons) {
    // In the order up, down, left, right, so the angles 90, 270, 180 and 0 below press A, B, X and
    // Y.
    pad->setObjects(Def::A, Def::B, Def::X, Def::Y);
    for (float degrees : {90.0f, 270.0f, 180.0f, 0.0f}) {
        down(1, at(degrees));
        up(1, at(degrees));
    }
    EXPECT_EQ(reports, (std::vector<Report>{{Def::A, Def::DOWN, 1},
                                            {Def::A, Def::UP, 0},
                                            {Def::B, Def::DOWN, 1},
                                            {Def::B, Def::UP, 0},
                                            {Def::X, Def::DOWN, 1},
                                            {Def::X, Def::UP, 0},
                                            {Def::Y, Def::DOWN, 1},
                                            {Def::Y, Def::UP, 0}}));
}

TEST_F(DpadTest, InTheEditorATouchOnlyPicksThePad) {
    for (int state : {GameControlWidgetState::STATE_SELECTED, GameControlWidgetState::STATE_EDITING}) {
        reports.clear();
        pad->setState(state);
        down(1, at(90));
        move(1, at(0));
        up(1, at(0));
        // One report without an object says that the pad was picked; the move and the lift add
        // nothing, and no segment is pressed.
        EXPECT_EQ(reports, (std::vector<Report>{{Def::NONE, Def::DOWN, 1}})) << state;
        EXPECT_TRUE(held().empty());
    }
}

// ----------------------------------------------------------------- joystick

class JoystickTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        stick = GameControllerJoystick::create();
        stick->setName("l");
        stick->setContentSize(Size(300, 300));  // the stick is 150 x 150: travel 75 each way
        stick->setPosition(centre);
        // In the order horizontal axis, vertical axis, thumb button. Axes and thumb have separate
        // callbacks, and both write into reports.
        stick->setObjects(Def::LX, Def::LY, Def::LTHUMB);
        stick->setAxisCallback(axisRecorder());
        stick->setButtonCallback(recorder());
        page->addChild(stick);
        pump.frames(1);
    }

    const Vec2 centre{500, 500};
    GameControllerJoystick* stick = nullptr;
};

TEST_F(JoystickTest, TheStickFollowsTheFingerInsideItsCircleAndReportsClampedAxes) {
    down(1, centre + Vec2(30, -45));
    // The position is in the pad's own space, whose centre is (150, 150). With a travel of 75 the
    // offset (30, -45) gives the axes 0.4 and -0.6.
    EXPECT_EQ(stick->getStick()->getPosition(), Vec2(150 + 30, 150 - 45));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].object, Def::LX) << "x first";
    EXPECT_FLOAT_EQ(reports[0].value, 30 / 75.0f);
    EXPECT_FLOAT_EQ(reports[1].value, -45 / 75.0f);
    reports.clear();
    move(1, centre + Vec2(400, 0));  // far beyond the edge
    EXPECT_EQ(stick->getStick()->getPosition(), Vec2(150 + 75, 150)) << "kept on the edge circle";
    EXPECT_EQ(reports, (std::vector<Report>{{Def::LX, Def::VALUE, 1}, {Def::LY, Def::VALUE, 0}}));
    reports.clear();
    // Within 0.1 of the travel diagonal (10.6) the stick moves but reports the centre.
    move(1, centre + Vec2(6, 6));
    // The offset (6, 6) is 8.5 long, inside the 10.6, so the picture follows the finger while both
    // axes stay at 0.
    EXPECT_EQ(stick->getStick()->getPosition(), Vec2(156, 156));
    EXPECT_EQ(reports, (std::vector<Report>{{Def::LX, Def::VALUE, 0}, {Def::LY, Def::VALUE, 0}}));
}

TEST_F(JoystickTest, LiftingReleasesTheThumbFirstThenCentresAndRestoresTheOpacity) {
    stick->setWidgetOpacity(178);
    down(1, centre);
    up(1, centre);
    pump.advance(0.3);
    reports.clear();
    // This tap comes within the time for a double tap, so it presses the thumb button as well; the
    // press is reported after the axes of the same touch.
    down(1, centre + Vec2(0, 75));  // the second tap, 0.3 s later
    EXPECT_TRUE(stick->isThumbPressed());
    EXPECT_EQ(stick->getOpacity(), 255);
    EXPECT_EQ(reports.back(), (Report{Def::LTHUMB, Def::DOWN, 1}));
    reports.clear();
    up(1, centre + Vec2(0, 75));
    // The thumb is let go before the axes return to 0, so a listener sees the button's release
    // while the stick is still pushed.
    EXPECT_EQ(reports, (std::vector<Report>{
                           {Def::LTHUMB, Def::UP, 0}, {Def::LX, Def::VALUE, 0}, {Def::LY, Def::VALUE, 0}}));
    EXPECT_EQ(stick->getStick()->getPosition(), Vec2(150, 150));
    EXPECT_EQ(stick->getOpacity(), 178);
    EXPECT_EQ(stick->getStick()->getOpacity(), 178);
}

TEST_F(JoystickTest, OnlyTapsLessThanFourTenthsOfASecondApartPressTheThumb) {
    const struct {
        double gap;
        bool pressed;
    } rows[] = {{0.3, true}, {0.5, false}};
    for (const auto& row : rows) {
        // More than the 0.4 s limit, so the last tap of the row before cannot pair with the first
        // of this one.
        pump.advance(1.0);  // no earlier tap counts
        reports.clear();
        down(1, centre);
        up(1, centre);
        pump.advance(row.gap);
        down(1, centre);
        EXPECT_EQ(stick->isThumbPressed(), row.pressed) << row.gap;
        up(1, centre);
        // Exactly one press is wanted from the two taps: the first alone must not press the thumb.
        const bool reported = std::count(reports.begin(), reports.end(), Report{Def::LTHUMB, Def::DOWN, 1}) == 1;
        EXPECT_EQ(reported, row.pressed) << row.gap;
    }
}

TEST_F(JoystickTest, WithTwoFingersTheLastToLiftRestoresTheOpacity) {
    stick->setWidgetOpacity(178);
    down(1, centre + Vec2(-40, 0));
    down(2, centre + Vec2(40, 0));
    up(2, centre + Vec2(40, 0));
    EXPECT_EQ(stick->getOpacity(), 255);
    up(1, centre + Vec2(-40, 0));
    EXPECT_EQ(stick->getOpacity(), 178);
}

TEST_F(JoystickTest, InTheEditorATouchReportsOnlyTheCentre) {
    stick->setState(GameControlWidgetState::STATE_EDITING);
    down(1, centre + Vec2(60, 60));
    move(1, centre + Vec2(10, 60));
    up(1, centre + Vec2(10, 60));
    // The press, the drag and the lift together give a single pair of zeros, and the drawn stick
    // stays in the middle.
    EXPECT_EQ(reports, (std::vector<Report>{{Def::LX, Def::VALUE, 0}, {Def::LY, Def::VALUE, 0}}));
    EXPECT_EQ(stick->getStick()->getPosition(), Vec2(150, 150));
}

TEST_F(JoystickTest, TheLeftStickStaysLeftOf850) {
    stick->setContentSize(Size(300, 300));
    // The right edge has to stay below 850, and reaching it is refused. Half the width is 150: 699
    // + 150 = 849 is allowed, 700 + 150 = 850 is not. For the resize at x 600, 600 + 249.5 is
    // allowed and 600 + 250 is not.
    EXPECT_TRUE(stick->canMoveTo(Vec2(699, 300)));
    EXPECT_FALSE(stick->canMoveTo(Vec2(700, 300)));
    stick->setPosition(Vec2(600, 300));
    EXPECT_TRUE(stick->canResizeTo(Size(499, 499)));
    EXPECT_FALSE(stick->canResizeTo(Size(500, 500)));
}

// Touch mode: the controller feeds the right stick a finger anywhere on the
// screen, in window pixels; the stick turns each frame's travel into a push.
class TouchModeTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        stick = GameControllerJoystick::create();
        stick->setName("r");
        stick->setContentSize(Size(260, 260));
        stick->setPosition(Vec2(1300, 300));
        stick->setObjects(Def::RX, Def::RY, Def::RTHUMB);
        stick->setAxisCallback(axisRecorder());
        stick->setSpeed(25);
        stick->setTouchMode(true);
        page->addChild(stick);
        pump.frames(2);  // the resting finger of construction reports the centre once
        reports.clear();
    }

    // Plays the controller's part. The Touch is on the stack, so it is good for the length of the
    // dispatch and no longer. Its y grows downward, as in window pixels.
    void feed(const char* event, const Vec2& inView) {
        Touch touch;
        touch.setTouchInfo(5, inView.x, inView.y);
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, &touch);
    }

    GameControllerJoystick* stick = nullptr;
};

TEST_F(TouchModeTest, EveryMoveGivesAtLeastFourTenthsAndSixPixelsAFrameGiveFullDeflection) {
    // The begin event sets the point from which travel is counted. One pixel to the right is a
    // small push, raised to the least value of 0.4; the axis without travel stays at 0.
    feed(Def::kEventTouchModeMoveBegin, Vec2(800, 400));
    feed(Def::kEventTouchModeMove, Vec2(801, 400));
    pump.frames(1);
    EXPECT_EQ(reports, (std::vector<Report>{{Def::RX, Def::VALUE, 0.4f}, {Def::RY, Def::VALUE, 0}}));
    reports.clear();
    // Travel is counted from the last frame's point, (801, 400), and not from where the finger
    // came down, so x is 0 here and the six pixels are on y alone.
    feed(Def::kEventTouchModeMove, Vec2(801, 394));  // six pixels up the screen
    pump.frames(1);
    EXPECT_EQ(reports, (std::vector<Report>{{Def::RX, Def::VALUE, 0}, {Def::RY, Def::VALUE, 1}}))
        << "up the screen is a positive y";
    reports.clear();
    pump.frames(1);  // the finger rests for a frame
    EXPECT_EQ(reports, (std::vector<Report>{{Def::RX, Def::VALUE, 0}, {Def::RY, Def::VALUE, 0}}));
    reports.clear();
    pump.frames(3);
    EXPECT_TRUE(reports.empty()) << "idle until the next move";
    // The point (-1, -1) is a sign and not a position: read as travel it would be a push of
    // hundreds of pixels, but the stick just reports the centre once.
    feed(Def::kEventTouchModeMove, Vec2(-1, -1));  // the controller's lifted finger
    pump.frames(2);
    EXPECT_EQ(reports, (std::vector<Report>{{Def::RX, Def::VALUE, 0}, {Def::RY, Def::VALUE, 0}}));
}

// Between moves the stick in touch mode lets the loop rest; a move wakes it
// for the push and for the frame after, in which the resting finger springs
// the stick back.
TEST_F(TouchModeTest, TheStickRestsBetweenMovesAndStillSpringsBackAfterOne) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    const auto rests = [&] { return scheduler->secondsUntilDue() > 0; };
    ASSERT_TRUE(pumpUntil(rests)) << "no finger";
    feed(Def::kEventTouchModeMoveBegin, Vec2(800, 400));
    feed(Def::kEventTouchModeMove, Vec2(801, 400));
    EXPECT_FALSE(rests()) << "a move is waiting";
    pump.frames(1);
    EXPECT_EQ(reports, (std::vector<Report>{{Def::RX, Def::VALUE, 0.4f}, {Def::RY, Def::VALUE, 0}}));
    reports.clear();
    // A push takes two frames: one to send it and one to find the finger at rest and send the
    // centre. If the loop slept after the first, the axis would stay at 0.4 until something else
    // woke it.
    EXPECT_FALSE(rests()) << "the spring-back is still to come";
    pump.frames(1);
    EXPECT_EQ(reports, (std::vector<Report>{{Def::RX, Def::VALUE, 0}, {Def::RY, Def::VALUE, 0}}));
    EXPECT_TRUE(rests());
}

// ------------------------------------------------- trigger, switch, picture

TEST_F(ControlsTest, TriggerGivesTheFingersHeightOnItsTrack) {
    auto* trigger = GameControllerTrigger::create();
    trigger->setContentSize(Size(100, 400));
    trigger->setPosition(Vec2(300, 500));  // the track runs from y 300 to 700
    trigger->setObject(Def::LT);
    trigger->setCallback(recorder());
    page->addChild(trigger);
    pump.frames(1);
    const float handle = trigger->getHandle()->getContentSize().height;

    // The value is the height on the track over its length: (500 - 300) / 400 = 0.5, without
    // waiting for a move.
    down(1, Vec2(300, 500));
    EXPECT_EQ(reports.back(), (Report{Def::LT, Def::VALUE, 0.5f})) << "half way up at once";
    move(1, Vec2(300, 900));  // above the track
    EXPECT_EQ(reports.back(), (Report{Def::LT, Def::VALUE, 1.0f}));
    // Finger and handle have different limits: the value runs over the full 400, while on a move
    // the handle's centre stops half its height from the end.
    EXPECT_FLOAT_EQ(trigger->getHandle()->getPositionY(), 400 - handle / 2) << "kept at the top of its travel";
    up(1, Vec2(300, 900));
    EXPECT_EQ(reports.back(), (Report{Def::LT, Def::VALUE, 0.0f}));
    EXPECT_FLOAT_EQ(trigger->getHandle()->getPositionY(), handle / 2);

    down(1, Vec2(300, 301));
    EXPECT_NEAR(reports.back().value, 1 / 400.0f, 1e-6) << "the first value spans the whole track";
    EXPECT_NEAR(trigger->getHandle()->getPositionY(), 1, 1e-3) << "not held on its travel until the first move";
    up(1, Vec2(300, 301));
}

TEST_F(ControlsTest, SwitchFlipsOnEachTapAndIgnoresSlidesAndDisabledTaps) {
    auto* toggle = GameControllerSwitch::create();
    toggle->setContentSize(Size(120, 120));
    toggle->setPosition(Vec2(400, 400));
    toggle->setObject(Def::START);
    toggle->setCallback(recorder());
    page->addChild(toggle);
    pump.frames(1);
    down(1, Vec2(400, 400));
    // A slide within the same touch neither flips the switch back nor reports a MOVE.
    move(1, Vec2(420, 410));
    up(1, Vec2(420, 410));
    EXPECT_TRUE(toggle->isOn());
    down(1, Vec2(400, 400));
    up(1, Vec2(400, 400));
    EXPECT_FALSE(toggle->isOn());
    // Two taps give one press and one release, so to the receiver the switch is one key held
    // between the taps.
    EXPECT_EQ(reports, (std::vector<Report>{{Def::START, Def::DOWN, 1}, {Def::START, Def::UP, 0}}));
    toggle->setEnabled(false);
    down(1, Vec2(400, 400));
    up(1, Vec2(400, 400));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(ControlsTest, PicturePassesTouchesToWhatLiesBeneath) {
    auto* button = GameControllerButton::create();
    button->setContentSize(Size(120, 120));
    button->setPosition(Vec2(400, 400));
    button->setObject(Def::B);
    button->setCallback(recorder());
    page->addChild(button);
    auto* picture = GameControllerImage::create();
    // Covers 200 to 600 each way, so the button's 340 to 460 lies wholly under it; a picture that
    // swallowed touches would leave reports empty.
    picture->setContentSize(Size(400, 400));
    picture->setPosition(Vec2(400, 400));
    page->addChild(picture);  // on top of the button
    pump.frames(1);
    down(1, Vec2(400, 400));
    up(1, Vec2(400, 400));
    EXPECT_EQ(reports, (std::vector<Report>{{Def::B, Def::DOWN, 1}, {Def::B, Def::UP, 0}}));
}

} // namespace
