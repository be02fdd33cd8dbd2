/*
 * Sends controller input through the static trigger calls and checks what comes out: listener
 * callbacks, key status and rumble. The fixture's listener writes every callback into a log as a
 * short text, so one comparison covers both the events and their order. Input passes through the
 * key map named by the controller's fingerprint before it is reported, which the last two tests
 * use to swap keys. Controllers, backend and key maps are shared by the process: TearDown clears
 * the first two, and the tests that change key maps clear those themselves.
 */
#include "EngineTestSupport.h"

#include <string>
#include <vector>

using namespace cocos2d;
using enginetest::EngineTest;

namespace {

// The numbers are written out so that renumbering the enum stops the build. The expected logs
// below spell out the same values, such as "down 1004" for A.
static_assert(Controller::JOYSTICK_LEFT_X == 1000, "left stick x");
static_assert(Controller::BUTTON_A == 1004, "A");
static_assert(Controller::BUTTON_B == 1005, "B");
static_assert(Controller::BUTTON_X == 1007, "X");
static_assert(Controller::BUTTON_Y == 1008, "Y");
static_assert(Controller::BUTTON_DPAD_UP == 1010, "d-pad up");
static_assert(Controller::BUTTON_DPAD_RIGHT == 1013, "d-pad right");
static_assert(Controller::BUTTON_DPAD_CENTER == 1014, "d-pad centre");
static_assert(Controller::BUTTON_LEFT_SHOULDER == 1015, "LB");
static_assert(Controller::BUTTON_RIGHT_SHOULDER == 1016, "RB");
static_assert(Controller::AXIS_LEFT_TRIGGER == 1017, "LT");
static_assert(Controller::AXIS_RIGHT_TRIGGER == 1018, "RT");
static_assert(Controller::BUTTON_RIGHT_THUMBSTICK == 1020, "right stick press");
static_assert(Controller::BUTTON_PAUSE == 1023, "pause");
static_assert(Controller::KEY_MAX == 1024, "no key");

class RecordingBackend : public ControllerBackend {
public:
    // Writes a call as device, left and right, so a full-strength rumble on device 3 reads
    // "3:65535,65535".
    void rumble(int deviceId, int left, int right) override {
        calls.push_back(std::to_string(deviceId) + ":" + std::to_string(left) + "," + std::to_string(right));
    }
    std::vector<std::string> calls;
};

// A program-made controller, as the focus key turbo makes one.
class TempController : public Controller {};

class ControllerTest : public EngineTest {
protected:
    void SetUp() override {
        runEmptyScene();
        listener = EventListenerController::create();
        listener->onConnected = [this](Controller* c, Event*) { log.push_back("connect " + c->getDeviceName()); };
        listener->onDisconnected = [this](Controller* c, Event*) { log.push_back("disconnect " + c->getDeviceName()); };
        listener->onKeyDown = [this](Controller*, int key, Event*) { log.push_back("down " + std::to_string(key)); };
        listener->onKeyUp = [this](Controller*, int key, Event*) { log.push_back("up " + std::to_string(key)); };
        // The callback is given the key but not the value, which is read from the controller. The
        // status must therefore be updated before the event goes out.
        listener->onAxisEvent = [this](Controller* c, int key, Event*) {
            log.push_back("axis " + std::to_string(key) + " " +
                          std::to_string(static_cast<int>(c->getKeyStatus(key).value)));
        };
        // A fixed priority ties the listener to no node, and a negative one puts it ahead of the
        // scene's own listeners.
        dispatcher()->addEventListenerWithFixedPriority(listener, -2);
    }
    void TearDown() override {
        // Controllers are kept outside the fixture; one left connected could be found by its id in
        // the next test.
        Controller::removeAllControllers();
        Controller::setBackend(nullptr);
    }
    EventListenerController* listener = nullptr;
    std::vector<std::string> log;
};

TEST_F(ControllerTest, TriggeredEventsAreDispatchedBeforeTheCallReturns) {
    Controller::triggerConnectEvent("pad", 7, "zervaHelper7");
    // No frame has been pumped, so the event cannot have waited in a queue.
    EXPECT_EQ(log, std::vector<std::string>{"connect pad"});
    Controller* pad = Controller::getControllerByDeviceId(7);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->getFingerprint(), "zervaHelper7");
    // The id is already connected, so this must add no second "connect" line to the list below.
    Controller::triggerConnectEvent("pad", 7, "zervaHelper7"); // already connected
    Controller::triggerButtonEvent("pad", 7, Controller::BUTTON_A, true, "zervaHelper7");
    EXPECT_TRUE(pad->getKeyStatus(Controller::BUTTON_A).isPressed);
    Controller::triggerButtonEvent("pad", 7, Controller::BUTTON_A, false, "zervaHelper7");
    Controller::triggerAxisEvent("pad", 7, Controller::JOYSTICK_LEFT_X, -32767.0f, "zervaHelper7");
    Controller::triggerDisconnectEvent("pad", 7, "zervaHelper7");
    EXPECT_EQ(log, (std::vector<std::string>{"connect pad", "down 1004", "up 1004", "axis 1000 -32767",
                                             "disconnect pad"}));
    // Looked up afresh, since the pointer from before the disconnect can no longer be relied on.
    EXPECT_EQ(Controller::getControllerByDeviceId(7), nullptr);
}

TEST_F(ControllerTest, ButtonsOfAnUnknownDeviceComeWithoutAConnectEvent) {
    // Device 0 was not announced by a connect. Its button still comes through, and the log shows
    // no "connect" line before it.
    Controller::triggerButtonEvent("ZERVAJOYSTICK_DEFAULTNAME", 0, Controller::BUTTON_B, true, "");
    EXPECT_EQ(log, std::vector<std::string>{"down 1005"});
}

TEST_F(ControllerTest, AProgramMadeControllerReportsFromItsKeyStatus) {
    TempController controller;
    // The status is set by hand because no trigger call is involved: the controller is a local
    // object, and the event carries a pointer to it.
    controller.setPreviousKeyStatus(Controller::BUTTON_DPAD_DOWN, false, 0, false);
    controller.setKeyStatus(Controller::BUTTON_DPAD_DOWN, true, Controller::BUTTON_DPAD_DOWN, false);
    EventController down(EventController::ControllerEventType::BUTTON_STATUS_CHANGED, &controller,
                         static_cast<int>(Controller::BUTTON_DPAD_DOWN));
    down.setTag("FOCUSMANAGER_REPEAT_NAME");
    dispatcher()->dispatchEvent(&down);
    controller.setPreviousKeyStatus(Controller::BUTTON_DPAD_DOWN, true, 0, false);
    controller.setKeyStatus(Controller::BUTTON_DPAD_DOWN, false, 0, false);
    // The same event object as before. What changed is the controller's status, and that turns
    // "down 1011" into "up 1011".
    dispatcher()->dispatchEvent(&down);
    EXPECT_EQ(log, (std::vector<std::string>{"down 1011", "up 1011"}));
}

TEST_F(ControllerTest, RumbleGoesToTheBackendClamped) {
    RecordingBackend backend;
    Controller::setBackend(&backend);
    Controller::triggerConnectEvent("pad", 3, "fp");
    // 65535 is the top of the range and passes unchanged; 70000 is cut to it.
    Controller::getControllerByDeviceId(3)->shock(65535, 70000);
    EXPECT_EQ(backend.calls, std::vector<std::string>{"3:65535,65535"});
}

TEST_F(ControllerTest, KeyMapsSwapAssignmentsAndSurviveAReload) {
    // Gives the test a home directory of its own, so the saved map stays out of the real one.
    enginetest::IsolatedHome home;
    // Drops maps already in memory, so the load below does not return one that an earlier test
    // changed.
    Controller::KeyCodeMapManager::getInstance()->clear();
    Controller::KeyCodeMap* map = Controller::KeyCodeMapManager::getInstance()->loadKeyCodeMap("pad-1");
    // Assigning a key to itself changes nothing and returns 0; 12 is not a controller key and is
    // refused with -1. A swap returns a key code, as below.
    EXPECT_EQ(map->setControllerKeyMap(Controller::BUTTON_A, Controller::BUTTON_A), 0);
    EXPECT_EQ(map->setControllerKeyMap(Controller::BUTTON_A, 12), -1);
    // The input that gave B now gives A, and the one that gave A gives B.
    EXPECT_EQ(map->setControllerKeyMap(Controller::BUTTON_A, Controller::BUTTON_B), Controller::BUTTON_B);
    EXPECT_EQ(map->translate(Controller::BUTTON_B), Controller::BUTTON_A);
    EXPECT_EQ(map->translate(Controller::BUTTON_A), Controller::BUTTON_B);
    EXPECT_TRUE(map->save());
    // Resets the map in memory but not the file. The swap seen after the reload can then have come
    // only from what was saved.
    map->setDefault();
    EXPECT_EQ(map->translate(Controller::BUTTON_B), Controller::BUTTON_B);
    map->setKeyCodeMapFromFile();
    EXPECT_EQ(map->translate(Controller::BUTTON_B), Controller::BUTTON_A);

    // The fingerprint is the name under which the map was loaded, which is how this pad comes to
    // use the swapped keys.
    Controller::triggerConnectEvent("pad", 9, "pad-1");
    // Removes the "connect" line, so the log holds the button alone.
    log.clear();
    Controller::triggerButtonEvent("pad", 9, Controller::BUTTON_B, true, "pad-1");
    // Input B, 1005, is reported as A, 1004.
    EXPECT_EQ(log, std::vector<std::string>{"down 1004"});
    Controller::KeyCodeMapManager::getInstance()->clear();
}

TEST_F(ControllerTest, AButtonHeldThroughARemapReleasesTheKeyItPressed) {
    enginetest::IsolatedHome home;
    Controller::KeyCodeMapManager::getInstance()->clear();
    Controller::triggerConnectEvent("pad", 9, "pad-2");
    Controller* pad = Controller::getControllerByDeviceId(9);
    log.clear();
    // START is not yet re-mapped, so this press is reported as 1021.
    Controller::triggerButtonEvent("pad", 9, Controller::BUTTON_START, true, "pad-2");
    // Re-mapped while held, as a key repair does on the press.
    Controller::KeyCodeMapManager::getInstance()->loadKeyCodeMap("pad-2")->setControllerKeyMap(
        Controller::BUTTON_SELECT, Controller::BUTTON_START);
    Controller::triggerButtonEvent("pad", 9, Controller::BUTTON_START, false, "pad-2");
    // The release must go to the key the press was reported as. Translated by the new map it would
    // release 1022 and leave 1021 held.
    EXPECT_FALSE(pad->getKeyStatus(Controller::BUTTON_START).isPressed) << "no key stays held";
    // The next press of the input gives the new key, down and up.
    Controller::triggerButtonEvent("pad", 9, Controller::BUTTON_START, true, "pad-2");
    Controller::triggerButtonEvent("pad", 9, Controller::BUTTON_START, false, "pad-2");
    // The first pair keeps the key from before the change, 1021, for both halves. The second pair
    // is the same input under the new map, 1022.
    EXPECT_EQ(log, (std::vector<std::string>{"down 1021", "up 1021", "down 1022", "up 1022"}));
    Controller::KeyCodeMapManager::getInstance()->clear();
}

} // namespace
