// The messaging session across an outage: the service went away while the
// client stayed signed in; when it is back, the next request that finds the
// session gone signs in again, and messages reach the friend once more.
#include "ChatTestSupport.h"
#include "core/CoreSettings.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"

namespace {

using namespace chat_test;

class ChatSession : public ChatFixture {};

TEST_F(ChatSession, AfterTheServiceWasAwayTheNextRequestSignsInAgainAndMessagesGoThrough) {
    MyUser::setImUserSig("sig-10001");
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
