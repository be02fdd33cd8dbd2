// The chat the service keeps over a restart on its state folder keeps each
// message's place and name: its sequence, so a client reads what it missed
// after the last one it has, and its sender's identity for it, so a resend
// whose first answer was lost stays one message.
#include "ServiceSession.h"

#include "Awaited.h"
#include "ImTestServer.h"
#include "api/records/messages.h"
#include "testing/Patience.h"
#include "tim/TimClient.h"

#include <filesystem>
#include <string>
#include <vector>

namespace localservice_test {
namespace {

class ChatStateKept : public ServiceSession {
protected:
    ChatStateKept() : ServiceSession(options()) {}
    static localservice::ServiceOptions options() {
        localservice::ServiceOptions options;
        options.stateFolder = webapi_test::scratchRoot() + "/chat-state-kept";
        return options;
    }
    void SetUp() override {
        std::filesystem::remove_all(options().stateFolder);
        ServiceSession::SetUp();
    }
    // A client of the IM server signed in as the account.
    static void signIn(tim::Client& client, int port, int account) {
        ASSERT_EQ(0, client.init("127.0.0.1", port, {ImTestServer::caFile()}));
        Awaited<int> in;
        client.login(std::to_string(account), "sig", [&](int code, const std::string&) { in.set(code); });
        int code = -1;
        ASSERT_TRUE(in.wait(code, cocos2d::testing::kPatience));
        ASSERT_EQ(code, 0);
    }
    static tim::Stamp send(tim::Client& client, const std::string& words, const std::string& msgid) {
        ptc::chat_message_entity record;
        record.set_from(kDemoPlayer);
        record.set_to(kFriend);
        record.set_type("Text");
        record.set_text(words);
        Awaited<tim::Stamp> answer;
        client.sendText(std::to_string(kFriend), record.toJsonString(), msgid,
                        [&](int code, const std::string&, const tim::Stamp& stamp) {
                            answer.set(code == 0 ? stamp : tim::Stamp());
                        });
        tim::Stamp stamp;
        answer.wait(stamp, cocos2d::testing::kPatience);
        return stamp;
    }
    static std::vector<tim::Message> missedAfter(tim::Client& client, int64_t seq) {
        Awaited<std::vector<tim::Message>> read;
        client.getHistory(std::to_string(kDemoPlayer), seq, 100,
                          [&](int, const std::string&, const std::vector<tim::Message>& messages) { read.set(messages); });
        std::vector<tim::Message> messages;
        read.wait(messages, cocos2d::testing::kPatience);
        return messages;
    }
};

TEST_F(ChatStateKept, AMessagesSequenceAndIdentityOutlastARestart) {
    tim::Client me;
    ASSERT_NO_FATAL_FAILURE(signIn(me, service.imPort(), kDemoPlayer));
    const tim::Stamp first = send(me, "先到", "id-first");
    const tim::Stamp second = send(me, "后到", "id-second");
    ASSERT_GT(first.seq, 0);
    ASSERT_GT(second.seq, first.seq);
    me.uninit();
    const size_t before = service.im().history("10001", "10002").size();
    service.stop();

    // Started again at ports the kernel picks: the last run's, which the
    // folder keeps for a client still running, may have gone to another
    // process meanwhile.
    std::filesystem::remove(options().stateFolder + "/ports.json");
    localservice::LocalService again(options());
    std::string error;
    ASSERT_TRUE(again.start(&error)) << error;
    EXPECT_EQ(again.im().lastSequence(), second.seq) << "the sequence goes on from where it was";
    tim::Client back;
    ASSERT_NO_FATAL_FAILURE(signIn(back, again.imPort(), kDemoPlayer));
    // The resend of the second, its first answer lost: its own stamp again.
    const tim::Stamp resent = send(back, "后到", "id-second");
    EXPECT_EQ(resent.seq, second.seq);
    EXPECT_EQ(resent.time, second.time);
    EXPECT_EQ(again.im().history("10001", "10002").size(), before) << "stored once";
    // The friend, away meanwhile, reads what came after the first.
    tim::Client friendClient;
    ASSERT_NO_FATAL_FAILURE(signIn(friendClient, again.imPort(), kFriend));
    const std::vector<tim::Message> missed = missedAfter(friendClient, first.seq);
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0].seq, second.seq);
    EXPECT_EQ(missed[0].msgid, "id-second");
    const tim::Stamp next = send(back, "再来", "id-third");
    EXPECT_GT(next.seq, second.seq);
    back.uninit();
    friendClient.uninit();
    again.stop();
}

} // namespace
} // namespace localservice_test
