// The four player seats on a pumped director with pads posed through the
// engine, and the seat report against the web API test server.
#include "GamepadTestSupport.h"
#include "testing/Patience.h"

#include "base/CCController.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "gamepad/JoystickManager.h"

using namespace gamepadtest;
using cocos2d::Controller;

namespace {

using Seats = std::vector<int>;

JoystickManager* seats() { return JoystickManager::getInstance(); }

// Expected seatings are written as device ids in seat order with -1 for a free seat, so {10, -1,
// 12, -1} means that 1P and 3P are taken.
class JoystickSeats : public GamepadTest {};

} // namespace

// A pad keeps its seat for as long as it is connected; others leaving do not move it.
TEST_F(JoystickSeats, ControllersTakeTheLowestFreeSeatAndFreedSeatsAreRefilledFirst) {
    connectPad("A", 10);
    connectPad("B", 11);
    connectPad("C", 12);
    EXPECT_EQ(seatIds(), (Seats{10, 11, 12, -1}));
    EXPECT_EQ(seatEvents, 3);

    disconnectPad(11);
    EXPECT_EQ(seatIds(), (Seats{10, -1, 12, -1})) << "no compaction: the gap stays";
    EXPECT_EQ(seats()->getControllerCount(), 2);
    // A free seat still has a record, only an emptied one. Null is kept for numbers outside 0 to
    // 3, as checked at the end.
    const JoystickInfo* freed = seats()->getJoystickInfo(1);
    EXPECT_EQ(freed->position, -1);
    EXPECT_EQ(freed->name, "");
    EXPECT_FALSE(freed->isValid());

    connectPad("D", 13);
    EXPECT_EQ(seatIds(), (Seats{10, 13, 12, -1}));
    // Four connects and one disconnect, each announced once.
    EXPECT_EQ(seatEvents, 5);
    const JoystickInfo* d = seats()->getJoystickInfo(1);
    EXPECT_EQ(d->position, 1);
    EXPECT_EQ(d->name, "D");
    EXPECT_EQ(d->controller, Controller::getControllerByDeviceId(13));
    EXPECT_EQ(seats()->getJoystickInfoByController(Controller::getControllerByDeviceId(12))->position, 2);
    // Both lookups give the same record, not equal copies.
    EXPECT_EQ(seats()->getJoystickInfoByDeviceId(13), d);

    EXPECT_EQ(seats()->getJoystickInfoByController(nullptr), nullptr);
    EXPECT_EQ(seats()->getJoystickInfoByDeviceId(99), nullptr);
    EXPECT_EQ(seats()->getJoystickInfo(-1), nullptr);
    EXPECT_EQ(seats()->getJoystickInfo(4), nullptr);
    EXPECT_EQ(seats()->getMaxControllerCount(), 4);
}

// With all seats taken, neither the arrival nor the departure of a pad without a seat may count as
// a change.
TEST_F(JoystickSeats, AFifthPadAndTheOnScreenControllerChangeNothing) {
    for (int id = 20; id < 24; ++id) connectPad(nameOf(id), id);
    ASSERT_EQ(seats()->getControllerCount(), 4);
    const int before = seatEvents;

    connectPad("fifth", 24);
    // The on-screen controller is told apart by its name and takes no seat.
    connectPad(JoystickManager::kOnScreenControllerName, 0);
    disconnectPad(0);
    disconnectPad(24);
    EXPECT_EQ(seatEvents, before) << "nothing announced";
    EXPECT_EQ(seatIds(), (Seats{20, 21, 22, 23}));

    // A freed seat goes to the next pad that connects, not to one that waited.
    connectPad("fifth", 24);
    // Pad 24 is connected at this point but without a seat, and the gap at seat 2 stays. Only its
    // new connect below gives it that seat.
    disconnectPad(22);
    EXPECT_EQ(seatIds(), (Seats{20, 21, -1, 23}));
    disconnectPad(24);
    connectPad("fifth", 24);
    EXPECT_EQ(seatIds(), (Seats{20, 21, 24, 23}));
}

TEST_F(JoystickSeats, SwapsExchangeSeatsAndKeepPositionsEqualToTheSeat) {
    connectPad("A", 30);
    connectPad("B", 31);
    // The rows build on each other, each swap starting from the seating the row before left. From
    // {31, 30, -1, -1}, swapping 0 and 2 gives {-1, 30, 31, -1}, and swapping 3 and 2 then moves
    // 31 to the last seat.
    const struct Case {
        int a, b;
        Seats after;
        bool announced;
    } cases[] = {
        {1, 1, {30, 31, -1, -1}, false},
        {0, 1, {31, 30, -1, -1}, true},
        {0, 2, {-1, 30, 31, -1}, true}, // to a free seat: the old one is left free
        {3, 2, {-1, 30, -1, 31}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " <-> " << c.b);
        const int before = seatEvents;
        seats()->swapPosition(c.a, c.b);
        EXPECT_EQ(seatIds(), c.after);
        // Swapping a seat with itself is no change and is not announced.
        EXPECT_EQ(seatEvents - before, c.announced ? 1 : 0);
        for (int seat = 0; seat < 4; ++seat) {
            const JoystickInfo* slot = seats()->getJoystickInfo(seat);
            // The record's position must follow the pad to its new seat and fall back to -1 where
            // a seat was left free.
            EXPECT_EQ(slot->position, slot->controller ? seat : -1) << seat;
        }
    }
}

TEST_F(JoystickSeats, SetTakesTheFirstFourRecordsAndFreesTheMissingOnes) {
    connectPad("A", 40);
    connectPad("B", 41);
    connectPad("C", 42);
    // Copies, because the records behind these pointers are about to be overwritten.
    JoystickInfo c = *seats()->getJoystickInfo(2);
    JoystickInfo a = *seats()->getJoystickInfo(0);
    c.position = 0;
    a.position = 1;

    int before = seatEvents;
    // Two records for four seats: the other two are freed, and B, named by neither, drops out. The
    // whole exchange is announced once.
    seats()->setJoystickInfos({c, a});
    EXPECT_EQ(seatIds(), (Seats{42, 40, -1, -1}));
    EXPECT_EQ(seatEvents - before, 1);
    EXPECT_EQ(seats()->getControllerCount(), 2);

    // A pad that no record names lost its seat; its disconnect changes nothing.
    before = seatEvents;
    disconnectPad(41);
    EXPECT_EQ(seatEvents, before);

    // A default record stands for a free seat.
    JoystickInfo free;
    a.position = 0;
    c.position = 3;
    // The fifth record has no seat to go to and is ignored, although it claims position 0.
    seats()->setJoystickInfos({a, free, free, c, JoystickInfo{0, "extra", 99, nullptr}});
    EXPECT_EQ(seatIds(), (Seats{40, -1, -1, 42}));
}

TEST_F(JoystickSeats, ConnectsAndDisconnectsReportTheSeatNamesWhileSignedIn) {
    // One change at a time: transfers in flight together may arrive in any order.
    connectPad("Pad A", 50);
    ASSERT_TRUE(api.waitForQueries(1, cocos2d::testing::kPatience));
    connectPad("手柄 B&C=1", 51);
    ASSERT_TRUE(api.waitForQueries(2, cocos2d::testing::kPatience));
    // Its effect still shows in the next report: pad 51 now sits first, so when pad 50 leaves the
    // second seat, p1 carries the name of 51 and p2 is empty.
    seats()->swapPosition(0, 1); // swaps are not reported
    disconnectPad(50);
    ASSERT_TRUE(api.waitForQueries(3, cocos2d::testing::kPatience));

    const std::string head = "m=Anony&a=accept_client_result&device_uuid=" + std::string(webapi_test::kDevice) +
                             "&logintoken=" + webapi_test::kToken +
                             "&client_ver=" + std::to_string(Global::getVersionCode()) +
                             "&client_name=" + Global::getVersionName() + "&client_pid=" + Global::getChannelName();
    const std::string tail = "&desc=" + webapi_test::commonSuffix();
    // The UTF-8 bytes of the name, with the space as %20. An unescaped & would end p2 early, and
    // the C would be read as another parameter.
    const std::string b = "%E6%89%8B%E6%9F%84%20B%26C%3D1";
    const std::vector<std::string> expected = {
        head + "&p1=Pad%20A&p2=&p3=&p4=" + tail,
        head + "&p1=Pad%20A&p2=" + b + "&p3=&p4=" + tail,
        head + "&p1=" + b + "&p2=&p3=&p4=" + tail,
    };
    EXPECT_EQ(api.queries(), expected);
    // As the service reads them: the names come back whole.
    const std::vector<webapitest::WebApiRequest> received = api.requests();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[1].param("p2"), "手柄 B&C=1");
    EXPECT_EQ(received[2].param("p1"), "手柄 B&C=1");
    // A free seat is sent as an empty value and not left out.
    EXPECT_TRUE(received[2].has("p2"));
    EXPECT_EQ(received[2].param("p2"), "");
}

TEST_F(JoystickSeats, NothingIsReportedWhileSignedOut) {
    // Being signed in takes both an account id above zero and a token. Each row breaks one of the
    // two.
    const struct {
        int accountId;
        std::string token;
    } signedOut[] = {{-1, webapi_test::kToken}, {0, webapi_test::kToken}, {7, ""}};
    int id = 60;
    for (const auto& state : signedOut) {
        MyUser::setAccountId(state.accountId);
        UserProfile::getInstance()->setAccountLoginToken(state.token);
        connectPad(nameOf(id), id);
        disconnectPad(id);
        // A new device id for each round, so no round meets a pad from an earlier one.
        ++id;
    }
    // Three rounds with a connect and a disconnect each.
    EXPECT_EQ(seatEvents, 6) << "the seats still change";

    // The report after signing in is the first one the server sees.
    MyUser::setAccountId(7);
    UserProfile::getInstance()->setAccountLoginToken(webapi_test::kToken);
    connectPad("signed in", 70);
    ASSERT_TRUE(api.waitForQueries(1, cocos2d::testing::kPatience));
    // A few more frames, so that a stray report from the signed-out rounds could still arrive and
    // spoil the count of one.
    pump.frames(3);
    ASSERT_EQ(api.queries().size(), 1u);
    EXPECT_NE(api.queries()[0].find("&p1=signed%20in&"), std::string::npos) << api.queries()[0];
}
