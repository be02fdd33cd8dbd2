// Game controllers through SDL, with a virtual pad standing in for a real one.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "cocos2d.h"
#include "base/CCControllerSDL.h"

using namespace cocos2d;

namespace {

// Runs the SDL backend against virtual pads and writes each controller event to log_ as a line of
// text, so a test can compare both the events and their order.
class ControllerSDL : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL holds back joystick input while the program has no focused window. These tests open
        // none, so without the hint no press would arrive.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // The callbacks capture the fixture, so the listener must not outlive it. TearDown
        // destroys the Director, whose dispatcher holds it.
        auto* listener = EventListenerController::create();
        listener->onConnected = [this](Controller* c, Event*) {
            log_.push_back("connect " + c->getDeviceName());
            fingerprint_ = c->getFingerprint();
        };
        listener->onDisconnected = [this](Controller*, Event*) { log_.push_back("disconnect"); };
        listener->onKeyDown = [this](Controller*, int key, Event*) { log_.push_back("down " + std::to_string(key)); };
        listener->onKeyUp = [this](Controller*, int key, Event*) { log_.push_back("up " + std::to_string(key)); };
        // The value is read back from the controller, not from the event, so the log also shows
        // that the key's status was already updated when the listener ran. The cast drops any
        // fraction.
        listener->onAxisEvent = [this](Controller* c, int key, Event*) {
            log_.push_back("axis " + std::to_string(key) + " " +
                           std::to_string(static_cast<int>(c->getKeyStatus(key).value)));
        };
        // The listener goes in before the backend and discovery start, so no connect can slip past
        // it. It belongs to no node, hence the fixed priority, which cocos2d does not allow to be
        // 0.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        SDLControllerBackend::install();
        Controller::startDiscoveryController();
    }
    void TearDown() override {
        Controller::stopDiscoveryController();
        SDLControllerBackend::uninstall();
        Controller::removeAllControllers();
        Director::destroyInstance();
    }
    // Carries virtual input to the listeners: the update makes SDL turn the pads' new state into
    // events, and the loop hands them to the backend until the queue is empty. Tests pump after
    // each change, because a press and release between two updates would leave no difference to
    // report.
    void pump() {
        SDL_Event e;
        SDL_JoystickUpdate();
        while (SDL_PollEvent(&e)) SDLControllerBackend::getInstance()->handleEvent(e);
    }
    std::vector<std::string> log_;
    std::string fingerprint_;
};

TEST_F(ControllerSDL, VirtualPadConnectsPressesMovesAndUnplugs) {
    // The result is a device index, not an instance id. The detach below takes this index, while
    // an open joystick is looked up by its instance id.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    ASSERT_EQ(SDLControllerBackend::getInstance()->getOpenCount(), 1u);
    ASSERT_FALSE(log_.empty());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(log_[0].rfind("connect ", 0), 0u);
    // An SDL GUID has 16 bytes, two hex digits each.
    EXPECT_EQ(fingerprint_.size(), 32u) << "the GUID as hex text";
    // Drops the connect and whatever came with it, so the comparison below sees only the test's
    // own input.
    log_.clear();

    // This finds only a joystick that is already open. The backend opened it during the pump
    // above, and before that the result would be null.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    pump();
    // SDL counts up as negative and the engine counts it as positive, so the axis is turned round.
    // Plain negation of -32768 would give 32768, and the log expects it held to 32767.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    pump();
    // Triggers use a range of their own: SDL's 0 to 32767 becomes 0 to 255, so a full pull logs
    // 255.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pump();
    EXPECT_EQ(log_, (std::vector<std::string>{"down 1004", "up 1004", "axis 1001 32767", "axis 1018 255"}));

    log_.clear();
    SDL_JoystickDetachVirtual(index);
    pump();
    // SDL lets go of held inputs first; the disconnect comes last.
    ASSERT_FALSE(log_.empty());
    EXPECT_EQ(log_.back(), "disconnect");
    EXPECT_EQ(SDLControllerBackend::getInstance()->getOpenCount(), 0u);
}

// The program's own pads (the on-screen controller, the hint bar) post by
// name and device id; an id they share with a plugged-in pad leaves that pad
// alone, its keys and its connection both.
TEST_F(ControllerSDL, AProgramPadWithTheSameIdLeavesTheRealPadUntouched) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    ASSERT_EQ(Controller::getAllController().size(), 1u);
    Controller* pad = Controller::getAllController()[0];
    // For a plugged-in pad the device id is SDL's instance id, which is why it can find the
    // joystick again further down.
    const int id = pad->getDeviceId();
    const std::string kOwn = "ZERVAJOYSTICK_DEFAULTNAME";

    // No connect was posted for this name. The first event from an unknown pair of name and id
    // adds the controller itself, which the count of two confirms.
    Controller::triggerButtonEvent(kOwn, id, Controller::BUTTON_A, true, kOwn);
    Controller::triggerAxisEvent(kOwn, id, Controller::JOYSTICK_LEFT_X, 100.0f, kOwn);
    ASSERT_EQ(Controller::getAllController().size(), 2u) << "the program's pad is a device of its own";
    EXPECT_FALSE(pad->getKeyStatus(Controller::BUTTON_A).isPressed);
    EXPECT_EQ(pad->getKeyStatus(Controller::JOYSTICK_LEFT_X).value, 0.0f);
    Controller::triggerButtonEvent(kOwn, id, Controller::BUTTON_A, false, kOwn);

    Controller::triggerDisconnectEvent(kOwn, id, kOwn);
    ASSERT_EQ(Controller::getAllController().size(), 1u);
    // The same object as before, not a new one under the same id, so pointers held to the real pad
    // stay good.
    EXPECT_EQ(Controller::getAllController()[0], pad);
    EXPECT_TRUE(pad->isConnected());
    // A second connect under the pad's id by another name is another device.
    Controller::triggerConnectEvent(kOwn, id, kOwn);
    EXPECT_EQ(Controller::getAllController().size(), 2u);
    Controller::triggerDisconnectEvent(kOwn, id, kOwn);

    // The real pad still reports.
    log_.clear();
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    // Exactly one line: the press reaches the listener once, from the real pad, although another
    // pad had used the same id.
    EXPECT_EQ(log_, (std::vector<std::string>{"down 1004"}));
    EXPECT_TRUE(pad->getKeyStatus(Controller::BUTTON_A).isPressed);
    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_TRUE(Controller::getAllController().empty());
}

TEST_F(ControllerSDL, ShockRumblesThePadWithItsNameAndMotors) {
    // The driver callback writes here through the userdata pointer, so this must outlive the pad.
    // The test detaches the pad before it returns.
    struct Rumble {
        int calls = 0;
        Uint16 low = 0, high = 0;
    } rumble;
    // The empty braces zero the whole description, so the callbacks not set below are null and SDL
    // passes over them.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    desc.userdata = &rumble;
    // SDL takes a plain function pointer, so the lambda may capture nothing and gets its record
    // through userdata. Returning 0 tells SDL that the rumble worked.
    desc.Rumble = [](void* userdata, Uint16 low, Uint16 high) {
        auto* r = static_cast<Rumble*>(userdata);
        ++r->calls;
        r->low = low;
        r->high = high;
        return 0;
    };
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    ASSERT_EQ(Controller::getAllController().size(), 1u);
    Controller* pad = Controller::getAllController()[0];
    EXPECT_EQ(pad->getDeviceName(), "Test Pad");
    // 70000 does not fit the driver's 16 bits. A bare conversion would wrap it to 4464, a weak
    // rumble in place of the strongest.
    pad->shock(1000, 70000);
    EXPECT_GE(rumble.calls, 1);
    EXPECT_EQ(rumble.low, 1000);
    EXPECT_EQ(rumble.high, 65535) << "motor strengths are capped";
    pad->shock(0, 0);
    EXPECT_EQ(rumble.low, 0);
    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_TRUE(Controller::getAllController().empty());
}

// Checks the mapping functions alone. They are static, so neither a pad nor an installed backend
// is needed.
TEST(ControllerSDLMapping, ButtonsAndAxesKeepTheProgramsRanges) {
    EXPECT_EQ(SDLControllerBackend::engineButton(SDL_CONTROLLER_BUTTON_B), 1005);
    EXPECT_EQ(SDLControllerBackend::engineButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), 1013);
    EXPECT_EQ(SDLControllerBackend::engineButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), 1015);
    EXPECT_EQ(SDLControllerBackend::engineButton(SDL_CONTROLLER_BUTTON_START), 1021);
    EXPECT_EQ(SDLControllerBackend::engineAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT), 1017);
    // The lowest input is raised by one, so that both directions reach the same distance, 32767.
    EXPECT_EQ(SDLControllerBackend::engineAxisValue(1000, -32768), -32767);
    EXPECT_EQ(SDLControllerBackend::engineAxisValue(1001, 32767), -32767);
    // 16384 of 32767 is a little over half of 255, about 127.5, and must come out as 128. A
    // negative trigger reading, as in the next line, is held at 0.
    EXPECT_EQ(SDLControllerBackend::engineAxisValue(1017, 16384), 128);
    EXPECT_EQ(SDLControllerBackend::engineAxisValue(1017, -5), 0);
}

} // namespace
