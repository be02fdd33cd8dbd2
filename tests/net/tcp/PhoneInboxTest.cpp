// What waits for the UI thread from one phone stays bounded whatever it
// sends, and the rate at which a phone may send.
#include "net/tcp/PhoneInbox.h"
#include "net/tcp/PhoneRateLimit.h"

#include <gtest/gtest.h>

using Put = PhoneInbox::Put;
using Kind = PhoneInbox::Request::Kind;
using namespace std::chrono_literals;

namespace {

HelperJoystickState pad(int buttons, int thumbX = 0) {
    HelperJoystickState state;
    state.set_Buttons(buttons);
    state.set_ThumbLX(thumbX);
    return state;
}

PhoneInbox::Request request(Kind kind) {
    PhoneInbox::Request value;
    value.kind = kind;
    return value;
}

std::vector<Kind> kinds(const PhoneInbox::Batch& batch) {
    std::vector<Kind> out;
    for (const auto& each : batch.requests) out.push_back(each.kind);
    return out;
}

} // namespace

TEST(PhoneInbox, ANewPadStateReplacesTheWaitingOneAndTheButtonsBetweenAreKept) {
    PhoneInbox inbox;
    EXPECT_EQ(inbox.putJoystick(pad(0x1000, 1)), Put::Wake);
    EXPECT_EQ(inbox.putJoystick(pad(0, 2)), Put::Queued);
    EXPECT_EQ(inbox.putJoystick(pad(0x2000, 3)), Put::Queued);
    EXPECT_EQ(inbox.putJoystick(pad(0x1000, 4)), Put::Queued);
    const PhoneInbox::Batch batch = inbox.take();
    ASSERT_TRUE(batch.hasJoystick);
    EXPECT_EQ(batch.joystick.Buttons(), 0x1000);
    EXPECT_EQ(batch.joystick.ThumbLX(), 4) << "the latest state, whole";
    EXPECT_EQ(batch.pressedBetween & 0xF000u, 0x3000u) << "A and B went down in between";
    EXPECT_EQ(batch.releasedBetween & 0xF000u, 0xF000u) << "and up";
    EXPECT_TRUE(batch.requests.empty());

    EXPECT_EQ(inbox.putJoystick(pad(0)), Put::Wake) << "taken: the next one wakes again";
    const PhoneInbox::Batch next = inbox.take();
    EXPECT_EQ(next.pressedBetween, 0u) << "one state replaced nothing";
    EXPECT_EQ(next.releasedBetween, 0u);
    EXPECT_TRUE(inbox.take().empty());
}

TEST(PhoneInbox, RequestsKeepTheirOrderRepeatedStatusRequestsAreOneAndTheQueueIsBounded) {
    PhoneInbox inbox;
    EXPECT_EQ(inbox.putRequest(request(Kind::Swap)), Put::Wake);
    for (Kind kind : {Kind::Status, Kind::Status, Kind::Login, Kind::Status, Kind::Status}) {
        EXPECT_EQ(inbox.putRequest(request(kind)), Put::Queued);
    }
    EXPECT_EQ(inbox.putJoystick(pad(0)), Put::Queued);
    PhoneInbox::Batch batch = inbox.take();
    EXPECT_EQ(kinds(batch), (std::vector<Kind>{Kind::Swap, Kind::Status, Kind::Login, Kind::Status}));
    EXPECT_TRUE(batch.hasJoystick);

    for (size_t i = 0; i < PhoneInbox::kMaxRequests; ++i) {
        ASSERT_NE(inbox.putRequest(request(i % 2 ? Kind::Status : Kind::Swap)), Put::Overflow) << i;
    }
    EXPECT_EQ(inbox.putRequest(request(Kind::Status)), Put::Queued) << "one more status request is the last one";
    EXPECT_EQ(inbox.putRequest(request(Kind::Swap)), Put::Overflow);
    EXPECT_EQ(inbox.putJoystick(pad(0)), Put::Queued) << "the pad's state always has its slot";
    batch = inbox.take();
    EXPECT_EQ(batch.requests.size(), PhoneInbox::kMaxRequests);
    EXPECT_EQ(inbox.putRequest(request(Kind::Swap)), Put::Wake);
}

TEST(PhoneRateLimit, ABurstPassesThenOnlyTheRate) {
    PhoneRateLimit limit;
    const auto start = PhoneRateLimit::Clock::time_point() + 1h;
    int allowed = 0;
    while (limit.allow(start) && allowed < 10000) ++allowed;
    EXPECT_EQ(allowed, static_cast<int>(PhoneRateLimit::kBurst));
    allowed = 0;
    while (limit.allow(start + 1s) && allowed < 10000) ++allowed;
    EXPECT_EQ(allowed, static_cast<int>(PhoneRateLimit::kPerSecond));
    // Steady sending just under the rate is never refused.
    const auto paced = start + 2s;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(limit.allow(paced + i * std::chrono::microseconds(1000000 / 240))) << i;
    }
    // A long silence refills no more than one burst.
    allowed = 0;
    while (limit.allow(start + 1h) && allowed < 10000) ++allowed;
    EXPECT_EQ(allowed, static_cast<int>(PhoneRateLimit::kBurst));
}
