// The messaging session across an outage: the connection dropped or the
// service went away while the client stayed signed in. The client signs in
// again by itself, at once and then after growing pauses while the server
// stays away; it reads what arrived meanwhile, and a text sent while the
// connection is down shows as failed in the chat dialog and goes out when
// its row is tapped again.
#include "ChatTestSupport.h"
#include "ImTestServer.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "core/ChatStore.h"
#include "core/CoreSettings.h"
#include "core/DBUtils.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "ui/UIImageView.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

using namespace chat_test;

class ChatSession : public ChatFixture {
protected:
    ChatSession() = default;
    explicit ChatSession(float frameSeconds) : ChatFixture(frameSeconds) {}
    void SetUp() override {
        ChatFixture::SetUp();
        MyUser::setImUserSig("sig-10001");
    }
    void TearDown() override {
        if (waits) ui_thread::dispatcher()->removeEventListener(waits);
        waits = nullptr;
        ChatFixture::TearDown();
    }
    ImTestServer& im() { return service.im(); }
    // The friend's texts the client has filed for his conversation.
    static bool filedFromFriend(const std::string& body) {
        const auto& filed = ChatStore::get().partnerMessages[kFriend];
        return std::any_of(filed.begin(), filed.end(),
                           [&](const ptc::chat_message_entity& m) { return m.text() == body && m.isSelf() != 1; });
    }
    bool friendGot(const std::string& body) {
        for (const std::string& text : peerReceived()) {
            ptc::chat_message_entity record;
            if (record.parse(text) && record.text() == body) return true;
        }
        return false;
    }
    // The client's connection goes while the server refuses every new one;
    // returns once the first attempt to sign in again has failed.
    void dropWhileTheServerIsAway() {
        im().setRefusing(true);
        ASSERT_TRUE(im().dropConnection(std::to_string(kDemoPlayer)));
        ASSERT_TRUE(pump.settleUntil([] { return ImSystem::failedAttemptsAgain() == 1; }));
        EXPECT_EQ(ImSystem::getState(), ImSystem::SignedOut);
    }
    // From now on `waitingSince` is the clock at which the link last began
    // to wait for its next attempt: a pause counts from the failure it
    // follows, which may be heard while the clock moves on.
    void followWaits() {
        waits = ui_thread::dispatcher()->addCustomEventListener(ImSystem::LinkStateEvent, [this](cocos2d::EventCustom*) {
            if (ImSystem::linkState() == ImLink::State::Waiting) waitingSince = pump.now();
        });
    }

    // The clock moves on by `seconds`, frame by frame, each frame once the
    // link has heard how an attempt under way went: a failure is heard while
    // the clock still moves, as where the workers answer between frames.
    void passTime(double seconds) {
        const double end = pump.now() + seconds;
        while (end - pump.now() > 1e-9) {
            pump.step(std::min<double>(pump.frameInterval(), end - pump.now()));
            ASSERT_TRUE(pump.settleUntil([] { return ImSystem::linkState() != ImLink::State::SigningIn; }))
                << "an attempt without its end";
        }
    }

    void triesAfterDoublingPauses();
    void lostAnswerRounds();

    cocos2d::EventListenerCustom* waits = nullptr;
    double waitingSince = 0;
};

// Cases of the session again on a busy machine's loop, whose clock moves by
// many frames at a time: frames of a second each.
class ChatSessionOnLongFrames : public ChatSession {
protected:
    ChatSessionOnLongFrames() : ChatSession(1.0f) {}
};

TEST_F(ChatSession, AConnectionDroppedOnceIsSignedInAgainAtOnceAndMessagesArriveWithoutAKey) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(connectPeer(kFriend));
    ASSERT_TRUE(im().dropConnection(std::to_string(kDemoPlayer)));
    // The clock stands still and nobody asks for anything: signed in again
    // by itself, on a new connection.
    ASSERT_TRUE(pump.settleUntil(
        [&] { return ImSystem::getState() == ImSystem::SignedIn && im().isOnline(std::to_string(kDemoPlayer)); }))
        << "signed in again";
    EXPECT_EQ(ImSystem::attemptsAgain(), 1);
    peerSends(kFriend, kDemoPlayer, "after the drop");
    ASSERT_TRUE(pump.settleUntil([] { return filedFromFriend("after the drop"); }));
}

void ChatSession::triesAfterDoublingPauses() {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(connectPeer(kFriend));
    followWaits();
    ASSERT_NO_FATAL_FAILURE(dropWhileTheServerIsAway());
    EXPECT_EQ(ImSystem::attemptsAgain(), 1) << "the first at once";
    // Stored by the server while the client is away.
    peerSends(kFriend, kDemoPlayer, "while you were away");
    int attempts = 1;
    for (const double pause : {1.0, 2.0, 4.0, 8.0, 16.0, 30.0, 30.0}) {
        SCOPED_TRACE(pause);
        ASSERT_EQ(ImSystem::linkState(), ImLink::State::Waiting);
        EXPECT_EQ(ImSystem::plannedPause(), pause);
        const double due = waitingSince + pause;
        ASSERT_NO_FATAL_FAILURE(passTime(due - 0.25 - pump.now()));
        EXPECT_EQ(ImSystem::attemptsAgain(), attempts) << "not before its pause";
        ASSERT_NO_FATAL_FAILURE(passTime(due + 0.25 - pump.now()));
        EXPECT_EQ(ImSystem::attemptsAgain(), ++attempts);
        ASSERT_TRUE(pump.settleUntil([&] { return ImSystem::failedAttemptsAgain() == attempts; }));
    }
    EXPECT_EQ(ImSystem::getState(), ImSystem::SignedOut);

    im().setRefusing(false);
    pump.advance(ImLink::kLongestPause + 0.25);
    ASSERT_TRUE(pump.settleUntil([] { return ImSystem::getState() == ImSystem::SignedIn; }));
    EXPECT_EQ(ImSystem::attemptsAgain(), attempts + 1);
    ASSERT_TRUE(pump.settleUntil([] { return filedFromFriend("while you were away"); })) << "the missed text read";
}

TEST_F(ChatSession, WhileTheServerStaysAwayTheSignInIsTriedAfterDoublingPausesAndReadsWhatWasMissed) {
    triesAfterDoublingPauses();
}

TEST_F(ChatSessionOnLongFrames, WhileTheServerStaysAwayTheSignInIsTriedAfterDoublingPausesAndReadsWhatWasMissed) {
    triesAfterDoublingPauses();
}

TEST_F(ChatSession, ATextSentWhileTheConnectionIsDownShowsFailedAndATapSendsItAgainOnceItIsBack) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(connectPeer(kFriend));
    cacheUser(serviceUser(kFriend));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
    ASSERT_NE(dialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(dropWhileTheServerIsAway());

    type("sent while away");
    stroke(KeyCode::KEY_ENTER);
    ChatMessageListDialogItem* row = rows(dialog).back();
    ASSERT_EQ(row->getMessage().text(), "sent while away");
    ASSERT_TRUE(pump.settleUntil([&] { return row->getMessage().send_status() == tim::kErrNotConnected; }));
    pump.frames(1);
    EXPECT_TRUE(row->getSendFailIcon()->isVisible());
    EXPECT_FALSE(row->getSendingNode()->isVisible());
    // A tap while the server is still away fails again, and says so.
    const auto tapFailMark = [&] {
        cocos2d::ui::ImageView* mark = row->getSendFailIcon();
        cocos2d::InputInjector::getInstance()->tap(mark->convertToWorldSpace(
            cocos2d::Vec2(mark->getContentSize().width / 2, mark->getContentSize().height / 2)));
        pump.frames(1);
    };
    // The answers to sends: the tap's own may come within the frame that
    // took the tap, so the row's "sending" is not waited for.
    int sendAnswers = 0;
    cocos2d::EventListenerCustom* answers = ui_thread::dispatcher()->addCustomEventListener(
        ImSystem::SendStatusEvent, [&](cocos2d::EventCustom*) { ++sendAnswers; });
    tapFailMark();
    ASSERT_TRUE(pump.settleUntil(
        [&] { return sendAnswers == 1 && row->getMessage().send_status() == tim::kErrNotConnected; }))
        << "sent again, and failed again";
    ui_thread::dispatcher()->removeEventListener(answers);

    im().setRefusing(false);
    pump.advance(ImLink::kLongestPause + 0.25);
    ASSERT_TRUE(pump.settleUntil([] { return ImSystem::getState() == ImSystem::SignedIn; }));
    EXPECT_FALSE(friendGot("sent while away"));
    pump.frames(1);
    tapFailMark();
    ASSERT_TRUE(pump.settleUntil([&] { return row->getMessage().send_status() == 0; }));
    EXPECT_FALSE(row->getSendFailIcon()->isVisible());
    ASSERT_TRUE(pumpUntil([&] { return friendGot("sent while away"); }));
    EXPECT_EQ(rows(dialog).back(), row) << "the same row, not a copy";
    const auto& filed = ChatStore::get().partnerMessages[kFriend];
    EXPECT_EQ(std::count_if(filed.begin(), filed.end(),
                            [](const ptc::chat_message_entity& m) { return m.text() == "sent while away"; }),
              1);
}

// The friend goes on writing while the client's link is down: after the
// sign-in again every text of the outage is in the account's history, once
// each and in the service's order, not only the newest of the conversation.
TEST_F(ChatSession, EveryTextOfAnOutageIsInTheHistoryAfterTheSignInOnceAndInOrder) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(connectPeer(kFriend));
    ASSERT_NO_FATAL_FAILURE(dropWhileTheServerIsAway());
    constexpr int kMissed = 336;
    const size_t before = im().history(std::to_string(kDemoPlayer), std::to_string(kFriend)).size();
    for (int i = 0; i < kMissed; ++i) peerSends(kFriend, kDemoPlayer, "不在时" + std::to_string(i));
    ASSERT_TRUE(pumpUntil([&] {
        return im().history(std::to_string(kDemoPlayer), std::to_string(kFriend)).size() == before + kMissed;
    }));
    std::vector<std::string> expected;
    for (const std::string& json : im().history(std::to_string(kDemoPlayer), std::to_string(kFriend))) {
        ptc::chat_message_entity message;
        ASSERT_TRUE(message.parse(json));
        expected.push_back(message.text());
    }

    // As a busy machine's wait for them would: the clock goes on by a few
    // pauses, each try meeting a server still away.
    pump.advance(ImLink::kFirstPause + 2 * ImLink::kFirstPause + 0.5);
    im().setRefusing(false);
    // Waiting for the texts to be stored moved the link's clock on: later
    // tries may have failed meanwhile, each planning a longer pause. The
    // clock moves by the pause planned, until a sign-in comes.
    for (int tries = 0; tries < 12 && ImSystem::getState() != ImSystem::SignedIn; ++tries) {
        if (ImSystem::linkState() == ImLink::State::Waiting) pump.advance(ImSystem::plannedPause() + 0.25);
        pump.settleUntil([] { return ImSystem::linkState() != ImLink::State::SigningIn; });
    }
    ASSERT_EQ(ImSystem::getState(), ImSystem::SignedIn);
    // What the history holds of the conversation (the store's held ones
    // kept in it too).
    const auto kept = [] {
        ChatStore::get().keepHeld();
        std::vector<std::string> texts;
        for (const std::string& json :
             DBUtils::chatMessagesBefore(kDemoPlayer, kFriend, std::numeric_limits<int64_t>::max(), "", 100000)) {
            ptc::chat_message_entity message;
            if (message.parse(json)) texts.push_back(message.text());
        }
        return texts;
    };
    ASSERT_TRUE(pumpUntil([&] { return ImSystem::waitingArrivals() == 0 && kept().size() >= expected.size(); }))
        << kept().size() << " of " << expected.size();
    pump.frames(2);
    EXPECT_EQ(kept(), expected);
}

// A text the service stored whose answer was lost with the connection shows
// failed; the service holds it once, and so does the dialog: a tap sends it
// again under its first identity, which the service answers with the
// stored message's stamp instead of storing it again, and the read of what
// was missed brings the service's copy of it into the row it has already.
// Without a tap that copy turns the failed row sent by itself.
void ChatSession::lostAnswerRounds() {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(connectPeer(kFriend));
    cacheUser(serviceUser(kFriend));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
    ASSERT_NE(dialog, nullptr);
    const auto rowsOf = [&](const std::string& body) {
        std::vector<ChatMessageListDialogItem*> found;
        for (ChatMessageListDialogItem* row : rows(dialog)) {
            if (row->getMessage().text() == body) found.push_back(row);
        }
        return found;
    };
    const auto storedTimes = [&](const std::string& body) {
        int count = 0;
        for (const std::string& json : im().history(std::to_string(kFriend), std::to_string(kDemoPlayer))) {
            ptc::chat_message_entity message;
            if (message.parse(json) && message.text() == body) ++count;
        }
        return count;
    };
    const auto receivedTimes = [&](const std::string& body) {
        int count = 0;
        for (const std::string& json : peerReceived()) {
            ptc::chat_message_entity message;
            if (message.parse(json) && message.text() == body) ++count;
        }
        return count;
    };
    for (const bool tapFirst : {true, false}) {
        SCOPED_TRACE(tapFirst ? "tapped before the read of what was missed" : "not tapped");
        const std::string body = tapFirst ? "回执丢了" : "回执又丢了";
        // A read of the last round still on its way would bring the
        // service's copy of this round's text, stored before its answer is
        // held, and send the row before its failure comes.
        ASSERT_TRUE(waitUntilQuiet()) << "the link settles";
        im().holdAnswers("send");
        // The read of what was missed waits, so the tap comes first.
        if (tapFirst) im().holdAnswers("history");
        dialog->sendTextMessage(body);
        ASSERT_TRUE(pumpUntil([&] { return im().heldAnswers("send") == 1 && storedTimes(body) == 1; }));
        ASSERT_TRUE(im().dropConnection(std::to_string(kDemoPlayer)));
        ASSERT_EQ(rowsOf(body).size(), 1u);
        ChatMessageListDialogItem* row = rowsOf(body).front();
        ASSERT_TRUE(pump.settleUntil([&] { return row->getMessage().send_status() == tim::kErrConnectionLost; }));
        // Its answer goes to the connection that is gone.
        im().releaseAnswers("send");
        // The pause before the next sign-in passes: none after the first
        // loss, a second after a link lost before it lasted.
        ASSERT_TRUE(pump.settleUntil([] { return ImSystem::linkState() != ImLink::State::SignedIn; }));
        if (ImSystem::linkState() == ImLink::State::Waiting) pump.advance(ImSystem::plannedPause() + 0.25);
        ASSERT_TRUE(pump.settleUntil([] { return ImSystem::getState() == ImSystem::SignedIn; })) << "signed in again";
        if (tapFirst) {
            ASSERT_TRUE(pumpUntil([&] { return im().heldAnswers("history") >= 1; }));
            pump.frames(1);
            cocos2d::ui::ImageView* mark = row->getSendFailIcon();
            cocos2d::InputInjector::getInstance()->tap(mark->convertToWorldSpace(
                cocos2d::Vec2(mark->getContentSize().width / 2, mark->getContentSize().height / 2)));
            pump.frames(1);
            ASSERT_TRUE(pumpUntil([&] { return row->getMessage().send_status() == 0; }));
            EXPECT_EQ(im().repeatedSends(), 1) << "sent again under its first identity";
            im().releaseAnswers("history");
        }
        // The service's copy read back: one row, sent, at the service's place.
        ASSERT_TRUE(pumpUntil([&] { return row->getMessage().send_status() == 0 && row->getMessage().seq() > 0; }));
        ASSERT_TRUE(pumpUntil([&] { return ImSystem::waitingArrivals() == 0 && receivedTimes(body) >= 1; }));
        pump.frames(2);
        EXPECT_EQ(rowsOf(body).size(), 1u);
        EXPECT_FALSE(row->getSendFailIcon()->isVisible());
        EXPECT_EQ(storedTimes(body), 1);
        EXPECT_EQ(receivedTimes(body), 1);
        const auto& filed = ChatStore::get().partnerMessages[kFriend];
        EXPECT_EQ(std::count_if(filed.begin(), filed.end(),
                                [&](const ptc::chat_message_entity& m) { return m.text() == body; }),
                  1);
    }
}

TEST_F(ChatSession, ATextWhoseAnswerWasLostReachesTheFriendOnceAndStandsOnce) { lostAnswerRounds(); }

TEST_F(ChatSessionOnLongFrames, ATextWhoseAnswerWasLostReachesTheFriendOnceAndStandsOnce) { lostAnswerRounds(); }

// An identifier is the text it is: "010002" is another account of the
// messaging service than the friend's "10002", and names none of ours. What
// it sends is filed under nobody, pushed or read with the conversations.
TEST_F(ChatSession, AnIdentifierWithALeadingZeroIsNotTheFriend) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(connectPeer(kFriend));
    tim::Client other;
    ASSERT_EQ(other.init("127.0.0.1", service.imPort(), {ImTestServer::caFile()}), 0);
    std::atomic<int> signedIn{0};
    other.login("0" + std::to_string(kFriend), "sig-other",
                [&](int code, const std::string&) { signedIn = code == 0 ? 1 : -1; });
    ASSERT_TRUE(pumpUntil([&] { return signedIn != 0; }));
    ASSERT_EQ(signedIn, 1);
    other.sendText(std::to_string(kDemoPlayer), text(kFriend, kDemoPlayer, "冒名", 0).toJsonString(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !im().history(std::to_string(kDemoPlayer), "0" + std::to_string(kFriend)).empty(); }));
    peerSends(kFriend, kDemoPlayer, "真的是我");
    ASSERT_TRUE(pump.settleUntil([] { return filedFromFriend("真的是我"); }));
    // Read with the conversations too, the other's conversation listed:
    // its push came before their answer.
    int reads = 0;
    cocos2d::EventListenerCustom* counter = ui_thread::dispatcher()->addCustomEventListener(
        "update_chat_converstation_list", [&](cocos2d::EventCustom*) { ++reads; });
    ImSystem::ImGetConverstation();
    const bool read = pumpUntil([&] { return reads > 0 && ImSystem::waitingArrivals() == 0; });
    ui_thread::dispatcher()->removeEventListener(counter);
    ASSERT_TRUE(read);
    pump.frames(2);
    EXPECT_FALSE(filedFromFriend("冒名"));
    EXPECT_TRUE(filedFromFriend("真的是我"));
    for (const auto& [partner, held] : ChatStore::get().partnerMessages) {
        for (const auto& message : held) EXPECT_NE(message.text(), "冒名") << "filed under " << partner;
    }
    other.uninit();
}

TEST_F(ChatSession, AfterTheServiceWasAwayTheNextRequestSignsInAgainAndMessagesGoThrough) {
    ASSERT_NO_FATAL_FAILURE(signIn(10001, "demo-token-1"));
    service.stop();

    // The service back (its messaging on a port of its own here).
    localservice::LocalService again;
    std::string error;
    ASSERT_TRUE(again.start(&error)) << error;
    CoreSettings::setImAddress("127.0.0.1", again.imPort());

    // The home page reads the conversations on its every entry: that read
    // finds the session gone.
    ImSystem::ImGetConverstation();
    ASSERT_TRUE(pumpUntil([&] { return ImSystem::getState() == ImSystem::SignedIn && again.im().isOnline("10001"); }))
        << "signed in again";

    const size_t before = again.im().history("10002", "10001").size();
    ImSystem::ImSendMessageToUser("10002", text(10001, 10002, "again", 1).toJsonString(), ImSystem::makeTimeFlag(1));
    ASSERT_TRUE(pumpUntil([&] { return again.im().history("10002", "10001").size() == before + 1; }))
        << "the friend has the message";
    ImSystem::resetForTesting();
    again.stop();
}

}  // namespace
