// Phones as gamepads on the loopback phone server: a test phone connects to
// the client's HelperServer on a pumped director, pairs with the code of the
// QR text as the app does, sends its frames and records every message the
// client answers; strangers and floods meet the bounds of the port.
#include "GamepadTestSupport.h"
#include "testing/Patience.h"

#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventController.h"
#include "base/CCEventListener.h"
#include "base/CCEventListenerController.h"
#include "base/CCScheduler.h"
#include "core/Utils.h"
#include "gamepad/HelperController.h"
#include "gamepad/HelperServer.h"
#include "gamepad/JoystickManager.h"
#include "net/tcp/PhoneReplies.h"
#include "phone/ConnectionFlood.h"
#include "phone/PhoneRelay.h"
#include "phone/TestPhone.h"

#include <json/json.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

    // A phone that has connected and received its greeting: a stranger.
    TestPhone& stranger(TestPhone::Reading reading = TestPhone::Reading::On) {
        phones.push_back(std::make_unique<TestPhone>(port, reading));
        TestPhone& phone = *phones.back();
        EXPECT_TRUE(phone.connected());
        EXPECT_TRUE(pumpUntil([&] { return !phone.greeting().isNull(); })) << "no greeting";
        return phone;
    }
    // Logs in with the code and pumps until the answer came.
    Json::Value login(TestPhone& phone, const std::string& code) {
        const size_t before = phone.ofType("LoginResult").size();
        EXPECT_TRUE(phone.login(code));
        EXPECT_TRUE(pumpUntil([&] { return phone.ofType("LoginResult").size() > before; })) << "no answer";
        return phone.last("LoginResult");
    }
    // A phone that has paired with the code on screen: a gamepad.
    TestPhone& connect(TestPhone::Reading reading = TestPhone::Reading::On) {
        TestPhone& phone = stranger(reading);
        login(phone, HelperServer::getPairing()->currentCode());
        return phone;
    }
    // A greeted phone logs in with the code on screen, gets the account's
    // token sealed for it, and leaves again; `meanwhile` runs at every frame.
    void pairsAndLeaves(TestPhone& phone, const std::function<void()>& meanwhile = [] {}) {
        ASSERT_TRUE(phone.login(HelperServer::getPairing()->currentCode()));
        ASSERT_TRUE(pumpUntil([&] {
            meanwhile();
            return phone.ofType("LoginResult").size() == 2 || phone.closedByPeer();
        }));
        const Json::Value answer = phone.last("LoginResult");
        ASSERT_EQ(answer["ResponseForRequest"].asInt(), 1) << "closed before its answer";
        EXPECT_EQ(answer["Code"].asInt(), 0);
        EXPECT_EQ(phone.identity(answer)["LoginToken"].asString(), webapi_test::kToken);
        phone.close();
        ASSERT_TRUE(pumpUntil([&] {
            meanwhile();
            return JoystickManager::getInstance()->getControllerCount() == 0;
        }));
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
    static size_t pendingUiTasks() {
        return cocos2d::Director::getInstance()->getScheduler()->pendingFunctionCount();
    }
    int count(const PadEvent& wanted) const {
        return static_cast<int>(std::count(events.begin(), events.end(), wanted));
    }

    HelperServer* server = nullptr;
    int port = 0;
    HelperController::Clock::time_point now = HelperController::Clock::now();
    std::vector<std::unique_ptr<TestPhone>> phones;
    std::vector<PadEvent> events;
};

} // namespace


TEST_F(Phones, AStrangerHoldsNoSeatUntilItPairsThenFindsTheAccountSealed) {
    TestPhone& phone = stranger();
    const Json::Value greeting = phone.greeting();
    EXPECT_EQ(greeting["Code"].asInt(), PhoneReplies::kNotPairedCode);
    EXPECT_EQ(greeting["Position"].asInt(), -1);
    EXPECT_EQ(greeting["ResponseForRequest"].asInt(), 0);
    EXPECT_EQ(greeting["AccountID"].asInt(), -1) << "a stranger learns no account";
    EXPECT_EQ(JoystickManager::getInstance()->getControllerCount(), 0);
    EXPECT_TRUE(toasts(log).empty()) << "nobody is told of a stranger";

    login(phone, HelperServer::getPairing()->currentCode());
    const std::vector<Json::Value> all = phone.messages();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1]["Type"].asString(), "ResponseJoystickStatus") << "the seat change is told first";
    EXPECT_EQ(all[1]["MyPosition"].asInt(), 0);
    const Json::Value& answer = all[2];
    EXPECT_EQ(answer["Type"].asString(), "LoginResult");
    EXPECT_EQ(answer["Code"].asInt(), 0);
    EXPECT_EQ(answer["Position"].asInt(), 0);
    EXPECT_EQ(answer["ResponseForRequest"].asInt(), 1);
    EXPECT_EQ(answer["AccountID"].asInt(), 7);
    EXPECT_EQ(answer["DeviceUUID"].asString(), "") << "never in the clear";
    EXPECT_EQ(answer["LoginToken"].asString(), "");
    const Json::Value identity = phone.identity(answer);
    EXPECT_EQ(identity["DeviceUUID"].asString(), webapi_test::kDevice);
    EXPECT_EQ(identity["LoginToken"].asString(), webapi_test::kToken);
    EXPECT_EQ(phone.texts()[2].back(), '\n');
    EXPECT_EQ(toasts(log), std::vector<std::string>{Utils::getString("helper_connect")});

    const JoystickInfo* seat = JoystickManager::getInstance()->getJoystickInfo(0);
    EXPECT_LT(seat->deviceId, 0);
    EXPECT_EQ(seat->name, Utils::getString("helper_title"));
    EXPECT_EQ(seat->controller->getFingerprint(), "zervaHelper" + std::to_string(seat->deviceId));
}

TEST_F(Phones, APhoneBehindFourPadsGetsNoSeat) {
    for (int id = 0; id < 4; ++id) connectPad(nameOf(id), id);
    TestPhone& phone = connect();
    ASSERT_EQ(phone.count(), 2u) << "the greeting and the answer; no seat changed, so no status";
    EXPECT_EQ(phone.messages()[1]["Code"].asInt(), -2);
    EXPECT_EQ(phone.messages()[1]["Position"].asInt(), -1);
    exchange(phone, R"({"Type":"RequestJoystickStatus"})");
    EXPECT_EQ(seatOf(phone), -1);
}

TEST_F(Phones, FramesAreReassembledWhateverTheReadsCutAndAnsweredInOrder) {
    TestPhone& phone = connect();
    const size_t before = phone.count();
    // A header cut in two, a text cut in two, then three frames in one write.
    ASSERT_TRUE(phone.sendSplit(R"({"Type":"SwapPosition","NewPosition":2})", 1));
    ASSERT_TRUE(phone.sendSplit(R"({"Type":"SwapPosition","NewPosition":1})", 9));
    // One after the other: each frame spends the next counter.
    std::string three = phone.framed(R"({"Type":"SwapPosition","NewPosition":3})");
    three += phone.framed("not json");
    three += phone.framed(R"({"Type":"LoginRequest","Version":"3"})");
    ASSERT_TRUE(phone.sendRaw(three));
    ASSERT_TRUE(pumpUntil([&] { return phone.ofType("LoginResult").size() == 3; }));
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

// A burst of pad states costs the UI thread one update per frame, not one per
// message, and a button that went down and up within it is still a tap. The
// frames are the test's own: each pumped frame is looked at by itself, so
// however slowly the reader gets through the burst beside it, no frame may
// see more than one update.
TEST_F(Phones, ABurstOfPadStatesIsOneUpdateAFrameAndKeepsItsTaps) {
    TestPhone& phone = connect();
    input(phone, R"({"Type":"Joystick","Buttons":0})");
    events.clear();
    constexpr int kStates = 300;
    std::string burst;
    for (int i = 1; i <= kStates; ++i) {
        burst += phone.framed(R"({"Type":"Joystick","Buttons":)" + std::to_string(i % 2 ? 0x1000 : 0) +
                              R"(,"ThumbLX":)" + std::to_string(i * 100) + "}");
    }
    const auto updates = [this] {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [](const PadEvent& e) { return e.axis && e.key == 1000; }));
    };
    const size_t before = phone.count();
    ASSERT_TRUE(phone.sendRaw(burst + phone.framed(R"({"Type":"RequestJoystickStatus"})")));
    size_t mostWaiting = 0;
    int mostInAFrame = 0;
    int seen = 0;
    // Called before the first frame and after each one.
    ASSERT_TRUE(pumpUntil([&] {
        mostWaiting = std::max(mostWaiting, pendingUiTasks());
        mostInAFrame = std::max(mostInAFrame, updates() - seen);
        seen = updates();
        return phone.count() > before;
    }));
    EXPECT_LE(mostWaiting, 2u) << "one task for the phone, and a web answer at the most";
    EXPECT_EQ(mostInAFrame, 1) << "the states that came within a frame are one update";
    EXPECT_GE(updates(), 1);
    EXPECT_EQ(events.back().key, 1018) << "a batch ends with the latest state's axes";
    EXPECT_EQ(std::find_if(events.rbegin(), events.rend(), [](const PadEvent& e) { return e.key == 1000; })->value,
              static_cast<float>(kStates * 100 / 32767.0 * 32768.0));
    EXPECT_GE(count(button(1004, true)), 1) << "the taps inside a batch";
    EXPECT_EQ(count(button(1004, true)), count(button(1004, false))) << "every tap let go: A ends up";
}

// A phone on the network that floods and never reads: the UI thread keeps
// one task for it at the most, the phone is closed, and the next phone is
// greeted and plays.
TEST_F(Phones, AFloodingPhoneThatNeverReadsIsClosedAndTheNextOnePlays) {
    const struct {
        const char* what;
        std::string text;
    } floods[] = {
        {"pad states", R"({"Type":"Joystick","Buttons":4096,"ThumbLX":1200,"ThumbLY":-300})"},
        {"status requests", R"({"Type":"RequestJoystickStatus"})"},
    };
    for (const auto& flood : floods) {
        SCOPED_TRACE(flood.what);
        TestPhone& phone = connect(TestPhone::Reading::Pausable);
        phone.pauseReading();
        ASSERT_EQ(HelperController::openCount(), 1);
        // Fresh messages all the time, each the phone's own: none is dropped
        // as sent before.
        std::atomic<bool> stop{false};
        std::thread flooder([&] {
            while (!stop.load()) {
                std::string block;
                while (block.size() < 64 * 1024) block += phone.framed(flood.text);
                if (!phone.sendRaw(block)) break;
            }
        });
        size_t mostWaiting = 0;
        const bool closed = pumpUntil([&] {
            mostWaiting = std::max(mostWaiting, pendingUiTasks());
            return HelperController::openCount() == 0;
        });
        stop = true;
        phone.close();
        flooder.join();
        ASSERT_TRUE(closed);
        EXPECT_LE(mostWaiting, 3u) << "its batch, its close and a web answer at the most";
        EXPECT_EQ(JoystickManager::getInstance()->getControllerCount(), 0) << "its seat is free";
        EXPECT_EQ(toasts(log).back(), Utils::getString("helper_disconnect"));

        TestPhone& next = connect();
        EXPECT_EQ(next.last("LoginResult")["Position"].asInt(), 0) << "greeted, paired and seated";
        events.clear();
        input(next, R"({"Type":"Joystick","Buttons":0})");
        EXPECT_FALSE(events.empty());
        next.close();
        ASSERT_TRUE(pumpUntil([] { return HelperController::openCount() == 0; }));
        events.clear();
    }
}

TEST_F(Phones, APhoneThatStopsReadingIsClosedRatherThanQueuedFor) {
    TestPhone& phone = connect(TestPhone::Reading::Pausable);
    phone.pauseReading();
    const auto answersSent = [&] {
        int sent = 0;
        for (const std::string& line : log.lines()) {
            sent += line.find("SendJson") != std::string::npos && line.find("ResponseJoystickStatus") != std::string::npos;
        }
        return sent;
    };
    // One status request at a time, each answered before the next: well
    // within the rate, and every answer stays on the client's side.
    int asked = 0;
    while (HelperController::openCount() == 1 && asked < 450) {
        const int before = answersSent();
        ASSERT_TRUE(phone.send(R"({"Type":"RequestJoystickStatus"})"));
        ++asked;
        ASSERT_TRUE(pumpUntil([&] { return answersSent() > before || HelperController::openCount() == 0; }));
    }
    EXPECT_TRUE(pumpUntil([] { return HelperController::openCount() == 0; })) << "after " << asked << " requests";
    bool told = false;
    for (const std::string& line : log.lines()) told = told || line.find("does not read its messages") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_EQ(JoystickManager::getInstance()->getControllerCount(), 0);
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

TEST_F(Phones, OnlyThePairedPhoneLearnsTheAccountAndNeitherTheWireNorTheLogShowsIt) {
    int codeChanges = 0;
    cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        HelperServer::kCodeChangedEvent, [&](cocos2d::EventCustom*) { ++codeChanges; });
    TestPhone& other = stranger();
    TestPhone& owner = stranger();
    const std::string code = HelperServer::getPairing()->currentCode();
    Json::Value answer = login(other, "WRONG-CODE-456");
    EXPECT_EQ(answer["Code"].asInt(), PhoneReplies::kNotPairedCode);
    EXPECT_FALSE(answer.isMember(PhoneReplies::kSealedKey));
    ASSERT_TRUE(pumpUntil([&] { return other.closedByPeer(); })) << "a wrong proof ends it once answered";

    answer = login(owner, code);
    EXPECT_EQ(owner.identity(answer)["LoginToken"].asString(), webapi_test::kToken);
    EXPECT_EQ(answer["ResponseForRequest"].asInt(), 1);
    EXPECT_EQ(codeChanges, 1) << "the spent code is replaced, and the change announced";
    const std::string fresh = HelperServer::getPairing()->currentCode();
    EXPECT_NE(fresh, code);
    EXPECT_NE(HelperServer::qrText("http://host/x").find(fresh), std::string::npos);
    TestPhone& late = stranger();
    answer = login(late, code);
    EXPECT_EQ(answer["Code"].asInt(), PhoneReplies::kNotPairedCode) << "a spent code pairs nobody";
    EXPECT_FALSE(answer.isMember(PhoneReplies::kSealedKey));
    ASSERT_TRUE(pumpUntil([&] { return late.closedByPeer(); }));
    EXPECT_EQ(owner.identity(login(owner, ""))["LoginToken"].asString(), webapi_test::kToken) << "paired once, paired";
    EXPECT_EQ(JoystickManager::getInstance()->getControllerCount(), 1) << "the strangers hold no seat";

    for (TestPhone* phone : {&other, &late, &owner}) {
        for (const std::string& bytes : {phone->bytesSent(), phone->bytesReceived()}) {
            for (const std::string& secret :
                 {std::string(webapi_test::kToken), std::string(webapi_test::kDevice), code, fresh}) {
                EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
            }
        }
    }
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find(webapi_test::kToken), std::string::npos) << line;
        EXPECT_EQ(line.find(code), std::string::npos) << line;
        EXPECT_EQ(line.find(fresh), std::string::npos) << line;
    }
}

TEST_F(Phones, AStrangerThatDoesNotPairInThreeLoginsOrSendsAWrongProofIsClosedWithoutEverTakingASeat) {
    TestPhone& asking = stranger();
    login(asking, "");
    login(asking, "");
    ASSERT_TRUE(asking.login(""));
    ASSERT_TRUE(pumpUntil([&] { return asking.closedByPeer() && HelperController::openCount() == 0; }));
    TestPhone& guesser = stranger();
    EXPECT_EQ(login(guesser, "GUESS1")["Code"].asInt(), PhoneReplies::kNotPairedCode);
    ASSERT_TRUE(pumpUntil([&] { return guesser.closedByPeer() && HelperController::openCount() == 0; }));
    EXPECT_EQ(seatEvents, 0) << "no seat was ever dealt";
    EXPECT_TRUE(toasts(log).empty());
}

TEST_F(Phones, AStrangersFirstMessageThatIsNotALoginClosesIt) {
    for (const char* text : {R"({"Type":"Joystick","Buttons":4096})", R"({"Type":"SwapPosition","NewPosition":1})",
                             R"({"Type":"RequestJoystickStatus"})", "junk"}) {
        SCOPED_TRACE(text);
        TestPhone& phone = stranger();
        ASSERT_TRUE(phone.send(text));
        ASSERT_TRUE(pumpUntil([&] { return phone.closedByPeer() && HelperController::openCount() == 0; }));
        EXPECT_EQ(phone.count(), 1u) << "the greeting, nothing more";
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(seatEvents, 0);
    EXPECT_TRUE(toasts(log).empty());
}

TEST_F(Phones, StrangersAreClosedWhenTheirPairingTimeIsUpPairedPhonesStay) {
    TestPhone& talker = stranger();
    TestPhone& paired = connect();
    // Talking buys a stranger no time.
    for (int second = 2; second < PhonePairing::kDefaultPairingSeconds; second += 2) {
        EXPECT_EQ(login(talker, "")["Code"].asInt(), PhoneReplies::kNotPairedCode);
        now += std::chrono::seconds(2);
    }
    pump.advance(1.5);
    EXPECT_EQ(HelperController::openCount(), 2) << "not yet";

    now += std::chrono::seconds(2);
    ASSERT_TRUE(pumpUntil([&] { return talker.closedByPeer() && HelperController::openCount() == 1; }));
    now += std::chrono::hours(1);
    pump.advance(1.5);
    exchange(paired, R"({"Type":"RequestJoystickStatus"})");
    EXPECT_EQ(seatOf(paired), 0);
}

TEST_F(Phones, AStrangerThatNeverLogsInIsClosedAtItsGreetingTime) {
    TestPhone& silent = stranger();
    TestPhone& asking = stranger();
    login(asking, "");
    now += std::chrono::seconds(PhonePairing::kDefaultGreetingSeconds);
    ASSERT_TRUE(pumpUntil([&] { return silent.closedByPeer() && HelperController::openCount() == 1; }));
    EXPECT_FALSE(asking.closedByPeer()) << "it logged in: it has its pairing time";
    EXPECT_EQ(login(asking, HelperServer::getPairing()->currentCode())["Code"].asInt(), 0);
}

// A host on the path relays a real pairing and then tries presses of its
// own: one in the clear, one dressed up as the phone's with a counter of its
// choosing, and one of the phone's own sent again. The client drops all
// three, and the phone plays on.
TEST_F(Phones, AHostOnThePathThatRelayedThePairingCanNeitherSlipInNorRepeatAPress) {
    phonetest::PhoneRelay relay(port);
    ASSERT_GT(relay.port(), 0);
    phones.push_back(std::make_unique<TestPhone>(relay.port()));
    TestPhone& phone = *phones.back();
    ASSERT_TRUE(pumpUntil([&] { return !phone.greeting().isNull(); }));
    EXPECT_EQ(login(phone, HelperServer::getPairing()->currentCode())["Code"].asInt(), 0);
    ASSERT_TRUE(phone.paired());
    const std::string press = R"({"Type":"Joystick","Buttons":4096})";
    input(phone, R"({"Type":"Joystick","Buttons":0})");
    input(phone, press);
    input(phone, R"({"Type":"Joystick","Buttons":0})");
    ASSERT_EQ(count(button(1004, true)), 1) << "the phone's own press";
    std::string pressFrame;
    for (const std::string& frame : relay.framesFromPhone()) {
        if (frame.find("4096") != std::string::npos) pressFrame = frame;
    }
    ASSERT_FALSE(pressFrame.empty());
    Json::Value forged;
    Json::Reader().parse(pressFrame.substr(2), forged);
    forged["Counter"] = Json::UInt64(1000000);

    events.clear();
    const struct {
        const char* what;
        std::string frame;
        const char* logged;
    } attacks[] = {
        {"in the clear", TestPhone::frame(press), "is not authenticated"},
        {"with a counter of its own", TestPhone::frame(forged.toStyledString()), "does not check out"},
        {"the phone's own again", pressFrame, "was sent before"},
    };
    for (const auto& attack : attacks) {
        SCOPED_TRACE(attack.what);
        ASSERT_TRUE(relay.inject(attack.frame));
        // Behind it, the phone's own request: answered once the client has
        // read what came before.
        exchange(phone, R"({"Type":"RequestJoystickStatus"})");
        EXPECT_EQ(count(button(1004, true)), 0);
        const std::vector<std::string> lines = log.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(attack.logged) != std::string::npos;
        }));
    }
    EXPECT_TRUE(events.empty()) << "nothing of the host's reached the game";
    input(phone, press);
    EXPECT_EQ(count(button(1004, true)), 1) << "the phone plays on";
}

// Another host floods the port with silent connections, as fast as the port
// takes them, while a real phone pairs, again and again: the flood pushes
// out only its own connections, and the phone pairs every time.
TEST_F(Phones, ARealPhonePairsEveryTimeWhileAnotherHostFloodsThePort) {
    phonetest::ConnectionFlood flood(port, "127.0.0.2");
    ASSERT_TRUE(pumpUntil([&] {
        return flood.connections() >= 200 && HelperController::openCount() >= PhonePairing::kDefaultMaxStrangers;
    })) << "the flood holds every stranger's place: " << flood.connections() << " connections, "
         << HelperController::openCount() << " open";
    for (int attempt = 1; attempt <= 9; ++attempt) {
        SCOPED_TRACE(attempt);
        phones.push_back(std::make_unique<TestPhone>(port));
        TestPhone& phone = *phones.back();
        ASSERT_TRUE(pumpUntil([&] { return !phone.greeting().isNull() || phone.closedByPeer(); }));
        ASSERT_FALSE(phone.greeting().isNull()) << "closed before its greeting";
        pairsAndLeaves(phone);
        if (HasFatalFailure()) return;
    }
}

// The same flood spread over sixteen hosts of the network, one connection
// at a time from each: none of them holds more than the phone's host, but
// each comes again and again. While the phone's packets travel the floods go
// on, first while it waits for the UI thread, then while its greeting's
// answer is on its way; it pairs every time.
TEST_F(Phones, ARealPhonePairsEveryTimeWhileSixteenHostsFloodThePort) {
    std::vector<std::unique_ptr<phonetest::ConnectionFlood>> floods;
    for (int host = 2; host <= 17; ++host) {
        floods.push_back(std::make_unique<phonetest::ConnectionFlood>(port, "127.0.0." + std::to_string(host), 1, 1));
    }
    const auto made = [&] {
        long all = 0;
        for (const auto& flood : floods) all += flood->connections();
        return all;
    };
    // Long enough for the floods' hosts to be all the port has seen lately.
    ASSERT_TRUE(pumpUntil([&] {
        return made() >= 2048 && HelperController::openCount() >= PhonePairing::kDefaultMaxStrangers;
    })) << "the floods hold every stranger's place: " << made() << " connections, "
         << HelperController::openCount() << " open";
    // No frame runs meanwhile: the floods' connections pile up behind the
    // phone's, far more than the UI thread takes at once.
    const auto floodsGoOn = [&](TestPhone& phone) {
        const long from = made();
        ASSERT_TRUE(cocos2d::testing::waitFor([&] { return phone.closedByPeer() || made() >= from + 200; }));
    };
    for (int attempt = 1; attempt <= 8; ++attempt) {
        SCOPED_TRACE(attempt);
        phones.push_back(std::make_unique<TestPhone>(port));
        TestPhone& phone = *phones.back();
        floodsGoOn(phone);
        ASSERT_FALSE(phone.closedByPeer()) << "closed while it waited for the UI thread";
        ASSERT_TRUE(pumpUntil([&] { return !phone.greeting().isNull() || phone.closedByPeer(); }));
        ASSERT_FALSE(phone.greeting().isNull()) << "closed before its greeting";
        floodsGoOn(phone);
        pump.frames(2);
        ASSERT_FALSE(phone.closedByPeer()) << "closed while its answer was on its way";
        pairsAndLeaves(phone);
        if (HasFatalFailure()) return;
    }
}

// Eight connections from one host of the network each answer their
// greeting with a wrong proof and come back, each a second and a half a
// second by the clock, for a hundred seconds: a wrong proof is answered and
// its connection ended at once, holding no place, the host is refused for
// longer with its failures, and a real phone elsewhere pairs at its first
// try round after round while the host keeps trying.
TEST_F(Phones, EightWrongProofsFromOneHostNeverKeepARealPhoneOut) {
    constexpr int kGuessers = 8;
    constexpr int kRounds = 150;
    constexpr auto kComeBack = std::chrono::milliseconds(667);
    struct Guesser {
        std::unique_ptr<TestPhone> phone;
        bool guessed = false;
        HelperController::Clock::time_point back;
    };
    std::vector<Guesser> host(kGuessers);
    int connections = 0;
    int guesses = 0;
    // One look at each of the host's connections: a greeted one guesses
    // once, a closed one comes back when its time has come.
    const auto guess = [&] {
        for (Guesser& guesser : host) {
            if (guesser.phone && !guesser.phone->closedByPeer()) {
                if (!guesser.guessed && !guesser.phone->greeting().isNull()) {
                    guesser.guessed = guesser.phone->login("WRONG-GUESS");
                    guesses += guesser.guessed ? 1 : 0;
                }
                continue;
            }
            if (guesser.phone && now < guesser.back) continue;
            guesser.phone = std::make_unique<TestPhone>(port, TestPhone::Reading::On, "127.0.0.2");
            guesser.guessed = false;
            guesser.back = now + kComeBack;
            ++connections;
        }
    };
    // Every connection of the host came to an end or has its answer.
    const auto judged = [&] {
        return std::all_of(host.begin(), host.end(), [](const Guesser& guesser) {
            return guesser.phone->closedByPeer() || guesser.phone->ofType("LoginResult").size() >= 2;
        });
    };
    ASSERT_TRUE(pumpUntil([&] {
        guess();
        return guesses > 0 && judged();
    }));
    const int firstRound = guesses;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        if (round % 15 == 0) {
            phones.push_back(std::make_unique<TestPhone>(port));
            TestPhone& phone = *phones.back();
            ASSERT_TRUE(pumpUntil([&] {
                guess();
                return !phone.greeting().isNull() || phone.closedByPeer();
            }));
            ASSERT_FALSE(phone.greeting().isNull()) << "closed before its greeting";
            pairsAndLeaves(phone, guess);
            if (HasFatalFailure()) return;
        }
        now += kComeBack;
        ASSERT_TRUE(pumpUntil([&] {
            guess();
            return judged();
        }));
    }
    EXPECT_GE(connections, kRounds * kGuessers) << "the host kept trying";
    EXPECT_GT(guesses, firstRound) << "its refusal ends";
    EXPECT_LE(guesses * 10, connections) << "but it is refused nearly every time";
}

TEST_F(Phones, StrangersNeverKeepARealPhoneOutTheOldestMakesRoom) {
    std::vector<TestPhone*> strangers;
    const auto arrive = [&] {
        now += std::chrono::milliseconds(10);
        strangers.push_back(&stranger());
    };
    for (int i = 0; i < 4; ++i) {
        arrive();
        login(*strangers.back(), ""); // an app that keeps asking
    }
    TestPhone& real = connect();
    EXPECT_EQ(real.last("LoginResult")["Code"].asInt(), 0);
    EXPECT_EQ(real.last("LoginResult")["Position"].asInt(), 0) << "the strangers hold no seat";

    // Past the bound of waiting strangers, the oldest goes; the phone stays.
    while (static_cast<int>(strangers.size()) < PhonePairing::kDefaultMaxStrangers) arrive();
    EXPECT_FALSE(strangers.front()->closedByPeer());
    arrive();
    ASSERT_TRUE(pumpUntil([&] { return strangers.front()->closedByPeer(); }));
    EXPECT_FALSE(strangers[1]->closedByPeer());
    EXPECT_EQ(HelperController::openCount(), PhonePairing::kDefaultMaxStrangers + 1);
    exchange(real, R"({"Type":"RequestJoystickStatus"})");
    EXPECT_EQ(seatOf(real), 0);
}

// A host that connects again and again cannot fill the UI thread's queue:
// while the UI thread is busy, a few connections wait for it, the rest are
// closed as they come.
TEST_F(Phones, ABurstOfConnectionsWaitsForTheUiThreadAFewAtATime) {
    constexpr int kBurst = 40;
    std::vector<std::unique_ptr<TestPhone>> burst;
    for (int i = 0; i < kBurst; ++i) burst.push_back(std::make_unique<TestPhone>(port));
    const auto refused = [&] {
        return static_cast<int>(std::count_if(burst.begin(), burst.end(), [](const auto& p) { return p->closedByPeer(); }));
    };
    // No frame runs meanwhile: the accept thread alone decides.
    cocos2d::testing::waitFor([&] { return refused() >= kBurst - 8; });
    EXPECT_EQ(refused(), kBurst - 8);
    EXPECT_LE(pendingUiTasks(), 8u);
    ASSERT_TRUE(pumpUntil([] { return HelperController::openCount() == 8; }));
    for (const auto& phone : burst) {
        if (!phone->closedByPeer()) {
            EXPECT_TRUE(pumpUntil([&] { return !phone->greeting().isNull(); }));
        }
    }
    // Room again: the next phone plays.
    burst.clear();
    ASSERT_TRUE(pumpUntil([] { return HelperController::openCount() == 0; }));
    EXPECT_EQ(connect().last("LoginResult")["Position"].asInt(), 0);
}

// The UI thread takes the waiting connections in one task; should that task
// be dropped unrun (the queue goes with its director), the connections it
// held are closed and the port still takes the next phone.
TEST_F(Phones, ConnectionsWhoseHandOverIsDroppedAreClosedAndTheNextPhonePlays) {
    const size_t before = pendingUiTasks();
    phones.push_back(std::make_unique<TestPhone>(port));
    TestPhone& lost = *phones.back();
    // No frame runs meanwhile: the accept thread alone posts.
    ASSERT_TRUE(cocos2d::testing::waitFor([&] { return pendingUiTasks() > before; }))
        << "the hand-over was posted";
    cocos2d::Director::getInstance()->getScheduler()->removeAllFunctionsToBePerformedInCocosThread();
    ASSERT_TRUE(pumpUntil([&] { return lost.closedByPeer(); }));
    EXPECT_TRUE(lost.greeting().isNull());
    EXPECT_EQ(connect().last("LoginResult")["Position"].asInt(), 0);
}

TEST_F(Phones, FourPhonesPairAFifthWaitsWithoutASeat) {
    for (int i = 0; i < 4; ++i) connect();
    TestPhone& fifth = stranger();
    const Json::Value answer = login(fifth, HelperServer::getPairing()->currentCode());
    EXPECT_EQ(answer["Code"].asInt(), -2);
    EXPECT_EQ(answer["Position"].asInt(), -1);
    EXPECT_FALSE(answer.isMember(PhoneReplies::kSealedKey)) << "not paired";
    EXPECT_EQ(HelperController::openCount(), 5);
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
    // The pairing went over to the new server: the code on screen pairs.
    TestPhone& late = connect();
    EXPECT_EQ(late.last("LoginResult")["Position"].asInt(), 1);
    EXPECT_EQ(late.identity(late.last("LoginResult"))["LoginToken"].asString(), webapi_test::kToken);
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
