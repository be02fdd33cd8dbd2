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
#include "core/ImSystem.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "ui/UIImageView.h"

#include <algorithm>

namespace {

using namespace chat_test;

class ChatSession : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        MyUser::setImUserSig("sig-10001");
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

TEST_F(ChatSession, WhileTheServerStaysAwayTheSignInIsTriedAfterDoublingPausesAndReadsWhatWasMissed) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(connectPeer(kFriend));
    ASSERT_NO_FATAL_FAILURE(dropWhileTheServerIsAway());
    EXPECT_EQ(ImSystem::attemptsAgain(), 1) << "the first at once";
    // Stored by the server while the client is away.
    peerSends(kFriend, kDemoPlayer, "while you were away");
    int attempts = 1;
    for (const float pause : {1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 30.0f, 30.0f}) {
        SCOPED_TRACE(pause);
        pump.advance(pause - 0.25);
        EXPECT_EQ(ImSystem::attemptsAgain(), attempts) << "not before its pause";
        pump.advance(0.5);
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
