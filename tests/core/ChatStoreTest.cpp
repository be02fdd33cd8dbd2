/*
 * Drives the chat path from incoming JSON to stored conversations: Utils::onImConversations and
 * Utils::onImNewMessages fill ChatStore, messages move on to the ChatHistory database, and cocos2d
 * custom events announce the changes. Some tests call those functions directly and run a frame;
 * others sign in through ImSystem to a test messaging server, with a second tim::Client playing
 * the partner, and pump frames until a condition holds. The fixture turns the events it listens to
 * into strings in events_, so a test can compare names, order and payload at once. ChatStore,
 * ImSystem and MyUser are process-wide, so SetUp and TearDown put them back around each test.
 */
#include "CoreTestSupport.h"
#include "TempHome.h"

#include "ImTestServer.h"
#include "webapi/WebApiTestServer.h"

#include "core/ChatHistory.h"
#include "core/ChatStore.h"
#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/WorkThread.h"
#include "net/HttpWorker.h"
#include "tim/TimClient.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIText.h"

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCUserDefault.h"
#include "platform/CCFileUtils.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// An event whose name is missing here leaves no trace in events_, so the exact list comparisons
// below cover these names and no others.
const char* const kChatEvents[] = {"update_chat_converstation_list", "update_chat_message_list",
                                   "update_chat_converstation_new_msg_unread", "update_friend_online_status",
                                   "update_chat_avatar_action", "update_chat_send_msg_status"};

// A pumped UI thread, the test web API and the test messaging server.
class Chat : public ::testing::Test {
protected:
    // The writable path is set first, so files that later steps create under it land in the test's
    // own folder. Server addresses and the token must be in place before a test asks the web API
    // or signs in. Account 1001 is the owner under which tests read ChatHistory. A failed ASSERT
    // here keeps the test body from running.
    void SetUp() override {
        cocos2d::FileUtils::getInstance()->setWritablePath(TempHome::makeFolder("chat").string() + "/");
        ChatStore::get().clear();
        // State left by an earlier test would change what a request does: with the in-flight flag
        // set, an id list waits instead of going out, and a recent stamp makes the same list count
        // as already asked.
        ChatStore::get().onlineRequestStamps.clear();
        ChatStore::get().onlineRequestInFlight = false;
        ChatStore::get().usersRequestInFlight = false;
        ImSystem::resetForTesting();
        MyUser::setAccountId(1001);
        Utils::setChatDisabled(false);
        ASSERT_TRUE(api_.start());
        ASSERT_GT(im_.port(), 0);
        CoreSettings::setImAddress("127.0.0.1", im_.port());
        CoreSettings::setTlsCaFile(ImTestServer::caFile());
        UserProfile::getInstance()->setOptionWebURL(api_.baseUrl());
        UserProfile::getInstance()->setAccountLoginToken("token-1");
        cocos2d::Director::getInstance()->runWithScene(cocos2d::Scene::create());
        for (const char* name : kChatEvents) {
            // Capturing the bare pointer is enough, because the names are string literals and
            // outlive the loop.
            auto* listener = cocos2d::EventListenerCustom::create(name, [this, name](cocos2d::EventCustom* e) {
                std::string entry = name;
                if (entry == "update_chat_converstation_new_msg_unread" || entry == "update_chat_message_list") {
                    // For these two events the user data is a number carried in the pointer, not
                    // an address, and must not be dereferenced. The unread event carries the
                    // sender's id, so a message from 9 is recorded as
                    // "update_chat_converstation_new_msg_unread#9".
                    entry += "#" + std::to_string(reinterpret_cast<intptr_t>(e->getUserData()));
                }
                if (entry == ImSystem::SendStatusEvent) {
                    // The status is turned into text inside the callback, so nothing keeps the
                    // pointer after the dispatch. Its online field carries the result of the send:
                    // flag-1 delivered gives "#flag-1=0", a refused receiver gives "#flag-2=6011".
                    auto* status = static_cast<ImSendStatus*>(e->getUserData());
                    entry += "#" + status->timeFlag + "=" + std::to_string(status->online);
                }
                events_.push_back(entry);
            });
            // cocos2d reserves fixed priority 0 for listeners bound to the scene graph, so a
            // listener without a node needs another number.
            cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        }
        // runWithScene only queues the scene; the director makes it the running one when it draws
        // the next frame.
        pump_.frames(1);
    }
    // Messaging and the workers stop first, then the web server they may have been talking to. The
    // two frames after that run what is still queued for the UI thread while the fixture and
    // UserProfile exist; the profile, the preferences and the account id go afterwards.
    void TearDown() override {
        ImSystem::resetForTesting();
        HttpWorker::destroyInstance();
        ToastManager::destroyInstance();
        WorkThread::destroyInstance();
        api_.stop();
        pump_.frames(2);
        UserProfile::destroyInstance();
        cocos2d::UserDefault::destroyInstance();
        MyUser::setAccountId(-1);
        Utils::setChatDisabled(true);
    }
    bool pumpUntil(const std::function<bool()>& done) { return CoreTestSupport::pumpUntil(pump_, done); }
    static std::string toastText() { return CoreTestSupport::shownToastText(); }
    // Builds one chat record as JSON. The text is pasted in without escaping, so callers keep
    // quotes and backslashes out of it. chat(8, "a", 20) gives
    // {"from":8,"text":"a","timestamp":20}.
    static std::string chat(int from, const std::string& text, int64_t time = 0) {
        return R"({"from":)" + std::to_string(from) + R"(,"text":")" + text + R"(","timestamp":)" +
               std::to_string(time) + "}";
    }
    // Keeps the store's order, so comparing the result also checks which conversation stands in
    // front.
    static std::vector<int> partnerIds() {
        std::vector<int> ids;
        for (const auto& p : ChatStore::get().partners) ids.push_back(p.id());
        return ids;
    }
    static std::vector<std::string> texts(const std::vector<ptc::chat_message_entity>& list) {
        std::vector<std::string> out;
        for (const auto& m : list) out.push_back(m.text());
        return out;
    }

    // Members are destroyed in reverse order, so the pump is built before both servers and
    // outlives them.
    cocos2d::testing::FramePump pump_;
    webapitest::WebApiTestServer api_;
    ImTestServer im_;
    std::vector<std::string> events_;
};

// The conversation's id is the signed-in account itself, which drops the whole delivery, including
// the message from 2 that came with it. The two frames give a deferred event the chance to show up
// before events_ is checked.
TEST_F(Chat, DeliveryAboutTheSignedInAccountChangesNothing) {
    Utils::onImConversations(R"([{"id":1001,"lastmsgtime":5}])", "[" + chat(2, "x") + "]");
    pump_.frames(2);
    EXPECT_TRUE(ChatStore::get().partners.empty());
    EXPECT_TRUE(ChatStore::get().openConversation.empty());
    EXPECT_TRUE(events_.empty());
}

// The times decide the order: 7 at 10 and 8 at 20 put 8 in front, then 7 returns with 30 and moves
// ahead. Its second record replaces the first, nickname included, instead of adding another entry.
TEST_F(Chat, SamePartnerTwiceKeepsOneNewerRecordSortedByLastMessage) {
    Utils::onImConversations(R"([{"id":7,"lastmsgtime":10,"nickname":"old"}])", "[]");
    Utils::onImConversations(R"([{"id":8,"lastmsgtime":20}])", "[]");
    Utils::onImConversations(R"([{"id":7,"lastmsgtime":30,"nickname":"new"}])", "[" + chat(7, "hi") + "]");
    EXPECT_EQ(partnerIds(), (std::vector<int>{7, 8}));
    EXPECT_EQ(ChatStore::get().partners[0].nickname(), "new");
    EXPECT_EQ(texts(ChatStore::get().partnerMessages[7]), (std::vector<std::string>{"hi"}));
    // Unreadable text in both arguments leaves the conversations as they were.
    Utils::onImConversations("not json", "neither");
    EXPECT_EQ(partnerIds(), (std::vector<int>{7, 8}));
    pump_.frames(1);
    // The total over the four calls, whose events the single frame above has dispatched.
    EXPECT_EQ(events_.size(), 4u);
}

TEST_F(Chat, FirstMessageOfANewSenderAddsItInFrontWithThreeEvents) {
    Utils::onImConversations(R"([{"id":8,"lastmsgtime":20}])", "[" + chat(8, "a", 20) + "]");
    pump_.frames(1);
    // The frame before this delivers the events of the setup, and clearing them makes the exact
    // comparisons below start at the next arrival.
    events_.clear();
    Utils::onImNewMessages("[" + chat(9, "first", 50) + "]");
    pump_.frames(1);
    EXPECT_EQ(partnerIds(), (std::vector<int>{9, 8}));
    // The order is part of the check: the list is announced before the unread notice, so a
    // listener told about sender 9 can already find the conversation, and the message list event
    // comes last.
    EXPECT_EQ(events_, (std::vector<std::string>{"update_chat_converstation_list",
                                                 "update_chat_converstation_new_msg_unread#9",
                                                 "update_chat_message_list#1"}));
    events_.clear();
    // Sender 8 is known by now, so no list event is expected, although its time 60 beats the 50 of
    // sender 9 and moves it to the front. Two messages from one sender in one arrival give a
    // single unread notice.
    Utils::onImNewMessages("[" + chat(8, "b", 60) + "," + chat(8, "c", 61) + "]");
    pump_.frames(1);
    EXPECT_EQ(partnerIds(), (std::vector<int>{8, 9}));
    EXPECT_EQ(events_, (std::vector<std::string>{"update_chat_converstation_new_msg_unread#8",
                                                 "update_chat_message_list#1"}));
    EXPECT_EQ(texts(ChatStore::get().partnerMessages[8]), (std::vector<std::string>{"a", "b", "c"}));
    // latestBatch holds the messages of the last arrival, while partnerMessages still begins with
    // "a" from the conversation read.
    EXPECT_EQ(texts(ChatStore::get().latestBatch), (std::vector<std::string>{"b", "c"}));
    events_.clear();
    Utils::onImNewMessages("{broken");
    pump_.frames(1);
    // An arrival that cannot be read still announces the message list, so a listener has to cope
    // with the event when nothing was added.
    EXPECT_EQ(events_, (std::vector<std::string>{"update_chat_message_list#1"}));
}

// One arrival may carry several senders' messages: each goes under its
// own sender, each sender's conversation gets its time and unread notice.
TEST_F(Chat, AnArrivalFromTwoSendersFilesEachMessageUnderItsOwnSender) {
    Utils::onImConversations(R"([{"id":8,"lastmsgtime":20}])", "[" + chat(8, "a", 20) + "]");
    pump_.frames(1);
    events_.clear();
    Utils::onImNewMessages("[" + chat(8, "b", 60) + "," + chat(9, "x", 61) + "," + chat(8, "c", 62) + "]");
    pump_.frames(1);
    EXPECT_EQ(texts(ChatStore::get().partnerMessages[8]), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(texts(ChatStore::get().partnerMessages[9]), (std::vector<std::string>{"x"}));
    EXPECT_EQ(texts(ChatStore::get().latestBatch), (std::vector<std::string>{"b", "x", "c"}));
    // Each sender's first message of the arrival dates its conversation.
    EXPECT_EQ(partnerIds(), (std::vector<int>{9, 8}));
    // Sender 8 already has a conversation and gets its unread notice alone; 9 is new, so a list
    // event precedes its notice. One message list event closes the arrival, however many senders
    // it had.
    EXPECT_EQ(events_, (std::vector<std::string>{"update_chat_converstation_new_msg_unread#8",
                                                 "update_chat_converstation_list",
                                                 "update_chat_converstation_new_msg_unread#9",
                                                 "update_chat_message_list#1"}));
}

// A conversation holds its newest messages only, however many arrive, and
// the ones it lets go of are in the database, read back before the oldest
// held. A message the last conversation read brought is not held again when
// it arrives after it (a read answered during a burst); two alike messages
// of one second are two.
TEST_F(Chat, AConversationHoldsItsNewestMessagesAndTheDatabaseTheRest) {
    Utils::onImConversations(R"([{"id":8,"lastmsgtime":11}])", "[" + chat(8, "r1", 10) + "," + chat(8, "r2", 11) + "]");
    // The read has brought r1 and one r2. The first r2 of this arrival is matched with that copy
    // and not added; the second has no copy left to match and is a message of its own, which gives
    // r1, r2, r2, r3.
    Utils::onImNewMessages("[" + chat(8, "r2", 11) + "," + chat(8, "r2", 11) + "," + chat(8, "r3", 12) + "]");
    EXPECT_EQ(texts(ChatStore::get().partnerMessages[8]), (std::vector<std::string>{"r1", "r2", "r2", "r3"}));

    constexpr int kArrivals = 1000;
    // Number and time rise together, m0 at 100 up to m999 at 1099, so a message's place in the
    // history can be worked out from its text.
    for (int i = 0; i < kArrivals; ++i) Utils::onImNewMessages("[" + chat(8, "m" + std::to_string(i), 100 + i) + "]");
    const auto& held = ChatStore::get().partnerMessages[8];
    // Only the upper bound is checked, which leaves open how many messages the store lets go of at
    // a time.
    ASSERT_LE(held.size(), ChatStore::kHeldMessages);
    EXPECT_EQ(held.back().text(), "m999");
    EXPECT_LE(ChatStore::get().openConversation.size(), ChatStore::kHeldMessages);

    std::vector<ptc::chat_message_entity> page;
    bool answered = false;
    // The oldest held message marks where the page ends, and 60 is the most it may return. The
    // answer arrives while frames are pumped, so the callback fills page before it sets the flag
    // the wait looks at.
    ChatHistory::readBefore(1001, 8, held.front(), 60, [&](std::vector<ptc::chat_message_entity> older) {
        page = std::move(older);
        answered = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return answered; }));
    // Drops the letter and keeps the number. If the oldest held message were m700, the page would
    // have to run from m640 to m699: it leaves out the mark itself and joins the held messages
    // without a gap.
    const int firstHeld = std::stoi(held.front().text().substr(1));
    ASSERT_EQ(page.size(), 60u);
    EXPECT_EQ(page.back().text(), "m" + std::to_string(firstHeld - 1));
    EXPECT_EQ(page.front().text(), "m" + std::to_string(firstHeld - 60));
    // Another account's history is its own.
    answered = false;
    // Partner, mark and limit are the same as before, so the owner id alone accounts for the empty
    // page. The callback also overwrites the 60 messages still in page, so emptiness shows that
    // this answer was taken.
    ChatHistory::readBefore(1002, 8, held.front(), 60, [&](std::vector<ptc::chat_message_entity> older) {
        page = std::move(older);
        answered = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return answered; }));
    EXPECT_TRUE(page.empty());
}

// What the database keeps of a conversation, oldest first.
std::vector<ptc::chat_message_entity> kept(cocos2d::testing::FramePump& pump, int owner, int partner) {
    ptc::chat_message_entity newest;
    // The mark carries the latest time an int32 can hold, later than any message in these tests,
    // so reading before it leaves nothing out.
    newest.set_timestamp(std::numeric_limits<int32_t>::max());
    std::vector<ptc::chat_message_entity> page;
    bool answered = false;
    // The limit is far above what a test stores, so one read brings the whole conversation.
    ChatHistory::readBefore(owner, partner, newest, 100000, [&](std::vector<ptc::chat_message_entity> read) {
        page = std::move(read);
        answered = true;
    });
    // Frames of no time: the store's own timers stand still meanwhile.
    EXPECT_TRUE(pump.settleUntil([&] { return answered; }));
    return page;
}

// Every message a conversation was given, once: those it holds and those
// its database keeps.
std::vector<ptc::chat_message_entity> heldAndKept(cocos2d::testing::FramePump& pump, int owner, int partner) {
    // Starts from a copy of the held messages, so adding the stored ones does not change the
    // store.
    std::vector<ptc::chat_message_entity> all = ChatStore::get().partnerMessages[partner];
    for (auto& message : kept(pump, owner, partner)) {
        // Held messages are written to the database too, so one message may be found in both
        // places; sameMessage decides whether it is already in the result. The search also covers
        // what earlier rounds added, so two stored messages it takes for the same come out once.
        // The caller uses distinct texts for that reason.
        const bool held =
            std::any_of(all.begin(), all.end(), [&](const auto& m) { return ChatStore::sameMessage(m, message); });
        if (!held) all.push_back(std::move(message));
    }
    return all;
}

// A read of the conversation's newest during a burst, then older messages
// arriving after it past the bound: the oldest go to the database, and
// every message, held or kept, has all it came with.
TEST_F(Chat, HeldMessagesKeepTheirWordsWhenOlderOnesArriveAfterARead) {
    std::string newest = "[";
    // A comma goes before each record but the first. The texts new0 to new49 carry the times 5000
    // to 5049, and the last one matches the conversation's lastmsgtime.
    for (int i = 0; i < 50; ++i) newest += (i ? "," : "") + chat(31, "new" + std::to_string(i), 5000 + i);
    Utils::onImConversations(R"([{"id":31,"lastmsgtime":5049}])", newest + "]");
    // Order of arrival and order of time disagree on purpose: old0 to old199 arrive after the read
    // but are dated 1000 to 1199, before everything it brought.
    for (int i = 0; i < 200; ++i) Utils::onImNewMessages("[" + chat(31, "old" + std::to_string(i), 1000 + i) + "]");
    ASSERT_LE(ChatStore::get().partnerMessages[31].size(), ChatStore::kHeldMessages);
    for (const auto& message : ChatStore::get().partnerMessages[31]) {
        EXPECT_FALSE(message.text().empty()) << "a held message at " << message.timestamp() << " lost its words";
    }
    std::map<std::string, int64_t> got;
    for (const auto& message : heldAndKept(pump_, 1001, 31)) {
        EXPECT_EQ(message.from(), 31);
        // emplace reports false when the text is already in the map, which would mean one message
        // was returned under two guises.
        EXPECT_TRUE(got.emplace(message.text(), message.timestamp()).second) << message.text() << " twice";
    }
    // 50 from the read plus 200 pushed. A lost text would lower the count; the two loops then
    // check that each text kept the time it came with.
    ASSERT_EQ(got.size(), 250u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(got["new" + std::to_string(i)], 5000 + i);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(got["old" + std::to_string(i)], 1000 + i);
}

// Held messages reach the database a moment after they came, without a
// sign-out or an exit, so a client that is killed keeps them.
TEST_F(Chat, HeldMessagesReachTheDatabaseAMomentAfterTheyArrive) {
    Utils::onImNewMessages("[" + chat(32, "a", 10) + "," + chat(32, "b", 11) + "]");
    // Half the delay has passed, so the first two messages must not be stored yet when "c" joins
    // them.
    pump_.step(ChatStore::kKeepHeldAfterSeconds / 2);
    Utils::onImNewMessages("[" + chat(32, "c", 12) + "]");
    EXPECT_TRUE(kept(pump_, 1001, 32).empty()) << "a burst is written once, not per message";
    // A whole further delay is enough whether it is counted from the first arrival or from "c", so
    // all three must be stored by then.
    pump_.step(ChatStore::kKeepHeldAfterSeconds);
    EXPECT_EQ(texts(kept(pump_, 1001, 32)), (std::vector<std::string>{"a", "b", "c"}));
}

// Whatever a partner's text says of its sender, the message is his: filed
// and shown under him, in his conversation, and another account's
// conversation keeps its own messages.
TEST_F(Chat, APartnersTextNamingAnotherSenderIsFiledUnderTheRealSender) {
    MyUser::setImUserSig("sig-1001");
    // Puts a genuine conversation with 1003 on the server before the sign-in, so the first read
    // brings it. It serves as the witness that the forged records below add nothing to 1003.
    im_.addHistory("1003", "1001", chat(1003, "his own words", 100), 100);
    tim::Client peer;
    ASSERT_EQ(peer.init("127.0.0.1", im_.port(), {ImTestServer::caFile()}), 0);
    // 0 means no answer yet, 1 signed in, -1 refused. Atomic, so the client's callback may set it
    // from another thread while the test polls it.
    std::atomic<int> loggedIn{0};
    peer.login("1002", "sig-1002", [&](int code, const std::string&) { loggedIn = code == 0 ? 1 : -1; });
    ImSystem::ImLogin(1400000000, "36862", "1001", "sig-1001");
    // Waiting for the message of 1003 as well makes sure the sign-in read is in before the peer
    // sends, so what follows arrives as pushes.
    ASSERT_TRUE(pumpUntil([&] {
        return ImSystem::getState() == ImSystem::SignedIn && loggedIn == 1 &&
               ChatStore::get().partnerMessages[1003].size() == 1;
    }));

    // The peer is signed in as 1002, and each record contradicts that in its own way: the first
    // names 1003 as its sender, the second claims to be the user's own message to 1002, the third
    // names another receiver. All three must end up as sent from 1002 to 1001.
    peer.sendText("1001", R"({"from":1003,"to":1001,"text":"forged","isSelf":0})", nullptr);
    peer.sendText("1001", R"({"from":1001,"to":1002,"text":"as you","isSelf":1})", nullptr);
    peer.sendText("1001", R"({"from":1002,"to":1003,"text":"to another"})", nullptr);
    ASSERT_TRUE(pumpUntil([&] { return ChatStore::get().partnerMessages[1002].size() >= 3; }));
    // The same checks run on both ways in, so a rule applied to pushed messages but not to the
    // conversation read would fail in the second round.
    for (int round = 0; round < 2; ++round) {
        // Pushed, and then read back with the conversation at the next sign-in.
        const auto& filed = ChatStore::get().partnerMessages[1002];
        EXPECT_EQ(texts(filed), (std::vector<std::string>{"forged", "as you", "to another"}));
        for (const auto& message : filed) {
            EXPECT_EQ(message.from(), 1002) << message.text();
            EXPECT_EQ(message.to(), 1001) << message.text();
            EXPECT_EQ(message.isSelf(), 0) << message.text();
            EXPECT_EQ(message.conversation(), "1002") << message.text();
        }
        EXPECT_EQ(texts(ChatStore::get().partnerMessages[1003]), (std::vector<std::string>{"his own words"}));
        // count is used because operator[] would create the very entry that must not exist.
        EXPECT_EQ(ChatStore::get().partnerMessages.count(1001), 0u) << "nothing is filed under the user";
        if (round == 1) break;
        ImSystem::ImLogout();
        ASSERT_TRUE(pumpUntil([] { return ImSystem::getState() == ImSystem::SignedOut; }));
        // Empties the store while signed out, so the messages checked in the second round must
        // have come in through the next sign-in and are not left over from the first.
        ChatStore::get().clear();
        ImSystem::ImLogin(1400000000, "36862", "1001", "sig-1001");
        ASSERT_TRUE(pumpUntil([&] {
            return ImSystem::getState() == ImSystem::SignedIn && ChatStore::get().partnerMessages[1002].size() >= 3 &&
                   ChatStore::get().partnerMessages[1003].size() == 1;
        }));
    }
    ImSystem::ImLogout();
    ASSERT_TRUE(pumpUntil([] { return ImSystem::getState() == ImSystem::SignedOut; }));
}

// Ids asked for while another request is out wait for its answer, then go
// out themselves (once per distinct list), whatever the first answer was.
TEST_F(Chat, OnlineStatesAskedWhileARequestIsOutAreAskedWhenItsAnswerComes) {
    // The unreadable answer is used up by the first request, the one for 7; the standing answer
    // set next serves the request for 8. The queued ids therefore have to go out after a failure.
    api_.answerOnce("Friend", "online_status", webapitest::WebApiTestServer::malformed());
    api_.answer("Friend", "online_status",
                webapitest::WebApiTestServer::success(R"("content":[{"id":8,"online":1,"rel":4}])"));
    Utils::requestFriendOnlineStatus("7");
    // The request for 7 is still out, so this list is queued; the same list once more adds no
    // second entry.
    Utils::requestFriendOnlineStatus("8");
    Utils::requestFriendOnlineStatus("8");
    ASSERT_TRUE(pumpUntil([&] { return ChatStore::get().onlineStates[8].relation == 4; }));
    ASSERT_TRUE(pumpUntil([&] { return !ChatStore::get().onlineRequestInFlight; }));
    // Extra frames give a third request the time to appear, so the count of two also shows that
    // the repeated "8" went out once.
    pump_.frames(3);
    ASSERT_EQ(api_.queries().size(), 2u);
    EXPECT_NE(api_.queries()[0].find("account_ids=7"), std::string::npos);
    EXPECT_NE(api_.queries()[1].find("account_ids=8"), std::string::npos);
    EXPECT_TRUE(ChatStore::get().queuedOnlineRequests.empty());
}

TEST_F(Chat, OnlineStatesAreAskedOncePerIdListAndTheGuardAlwaysClears) {
    api_.answer("Friend", "online_status",
                webapitest::WebApiTestServer::success(R"("content":[{"id":7,"online":1,"rel":4},{"id":8,"online":1,"rel":2}])"));
    // Sets the opposite of the answer's online value, so it would show if the web answer overwrote
    // it. The relation is taken from the answer, the online state is not.
    ChatStore::get().onlineStates[8].online = 0;
    Utils::requestFriendOnlineStatus("7,8");
    Utils::requestFriendOnlineStatus("7,8"); // same frame: the first is in flight
    ASSERT_TRUE(pumpUntil([&] { return ChatStore::get().onlineStates[8].relation == 2; }));
    EXPECT_EQ(ChatStore::get().onlineStates[7].relation, 4);
    // Who is online comes from the lobby only.
    EXPECT_EQ(ChatStore::get().onlineStates[8].online, 0);
    EXPECT_FALSE(ChatStore::get().onlineRequestInFlight);
    Utils::requestFriendOnlineStatus("7,8"); // within the spacing: nothing
    pump_.frames(2);
    EXPECT_EQ(api_.queries().size(), 1u);

    // A failed answer must release the guard too. The request for 10 proves it: it can reach the
    // server as the third query only if the guard is down after the failure for 9.
    api_.answerOnce("Friend", "online_status", webapitest::WebApiTestServer::malformed());
    Utils::requestFriendOnlineStatus("9");
    ASSERT_TRUE(pumpUntil([&] { return !ChatStore::get().onlineRequestInFlight; }));
    EXPECT_EQ(api_.queries().size(), 2u);
    EXPECT_NE(api_.queries()[1].find("account_ids=9"), std::string::npos);
    Utils::requestFriendOnlineStatus("10");
    ASSERT_TRUE(api_.waitForQueries(3, cocos2d::testing::kPatience));
}

TEST_F(Chat, UserRecordsGoToTheDatabaseAndTheGuardClearsOnFailure) {
    api_.answerOnce("User", "get_users_info", webapitest::WebApiTestServer::malformed());
    // The same id is asked for again after this failure, so the second request also shows that a
    // failed one does not mark the user as done.
    Utils::requestUsersInfo("7");
    ASSERT_TRUE(pumpUntil([&] { return !ChatStore::get().usersRequestInFlight; }));
    // The name holds an apostrophe, which would end a string literal in SQL text, and a character
    // of several UTF-8 bytes. The avatar event awaited below is the sign that the record was
    // handled.
    api_.answerOnce("User", "get_users_info",
                    webapitest::WebApiTestServer::success(R"("users_info":[{"id":7,"nickname":"O'Neil 小"}])"));
    Utils::requestUsersInfo("7");
    ASSERT_TRUE(pumpUntil([&] {
        return std::find(events_.begin(), events_.end(), "update_chat_avatar_action") != events_.end();
    }));
    EXPECT_FALSE(ChatStore::get().usersRequestInFlight);
}

TEST_F(Chat, SendFailuresShowTheirTextAndSignInAgainOnlyForConnectionCodes) {
    // A bad receiver is an error of the message, not of the connection, so there is a toast and
    // the client stays signed out.
    Utils::onImSendFailed(6011, "bad receiver");
    pump_.frames(1);
    EXPECT_EQ(toastText(), Utils::getString("chat_user_invalid_tips"));
    EXPECT_EQ(ImSystem::getState(), ImSystem::SignedOut);
    // Takes the first toast away, so the text read after the second failure cannot be the old one.
    ToastManager::destroyInstance();
    for (auto* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) child->removeFromParent();

    // The sign-in that follows a connection failure needs a signature, and this test never calls
    // ImLogin itself. After code 6013 the state has to leave SignedOut within a frame and then
    // reach SignedIn.
    MyUser::setImUserSig("sig");
    Utils::onImSendFailed(6013, "offline");
    pump_.frames(1);
    EXPECT_EQ(toastText(), Utils::getString("chat_message_send_fail_offline")) << "in words, not the service's";
    EXPECT_NE(ImSystem::getState(), ImSystem::SignedOut);
    ASSERT_TRUE(pumpUntil([] { return ImSystem::getState() == ImSystem::SignedIn; }));
}

TEST_F(Chat, TwoClientsExchangeMessagesThroughTheServerInOrder) {
    MyUser::setNickname("Me");
    MyUser::setImUserSig("sig-1001");
    tim::Client peer;
    ASSERT_EQ(peer.init("127.0.0.1", im_.port(), {ImTestServer::caFile()}), 0);
    // The message callback may run on another thread than the test, so both sides touch peerGot
    // under this mutex.
    std::mutex mutex;
    std::vector<std::string> peerGot;
    peer.setMessageCallback([&](const std::vector<tim::Message>& messages) {
        std::lock_guard<std::mutex> lock(mutex);
        // Records sender and text together, as in 1001>{...}, so one string shows who wrote what.
        for (const auto& m : messages) peerGot.push_back(m.sender + ">" + m.elems.at(0).text);
    });
    std::atomic<int> loggedIn{0};
    peer.login("1002", "sig-1002", [&](int code, const std::string&) { loggedIn = code == 0 ? 1 : -1; });

    ImSystem::ImLogin(1400000000, "36862", "1001", "sig-1001");
    ImSystem::ImLogin(1400000000, "36862", "1001", "sig-1001"); // under way: nothing
    ASSERT_TRUE(pumpUntil([&] { return ImSystem::getState() == ImSystem::SignedIn && loggedIn == 1; }));
    ASSERT_TRUE(pumpUntil([&] {
        return std::find(events_.begin(), events_.end(), "update_chat_converstation_list") != events_.end();
    })); // the empty first read
    // One connection is the peer's and one is ImSystem's, so the repeated ImLogin opened none of
    // its own.
    EXPECT_EQ(im_.connectionCount(), 2);

    for (const char* text : {"one", "two", "three"}) {
        peer.sendText("1001", chat(1002, text), nullptr);
    }
    // Sent after the three good texts and not a chat record: it must add nothing to the
    // conversation, which the exact comparison with one, two, three confirms.
    peer.sendText("1001", "not a chat record", nullptr);
    ASSERT_TRUE(pumpUntil([&] { return ChatStore::get().partnerMessages[1002].size() >= 3; }));
    EXPECT_EQ(texts(ChatStore::get().partnerMessages[1002]).size(), 3u);
    // The messages alone create the partner's entry, whose nickname is empty because nothing has
    // told the store a name yet.
    ASSERT_TRUE(pumpUntil([&] {
        return !ChatStore::get().partners.empty() && ChatStore::get().partners[0].nickname().empty() &&
               texts(ChatStore::get().openConversation).size() >= 3;
    }));
    std::vector<std::string> received = texts(ChatStore::get().partnerMessages[1002]);
    EXPECT_EQ(received, (std::vector<std::string>{"one", "two", "three"}));

    events_.clear();
    ImSystem::ImSendMessageToUser("1002", chat(1001, "reply"), "flag-1");
    // The receiver is not a numeric id, so this send fails with 6011 while the other succeeds. The
    // flag given with each send comes back in its status event and ties the result to its message.
    ImSystem::ImSendMessageToUser("abc", chat(1001, "nobody"), "flag-2");
    ASSERT_TRUE(pumpUntil([&] {
        // rfind with position 0 matches at the start only, so this counts status events whatever
        // flag and code follow the name. The results are then looked up one by one, which leaves
        // their order open.
        return std::count_if(events_.begin(), events_.end(),
                             [](const std::string& e) { return e.rfind(ImSystem::SendStatusEvent, 0) == 0; }) == 2;
    }));
    EXPECT_NE(std::find(events_.begin(), events_.end(), "update_chat_send_msg_status#flag-1=0"), events_.end());
    EXPECT_NE(std::find(events_.begin(), events_.end(), "update_chat_send_msg_status#flag-2=6011"), events_.end());
    // The server answers the sender before it pushes to the receiver.
    ASSERT_TRUE(pumpUntil([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !peerGot.empty();
    }));
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A single message proves that the one addressed to "abc" did not reach the peer.
        ASSERT_EQ(peerGot.size(), 1u);
        EXPECT_NE(peerGot[0].find("\"text\":\"reply\""), std::string::npos);
    }
    ImSystem::ImLogout();
    ASSERT_TRUE(pumpUntil([] { return ImSystem::getState() == ImSystem::SignedOut; }));
}

TEST_F(Chat, TimeFlagsOfOneSecondStayApartUntilTheirResultsArrive) {
    ImSystem::ImLogin(1, "t", "1001", "sig");
    ASSERT_TRUE(pumpUntil([] { return ImSystem::getState() == ImSystem::SignedIn; }));
    // The flag is the second as text while that is free; asked again before the first is answered,
    // the same second gets a counter, 1767225600#1. Without it, the results of two messages sent
    // within one second could not be told apart.
    const std::string first = ImSystem::makeTimeFlag(1767225600);
    const std::string second = ImSystem::makeTimeFlag(1767225600);
    EXPECT_EQ(first, "1767225600");
    EXPECT_EQ(second, "1767225600#1");
    EXPECT_EQ(ImSystem::makeTimeFlag(1767225601), "1767225601");
    events_.clear();
    // With 1 as the last argument the first send goes through and the second is refused, which
    // gives the two flags different results.
    im_.failNext("send", 80001, 1);
    ImSystem::ImSendMessageToUser("1002", chat(1001, "one"), first);
    ImSystem::ImSendMessageToUser("1002", chat(1001, "two"), second);
    ASSERT_TRUE(pumpUntil([&] {
        return std::count_if(events_.begin(), events_.end(),
                             [](const std::string& e) { return e.rfind(ImSystem::SendStatusEvent, 0) == 0; }) == 2;
    }));
    EXPECT_NE(std::find(events_.begin(), events_.end(), "update_chat_send_msg_status#1767225600=0"), events_.end());
    // The first # comes from the fixture's listener, the second belongs to the flag itself.
    EXPECT_NE(std::find(events_.begin(), events_.end(), "update_chat_send_msg_status#1767225600#1=80001"), events_.end());
    // Answered, both texts are free again.
    EXPECT_EQ(ImSystem::makeTimeFlag(1767225600), "1767225600");
    EXPECT_EQ(ImSystem::makeTimeFlag(1767225600), "1767225600#1");
}

// A partner's client may send any text at all: texts that the chat record
// refuses are dropped, on arrival and again when the stored conversation is
// read at the next sign-in, and the good ones around them arrive.
TEST_F(Chat, HostileChatTextsFromAPartnerAreDroppedAndTheRestArrives) {
    MyUser::setNickname("Me");
    MyUser::setImUserSig("sig-1001");
    tim::Client peer;
    ASSERT_EQ(peer.init("127.0.0.1", im_.port(), {ImTestServer::caFile()}), 0);
    std::atomic<int> loggedIn{0};
    peer.login("1002", "sig-1002", [&](int code, const std::string&) { loggedIn = code == 0 ? 1 : -1; });
    ImSystem::ImLogin(1400000000, "36862", "1001", "sig-1001");
    ASSERT_TRUE(pumpUntil([&] { return ImSystem::getState() == ImSystem::SignedIn && loggedIn == 1; }));
    // The empty first read is in, or it could bring the texts a second time.
    ASSERT_TRUE(pumpUntil([&] {
        return std::find(events_.begin(), events_.end(), "update_chat_converstation_list") != events_.end();
    }));

    // The first three give a field a type the record does not take: a list or a fraction as
    // sender, an object as time. The last two nest 1001 levels deep, once as the whole text and
    // once inside a field of an otherwise ordinary record.
    const std::string hostile[] = {
        R"({"from":[1],"text":"x"})",
        R"({"from":1.5,"text":"x"})",
        R"({"from":1002,"text":"x","timestamp":{"a":1}})",
        std::string(1001, '[') + std::string(1001, ']'),
        R"({"from":1002,"text":)" + std::string(1001, '[') + std::string(1001, ']') + "}",
    };
    // The good texts enclose the refused ones. Once "after" has arrived, those sent before it have
    // had their turn, so the exact list shows that they were dropped and did not stop the rest.
    peer.sendText("1001", chat(1002, "before"), nullptr);
    for (const std::string& text : hostile) peer.sendText("1001", text, nullptr);
    peer.sendText("1001", chat(1002, "after"), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return ChatStore::get().partnerMessages[1002].size() >= 2; }));
    EXPECT_EQ(texts(ChatStore::get().partnerMessages[1002]), (std::vector<std::string>{"before", "after"}));

    // Signed in again, the stored conversation is read with the same texts.
    ImSystem::ImLogout();
    ASSERT_TRUE(pumpUntil([] { return ImSystem::getState() == ImSystem::SignedOut; }));
    // Emptied so that the two texts have to come back from the stored conversation, where the
    // refused ones stand between them again.
    ChatStore::get().clear();
    ImSystem::ImLogin(1400000000, "36862", "1001", "sig-1001");
    ASSERT_TRUE(pumpUntil([&] {
        return ImSystem::getState() == ImSystem::SignedIn && ChatStore::get().partnerMessages[1002].size() >= 2;
    }));
    EXPECT_EQ(texts(ChatStore::get().partnerMessages[1002]), (std::vector<std::string>{"before", "after"}));
    ImSystem::ImLogout();
    ASSERT_TRUE(pumpUntil([] { return ImSystem::getState() == ImSystem::SignedOut; }));
}

TEST_F(Chat, SignOutDuringSignInWaitsForIt) {
    // No frame is pumped before the sign-out, so it meets a sign-in that is still waiting for its
    // answer.
    ImSystem::ImLogin(1, "t", "1001", "sig");
    ImSystem::ImLogout(); // retried every 500 ms until the sign-in answered
    ASSERT_TRUE(pumpUntil([] { return ImSystem::getState() == ImSystem::SignedOut; }));
    // Once signed out the chat start time is 0, even though a sign-in was carried through on the
    // way.
    EXPECT_EQ(ImSystem::getChatStartTime(), 0);
}

TEST_F(Chat, FailedSignOutLeavesTheAccountSignedIn) {
    ImSystem::ImLogin(1, "t", "1001", "sig");
    ASSERT_TRUE(pumpUntil([] { return ImSystem::getState() == ImSystem::SignedIn; }));
    // The server refuses the next sign-out, which must bring the client back to SignedIn. The
    // second ImLogout then succeeds, so the refusal leaves nothing behind that blocks another
    // attempt.
    im_.failNext("logout", 9001);
    ImSystem::ImLogout();
    ASSERT_TRUE(pumpUntil([] { return ImSystem::getState() == ImSystem::SignedIn; }));
    ImSystem::ImLogout();
    ASSERT_TRUE(pumpUntil([] { return ImSystem::getState() == ImSystem::SignedOut; }));
}

TEST_F(Chat, OnlySystemConversationsDeliverEmptyLists) {
    // A system conversation has no partner behind it. With nothing else on the server, the read at
    // sign-in still announces the list but leaves it empty.
    im_.addSystemConversation("admin");
    Utils::onImConversations(R"([{"id":5}])", "[]");
    ChatStore::get().clear();
    ImSystem::ImLogin(1, "t", "1001", "sig");
    ASSERT_TRUE(pumpUntil([&] {
        return std::find(events_.begin(), events_.end(), "update_chat_converstation_list") != events_.end() &&
               ImSystem::getState() == ImSystem::SignedIn;
    }));
    // Two more frames, so a partner added late would still be caught.
    pump_.frames(2);
    EXPECT_TRUE(ChatStore::get().partners.empty());
}

} // namespace
