// The messaging link's life through the real client against the local
// service's IM server, which resets, goes silent or refuses at a step of
// the sign-in: a loss right after a sign-in, a sign-in or a send never
// answered, a connection that carries nothing, a start while the server is
// away, a kick, a sign-out and an account change during a held attempt, a
// server that drops every sign-in, and an exit during a burst. The pauses
// are the director's clock; the client's time-outs a clock of the test's.
#include "ChatTestSupport.h"
#include "ImTestServer.h"
#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "core/ImArrivals.h"
#include "core/ImMissedMessages.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "core/WorkThread.h"
#include "testing/Patience.h"

#include <atomic>
#include <future>
#include <limits>

namespace {

using namespace chat_test;
using Fault = ImTestServer::Fault;
using State = ImLink::State;

const std::string kPlayer = std::to_string(kDemoPlayer);

class ImLinkLife : public ImLinkFixture {
protected:
    // Seconds of the client's time-out clock go by, and a frame of the
    // director's second that checks them.
    void linkTime(double seconds) {
        linkNow = linkNow + seconds;
        pump.advance(1.0);
    }
    bool signedInAgain() {
        return pump.settleUntil([] { return ImSystem::linkState() == State::SignedIn; });
    }
    // Waits (frames of no time) for the server to have had `count` frames of
    // the op: then a tick sees the request waiting.
    bool serverGot(const std::string& op, int count) {
        return pump.settleUntil([&] { return im().received(op) >= count; });
    }
};

// A sign-in again whose connection the server drops just after answering
// it: the loss comes behind the sign-in's answer and is heard.
TEST_F(ImLinkLife, ALossInTheFrameAfterASuccessfulSignInIsSignedInAgain) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    im().setFault(Fault::ResetAfterSignIn, 1);
    ASSERT_TRUE(im().dropConnection(kPlayer));
    ASSERT_TRUE(pump.settleUntil([&] { return im().signIns() >= 2 && ImSystem::linkState() == State::Waiting; }))
        << "the second sign-in answered, its connection gone";
    EXPECT_EQ(ImSystem::plannedPause(), ImLink::kFirstPause) << "a link that did not last lets the pause grow";
    pump.advance(ImLink::kFirstPause + 0.1);
    ASSERT_TRUE(signedInAgain());
    EXPECT_TRUE(im().isOnline(kPlayer));
    EXPECT_EQ(im().signIns(), 3);
}

TEST_F(ImLinkLife, ASignInNeverAnsweredEndsByItsTimeOutAndIsTriedAgain) {
    im().setFault(Fault::SilentAtSignIn, 1);
    MyUser::setAccountId(kDemoPlayer);
    ImSystem::ImLogin(1400000000, "36862", kPlayer, "sig-10001");
    ASSERT_TRUE(serverGot("login", 1));
    linkTime(0);
    linkTime(14);
    EXPECT_EQ(ImSystem::linkState(), State::SigningIn) << "not before its time-out";
    linkTime(1);
    ASSERT_TRUE(pump.settleUntil([] { return ImSystem::linkState() == State::Waiting; }));
    pump.advance(ImSystem::plannedPause() + 0.1);
    ASSERT_TRUE(signedInAgain());
    EXPECT_TRUE(im().isOnline(kPlayer));
}

// A text sent on a link whose server stopped answering: its time-out ends
// the link, the text reads failed (to be sent again by a tap), and the link
// comes back by itself.
TEST_F(ImLinkLife, ASendNeverAnsweredEndsTheLinkByItsTimeOutAndReadsFailed) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    im().holdAnswers("send");
    std::atomic<int> result{-1};
    ImSystem::ImSendMessageToUser(std::to_string(kFriend), text(kDemoPlayer, kFriend, "unanswered", 1).toJsonString(),
                                  ImSystem::makeTimeFlag(1), [&](int code) { result = code; });
    ASSERT_TRUE(serverGot("send", 1));
    linkTime(0);
    linkTime(tim::Timing().requestTimeout);
    ASSERT_TRUE(pump.settleUntil([&] { return result != -1; }));
    EXPECT_TRUE(ImLink::isLoss(result)) << result;
    ASSERT_TRUE(signedInAgain());
    EXPECT_EQ(im().signIns(), 2);
    im().releaseAnswers("send");
}

TEST_F(ImLinkLife, ALinkThatCarriesNothingIsNoticedByTheClientAndSignedInAgain) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    linkTime(0);
    ASSERT_TRUE(im().silence(kPlayer));
    // What the server said before it fell silent counts as heard now.
    linkTime(0);
    linkTime(tim::Timing().quietBeforePing);
    ASSERT_TRUE(serverGot("ping", 1));
    EXPECT_EQ(ImSystem::linkState(), State::SignedIn);
    linkTime(tim::Timing().requestTimeout);
    ASSERT_TRUE(pump.settleUntil([&] { return im().signIns() == 2; }));
    ASSERT_TRUE(signedInAgain());
}

// A new user's desktop started before its network: the first sign-in finds
// no server, and the link signs in once the server is back, with no key
// pressed and nothing opened.
TEST_F(ImLinkLife, AFirstSignInWhileTheServerIsAwaySignsInOnceItIsBack) {
    im().setRefusing(true);
    MyUser::setAccountId(kDemoPlayer);
    ImSystem::ImLogin(1400000000, "36862", kPlayer, "sig-10001");
    ASSERT_TRUE(pump.settleUntil([] { return ImSystem::linkState() == State::Waiting; }));
    for (double pause : {1.0, 2.0, 4.0}) {
        SCOPED_TRACE(pause);
        EXPECT_EQ(ImSystem::plannedPause(), pause);
        pump.advance(pause + 0.1);
        ASSERT_TRUE(pump.settleUntil([] { return ImSystem::linkState() == State::Waiting; }));
    }
    im().setRefusing(false);
    pump.advance(ImSystem::plannedPause() + 0.1);
    ASSERT_TRUE(signedInAgain());
    EXPECT_TRUE(im().isOnline(kPlayer));
}

// Another device signs in to the account: the user is told, and neither
// his next text nor the home page's next read signs in again (which would
// kick the other device in turn).
TEST_F(ImLinkLife, AfterAKickNoRequestSignsInAndTheUserIsTold) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(connectPeer(kDemoPlayer)); // the other device
    ASSERT_TRUE(pump.settleUntil([] { return ImSystem::linkState() == State::Kicked; }));
    pump.frames(1);
    EXPECT_TRUE(toastShownOrQueued(Utils::getString("chat_signed_in_elsewhere")));
    const int signIns = im().signIns();

    std::atomic<int> result{-1};
    ImSystem::ImSendMessageToUser(std::to_string(kFriend), text(kDemoPlayer, kFriend, "after the kick", 1).toJsonString(),
                                  ImSystem::makeTimeFlag(1), [&](int code) { result = code; });
    ASSERT_TRUE(pump.settleUntil([&] { return result != -1; }));
    EXPECT_NE(result, 0) << "not sent from a device the account left";
    ImSystem::ImGetConverstation();
    pump.advance(2 * ImLink::kLongestPause);
    EXPECT_EQ(im().signIns(), signIns);
    EXPECT_EQ(ImSystem::linkState(), State::Kicked);
    EXPECT_EQ(ImSystem::getState(), ImSystem::SignedOut);
    EXPECT_TRUE(im().isOnline(kPlayer)) << "the other device keeps the account";

    // The user signs in again on purpose: a sign-out, then a sign-in.
    ImSystem::ImLogout();
    ImSystem::ImLogin(1400000000, "36862", kPlayer, "sig-10001");
    ASSERT_TRUE(signedInAgain());
}

// After a kick the user's text reads failed and says why: the account is
// signed in on another device (the red mark alone would have him tap on).
TEST_F(ImLinkLife, AfterAKickATextSaysTheAccountIsSignedInElsewhere) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    cacheUser(serviceUser(kFriend));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
    ASSERT_NE(dialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(connectPeer(kDemoPlayer)); // the other device
    ASSERT_TRUE(pump.settleUntil([] { return ImSystem::linkState() == State::Kicked; }));
    type("after the kick");
    stroke(KeyCode::KEY_ENTER);
    ChatMessageListDialogItem* row = rows(dialog).back();
    ASSERT_EQ(row->getMessage().text(), "after the kick");
    ASSERT_TRUE(pump.settleUntil([&] { return row->getMessage().send_status() != 1; }));
    pump.frames(1);
    EXPECT_TRUE(row->getSendFailIcon()->isVisible());
    EXPECT_TRUE(toastShownOrQueued(Utils::getString("chat_message_send_fail_elsewhere")));
}

// A link that keeps losing its connection soon after each sign-in waits
// longer each time; texts that arrived on the last connection and are filed
// after its loss read the conversations as the program's own read, which
// does not cut that pause short (only a read the user asks for does).
TEST_F(ImLinkLife, ArrivalsFiledAfterALossLeaveTheGrowingPauseAsPlanned) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    // Once dropped, once signed in and dropped at once: the pause grows.
    im().setFault(Fault::ResetAfterSignIn, 1);
    ASSERT_TRUE(im().dropConnection(kPlayer));
    ASSERT_TRUE(pump.settleUntil([] { return ImSystem::linkState() == State::Waiting && ImSystem::plannedPause() > 0; }));
    pump.advance(ImSystem::plannedPause() + 0.1);
    ASSERT_TRUE(signedInAgain());
    ASSERT_TRUE(pumpUntil([] { return !ImMissedMessages::reading() && ImSystem::waitingArrivals() == 0; }));

    // A burst received and not filed yet (no frame runs), then the loss.
    constexpr size_t kBurst = 1800;
    std::vector<std::string> texts;
    for (size_t i = 0; i < kBurst; ++i) texts.push_back(text(kFriend, kDemoPlayer, "b" + std::to_string(i), 0).toJsonString());
    im().deliver(std::to_string(kFriend), kPlayer, texts);
    ASSERT_TRUE(cocos2d::testing::waitFor([] { return ImSystem::waitingArrivals() >= kBurst; }));
    const int attempts = ImSystem::attemptsAgain();
    ASSERT_TRUE(im().dropConnection(kPlayer));
    ASSERT_TRUE(pump.settleUntil([] { return ImSystem::linkState() == State::Waiting; }));
    const double planned = ImSystem::plannedPause();
    EXPECT_GE(planned, 2 * ImLink::kFirstPause) << "a link that did not last waits longer";
    ASSERT_TRUE(pump.settleUntil([] { return ImSystem::waitingArrivals() == 0; }));
    pump.frames(3);
    EXPECT_EQ(ImSystem::plannedPause(), planned);
    pump.advance(planned - 0.3);
    EXPECT_EQ(ImSystem::attemptsAgain(), attempts) << "not before its pause";
    pump.advance(0.6);
    EXPECT_EQ(ImSystem::attemptsAgain(), attempts + 1);
}

// An attempt whose sign-in the server holds: the account signs out, and
// another signs in on the same client, before it is answered. The old
// account is never signed in again and nothing of it reaches the new one's
// chat, the messaging service's profile or the database.
TEST_F(ImLinkLife, ASignOutAndAnAccountChangeDuringAHeldAttemptLeaveNothingOfTheOldAccount) {
    constexpr int kFan = 10003;
    const std::string fan = std::to_string(kFan);
    im().holdAnswers("login");
    MyUser::setAccountId(kDemoPlayer);
    MyUser::setNickname("演示玩家");
    ImSystem::ImLogin(1400000000, "36862", kPlayer, "sig-10001");
    ASSERT_TRUE(pump.settleUntil([&] { return im().heldAnswers("login") == 1; }));
    ImSystem::ImLogout();
    EXPECT_EQ(ImSystem::linkState(), State::SignedOut);

    ChatStore::get().clear();
    MyUser::setAccountId(kFan);
    MyUser::setNickname("追风少年");
    ImSystem::ImLogin(1400000000, "36862", fan, "sig-10003");
    ASSERT_TRUE(pump.settleUntil([&] { return im().heldAnswers("login") == 2; }));
    im().releaseAnswers("login");
    ASSERT_TRUE(signedInAgain());
    ASSERT_TRUE(pump.settleUntil([] { return ImSystem::linkState() == State::SignedIn; }));
    pump.advance(ImLink::kLongestPause);
    EXPECT_TRUE(im().isOnline(fan));
    EXPECT_FALSE(im().isOnline(kPlayer));
    EXPECT_EQ(im().signIns(), 2);

    // The demo player's conversation with the friend is not the fan's.
    const ChatStore& store = ChatStore::get();
    EXPECT_EQ(store.partnerMessages.count(kFriend), 0u);
    for (const auto& partner : store.partners) EXPECT_NE(partner.id(), kFriend);
    ASSERT_NO_FATAL_FAILURE(connectPeer(kFriend));
    std::atomic<bool> read{false};
    std::string nickname;
    peer.getProfiles({kPlayer}, [&](int, const std::string&, const std::vector<tim::Profile>& profiles) {
        if (!profiles.empty()) nickname = profiles[0].nickname;
        read = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return read.load(); }));
    EXPECT_NE(nickname, "追风少年");
    ImSystem::resetForTesting();
    ChatStore::get().clear();
    DBUtils::close();
    EXPECT_TRUE(DBUtils::chatMessagesBefore(kFan, kFriend, std::numeric_limits<int64_t>::max(), "", 100).empty());
    DBUtils::close();
}

// A server that takes the connect and never answers it, met by a sign-in
// again after a loss: the shared worker runs its tasks meanwhile, and the
// exit closes the link without waiting for the connect.
TEST_F(ImLinkLife, AConnectNeverAnsweredHoldsNeitherTheWorkerNorTheExit) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    im().setFault(Fault::SilentAtHandshake);
    const int accepted = im().acceptedCount();
    ASSERT_TRUE(im().dropConnection(kPlayer));
    ASSERT_TRUE(pump.settleUntil([&] { return im().acceptedCount() > accepted; }));

    // Guards shorter than the client's own handshake limit: a connect that
    // held them would show here.
    constexpr auto kGuard = std::chrono::seconds(5);
    std::atomic<bool> ran{false};
    WorkThread::getInstance()->post([&] { ran = true; });
    EXPECT_TRUE(cocos2d::testing::waitFor([&] { return ran.load(); }, kGuard));
    auto exit = std::async(std::launch::async, [] { ImSystem::TIMUninit(); });
    EXPECT_EQ(exit.wait_for(kGuard), std::future_status::ready);
    exit.wait();
    EXPECT_TRUE(cocos2d::testing::waitFor([&] { return im().connectionCount() == 0; }, kGuard));
    EXPECT_EQ(ImSystem::linkState(), State::Closed);
}

// A server that signs the user in and drops him at once, again and again:
// each sign-in again waits longer than the last, up to the longest pause,
// never a burst of dials.
TEST_F(ImLinkLife, AServerThatDropsEverySignInIsTriedWithGrowingPauses) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    im().setFault(Fault::ResetAfterSignIn);
    ASSERT_TRUE(im().dropConnection(kPlayer));
    std::vector<double> begun; // the director's time of each connect the server took
    int accepted = im().acceptedCount();
    const double start = pump.now();
    while (pump.now() - start < 120) {
        pump.advance(0.25);
        // Each sign-in is answered and reset before the next pause counts.
        ASSERT_TRUE(pump.settleUntil([] { return ImSystem::linkState() == State::Waiting; }));
        for (; accepted < im().acceptedCount(); ++accepted) begun.push_back(pump.now());
    }
    ASSERT_GE(begun.size(), 6u);
    double last = 0;
    for (size_t i = 2; i < begun.size(); ++i) {
        const double gap = begun[i] - begun[i - 1];
        SCOPED_TRACE(i);
        EXPECT_GE(gap, last - 0.3) << "never shorter than the one before";
        EXPECT_GE(gap, ImLink::kFirstPause - 0.3);
        EXPECT_LE(gap, ImLink::kLongestPause + 0.6);
        last = gap;
    }
    EXPECT_GE(last, ImLink::kLongestPause - 0.3) << "the pause grew to the longest";
}

// The program ends while a partner's burst is arriving faster than the
// UI thread files it: every message the client received is in the
// database afterwards, in order, once.
TEST_F(ImLinkLife, AnExitDuringABurstKeepsEveryReceivedMessageInTheDatabase) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(connectPeer(kFriend));
    constexpr int kBurst = 2600;
    for (int i = 0; i < kBurst; ++i) peerSends(kFriend, kDemoPlayer, "burst " + std::to_string(10000 + i));
    // No frame runs: what arrives waits for the UI thread, until the
    // messaging thread waits for room.
    ASSERT_TRUE(cocos2d::testing::waitFor([] { return ImSystem::waitingArrivals() >= ImArrivals::kWaitingLimit; }));
    const size_t waiting = ImSystem::waitingArrivals();

    // The exit, as the application's end runs it.
    ImSystem::TIMUninit();
    ChatStore::get().keepHeld();
    DBUtils::close();
    std::vector<std::string> kept;
    for (const std::string& json :
         DBUtils::chatMessagesBefore(kDemoPlayer, kFriend, std::numeric_limits<int64_t>::max(), "", 20000)) {
        ptc::chat_message_entity message;
        ASSERT_TRUE(message.parse(json));
        if (message.text().rfind("burst ", 0) == 0) kept.push_back(message.text());
    }
    DBUtils::close();
    ASSERT_GE(kept.size(), waiting);
    for (size_t i = 0; i < kept.size(); ++i) {
        ASSERT_EQ(kept[i], "burst " + std::to_string(10000 + i)) << "in order, once, from the first";
    }
}

} // namespace
