/*
 * Draws a gamepad, shows on it what a real pad does and walks the user through the 24-step key
 * configuration. init() builds the widgets, then the labels, then the steps that point at those
 * widgets, and last subscribes to mode and pad events. Control hangs on `mode`: onModeChanged sets
 * it, and the key and axis handlers ask it whether to ignore an event, light a widget or treat the
 * input as the answer to the current step. In a run, announceStep and answerStep alternate over
 * `stepCounter` until completeRun saves and returns to kNormal.
 */
#include "gamepad/ControllerTestLayer.h"

#include "2d/CCLabel.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "gamepad/ControllerEvents.h"
#include "gamepad/JoystickManager.h"
#include "gamepad/KeyConfigDialog.h"
#include "gamepad/TestControllerButton.h"
#include "gamepad/TestControllerDpad.h"
#include "gamepad/TestControllerJoystick.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"

#include <cstdlib>
#include <new>

using cocos2d::Controller;
using cocos2d::Size;
using cocos2d::Vec2;
using namespace ControllerEvents;

namespace {

// Stick steps are answered past this, trigger steps inside (77, 256].
constexpr int kStickAnswer = 10000;
// The lower bound is exclusive and the upper one inclusive: 77 does not answer a trigger step, 78
// and 256 do, 257 does not.
constexpr int kTriggerAnswerLow = 77;
constexpr int kTriggerAnswerHigh = 256;
// A trigger or stick held far from rest blocks button answers.
using KeyConfig::kStickHeld;
using KeyConfig::kTriggerHeld;

constexpr float kDeviceFontSize = 36;
constexpr float kValueFontSize = 40;
constexpr float kTipsFontSize = 36;

using KeyConfig::isStick;
using KeyConfig::isTrigger;

// `key` becomes the widget's key code and its index in `buttons`; `tips` must equal the position
// of the button's step in configSteps, for example 0 for START and 10 for A.
struct ButtonSpec {
    int key;
    int tips;
    Size size;
    Vec2 centre;
    const char* name; // "vgc_xg/button_<name>_normal.png" / "_press.png"
};

// In the order they are added.
const ButtonSpec kButtons[] = {
    {Controller::BUTTON_A, 10, {113, 113}, {1421, 386}, "a"},
    {Controller::BUTTON_B, 11, {113, 113}, {1509, 483}, "b"},
    {Controller::BUTTON_X, 12, {113, 113}, {1333, 483}, "x"},
    {Controller::BUTTON_Y, 13, {113, 113}, {1421, 580}, "y"},
    {Controller::BUTTON_LEFT_SHOULDER, 2, {177, 95}, {526, 720}, "lb"},
    {Controller::BUTTON_RIGHT_SHOULDER, 3, {177, 95}, {1394, 720}, "rb"},
    {Controller::BUTTON_SELECT, 1, {213, 92}, {821, 820}, "select"},
    {Controller::BUTTON_START, 0, {213, 92}, {1099, 820}, "start"},
    {Controller::AXIS_LEFT_TRIGGER, 4, {174, 85}, {583, 848}, "lt"},
    {Controller::AXIS_RIGHT_TRIGGER, 5, {174, 85}, {1337, 848}, "rt"},
};

// onAxis looks its labels up with operator[], so each axis it displays needs a row here; a missing
// one would give a null label and crash on setString.
const struct {
    int key;
    Vec2 at;
} kValueLabels[] = {
    {Controller::AXIS_LEFT_TRIGGER, {583, 898}}, {Controller::AXIS_RIGHT_TRIGGER, {1337, 898}},
    {Controller::JOYSTICK_LEFT_X, {635, 487}},   {Controller::JOYSTICK_LEFT_Y, {488, 634}},
    {Controller::JOYSTICK_RIGHT_X, {1272, 556}}, {Controller::JOYSTICK_RIGHT_Y, {1125, 703}},
};

// Shared by both sticks and the d-pad, so a change resizes all three.
constexpr Size kStickSize(295, 295);
constexpr const char* kStickBackground = "vgc_xg/joystick_l_bg.png";
constexpr const char* kStickEffect = "vgc_xg/joystick_l_effect.png";
constexpr const char* kStickThumb = "vgc_xg/joystick_l_normal.png";

// Adds one to the engine's shared counter and lifts a negative result to 0. After a mode that
// zeroed it, the next raise gives 1.
void raiseDpadFlag() {
    int& flag = Controller::s_joystickMapDpadFlagRef;
    flag = flag + 1 < 0 ? 0 : flag + 1;
}

// The flag sits in a singleton and outlives this layer. It goes on for kWholeConfig and off for
// kNormal and kCustomConfig; the other modes leave it alone.
void setConfiguring(bool on) { Controller::KeyCodeMapManager::getInstance()->isConfiguring = on; }

} // namespace

// Without a selected pad, kKeyChecking and kWholeConfig match no real controller, so such a layer
// is useful for the free test only.
ControllerTestLayer* ControllerTestLayer::create() { return create(nullptr); }

ControllerTestLayer* ControllerTestLayer::create(Controller* controller) {
    return createNode<ControllerTestLayer>(controller);
}

// Looks in the translated names first, then in the fixed ones, and falls back to the number:
// BUTTON_A gives "[A]", code 18 gives "KEY_MENU" and a code in neither table, such as 7, gives
// "7".
std::string ControllerTestLayer::getKeyName(int keyCode) {
    // Holds text ids rather than texts: the map is built once, while getString runs on each call
    // and so can follow a change of language.
    static const std::map<int, const char*> kLocalized = {
        {Controller::JOYSTICK_LEFT_X, "controller_advanced_config_joystick_left_x"},
        {Controller::JOYSTICK_LEFT_Y, "controller_advanced_config_joystick_left_y"},
        {Controller::JOYSTICK_RIGHT_X, "controller_advanced_config_joystick_right_x"},
        {Controller::JOYSTICK_RIGHT_Y, "controller_advanced_config_joystick_right_y"},
        // The run's own tips name the d-pad directions and the stick presses.
        {Controller::BUTTON_DPAD_UP, "controller_advanced_config_whole_tips_6"},
        {Controller::BUTTON_DPAD_DOWN, "controller_advanced_config_whole_tips_7"},
        {Controller::BUTTON_DPAD_LEFT, "controller_advanced_config_whole_tips_8"},
        {Controller::BUTTON_DPAD_RIGHT, "controller_advanced_config_whole_tips_9"},
        {Controller::BUTTON_LEFT_THUMBSTICK, "controller_advanced_config_whole_tips_18"},
        {Controller::BUTTON_RIGHT_THUMBSTICK, "controller_advanced_config_whole_tips_23"},
    };
    static const std::map<int, const char*> kFixed = {
        {Controller::BUTTON_A, "[A]"},
        {Controller::BUTTON_B, "[B]"},
        {Controller::BUTTON_C, "[C]"},
        {Controller::BUTTON_X, "[X]"},
        {Controller::BUTTON_Y, "[Y]"},
        {Controller::BUTTON_Z, "[Z]"},
        {Controller::BUTTON_DPAD_CENTER, "BUTTON_DPAD_CENTER"},
        {Controller::BUTTON_LEFT_SHOULDER, "[LB]"},
        {Controller::BUTTON_RIGHT_SHOULDER, "[RB]"},
        {Controller::AXIS_LEFT_TRIGGER, "[LT]"},
        {Controller::AXIS_RIGHT_TRIGGER, "[RT]"},
        {Controller::BUTTON_START, "[START]"},
        {Controller::BUTTON_SELECT, "[SELECT]"},
        {Controller::BUTTON_PAUSE, "BUTTON_PAUSE"},
        {Controller::KEY_MAX, "KEY_MAX"},
        // The engine's keyboard-style codes of a pad's system keys.
        {6, "KEY_BACK"},
        {18, "KEY_MENU"},
        {21, "KEY_HOME"},
        {159, "KEY_DPAD_LEFT"},
        {160, "KEY_DPAD_RIGHT"},
        {161, "KEY_DPAD_UP"},
        {162, "KEY_DPAD_DOWN"},
        {163, "KEY_DPAD_CENTER"},
    };
    auto localized = kLocalized.find(keyCode);
    if (localized != kLocalized.end()) return Utils::getString(localized->second);
    auto fixed = kFixed.find(keyCode);
    if (fixed != kFixed.end()) return fixed->second;
    return std::to_string(keyCode);
}

ControllerTestLayer::~ControllerTestLayer() = default;

// The order of the three add calls matters: addConfigSteps reads key codes from the widgets and
// captures their pointers, so they must exist by then. The background is added first so that
// everything else draws over it.
bool ControllerTestLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    auto* background = cocos2d::ui::ImageView::create("vgc_xg/controller_bg.png");
    // Without this the widget would keep the size of its texture and the content size set next
    // would not hold.
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(Size(1323, 824));
    background->setPosition(Vec2(960, 540));
    addChild(background);
    addWidgets();
    addLabels();
    addConfigSteps();

    // Both listeners are tied to this node, so the dispatcher pauses them while the layer is off
    // stage and drops them with it; that is what lets the lambdas hold a bare `this`. A mode sent
    // before the layer has entered does not arrive.
    auto* dispatcher = getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kBehaviorMode, [this](cocos2d::EventCustom* e) { onModeChanged(e); }),
        this);
    auto* pads = cocos2d::EventListenerController::create();
    pads->onKeyDown = [this](Controller* c, int key, cocos2d::Event*) { onKeyDown(c, key); };
    pads->onKeyUp = [this](Controller* c, int key, cocos2d::Event*) { onKeyUp(c, key); };
    pads->onAxisEvent = [this](Controller* c, int key, cocos2d::Event*) { onAxis(c, key); };
    dispatcher->addEventListenerWithSceneGraphPriority(pads, this);
    return true;
}

// Creates the widgets and hands each its key codes and tip numbers. The layer keeps plain
// pointers; the child list is what keeps the widgets alive, so none may be removed while `buttons`
// or a config step refers to it.
void ControllerTestLayer::addWidgets() {
    for (const ButtonSpec& spec : kButtons) {
        const std::string stem = std::string("vgc_xg/button_") + spec.name;
        auto* button = TestControllerButton::create(stem + "_normal.png", stem + "_press.png");
        button->keyCode = spec.key;
        button->tipsIndex = spec.tips;
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        button->setContentSize(spec.size);
        button->setPosition(spec.centre);
        addChild(button);
        buttons[spec.key] = button;
    }
    const auto makeStick = [this](int x, int y, int press, int firstTip, Vec2 centre) {
        auto* stick = TestControllerJoystick::create(kStickBackground, kStickEffect, kStickThumb);
        stick->xKeyCode = x;
        stick->yKeyCode = y;
        stick->pressKeyCode = press;
        // Five consecutive tips in the order of the stick's steps: up, down, left, right, press.
        // The left stick starts at 14 and gets 14 to 18, the right one starts at 19 and gets 19 to
        // 23.
        for (int i = 0; i < 5; ++i) stick->tipsIndices[i] = firstTip + i;
        stick->setAnchorPoint(Vec2(0.5f, 0.5f));
        stick->setContentSize(kStickSize);
        stick->setPosition(centre);
        addChild(stick);
        return stick;
    };
    leftStick = makeStick(Controller::JOYSTICK_LEFT_X, Controller::JOYSTICK_LEFT_Y, Controller::BUTTON_LEFT_THUMBSTICK,
                          14, Vec2(488, 487));
    rightStick = makeStick(Controller::JOYSTICK_RIGHT_X, Controller::JOYSTICK_RIGHT_Y,
                           Controller::BUTTON_RIGHT_THUMBSTICK, 19, Vec2(1125, 556));
    dpad = TestControllerDpad::create("vgc_xg/dpad_direction_bg.png", "vgc_xg/dpad_direction_up_normal.png",
                                      "vgc_xg/dpad_direction_up_press.png", "vgc_xg/dpad_direction_down_normal.png",
                                      "vgc_xg/dpad_direction_down_press.png", "vgc_xg/dpad_direction_left_normal.png",
                                      "vgc_xg/dpad_direction_left_press.png", "vgc_xg/dpad_direction_right_normal.png",
                                      "vgc_xg/dpad_direction_right_press.png");
    // Up, down, left and right, matching steps 6 to 9 in addConfigSteps.
    dpad->tipsIndices = {{6, 7, 8, 9}};
    dpad->setAnchorPoint(Vec2(0.5f, 0.5f));
    dpad->setContentSize(kStickSize);
    dpad->setPosition(Vec2(795, 556));
    addChild(dpad);
}

// All labels start empty. Name, id and values are filled by pad events in the free test, the tip
// by announceStep.
void ControllerTestLayer::addLabels() {
    const auto label = [this](float size, Vec2 at) {
        auto* made = cocos2d::Label::createWithSystemFont("", "", size);
        made->setPosition(at);
        addChild(made);
        return made;
    };
    nameLabel = label(kDeviceFontSize, Vec2(960, 560));
    idLabel = label(kDeviceFontSize, Vec2(960, 520));
    for (const auto& value : kValueLabels) valueLabels[value.key] = label(kValueFontSize, value.at);
    tipsLabel = label(kTipsFontSize, Vec2(960, 130));
    // Anchored at its bottom edge, so a tip of several lines grows upwards from y = 130 instead of
    // running off the screen.
    tipsLabel->setAnchorPoint(Vec2(0.5f, 0));
    tipsLabel->setVisible(false);
}

// Builds the run as pairs of show and reset closures, which lets announceStep and answerStep treat
// buttons, d-pad directions and sticks alike.
void ControllerTestLayer::addConfigSteps() {
    const auto lit = [](TestControllerButton* button) {
        return ConfigStep{[button] { button->highlight(); }, [button] { button->unhighlight(); }, button->keyCode};
    };
    // Takes the thumb movement as a member pointer because four steps per stick differ only in
    // that. Up and down ask for the same Y axis key, left and right for the same X axis key; reset
    // centres the thumb for all of them.
    const auto stick = [](TestControllerJoystick* s, void (TestControllerJoystick::*show)(), int key) {
        return ConfigStep{[s, show] { (s->*show)(); }, [s] { s->thumbToCenter(); }, key};
    };
    const auto press = [](TestControllerJoystick* s) {
        return ConfigStep{[s] { s->highlight(); }, [s] { s->unhighlight(); }, s->pressKeyCode};
    };
    TestControllerDpad* pad = dpad;
    // The list must hold exactly kStepCount entries, since answerStep compares the counter with
    // that constant while announceStep indexes this vector. Position is also the tip number, so
    // moving a step means renumbering the tips in addWidgets and the texts behind
    // KeyConfig::tipText.
    configSteps = {
        lit(buttons[Controller::BUTTON_START]),
        lit(buttons[Controller::BUTTON_SELECT]),
        lit(buttons[Controller::BUTTON_LEFT_SHOULDER]),
        lit(buttons[Controller::BUTTON_RIGHT_SHOULDER]),
        lit(buttons[Controller::AXIS_LEFT_TRIGGER]),
        lit(buttons[Controller::AXIS_RIGHT_TRIGGER]),
        {[pad] { pad->highlightUp(); }, [pad] { pad->unhighlightUp(); }, Controller::BUTTON_DPAD_UP},
        {[pad] { pad->highlightDown(); }, [pad] { pad->unhighlightDown(); }, Controller::BUTTON_DPAD_DOWN},
        {[pad] { pad->highlightLeft(); }, [pad] { pad->unhighlightLeft(); }, Controller::BUTTON_DPAD_LEFT},
        {[pad] { pad->highlightRight(); }, [pad] { pad->unhighlightRight(); }, Controller::BUTTON_DPAD_RIGHT},
        lit(buttons[Controller::BUTTON_A]),
        lit(buttons[Controller::BUTTON_B]),
        lit(buttons[Controller::BUTTON_X]),
        lit(buttons[Controller::BUTTON_Y]),
        stick(leftStick, &TestControllerJoystick::thumbToUp, Controller::JOYSTICK_LEFT_Y),
        stick(leftStick, &TestControllerJoystick::thumbToDown, Controller::JOYSTICK_LEFT_Y),
        stick(leftStick, &TestControllerJoystick::thumbToLeft, Controller::JOYSTICK_LEFT_X),
        stick(leftStick, &TestControllerJoystick::thumbToRight, Controller::JOYSTICK_LEFT_X),
        press(leftStick),
        stick(rightStick, &TestControllerJoystick::thumbToUp, Controller::JOYSTICK_RIGHT_Y),
        stick(rightStick, &TestControllerJoystick::thumbToDown, Controller::JOYSTICK_RIGHT_Y),
        stick(rightStick, &TestControllerJoystick::thumbToLeft, Controller::JOYSTICK_RIGHT_X),
        stick(rightStick, &TestControllerJoystick::thumbToRight, Controller::JOYSTICK_RIGHT_X),
        press(rightStick),
    };
}

// Zeroing before the raise leaves the shared counter at exactly 1, whichever mode the layer was in
// when it left the stage.
void ControllerTestLayer::onExit() {
    Controller::s_joystickMapDpadFlagRef = 0;
    raiseDpadFlag();
    Layer::onExit();
}

// Uses find rather than operator[], so asking for an unknown key does not plant a null entry in
// the map.
TestControllerButton* ControllerTestLayer::getButton(int keyCode) const {
    auto it = buttons.find(keyCode);
    return it == buttons.end() ? nullptr : it->second;
}

cocos2d::Label* ControllerTestLayer::getValueLabel(int keyCode) const {
    auto it = valueLabels.find(keyCode);
    return it == valueLabels.end() ? nullptr : it->second;
}

// The pad travels as the event's user data and may be null. Dispatch is synchronous: listeners
// have run by the time this returns, so callers invoke it once their own state is settled.
void ControllerTestLayer::selectController() {
    getEventDispatcher()->dispatchCustomEvent(kSelected, selectedController);
}

// The new mode is stored before anything else, so that whatever the branches trigger already sees
// it through getMode().
void ControllerTestLayer::onModeChanged(cocos2d::EventCustom* event) {
    mode = intOf(event);
    switch (mode) {
    case kNormal:
        raiseDpadFlag();
        // Resets every step rather than the current one, because the free test and key checking
        // can leave any number of widgets lit.
        for (const ConfigStep& step : configSteps) step.reset();
        // Each axis event updates one coordinate and redraws with the remembered other one. Left
        // uncleared, an old Y would reappear with the next X movement.
        leftX = leftY = rightX = rightY = 0;
        leftStick->setThumbPosition(0, 0);
        rightStick->setThumbPosition(0, 0);
        nameLabel->setString("");
        idLabel->setString("");
        for (auto& value : valueLabels) value.second->setString("");
        // A latch left over from an aborted run would block the first analog answer of the next
        // one.
        axisLatch.clear();
        setConfiguring(false);
        tipsLabel->setVisible(false);
        selectController();
        break;
    case kWholeConfig:
        Controller::s_joystickMapDpadFlagRef = 0;
        setConfiguring(true);
        // announceStep shows step 0 and moves the counter to 1. From here on the step being asked
        // is always `stepCounter - 1`, and 0 means that none has been asked yet.
        stepCounter = 0;
        announceStep();
        tipsLabel->setVisible(true);
        selectController();
        break;
    case kCustomConfig:
        Controller::s_joystickMapDpadFlagRef = 0;
        FocusManager::setFocus(buttons[Controller::BUTTON_SELECT]->getButton());
        setConfiguring(false);
        tipsLabel->setVisible(false);
        selectController();
        break;
    case kKeyChecking:
        Controller::s_joystickMapDpadFlagRef = 0;
        break;
    // kFreeTest needs no setup: storing the mode is enough for hears() to let every pad through.
    default:
        break;
    }
}

// Gate for key presses and axis moves. A mode not named here, kFreeTest above all, accepts any
// pad; onKeyUp makes its own test because it must stay silent during the configuration run too.
bool ControllerTestLayer::hears(Controller* controller) const {
    if (mode == kNormal || mode == kCustomConfig) return false;
    if (mode == kKeyChecking || mode == kWholeConfig) return controller == selectedController;
    return true;
}

// Called on each accepted press or move, so with several pads connected the labels name the one
// used last.
void ControllerTestLayer::showDevice(Controller* controller) {
    if (mode != kFreeTest) return;
    nameLabel->setString(controller->getDeviceName());
    idLabel->setString(Utils::format("%d", controller->getDeviceId()));
}

// Tries buttons, then stick presses, then d-pad directions. A key the drawing lacks, such as
// BUTTON_C, falls through without effect.
void ControllerTestLayer::light(int key, bool lit) {
    if (auto* button = getButton(key)) {
        // The triggers light from their axis only.
        if (isTrigger(key)) return;
        lit ? button->highlight() : button->unhighlight();
        return;
    }
    TestControllerJoystick* stick = key == Controller::BUTTON_LEFT_THUMBSTICK    ? leftStick
                                    : key == Controller::BUTTON_RIGHT_THUMBSTICK ? rightStick
                                                                                 : nullptr;
    if (stick) {
        lit ? stick->highlight() : stick->unhighlight();
        return;
    }
    // The offset from BUTTON_DPAD_UP is cast straight to Direction, so the key codes must be
    // consecutive and both enums must list the directions in the same order.
    if (key >= Controller::BUTTON_DPAD_UP && key <= Controller::BUTTON_DPAD_RIGHT) {
        auto* button = dpad->getButton(static_cast<TestControllerDpad::Direction>(key - Controller::BUTTON_DPAD_UP));
        button->setHighlighted(lit);
    }
}

// Marks step `stepCounter` and asks for it.
void ControllerTestLayer::announceStep() {
    // Marker and tip both use the counter before it is raised, so the increment has to stay last.
    // Callers must make sure a step is left.
    configSteps[static_cast<size_t>(stepCounter)].show();
    tipsLabel->setString(Utils::getString("controller_advanced_config_whole_tips_set") +
                         KeyConfig::tipText(stepCounter));
    ++stepCounter;
}

// Maps `key` to the step being asked and moves on. With the counter at 5 the answer belongs to
// step 4, LT; announceStep then shows step 5 and leaves the counter at 6.
int ControllerTestLayer::answerStep(Controller* controller, int key) {
    const ConfigStep& step = configSteps[static_cast<size_t>(stepCounter - 1)];
    // Must come before the next step is shown: consecutive stick steps share one thumb, and a late
    // reset would centre the thumb that the new step has just moved.
    step.reset();
    // A refused or unchanged key moves the run on just the same.
    const int result = KeyConfig::remap(controller, step.keyCode, key);
    // The answer to step 23 arrives with the counter at 24, so no step is left to announce and the
    // run ends.
    if (stepCounter < kStepCount) {
        announceStep();
    } else {
        completeRun(controller);
    }
    return result;
}

// Returning to kNormal, reporting completion and releasing the stick press happen whether or not
// the save worked; only the success message depends on it.
void ControllerTestLayer::completeRun(Controller* controller) {
    const bool saved = KeyConfig::save(controller);
    sendMode(kNormal);
    sendSource(kWholeRunCompleted);
    // The right stick press answered the last step; whoever saw it go down
    // must not keep it held.
    Controller::triggerButtonEvent(controller->getDeviceName(), controller->getDeviceId(),
                                   Controller::BUTTON_RIGHT_THUMBSTICK, false, "");
    if (!saved) return;
    JoystickInfo* seat = JoystickManager::getInstance()->getJoystickInfoByController(selectedController);
    // Positions count from 0 and players from 1: position 0 is player 1, position 2 is player 3. A
    // pad without a seat, or with a negative position, is called player 1.
    const int player = seat && seat->position >= 0 ? seat->position + 1 : 1;
    auto* done = DialogMessage::create(nullptr);
    done->setMessage(Utils::format(
        Utils::getString("controller_advanced_config_whole_config_whole_success").c_str(), player));
    done->addButton(Utils::getString("common_sure"), true);
    done->show();
}

void ControllerTestLayer::onKeyDown(Controller* controller, int key) {
    if (!hears(controller)) return;
    if (mode == kWholeConfig) {
        // A stick or trigger held far out blocks button answers until it comes back. The counter
        // test keeps the index below from becoming -1.
        if (!heldAnalogKeys.empty() || stepCounter < 1) return;
        const int asked = configSteps[static_cast<size_t>(stepCounter - 1)].keyCode;
        if (isStick(asked) || isTrigger(asked)) return; // answered by the axis handler
        answerStep(controller, key);
        return;
    }
    showDevice(controller);
    light(key, true);
}

// Releases are ignored during the configuration run, where highlights belong to the steps: if
// SELECT was pressed to answer the START step, its release would otherwise put out the marker of
// the SELECT step that follows.
void ControllerTestLayer::onKeyUp(Controller* controller, int key) {
    if (mode != kFreeTest && !(mode == kKeyChecking && controller == selectedController)) return;
    light(key, false);
}

// In kWholeConfig a movement can answer the current step or release the latch and never reaches
// the drawing code below; in the free test and key checking it moves the drawn trigger or stick.
void ControllerTestLayer::onAxis(Controller* controller, int key) {
    if (!hears(controller)) return;
    const float v = controller->getKeyStatus(key).value;
    // Truncates towards zero. Thresholds and value labels work on this whole number, while the
    // trigger light and the thumb positions use the raw value.
    const int whole = static_cast<int>(v);
    const int magnitude = std::abs(whole);
    if (mode == kWholeConfig) {
        // Kept up to date before any early return, since onKeyDown relies on this set to know
        // whether an analog input is still out.
        if (isTrigger(key)) {
            whole > kTriggerHeld ? (void)heldAnalogKeys.insert(key) : (void)heldAnalogKeys.erase(key);
        } else if (isStick(key)) {
            magnitude > kStickHeld ? (void)heldAnalogKeys.insert(key) : (void)heldAnalogKeys.erase(key);
        }
        if (stepCounter < 1) return;
        const int asked = configSteps[static_cast<size_t>(stepCounter - 1)].keyCode;
        // The threshold follows the kind of key asked for, and the sign does not count: on a stick
        // step, -12000 answers just as 12000 does, while 10000 does not.
        const bool answers = (isStick(asked) && magnitude > kStickAnswer) ||
                             (isTrigger(asked) && magnitude > kTriggerAnswerLow && magnitude <= kTriggerAnswerHigh);
        if (answers) {
            // One push sends a stream of events. Without the latch, a stick held past the
            // threshold would answer the following stick steps one after another.
            if (!axisLatch.empty()) return; // the previous analog answer must come back to rest first
            // The moved input reports the asked key from now on: its return
            // to rest comes under that key.
            const int now = answerStep(controller, key) == -1 ? key : asked;
            // Renames the held entry along with the input. Its return to rest arrives as `now`, so
            // an entry under the old key would never be erased and would block every later button
            // step.
            if (heldAnalogKeys.erase(key)) heldAnalogKeys.insert(now);
            axisLatch.insert(now);
        } else if (axisLatch.count(key) && stepCounter >= 2) {
            // The counter has already advanced, so the step just answered is two back: after LT,
            // step 4, it stands at 6. The latch opens below 10000 for a stick and below 77 for a
            // trigger; exactly on the limit nothing happens.
            const int answered = configSteps[static_cast<size_t>(stepCounter - 2)].keyCode;
            if ((isStick(answered) && magnitude < kStickAnswer) ||
                (isTrigger(answered) && magnitude < kTriggerAnswerLow)) {
                axisLatch.clear();
            }
        }
        return;
    }
    showDevice(controller);
    // Values appear in the free test only; in key checking the labels stay as they are. Call it
    // only for keys listed in kValueLabels.
    const auto showValue = [this, key, whole] {
        if (mode == kFreeTest) valueLabels[key]->setString(Utils::format("%d", whole));
    };
    if (isTrigger(key)) {
        TestControllerButton* trigger = buttons[key];
        // Tests the raw value, so a slight pull of 0.4 lights the trigger although its label reads
        // 0.
        v == 0 ? trigger->unhighlight() : trigger->highlight();
        showValue();
        return;
    }
    switch (key) {
    case Controller::JOYSTICK_LEFT_X: leftX = v; break;
    case Controller::JOYSTICK_LEFT_Y: leftY = v; break;
    case Controller::JOYSTICK_RIGHT_X: rightX = v; break;
    case Controller::JOYSTICK_RIGHT_Y: rightY = v; break;
    // Leaves before showValue, so an unknown axis never reaches the label lookup.
    default: return;
    }
    showValue();
    // Only the four stick axes get this far, and both left ones have lower codes than the right
    // ones, so one comparison picks the stick.
    if (key <= Controller::JOYSTICK_LEFT_Y) {
        leftStick->setThumbPosition(leftX, leftY);
    } else {
        rightStick->setThumbPosition(rightX, rightY);
    }
}
