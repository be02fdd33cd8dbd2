/*
 * Drives tim::Client through whole conversations with an ImTestServer inside the process, over
 * connections checked against the server's own authority file, and ends with FrameReader on its
 * own. Calls on a client return before their answers come; callbacks on the client's thread file
 * strings into an Inbox, and the test body waits for a count before it compares. Such a count runs
 * over the whole life of an Inbox, so adding a request to a test moves the counts after it. The
 * Messaging cases share a fixture with two connected clients, while the MessagingConnection cases
 * build their own server and client because they break or refuse the connection.
 */
#include "ImTestServer.h"
#include "Inbox.h"
#include "tim/Frame.h"
#include "testing/Patience.h"
#include "tim/TimClient.h"

#include <json/value.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using tim_test::Inbox;
using tim_test::record;

// GoogleTest builds a new fixture for each case, so accounts, history, sequence numbers and
// injected failures don't carry over from one case to the next.
class Messaging : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the bodies can take both clients
    // as connected. Connected is not signed in: each body does its own logins.
    void SetUp() override {
        ASSERT_GT(server_.port(), 0);
        ASSERT_EQ(alice_.init("127.0.0.1", server_.port(), {ImTestServer::caFile()}), 0);
        ASSERT_EQ(bob_.init("127.0.0.1", server_.port(), {ImTestServer::caFile()}), 0);
    }
    // Declared before the clients, so it is destroyed after them: the clients close against a
    // server that still exists.
    ImTestServer server_;
    tim::Client alice_;
    tim::Client bob_;
};

TEST_F(Messaging, TwoClientsExchangeTextsInOrder) {
    Inbox results;
    Inbox bobGot;
    // Written on the client's thread before the add and read here after waitFor(3). The Inbox's
    // mutex orders the two, so the plain variable needs no lock of its own.
    std::thread::id callbackThread;
    bob_.setMessageCallback([&](const std::vector<tim::Message>& messages) {
        callbackThread = std::this_thread::get_id();
        for (const auto& m : messages) {
            bobGot.add(m.sender + ">" + m.elems.at(0).text);
        }
    });
    alice_.login("1001", "sig", record(results, "a-login"));
    bob_.login("1002", "sig", record(results, "b-login"));
    // Both logins must be answered before the first text goes out. The order of the two answers is
    // open, so they are counted and not compared.
    ASSERT_TRUE(results.waitFor(2));
    // The third text holds quotes and non-ASCII characters, so it arrives whole only if escaping
    // and UTF-8 survive both directions.
    for (const char* text : {"one", "two", "三 \"3\""}) {
        alice_.sendText("1002", text, record(results, "send"));
    }
    ASSERT_TRUE(bobGot.waitFor(3));
    EXPECT_EQ(bobGot.items(), (std::vector<std::string>{"1001>one", "1001>two", "1001>三 \"3\""}));
    // Messages are delivered on a thread other than the caller's, which is why what the callbacks
    // share with a test body goes through an Inbox.
    EXPECT_NE(callbackThread, std::this_thread::get_id());

    Inbox listed;
    // A failed ASSERT inside this lambda leaves the lambda and not the test. "ok" is then never
    // filed, and the waitFor(1) below stops the case.
    bob_.getConversations(50, [&](int code, const std::string&, const std::vector<tim::Conversation>& list) {
        ASSERT_EQ(code, 0);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].peer, "1001");
        EXPECT_EQ(list[0].type, tim::kConvC2C);
        // Nothing has been marked read yet, so the three texts count as unread even though the
        // message callback has already delivered them.
        EXPECT_EQ(list[0].unread, 3);
        ASSERT_EQ(list[0].messages.size(), 3u);
        EXPECT_EQ(list[0].messages[0].elems[0].text, "三 \"3\""); // newest first
        EXPECT_FALSE(list[0].messages[0].fromSelf);
        listed.add("ok");
    });
    ASSERT_TRUE(listed.waitFor(1));
    bob_.setRead("1001", record(results, "read"));
    // Six is the running total in this Inbox: two logins, three sends and the read.
    ASSERT_TRUE(results.waitFor(6));
    // The first argument bounds the messages given per conversation: with 1, the three stored
    // texts come back as one, and after setRead the unread count is 0, hence "0/1".
    bob_.getConversations(1, [&](int, const std::string&, const std::vector<tim::Conversation>& list) {
        listed.add(std::to_string(list.at(0).unread) + "/" + std::to_string(list.at(0).messages.size()));
    });
    ASSERT_TRUE(listed.waitFor(2));
    EXPECT_EQ(listed.items()[1], "0/1");
}

TEST_F(Messaging, ErrorsComeBackWithTheirCodes) {
    Inbox results;
    // Sent while connected but not signed in. The request still ends through its callback, with
    // 6013, and doesn't vanish.
    alice_.sendText("1002", "before login", record(results, "send"));
    alice_.login("1001", "", record(results, "login"));
    // Waiting here keeps the two failures ahead of the successful login, which would otherwise
    // change the state they are meant to meet.
    ASSERT_TRUE(results.waitFor(2));
    alice_.login("1001", "sig", record(results, "login"));
    alice_.sendText("not-an-id", "x", record(results, "send"));
    // Set before the logout is asked for, so that the server has the failure ready when the
    // request reaches it. The code 7001 must come back to the caller unchanged.
    server_.failNext("logout", 7001);
    alice_.logout(record(results, "logout"));
    ASSERT_TRUE(results.waitFor(5));
    // Compared as a whole and in order: answers reach the callbacks in the order the requests were
    // made, whether they failed or succeeded.
    EXPECT_EQ(results.items(), (std::vector<std::string>{"send:6013", "login:70001", "login:0", "send:6011",
                                                         "logout:7001"}));
}

TEST_F(Messaging, SecondSignInKicksTheFirstAndProfilesAreShared) {
    Inbox results;
    Inbox kicks;
    // Set before anybody signs in, so the kick can't arrive ahead of its callback.
    alice_.setKickOfflineCallback([&] { kicks.add("kicked"); });
    alice_.login("1001", "sig", record(results, "a"));
    // Alice must be signed in first: the later login is the one that stays, and without this wait
    // it would be open which client gets kicked.
    ASSERT_TRUE(results.waitFor(1));
    bob_.login("1001", "sig", record(results, "b"));
    ASSERT_TRUE(kicks.waitFor(1));
    bob_.setNickName("Bob", record(results, "nick"));
    bob_.setFaceURL("https://pic/x.png", record(results, "face"));
    // Four answers: a, b, nick and face. Bob's login has no wait of its own and is covered by this
    // count.
    ASSERT_TRUE(results.waitFor(4));
    Inbox profiles;
    // Bob is signed in as 1001 here, so he reads back the profile he has just written.
    bob_.getProfiles({"1001"}, [&](int code, const std::string&, const std::vector<tim::Profile>& list) {
        profiles.add(std::to_string(code) + " " + list.at(0).nickname + " " + list.at(0).faceUrl);
    });
    ASSERT_TRUE(profiles.waitFor(1));
    EXPECT_EQ(profiles.items()[0], "0 Bob https://pic/x.png");
}

// Frames a hostile or broken server may send: each member of the wrong kind
// or out of range reads as absent, and the reader thread goes on.
TEST_F(Messaging, FramesWithMembersOfTheWrongKindReadAsAbsent) {
    Inbox signedIn;
    alice_.login("1001", "sig", record(signedIn, "login"));
    ASSERT_TRUE(signedIn.waitFor(1));
    Inbox got;
    alice_.setMessageCallback([&](const std::vector<tim::Message>& messages) {
        for (const tim::Message& m : messages) {
            // Files sender|time|number of elements|first text. An absent text member shows as
            // nothing after the last bar, and an absent time as 0.
            got.add(m.sender + "|" + std::to_string(m.time) + "|" + std::to_string(m.elems.size()) + "|" +
                    (m.elems.empty() ? std::string() : m.elems[0].text));
        }
    });
    // The first three frames still deliver a message. In the second, a sender object, a time of
    // 2^64-1 and a text object give "|0|1|": the element counts although its members don't. In the
    // third, 1e300 reads as 0, and the elements 7 and "x" are dropped because they are no objects,
    // which leaves one. The last four frames deliver nothing: msgs is no list, two results carry
    // ids out of range, and one op is an array.
    const char* const hostile[] = {
        R"({"op":"message","msgs":[{"sender":["1002"],"time":5,"elems":[{"type":1,"text":"a"}]}]})",
        R"({"op":"message","msgs":[{"sender":{"id":1},"time":18446744073709551615,"elems":[{"type":[1],"text":{}}]}]})",
        R"({"op":"message","msgs":[{"sender":"1002","time":1e300,"elems":[7,"x",{"type":1,"text":"b"}]}]})",
        R"({"op":"message","msgs":"none"})",
        R"({"op":"result","id":18446744073709551615,"code":0})",
        R"({"op":"result","id":-1,"code":"zero"})",
        R"({"op":["message"],"id":{"x":1}})",
    };
    for (const char* frame : hostile) ASSERT_TRUE(server_.pushRaw("1001", frame)) << frame;
    ASSERT_TRUE(got.waitFor(3));
    EXPECT_EQ(got.items(), (std::vector<std::string>{"|5|1|a", "|0|1|", "1002|0|1|b"}));

    // The connection is still good: a request is answered as before.
    Inbox answers;
    // Asked after all seven pushes, so the answer also shows that the reader got past the last
    // four frames, which leave no trace in got.
    alice_.setNickName("Alice", record(answers, "nick"));
    ASSERT_TRUE(answers.waitFor(1));
    EXPECT_EQ(answers.items()[0], "nick:0");
}

TEST_F(Messaging, AFrameNestedTooDeepEndsTheConnectionNotTheProcess) {
    Inbox signedIn;
    alice_.login("1001", "sig", record(signedIn, "login"));
    ASSERT_TRUE(signedIn.waitFor(1));
    // 1001 arrays inside the object make 1002 levels. The brackets are balanced, so it is the
    // depth that gets the frame refused and not broken JSON.
    ASSERT_TRUE(server_.pushRaw("1001", R"({"op":"message","x":)" + std::string(1001, '[') +
                                            std::string(1001, ']') + "}"));
    // Lost: once the frame is read, requests end with the layer's own code.
    std::string last = "nick:0";
    // The push returns before the client has read the frame, so the first requests may still be
    // answered with 0. The loop asks again until one fails or the patience runs out.
    const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
    while (last == "nick:0" && std::chrono::steady_clock::now() < deadline) {
        // A new Inbox for each pass, so items()[0] is this pass's answer and not the first one's.
        Inbox one;
        alice_.setNickName("Alice", record(one, "nick"));
        ASSERT_TRUE(one.waitFor(1));
        last = one.items()[0];
    }
    // Any code but 0 passes, since a request can be caught by the loss or made after it, and the
    // two end with different codes.
    EXPECT_NE(last, "nick:0");
    // A new connection works as before.
    ASSERT_EQ(alice_.init("127.0.0.1", server_.port(), {ImTestServer::caFile()}), 0);
    Inbox again;
    alice_.login("1001", "sig", record(again, "login"));
    ASSERT_TRUE(again.waitFor(1));
    EXPECT_EQ(again.items()[0], "login:0");
}

// The server's stamps: its own clock (here ten minutes ahead of the
// machine's), never before the last stamp, and one sequence over all
// messages that orders those of one second. A resend under the first send's
// identity is answered with the stored message's stamp, and neither stored
// nor pushed again.
TEST_F(Messaging, SendsAreStampedByTheServersClockAndSequenceAndAResendIsStoredOnce) {
    // Set before the first send: with the offset in place, a stamp taken from the machine's clock
    // would lie 600 seconds below the lower bound tested further down.
    server_.setClockOffset(600);
    Inbox results;
    Inbox bobGot;
    bob_.setMessageCallback([&](const std::vector<tim::Message>& messages) {
        for (const auto& m : messages) bobGot.add(m.elems.at(0).text + "@" + std::to_string(m.seq) + "/" + m.msgid);
    });
    alice_.login("1001", "sig", record(results, "a-login"));
    bob_.login("1002", "sig", record(results, "b-login"));
    ASSERT_TRUE(results.waitFor(2));
    // Taken before the first send and so a lower bound for every stamp. If the machine reads 1000
    // here, no stamp may be below 1600.
    const int64_t sentAfter = static_cast<int64_t>(std::time(nullptr)) + 600;
    std::mutex mutex;
    std::vector<tim::Stamp> stamps;
    Inbox answered;
    // The stamp is stored before the answer is counted, so once four answers are in, all four
    // stamps are there. The inner block gives up the mutex before the Inbox takes its own.
    const auto keep = [&](int code, const std::string&, const tim::Stamp& stamp) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stamps.push_back(stamp);
        }
        answered.add(std::to_string(code));
    };
    // The fourth send repeats the identity of the second, so stamps[3] has to match stamps[1] and
    // not follow stamps[2].
    for (const char* id : {"id-1", "id-2", "id-3", "id-2"}) alice_.sendText("1002", std::string("text ") + id, id, keep);
    ASSERT_TRUE(answered.waitFor(4));
    EXPECT_EQ(answered.items(), (std::vector<std::string>(4, "0")));
    std::lock_guard<std::mutex> lock(mutex);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(stamps[i].time, sentAfter) << "the server's clock, not the machine's";
        // The bound is read again after the sends, with one second to spare beyond the offset of
        // 600.
        EXPECT_LE(stamps[i].time, static_cast<int64_t>(std::time(nullptr)) + 601);
        if (i > 0) {
            EXPECT_GE(stamps[i].time, stamps[i - 1].time);
            // Steps of exactly one hold because the server is new and nobody else sends during the
            // case. Times need only not fall, as several sends may share a second.
            EXPECT_EQ(stamps[i].seq, stamps[i - 1].seq + 1);
        }
    }
    EXPECT_EQ(stamps[3].time, stamps[1].time) << "the resend's answer is the first one's";
    EXPECT_EQ(stamps[3].seq, stamps[1].seq);
    // Shows that the server saw the resend and recognised it: the client did not swallow it before
    // it went out.
    EXPECT_EQ(server_.repeatedSends(), 1);
    EXPECT_EQ(server_.history("1002", "1001"), (std::vector<std::string>{"text id-1", "text id-2", "text id-3"}));
    ASSERT_TRUE(bobGot.waitFor(3));
    const std::string first = std::to_string(stamps[0].seq);
    // The identity given to sendText reaches the receiver as msgid, and the sequence pushed to Bob
    // is the one Alice got in her answer.
    EXPECT_EQ(bobGot.items()[0], "text id-1@" + first + "/id-1");
    EXPECT_EQ(bobGot.items().size(), 3u) << "pushed once";
}

// What a client missed, read back by sequence a page at a time, oldest
// first: with the messages of both sides, each marked whose it is.
TEST_F(Messaging, HistoryReadsTheMessagesAfterASequenceAPageAtATime) {
    Inbox results;
    alice_.login("1001", "sig", record(results, "a-login"));
    bob_.login("1002", "sig", record(results, "b-login"));
    ASSERT_TRUE(results.waitFor(2));
    for (int i = 0; i < 7; ++i) {
        // Bob sends where i % 3 is 2, so m2 and m5 are his and the other five are Alice's.
        tim::Client& from = i % 3 == 2 ? bob_ : alice_;
        from.sendText(i % 3 == 2 ? "1001" : "1002", "m" + std::to_string(i), record(results, "send"));
        // Two logins and i + 1 sends are in by then, hence 3 + i. Two clients on two connections
        // have no order between them, so each send is awaited before the next.
        ASSERT_TRUE(results.waitFor(3 + i)) << "one at a time, in order";
    }
    // Turns the callback into a plain return value. The list is copied before the code is filed,
    // so after waitFor(1) it is complete and may be returned.
    const auto page = [&](int64_t after, int count) {
        Inbox got;
        std::vector<tim::Message> read;
        bob_.getHistory("1001", after, count, [&](int code, const std::string&, const std::vector<tim::Message>& list) {
            read = list;
            got.add(std::to_string(code));
        });
        EXPECT_TRUE(got.waitFor(1));
        EXPECT_EQ(got.items(), std::vector<std::string>{"0"});
        return read;
    };
    // Sequence 0 lies before every stored message, so this reads from the start, and 100 leaves
    // room for all seven.
    const std::vector<tim::Message> all = page(0, 100);
    ASSERT_EQ(all.size(), 7u);
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].elems.at(0).text, "m" + std::to_string(i));
        // fromSelf is seen from the account that asks: true for Bob's m2 and m5, false for Alice's
        // texts in the same list.
        EXPECT_EQ(all[i].fromSelf, i % 3 == 2) << "seen by the friend";
        if (i > 0) {
            EXPECT_GT(all[i].seq, all[i - 1].seq);
        }
    }
    // The bound is exclusive: after m1 with a count of 3 come m2, m3 and m4. A caller can
    // therefore pass the last sequence it has without getting that message twice.
    const std::vector<tim::Message> middle = page(all[1].seq, 3);
    ASSERT_EQ(middle.size(), 3u);
    EXPECT_EQ(middle.front().elems.at(0).text, "m2");
    EXPECT_EQ(middle.back().elems.at(0).text, "m4");
    // Nothing after the newest message is a success with an empty list: page has already checked
    // the code for 0.
    EXPECT_TRUE(page(all.back().seq, 3).empty());

    // The conversations carry the sequence as well.
    Inbox listed;
    // With one message per conversation the newest comes back, so its sequence must equal that of
    // the last history entry.
    bob_.getConversations(1, [&](int, const std::string&, const std::vector<tim::Conversation>& list) {
        listed.add(std::to_string(list.at(0).messages.at(0).seq));
    });
    ASSERT_TRUE(listed.waitFor(1));
    EXPECT_EQ(listed.items()[0], std::to_string(all.back().seq));
}

// An account with more conversations than one frame holds (5,000 partners'
// texts: 1.5 MB, a frame's bound is 1 MB) reads them all, each once, a
// page a frame.
TEST_F(Messaging, MoreConversationsThanAFrameHoldsAreReadWholeAPageAFrame) {
    constexpr int kPartners = 5000;
    const std::string words(300, 'x');
    // Guards the premise: 5000 * 300 is 1,500,000 bytes of text alone. Were the frame bound raised
    // above that, the case would no longer need pages and has to fail here.
    ASSERT_GT(static_cast<size_t>(kPartners) * words.size(), static_cast<size_t>(tim::kMaxFrameSize));
    for (int i = 0; i < kPartners; ++i) {
        // Puts the texts straight into the server's store. Peers run from 200000 to 204999, and
        // the number at the end of each text ties it to its peer.
        server_.addHistory(std::to_string(200000 + i), "1002", words + std::to_string(i), 1700000000 + i);
    }
    Inbox results;
    bob_.login("1002", "sig", record(results, "login"));
    ASSERT_TRUE(results.waitFor(1));
    // Counted before the call, so that the difference below covers this one getConversations.
    const int asked = server_.received("conversations");
    Inbox listed;
    std::vector<tim::Conversation> read;
    bob_.getConversations(1, [&](int code, const std::string&, const std::vector<tim::Conversation>& list) {
        read = list;
        listed.add(std::to_string(code));
    });
    ASSERT_TRUE(listed.waitFor(1));
    // One entry, so the caller sees a single answer however many pages were fetched underneath.
    EXPECT_EQ(listed.items(), std::vector<std::string>{"0"});
    // A set drops repeats: a peer delivered on two pages would leave peers smaller than read, and
    // a skipped one would leave both short of 5000.
    std::set<std::string> peers;
    for (const tim::Conversation& conversation : read) {
        peers.insert(conversation.peer);
        ASSERT_EQ(conversation.messages.size(), 1u);
        // Peer 200042 gives 42, so its text must be the 300 letters followed by "42". This catches
        // messages filed under the wrong peer.
        EXPECT_EQ(conversation.messages[0].elems.at(0).text, words + std::to_string(std::stoi(conversation.peer) - 200000));
    }
    EXPECT_EQ(read.size(), static_cast<size_t>(kPartners));
    EXPECT_EQ(peers.size(), static_cast<size_t>(kPartners));
    EXPECT_GT(server_.received("conversations") - asked, 1);
    EXPECT_TRUE(bob_.isInitialised()) << "the connection stays";
}

TEST(MessagingConnection, RefusedOrLostConnectionEndsRequests) {
    tim::Client client;
    int port = 0;
    {
        // Lives just long enough to be given a port. After the block nothing listens there, so the
        // connect below is refused.
        ImTestServer gone;
        port = gone.port();
    }
    EXPECT_EQ(client.init("127.0.0.1", port, {ImTestServer::caFile()}), tim::kErrNotConnected);
    Inbox results;
    // A request made with no connection at all still gets its callback, with the same code that
    // init returned.
    client.login("1", "sig", record(results, "login"));
    ASSERT_TRUE(results.waitFor(1));
    EXPECT_EQ(results.items()[0], "login:" + std::to_string(tim::kErrNotConnected));

    auto server = std::make_unique<ImTestServer>();
    ASSERT_EQ(client.init("127.0.0.1", server->port(), {ImTestServer::caFile()}), 0);
    server.reset(); // the server goes away under the client
    client.login("1", "sig", record(results, "login"));
    ASSERT_TRUE(results.waitFor(2));
    // The exact code is left open: the client may or may not have noticed the server's end when
    // the login is made, and the two cases end differently.
    EXPECT_NE(results.items()[1], "login:0");
}

// The owner hears of a connection the server or the network ended, once and
// after the requests that waited on it ended; requests made afterwards end
// as not connected. A connection the client closes itself is not told.
TEST(MessagingConnection, ALostConnectionIsToldOnceAfterItsRequestsAndAClosedOneNot) {
    ImTestServer server;
    tim::Client client;
    Inbox events;
    // The loss and the answers go into one Inbox, so that their order can be compared and not
    // merely their number.
    client.setConnectionLostCallback([&events] { events.add("lost"); });
    ASSERT_EQ(client.init("127.0.0.1", server.port(), {ImTestServer::caFile()}), 0);
    client.login("1001", "sig", record(events, "login"));
    ASSERT_TRUE(events.waitFor(1));
    // Holds the answer back so that a request is surely pending when the connection drops.
    server.holdAnswers("conversations");
    client.getConversations(50, [&events](int code, const std::string&, const std::vector<tim::Conversation>&) {
        events.add("conversations:" + std::to_string(code));
    });
    const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
    // The drop must wait until the request has reached the server. Dropped earlier, the request
    // might find no connection and end with the other code.
    while (server.heldAnswers("conversations") == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_TRUE(server.dropConnection("1001"));
    ASSERT_TRUE(events.waitFor(3));
    EXPECT_EQ(events.items(), (std::vector<std::string>{"login:0", "conversations:" + std::to_string(tim::kErrConnectionLost),
                                                       "lost"}));
    client.sendText("1002", "after", record(events, "send"));
    ASSERT_TRUE(events.waitFor(4));
    // The fourth event is the send's own. A second "lost" for the same connection would break the
    // count at the end of the case.
    EXPECT_EQ(events.items()[3], "send:" + std::to_string(tim::kErrNotConnected));

    ASSERT_EQ(client.init("127.0.0.1", server.port(), {ImTestServer::caFile()}), 0);
    client.uninit(); // joins the reader: a loss told would be in by now
    // Still four: neither the second init nor uninit files anything.
    EXPECT_EQ(events.items().size(), 4u);
}

// The glue drops its client from an answer's callback when a sign-in has
// replaced it meanwhile: the layer's thread then holds the last reference.
// The thread ends by itself, reading nothing of the freed client (an
// AddressSanitizer build reports any such read), and its callbacks go only
// once it has stopped.
TEST(MessagingConnection, TheLastReferenceDroppedInItsOwnCallbackLeavesTheThreadNothingFreed) {
    ImTestServer server;
    auto owner = std::make_shared<tim::Client>();
    ASSERT_EQ(owner->init("127.0.0.1", server.port(), {ImTestServer::caFile()}), 0);
    Inbox gone;
    // A shared_ptr made from null with a deleter still runs that deleter when its last copy goes.
    // It serves as a probe for the moment the client's callbacks are destroyed.
    std::shared_ptr<void> lastHolder(nullptr, [&gone](void*) { gone.add("callbacks released"); });
    owner->setKickOfflineCallback([lastHolder] {});
    // Leaves the copy inside the kick callback as the last one, so "callbacks released" can come
    // only from the client's side.
    lastHolder.reset();
    Inbox results;
    owner->login("1001", "sig", record(results, "login"));
    ASSERT_TRUE(results.waitFor(1));
    // Captures owner by reference: a copy would be one more holder, and the reset inside would not
    // be the last. The client is thus destroyed on its own thread in the middle of this callback,
    // and the use of results after it needs the closure itself to be still alive.
    owner->getConversations(50, [&owner, &results](int code, const std::string&, const std::vector<tim::Conversation>&) {
        owner.reset();
        results.add("conversations:" + std::to_string(code));
    });
    ASSERT_TRUE(results.waitFor(2));
    EXPECT_EQ(results.items()[1], "conversations:0");
    ASSERT_TRUE(gone.waitFor(1)) << "the thread ended and let go of the callbacks";
    EXPECT_EQ(owner, nullptr);
    // And the connection is closed, not left open with nobody reading it.
    const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
    while (server.connectionCount() > 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST(MessagingConnection, AServerThatCannotProveItsNameGetsNoSignIn) {
    ImTestServer server;
    tim::Client client;
    // The system's store does not know the test authority.
    EXPECT_EQ(client.init("127.0.0.1", server.port()), tim::kErrNotConnected);
    // A file that can't be read ends init with the same code as an unknown authority: there is no
    // fallback to a connection without the check.
    EXPECT_EQ(client.init("127.0.0.1", server.port(), {"/nonexistent/ca.pem"}), tim::kErrNotConnected);
    Inbox results;
    // The login must end locally, for want of a connection.
    client.login("1001", "sig-secret", record(results, "login"));
    ASSERT_TRUE(results.waitFor(1));
    EXPECT_EQ(results.items()[0], "login:" + std::to_string(tim::kErrNotConnected));
}

TEST(MessagingFrames, MalformedAndOversizedFramesAreRefused) {
    tim::FrameReader reader;
    Json::Value out;
    const std::string good = tim::encodeFrame(Json::Value(Json::objectValue));
    // Two bytes are less than the four of the length header. The reader must keep them and go on
    // when the rest arrives.
    reader.feed(good.data(), 2);
    EXPECT_EQ(reader.next(out), tim::FrameReader::Result::NeedMore);
    reader.feed(good.data() + 2, good.size() - 2);
    EXPECT_EQ(reader.next(out), tim::FrameReader::Result::Frame);

    tim::FrameReader notJson;
    // The length 7 is given because the literal starts with zero bytes, at which a plain
    // conversion would stop. The header says 3 and three bytes follow, so the frame is complete
    // and fails on its content alone.
    const std::string bad = std::string("\0\0\0\3abc", 7);
    notJson.feed(bad.data(), bad.size());
    EXPECT_EQ(notJson.next(out), tim::FrameReader::Result::Bad);

    tim::FrameReader deep;
    const std::string nested = "{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}";
    // Builds the header by hand, high byte first: nested is 5 + 200 + 1 = 206 characters, which
    // gives the bytes 0, 0, 0 and 206. Two bytes for the size are enough up to 65535.
    const std::string deepFrame = std::string("\0\0", 2) + static_cast<char>(nested.size() >> 8) +
                                  static_cast<char>(nested.size() & 0xff) + nested;
    deep.feed(deepFrame.data(), deepFrame.size());
    EXPECT_EQ(deep.next(out), tim::FrameReader::Result::Bad);

    tim::FrameReader huge;
    // Announces 2,147,483,647 bytes and sends none of them. Bad must come from the header alone:
    // NeedMore would mean that the reader is ready to collect that much.
    const std::string big = "\x7f\xff\xff\xff";
    huge.feed(big.data(), big.size());
    EXPECT_EQ(huge.next(out), tim::FrameReader::Result::Bad);
}

} // namespace
