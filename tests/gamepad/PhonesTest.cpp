// Phones as gamepads on the loopback phone server: a test phone connects to
// the client's HelperServer on a pumped director, sends its frames and
// records every message the client answers.
#include "GamepadTestSupport.h"

#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventController.h"
#include "base/CCEventListener.h"
#include "base/CCEventListenerController.h"
#include "core/Utils.h"
#include "gamepad/HelperController.h"
#include "gamepad/HelperServer.h"
#include "gamepad/JoystickManager.h"
#include "phone/TestPhone.h"

#include <json/value.h>

#include <memory>

using namespace gamepadtest;
using cocos2d::Controller;
using phonetest::TestPhone;

namespace {

using Seats = std::vector<int>;

// One engine event of a phone's controller: a button (value 1 pressed, 0
// released) or an axis with its value.
struct PadEvent {
    bool axis;
    int key;
    float value;
    bool operator==(const PadEvent& other) const {
        return axis == other.axis && key == other.key && value == other.value;
    }
};

std::ostream& operator<<(std::ostream& out, const PadEvent& e) {
    return out << (e.axis ? "axis " : "button ") << e.key << "=" << e.value;
}

PadEvent button(int key, bool pressed) { return {false, key, pressed ? 1.0f : 0.0f}; }
PadEvent axis(int key, float value) { return {true, key, value}; }

// Every controller event as the engine raises it; the engine's own
// controller listeners leave out releases of keys that were never pressed.
class RawControllerListener : public cocos2d::EventListener {
public:
    static RawControllerListener* create(std::function<void(cocos2d::EventController*)> callback) {
        auto* listener = new RawControllerListener();
        listener->init(Type::GAME_CONTROLLER, cocos2d::EventListenerController::LISTENER_ID,
                       [callback](cocos2d::Event* event) { callback(static_cast<cocos2d::EventController*>(event)); });
        listener->autorelease();
        return listener;
    }
    bool checkAvailable() override { return true; }
    EventListener* clone() override { return nullptr; }
};

class Phones : public GamepadTest {
protected:
    void SetUp() override {
        GamepadTest::SetUp();
        HelperController::setClock([this] { return now; });
        HelperServer::setDefaultBindAddress("127.0.0.1");
        server = HelperServer::getInstance();
        server->acquire();
        ASSERT_TRUE(server->isRunning());
        port = server->boundPort();
        auto* listener = RawControllerListener::create([this](cocos2d::EventController* event) {
            Controller* c = event->getController();
            const int key = event->getKeyCode();
            switch (event->getControllerEventType()) {
            case cocos2d::EventController::ControllerEventType::BUTTON_STATUS_CHANGED:
                record(c, button(key, c->getKeyStatus(key).isPressed));
                break;
            case cocos2d::EventController::ControllerEventType::AXIS_STATUS_CHANGED:
                record(c, axis(key, c->getKeyStatus(key).value));
                break;
            default:
                break;
            }
        });
        cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -10);
    }
    void TearDown() override {
        phones.clear();
        if (server) server->release();
        GamepadTest::TearDown();
        HelperController::setClock(nullptr);
        HelperServer::setDefaultBindAddress("");
    }

    void record(Controller* controller, PadEvent event) {
        if (controller->getDeviceId() < 0) events.push_back(event);
    }

    // A phone that has connected and received its greeting.
    TestPhone& connect() {
        phones.push_back(std::make_unique<TestPhone>(port));
        TestPhone& phone = *phones.back();
        EXPECT_TRUE(phone.connected());
        EXPECT_TRUE(pumpUntil([&] { return !phone.ofType("LoginResult").empty(); })) << "no greeting";
        return phone;
    }
    // Sends and pumps until the phone has `more` messages more.
    void exchange(TestPhone& phone, const std::string& text, size_t more = 1) {
        const size_t before = phone.count();
        ASSERT_TRUE(phone.send(text));
        ASSERT_TRUE(pumpUntil([&] { return phone.count() >= before + more; })) << text;
    }
    // Sends input that has no answer and waits until the client has handled
    // it: a status request behind it is answered.
    void input(TestPhone& phone, const std::string& text) {
        ASSERT_TRUE(phone.send(text));
        exchange(phone, R"({"Type":"RequestJoystickStatus"})");
    }
    // The phone's seat as its latest status told it.
    static int seatOf(TestPhone& phone) { return phone.last("ResponseJoystickStatus")["MyPosition"].asInt(); }

    HelperServer* server = nullptr;
    int port = 0;
    HelperController::Clock::time_point now = HelperController::Clock::now();
    std::vector<std::unique_ptr<TestPhone>> phones;
    std::vector<PadEvent> events;
};

} // namespace

TEST_F(Phones, APhoneIsGreetedWithItsSeatAtOnce) {
    TestPhone& phone = connect();
    const std::vector<Json::Value> all = phone.messages();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["Type"].asString(), "ResponseJoystickStatus") << "the seat change is told first";
    EXPECT_EQ(all[0]["MyPosition"].asInt(), 0);
    const Json::Value& greeting = all[1];
    EXPECT_EQ(greeting["Type"].asString(), "LoginResult");
    EXPECT_EQ(greeting["Code"].asInt(), 0);
    EXPECT_EQ(greeting["Position"].asInt(), 0);
    EXPECT_EQ(greeting["ResponseForRequest"].asInt(), 0);
    EXPECT_EQ(greeting["AccountID"].asInt(), 7);
    EXPECT_EQ(greeting["DeviceUUID"].asString(), webapi_test::kDevice);
    EXPECT_EQ(greeting["LoginToken"].asString(), "") << "not paired";
    EXPECT_EQ(phone.texts()[1].back(), '\n');

    const JoystickInfo* seat = JoystickManager::getInstance()->getJoystickInfo(0);
    EXPECT_LT(seat->deviceId, 0);
    EXPECT_EQ(seat->name, Utils::getString("helper_title"));
    EXPECT_EQ(seat->controller->getFingerprint(), "zervaHelper" + std::to_string(seat->deviceId));
}

TEST_F(Phones, APhoneBehindFourPadsGetsNoSeat) {
    for (int id = 0; id < 4; ++id) connectPad(nameOf(id), id);
    TestPhone& phone = connect();
    ASSERT_EQ(phone.count(), 1u) << "no seat changed, so no status";
    EXPECT_EQ(phone.messages()[0]["Code"].asInt(), -2);
    EXPECT_EQ(phone.messages()[0]["Position"].asInt(), -1);
    exchange(phone, R"({"Type":"RequestJoystickStatus"})");
    EXPECT_EQ(seatOf(phone), -1);
}

TEST_F(Phones, FramesAreReassembledWhateverTheReadsCutAndAnsweredInOrder) {
    TestPhone& phone = connect();
    const size_t before = phone.count();
    // A header cut in two, a text cut in two, then three frames in one write.
    ASSERT_TRUE(phone.sendSplit(R"({"Type":"SwapPosition","NewPosition":2})", 1));
    ASSERT_TRUE(phone.sendSplit(R"({"Type":"SwapPosition","NewPosition":1})", 9));
    ASSERT_TRUE(phone.sendRaw(TestPhone::frame(R"({"Type":"SwapPosition","NewPosition":3})") +
                              TestPhone::frame("not json") +
                              TestPhone::frame(R"({"Type":"LoginRequest","Version":"3"})")));
    ASSERT_TRUE(pumpUntil([&] { return !phone.ofType("LoginResult").empty() && phone.ofType("LoginResult").size() == 2; }));
    std::vector<int> positions;
    for (const Json::Value& result : phone.ofType("SwapPositionResult")) positions.push_back(result["Position"].asInt());
    EXPECT_EQ(positions, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(phone.messages().back()["Type"].asString(), "LoginResult");
    EXPECT_EQ(phone.messages().back()["Position"].asInt(), 3);
    EXPECT_EQ(phone.messages().back()["ResponseForRequest"].asInt(), 1);
    EXPECT_GT(phone.count(), before);
}

TEST_F(Phones, BrokenMessagesGetNoAnswerAndTheConnectionGoesOn) {
    TestPhone& phone = connect();
    const size_t before = phone.count();
    for (const char* text : {"{", R"({"Type":5})", R"({"Type":"Unknown"})", R"({"Type":"Joystick","Buttons":1.5})",
                             R"({"Type":"SwapPosition","NewPosition":[1]})"}) {
        ASSERT_TRUE(phone.send(text));
    }
    exchange(phone, R"({"Type":"RequestJoystickStatus"})");
    EXPECT_EQ(phone.count(), before + 1) << "only the status request is answered";
    EXPECT_TRUE(events.empty());
}

TEST_F(Phones, AFrameOfLengthZeroIsSkippedAndTheConnectionGoesOn) {
    TestPhone& phone = connect();
    ASSERT_EQ(JoystickManager::getInstance()->getControllerCount(), 1);
    ASSERT_TRUE(phone.sendRaw(std::string(4, '\0')));
    exchange(phone, R"({"Type":"RequestJoystickStatus"})");
    EXPECT_EQ(seatOf(phone), 0);
    EXPECT_EQ(HelperController::openCount(), 1);
    EXPECT_FALSE(phone.closedByPeer());
}

TEST_F(Phones, ButtonsFireOnlyWhenTheyChangeAndTheFirstMessageOnlyReleases) {
    TestPhone& phone = connect();
    input(phone, R"({"Type":"Joystick","Buttons":4096,"LeftTrigger":0,"RightTrigger":0,"ThumbLX":0,"ThumbLY":0,"ThumbRX":0,"ThumbRY":0})");
    const std::vector<PadEvent> first = {
        button(1010, false), button(1011, false), button(1012, false), button(1013, false), button(1021, false),
        button(1022, false), button(1019, false), button(1020, false), button(1015, false), button(1016, false),
        axis(1017, 0),       axis(1018, 0),       button(1005, false), button(1007, false), button(1008, false),
        axis(1000, 0),       axis(1001, 0),       axis(1002, 0),       axis(1003, 0),       axis(1017, 0),
        axis(1018, 0),
    };
    EXPECT_EQ(events, first) << "A, held from the start, is not pressed";

    events.clear();
    input(phone, R"({"Type":"Joystick","Buttons":4096,"LeftTrigger":0,"RightTrigger":0,"ThumbLX":0,"ThumbLY":0,"ThumbRX":0,"ThumbRY":0})");
    EXPECT_EQ(events.size(), 6u) << "only the analog values";
    events.clear();
    input(phone, R"({"Type":"Joystick","Buttons":0,"LeftTrigger":0,"RightTrigger":0,"ThumbLX":0,"ThumbLY":0,"ThumbRX":0,"ThumbRY":0})");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], button(1004, false));
    events.clear();
    input(phone, R"({"Type":"Joystick","Buttons":12288,"LeftTrigger":0,"RightTrigger":0,"ThumbLX":0,"ThumbLY":0,"ThumbRX":0,"ThumbRY":0})");
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], button(1004, true));
    EXPECT_EQ(events[1], button(1005, true));
}

TEST_F(Phones, SticksAndTriggersAreScaledToTheEnginesRanges) {
    TestPhone& phone = connect();
    input(phone, R"({"Type":"Joystick","Buttons":0})");
    events.clear();
    input(phone, R"({"Type":"Joystick","Buttons":1048576,"LeftTrigger":255,"RightTrigger":51,"ThumbLX":32767,"ThumbLY":32767,"ThumbRX":-32767,"ThumbRY":0})");
    const std::vector<PadEvent> expected = {
        axis(1017, 32767), // the trigger bit pulls it all the way
        axis(1000, 32768), axis(1001, 32767), axis(1002, -32768), axis(1003, 0),
        axis(1017, 32767), // then the analog value, the last one the engine sees
        axis(1018, 6553.4f),
    };
    EXPECT_EQ(events, expected);

    events.clear();
    input(phone, R"({"Type":"Joystick","Buttons":0,"LeftTrigger":128})");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], axis(1017, 0)) << "the released trigger bit";
    EXPECT_EQ(events.back().key, 1018);
    EXPECT_NEAR(events.back().value, -128.5f, 0.01f) << "a missing value reads -1";
}

TEST_F(Phones, SeatRequestsFollowTheSeatRules) {
    connectPad("pad", 0);
    TestPhone& phone = connect(); // seat 1
    connectPad("other", 1);       // seat 2
    ASSERT_TRUE(pumpUntil([&] { return phone.ofType("ResponseJoystickStatus").size() == 2; }));
    const struct Case {
        const char* request;
        int code;
        int position;
        Seats after; // device ids; the phone is -9
    } cases[] = {
        {R"({"Type":"SwapPosition","NewPosition":3})", 0, 3, {0, -1, 1, -9}},
        {R"({"Type":"SwapPosition","NewPosition":3})", -2, 3, {0, -1, 1, -9}},
        {R"({"Type":"SwapPosition","NewPosition":4})", -1, 3, {0, -1, 1, -9}},
        {R"({"Type":"SwapPosition","NewPosition":0})", 0, 0, {-9, -1, 1, 0}},
        {R"({"Type":"SwapPosition","NewPosition":-1,"Position1":0,"Position2":0})", -2, -1, {-9, -1, 1, 0}},
        {R"({"Type":"SwapPosition","Position1":4,"Position2":0})", -1, -1, {-9, -1, 1, 0}},
        {R"({"Type":"SwapPosition","Position1":2,"Position2":1})", 0, -1, {-9, 1, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        const size_t before = phone.ofType("ResponseJoystickStatus").size();
        exchange(phone, c.request, c.code == 0 ? 3 : 2);
        const Json::Value result = phone.last("SwapPositionResult");
        EXPECT_EQ(result["Code"].asInt(), c.code);
        EXPECT_EQ(result["Position"].asInt(), c.position);
        EXPECT_EQ(phone.messages().back()["Type"].asString(), "ResponseJoystickStatus") << "the status follows";
        EXPECT_EQ(phone.ofType("ResponseJoystickStatus").size() - before, c.code == 0 ? 2u : 1u);
        Seats seats = seatIds();
        for (int& id : seats) id = id < -1 ? -9 : id;
        EXPECT_EQ(seats, c.after);
    }
}

TEST_F(Phones, TheStatusListsGamepadsPhonesAndFreeSeats) {
    connectPad("Pad zero", 0);
    TestPhone& phone = connect();
    connectPad("Pad one", 5);
    exchange(phone, R"({"Type":"RequestJoystickStatus"})");
    const Json::Value status = phone.messages().back();
    EXPECT_EQ(status["MyPosition"].asInt(), 1);
    const Json::Value& seats = status["Joysticks"];
    ASSERT_EQ(seats.size(), 4u);
    const struct {
        int type;
        std::string name;
        std::string fingerprint;
    } expected[] = {
        {1, "Pad zero", "fingerprint-0"},
        {3, Utils::getString("helper_title"), JoystickManager::getInstance()->getJoystickInfo(1)->controller->getFingerprint()},
        {1, "Pad one", "fingerprint-5"},
        {0, "--", "--"},
    };
    for (Json::ArrayIndex i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seats[i]["Position"].asInt(), static_cast<int>(i));
        EXPECT_EQ(seats[i]["Type"].asInt(), expected[i].type);
        EXPECT_EQ(seats[i]["Name"].asString(), expected[i].name);
        EXPECT_EQ(seats[i]["Fingerprint"].asString(), expected[i].fingerprint);
    }
}

TEST_F(Phones, PhonesAreNumberedForTheirToastsAndFreedNumbersAreReused) {
    connect();
    TestPhone& second = connect();
    phones.front()->close();
    ASSERT_TRUE(pumpUntil([] { return HelperController::openCount() == 1; }));
    connect();
    second.close();
    ASSERT_TRUE(pumpUntil([] { return HelperController::openCount() == 1; }));
    const std::vector<std::string> expected = {
        Utils::getString("helper_connect"),
        Utils::formatLocalized("helper_connect_no_first", 2),
        Utils::getString("helper_disconnect"),
        Utils::getString("helper_connect"),
        Utils::formatLocalized("helper_disconnect_no_first", 2),
    };
    EXPECT_EQ(toasts(log), expected);
    EXPECT_EQ(seatIds()[1], -1) << "the second phone's seat is free again";
}

TEST_F(Phones, OnlyThePairedPhoneGetsTheLoginTokenAndNoLogLineShowsIt) {
    int codeChanges = 0;
    cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        HelperServer::kCodeChangedEvent, [&](cocos2d::EventCustom*) { ++codeChanges; });
    TestPhone& stranger = connect();
    TestPhone& owner = connect();
    const std::string code = HelperServer::getPairing()->currentCode();
    exchange(stranger, R"({"Type":"LoginRequest","PairingCode":"WRONG"})");
    EXPECT_EQ(stranger.last("LoginResult")["LoginToken"].asString(), "");
    exchange(owner, R"({"Type":"LoginRequest","PairingCode":")" + code + "\"}");
    EXPECT_EQ(owner.last("LoginResult")["LoginToken"].asString(), webapi_test::kToken);
    EXPECT_EQ(owner.last("LoginResult")["ResponseForRequest"].asInt(), 1);
    EXPECT_EQ(codeChanges, 1) << "the spent code is replaced, and the change announced";
    EXPECT_NE(HelperServer::getPairing()->currentCode(), code);
    EXPECT_NE(HelperServer::qrText("http://host/x").find(HelperServer::getPairing()->currentCode()), std::string::npos);
    exchange(stranger, R"({"Type":"LoginRequest","PairingCode":")" + code + "\"}");
    EXPECT_EQ(stranger.last("LoginResult")["LoginToken"].asString(), "") << "a spent code pairs nobody";
    exchange(owner, R"({"Type":"LoginRequest"})");
    EXPECT_EQ(owner.last("LoginResult")["LoginToken"].asString(), webapi_test::kToken) << "paired once, paired";

    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find(webapi_test::kToken), std::string::npos) << line;
        EXPECT_EQ(line.find(code), std::string::npos) << line;
    }
}

TEST_F(Phones, ThreeWrongCodesCloseThePhoneAndGiveItsSeatBack) {
    TestPhone& guesser = connect();
    ASSERT_EQ(JoystickManager::getInstance()->getControllerCount(), 1);
    const int id = JoystickManager::getInstance()->getJoystickInfo(0)->deviceId;
    exchange(guesser, R"({"Type":"LoginRequest","PairingCode":"GUESS1"})");
    exchange(guesser, R"({"Type":"LoginRequest","PairingCode":"GUESS2"})");
    ASSERT_TRUE(guesser.send(R"({"Type":"LoginRequest","PairingCode":"GUESS3"})"));
    ASSERT_TRUE(pumpUntil([&] { return guesser.closedByPeer() && HelperController::openCount() == 0; }));
    EXPECT_EQ(JoystickManager::getInstance()->getControllerCount(), 0) << "a phone closed by the client leaves";
    EXPECT_EQ(Controller::getControllerByDeviceId(id), nullptr) << "its engine controller is gone too";
    EXPECT_EQ(toasts(log).back(), Utils::getString("helper_disconnect"));
}

TEST_F(Phones, SilentUnpairedPhonesAreClosedPairedOnesStay) {
    TestPhone& silent = connect();
    TestPhone& paired = connect();
    exchange(paired, R"({"Type":"LoginRequest","PairingCode":")" + HelperServer::getPairing()->currentCode() + "\"}");
    now += std::chrono::seconds(PhonePairing::kDefaultIdleSeconds - 1);
    pump.advance(1.5);
    EXPECT_EQ(HelperController::openCount(), 2) << "not yet idle long enough";

    now += std::chrono::seconds(2);
    ASSERT_TRUE(pumpUntil([&] { return silent.closedByPeer() && HelperController::openCount() == 1; }));
    EXPECT_EQ(seatIds()[0], -1);
    exchange(paired, R"({"Type":"RequestJoystickStatus"})");
    EXPECT_EQ(seatOf(paired), 1);
}

TEST_F(Phones, AFifthPhoneIsClosedAtOnce) {
    for (int i = 0; i < 4; ++i) connect();
    TestPhone fifth(port);
    ASSERT_TRUE(fifth.connected());
    ASSERT_TRUE(pumpUntil([&] { return fifth.closedByPeer(); }));
    EXPECT_EQ(fifth.count(), 0u);
    EXPECT_EQ(HelperController::openCount(), 4);
    EXPECT_EQ(JoystickManager::getInstance()->getControllerCount(), 4);
}

TEST_F(Phones, PhonesOutliveTheServerAndANewHomePageListensAgain) {
    TestPhone& early = connect();
    server->acquire(); // a second home page
    server->release();
    EXPECT_TRUE(server->isRunning());
    server->release(); // the last one
    server = nullptr;
    exchange(early, R"({"Type":"RequestJoystickStatus"})");
    EXPECT_EQ(seatOf(early), 0) << "the phone still plays";

    server = HelperServer::getInstance();
    server->acquire();
    ASSERT_TRUE(server->isRunning());
    port = server->boundPort();
    TestPhone& late = connect();
    EXPECT_EQ(late.last("LoginResult")["Position"].asInt(), 1);
    // The pairing went over to the new server: the code still works.
    exchange(late, R"({"Type":"LoginRequest","PairingCode":")" + HelperServer::getPairing()->currentCode() + "\"}");
    EXPECT_EQ(late.last("LoginResult")["LoginToken"].asString(), webapi_test::kToken);
}

TEST_F(Phones, ShutdownClosesEveryPhoneBeforeTheSeatsGo) {
    TestPhone& first = connect();
    TestPhone& second = connect();
    const size_t toastsBefore = toasts(log).size();
    JoystickManager::destroyInstance();
    EXPECT_EQ(HelperController::openCount(), 0);
    EXPECT_TRUE(first.closedByPeer() || pumpUntil([&] { return first.closedByPeer(); }));
    EXPECT_TRUE(pumpUntil([&] { return second.closedByPeer(); }));
    for (Controller* controller : Controller::getAllController()) {
        EXPECT_GE(controller->getDeviceId(), 0) << "no phone is left posing as a pad";
    }
    EXPECT_EQ(toasts(log).size(), toastsBefore) << "nobody is told on the way out";
    // What the readers queued before the close finds the phones closed.
    pump.frames(2);
}
