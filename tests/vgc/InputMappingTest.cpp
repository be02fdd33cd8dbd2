// What the on-screen controller's reports become: the engine's gamepad
// events of the pad it poses as.
#include "VgcTestSupport.h"

#include "base/CCController.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "vgc/GameControllerInput.h"

#include <string>

using namespace cocos2d;
using namespace vgc_test;

namespace {

// One engine event as a listener of gamepads hears it.
struct Heard {
    std::string device;
    int id;
    char kind;  // 'd' key down, 'u' key up, 'r' key repeat, 'a' axis, 'c' connected, 'x' disconnected
    int key;
    // Filled by axis events; the key and connection handlers store 0 here. The comparison below is
    // exact, which works because the expected products, such as 32767 * 0.25 = 8191.75, have an
    // exact float form.
    float value;
    bool operator==(const Heard& o) const {
        return device == o.device && id == o.id && kind == o.kind && key == o.key && value == o.value;
    }
};

// Lets GoogleTest print a failed comparison readably, as the device name, "#", the id, then for
// example "d 1004 0", instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Heard& h) {
    return out << h.device << "#" << h.id << " " << h.kind << " " << h.key << " " << h.value;
}

// Registers one gamepad listener and logs what it hears in order of arrival. A case drives input
// and then compares heard with a full list, so an extra, missing or swapped event fails it.
class InputMappingTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        listener = EventListenerController::create();
        auto note = [this](char kind) {
            // kind is captured by value because the outer lambda's parameter is gone by the time
            // the engine calls this one.
            return [this, kind](Controller* c, int key, Event*) {
                heard.push_back({c->getDeviceName(), c->getDeviceId(), kind, key, 0});
            };
        };
        listener->onKeyDown = note('d');
        listener->onKeyUp = note('u');
        listener->onKeyRepeat = note('r');
        listener->onAxisEvent = [this](Controller* c, int key, Event*) {
            // The callback is handed no value, so it is read from the controller's key status
            // during the dispatch. Read later, a pulse would show its final 0 for both of its
            // events.
            heard.push_back({c->getDeviceName(), c->getDeviceId(), 'a', key, c->getKeyStatus(key).value});
        };
        listener->onConnected = [this](Controller* c, Event*) {
            heard.push_back({c->getDeviceName(), c->getDeviceId(), 'c', 0, 0});
        };
        listener->onDisconnected = [this](Controller* c, Event*) {
            heard.push_back({c->getDeviceName(), c->getDeviceId(), 'x', 0, 0});
        };
        // A fixed-priority listener belongs to no node, so no scene takes it away; TearDown has
        // to, while the fixture its lambdas capture still stands.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }
    void TearDown() override {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        ControlsTest::TearDown();
    }

    static Heard pad(char kind, int key, float value = 0) {
        return {GameControllerInput::kDeviceName, GameControllerInput::kDeviceId, kind, key, value};
    }

    EventListenerController* listener = nullptr;
    std::vector<Heard> heard;
    GameControllerInput input;
};

TEST_F(InputMappingTest, EveryObjectGivesItsKeyOrAxisOnPressAndRelease) {
    int closes = 0;
    input.setCloseCallback([&] { ++closes; });
    struct Row {
        Def::OBJECT object;
        std::vector<Heard> onPress;
        std::vector<Heard> onRelease;
    };
    auto button = [](Def::OBJECT object, int key) {
        return Row{object, {pad('d', key)}, {pad('u', key)}};
    };
    // A trigger pressed like a button jumps to full scale, 1.0 * 32767, and returns to 0 on
    // release, with no key event beside it.
    auto trigger = [](Def::OBJECT object, int key) {
        return Row{object, {pad('a', key, 32767)}, {pad('a', key, 0)}};
    };
    // A button named after an axis: a full-scale pulse on press, two zeros on release.
    auto pulse = [](Def::OBJECT object, int key) {
        return Row{object, {pad('a', key, 32767), pad('a', key, 0)}, {pad('a', key, 0), pad('a', key, 0)}};
    };
    const Row rows[] = {
        {Def::NONE, {}, {}},
        {Def::CLOSE, {}, {}},
        button(Def::SELECT, 1022),
        button(Def::START, 1021),
        button(Def::DPAD_UP, 1010),
        button(Def::DPAD_DOWN, 1011),
        button(Def::DPAD_LEFT, 1012),
        button(Def::DPAD_RIGHT, 1013),
        button(Def::A, 1004),
        button(Def::B, 1005),
        button(Def::X, 1007),
        button(Def::Y, 1008),
        button(Def::LB, 1015),
        button(Def::RB, 1016),
        button(Def::LTHUMB, 1019),
        button(Def::RTHUMB, 1020),
        trigger(Def::LT, 1017),
        trigger(Def::RT, 1018),
        pulse(Def::LX, 1000),
        pulse(Def::LY, 1001),
        pulse(Def::RX, 1002),
        pulse(Def::RY, 1003),
        {Def::PENCIL, {}, {}},
        {Def::RUBBISH, {}, {}},
        {static_cast<Def::OBJECT>(24), {}, {}},
        {static_cast<Def::OBJECT>(-1), {}, {}},
    };
    for (const Row& row : rows) {
        // Cleared before the press and again before the release, so the two halves are compared
        // alone. None of the lists holds a 'c', so a connect event heard here would fail the row.
        heard.clear();
        input.onControlEvent(row.object, Def::DOWN, 1.0f);
        EXPECT_EQ(heard, row.onPress) << "press of " << row.object;
        heard.clear();
        input.onControlEvent(row.object, Def::UP, 0.0f);
        EXPECT_EQ(heard, row.onRelease) << "release of " << row.object;
    }
    EXPECT_EQ(closes, 1) << "only the release of close runs the callback";
}

TEST_F(InputMappingTest, OnlyAPressCountsAsPressedAndWithoutACloseCallbackCloseDoesNothing) {
    input.onControlEvent(Def::CLOSE, Def::UP, 0.0f);
    input.onControlEvent(Def::A, Def::DOWN, 1.0f);
    // A second DOWN while key 1004 is held is heard as a repeat 'r', not as another 'd'.
    input.onControlEvent(Def::A, Def::DOWN, 1.0f);   // the button wrapper's MOVE comes as DOWN
    input.onControlEvent(Def::A, Def::MOVE, 1.0f);   // unwrapped, a move is a release
    EXPECT_EQ(heard, (std::vector<Heard>{pad('d', 1004), pad('r', 1004), pad('u', 1004)}));
}

TEST_F(InputMappingTest, SticksSendBothAxesXFirstAndTriggersAndSwitchesTheirOwn) {
    // Values are scaled by 32767: 1.0 becomes 32767 on axis 1000, then -0.5 becomes -16383.5 on
    // axis 1001.
    input.onStickEvent(Def::LX, Def::VALUE, 1.0f, Def::LY, Def::VALUE, -0.5f);
    input.onStickEvent(Def::RX, Def::VALUE, 0.25f, Def::NONE, Def::VALUE, 1.0f);  // a pair without an axis sends nothing
    input.onTriggerEvent(Def::RT, Def::VALUE, 0.5f);
    input.onTriggerEvent(Def::A, Def::VALUE, 1.0f);  // not a trigger
    input.onSwitchEvent(Def::Y, Def::DOWN, 1.0f);
    // What a switch sends depends on its object: Y gives key 1008 down, LT puts axis 1017 at full
    // scale, RY gives the two-event pulse on axis 1003, and PENCIL gives nothing.
    input.onSwitchEvent(Def::LT, Def::DOWN, 1.0f);
    input.onSwitchEvent(Def::RY, Def::DOWN, 1.0f);
    input.onSwitchEvent(Def::PENCIL, Def::DOWN, 1.0f);
    EXPECT_EQ(heard, (std::vector<Heard>{pad('a', 1000, 32767), pad('a', 1001, -16383.5f), pad('a', 1002, 8191.75f),
                                         pad('a', 1018, 16383.5f), pad('d', 1008), pad('a', 1017, 32767),
                                         pad('a', 1003, 32767), pad('a', 1003, 0)}));
}

TEST_F(InputMappingTest, LeavingDisconnectsThePadItPosedAs) {
    // B is still held when the pad leaves. The expected list is the disconnect alone, with no 'u'
    // for key 1005 before it.
    input.onControlEvent(Def::B, Def::DOWN, 1.0f);
    heard.clear();
    input.disconnect();
    EXPECT_EQ(heard, (std::vector<Heard>{pad('x', 0)}));
    EXPECT_EQ(Controller::getControllerByDeviceId(GameControllerInput::kDeviceId), nullptr);
}

TEST_F(InputMappingTest, ARealPadWithTheSameIdStaysConnectedAndHearsNothing) {
    // This pad shares the numeric id but has its own name and its own last argument. Its connect
    // event is dropped by the clear that follows.
    Controller::triggerConnectEvent("Xbox Wireless Controller", GameControllerInput::kDeviceId, "sdl-pad");
    heard.clear();
    input.onControlEvent(Def::A, Def::DOWN, 1.0f);
    input.onStickEvent(Def::LX, Def::VALUE, 1.0f, Def::LY, Def::VALUE, 0.0f);
    input.onControlEvent(Def::A, Def::UP, 0.0f);
    input.disconnect();
    EXPECT_EQ(heard, (std::vector<Heard>{pad('d', 1004), pad('a', 1000, 32767), pad('a', 1001, 0), pad('u', 1004),
                                         pad('x', 0)}))
        << "everything under the on-screen pad's own name";
    Controller* real = nullptr;
    // Searched by name, because the id is shared with the on-screen pad and could not tell the two
    // apart.
    for (Controller* controller : Controller::getAllController()) {
        if (controller->getDeviceName() == "Xbox Wireless Controller") real = controller;
    }
    ASSERT_NE(real, nullptr) << "the on-screen controller's leaving does not take the real pad along";
    EXPECT_TRUE(real->isConnected());
    EXPECT_FALSE(real->getKeyStatus(1004).isPressed);
    // LX was pushed to 1.0 and not moved back before the disconnect, so a value written to the
    // real pad would still read 32767 here.
    EXPECT_EQ(real->getKeyStatus(1000).value, 0.0f);
}

} // namespace
