// One message, one place: the chat store names a message by the messaging
// service's sequence where it has one, and orders a conversation by the
// service's time, then its sequence, whatever the clocks of the two sides;
// the history keeps each message once by the same name, so two alike texts
// of one second stay two.
#include "TempHome.h"

#include "core/ChatHistory.h"
#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "core/WorkThread.h"

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "platform/CCFileUtils.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

using Message = ptc::chat_message_entity;

constexpr int kUser = 1001;
constexpr int kPartner = 2002;

Message message(int from, const std::string& text, int64_t time, int64_t seq = 0, const std::string& msgid = "") {
    Message m;
    m.set_from(from);
    m.set_to(from == kUser ? kPartner : kUser);
    m.set_isSelf(from == kUser ? 1 : 0);
    m.set_type("Text");
    m.set_text(text);
    m.set_timestamp(time);
    if (seq > 0) {
        m.set_seq(seq);
        m.set_conversation(std::to_string(kPartner));
    }
    if (!msgid.empty()) m.set_msgid(msgid);
    return m;
}

class ChatOrder : public ::testing::Test {
protected:
    void SetUp() override {
        DBUtils::close();
        cocos2d::FileUtils::getInstance()->setWritablePath(TempHome::makeFolder("chat-order").string() + "/");
        cocos2d::Director::getInstance()->runWithScene(cocos2d::Scene::create());
        MyUser::setAccountId(kUser);
        ChatStore::get().historyOwner = 0;
        ChatStore::get().clear();
    }
    void TearDown() override {
        ChatStore::get().historyOwner = 0;
        ChatStore::get().clear();
        DBUtils::close();
        WorkThread::destroyInstance();
        pump_.frames(1);
        MyUser::setAccountId(-1);
    }
    static std::vector<std::string> keptTexts() {
        std::vector<std::string> texts;
        for (const std::string& json :
             DBUtils::chatMessagesBefore(kUser, kPartner, std::numeric_limits<int64_t>::max(), "", 1000)) {
            Message kept;
            if (kept.parse(json)) texts.push_back(kept.text());
        }
        return texts;
    }
    cocos2d::testing::FramePump pump_;
};

TEST_F(ChatOrder, AMessageIsNamedByTheServicesSequenceWhereItHasOne) {
    const struct {
        const char* what;
        Message a;
        Message b;
        bool same;
    } cases[] = {
        {"two copies of one stored message", message(2002, "嗨", 100, 7), message(2002, "嗨", 100, 7), true},
        {"two alike texts of one second", message(2002, "嗨", 100, 7), message(2002, "嗨", 100, 8), false},
        {"a row of an older build and the service's copy", message(2002, "嗨", 100), message(2002, "嗨", 100, 7), true},
        {"two rows of an older build", message(2002, "嗨", 100), message(2002, "嗨", 100), true},
        {"another second", message(2002, "嗨", 100), message(2002, "嗨", 101), false},
        {"an own text waiting for its stamp and its stored copy", message(kUser, "好", 90, 0, "id-1"),
         message(kUser, "好", 100, 9, "id-1"), true},
        {"the same id from another sender", message(kUser, "好", 100, 0, "id-1"), message(2002, "好", 100, 0, "id-1"),
         false},
        {"two own texts alike of one second", message(kUser, "好", 100, 0, "id-1"), message(kUser, "好", 100, 0, "id-2"),
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChatStore::sameMessage(c.a, c.b), c.same) << c.what;
        EXPECT_EQ(ChatStore::sameMessage(c.b, c.a), c.same) << c.what << ", the other way";
        if (ChatStore::sequenceOf(c.a) > 0 && ChatStore::sequenceOf(c.b) > 0) {
            EXPECT_EQ(ChatHistory::identity(c.a) == ChatHistory::identity(c.b), c.same) << c.what;
        }
    }
}

TEST_F(ChatOrder, AConversationIsOrderedByTheServicesTimeThenItsSequence) {
    // As they came: the partner's stamped ahead of this machine's clock,
    // the own text filed with the stamp its answer brought, an older
    // build's row without a sequence.
    std::vector<Message> filed = {message(2002, "c", 700, 12), message(kUser, "b", 700, 11), message(2002, "d", 701, 13),
                                  message(2002, "a", 700), message(kUser, "e", 701, 14)};
    std::stable_sort(filed.begin(), filed.end(), ChatStore::before);
    std::vector<std::string> texts;
    for (const Message& m : filed) texts.push_back(m.text());
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

// The conversations stand by their newest message, newest first, however
// they moved: an arrival dates its sender's conversation by its first
// message (older or newer), a conversations read by the service's time. Of
// conversations with the same time the one that moved stands first, and
// those that moved together keep the order they stood in; one appended out
// of order (a sent message's partner) takes its place at the next move.
TEST_F(ChatOrder, ConversationsStandNewestFirstAndOneThatMovedLeadsItsEquals) {
    struct Arrival {
        int from;
        int64_t time;
    };
    const struct {
        const char* what;
        std::vector<std::pair<int, int64_t>> before; // partner, time
        std::vector<Arrival> arrival;                 // empty: a conversations read of `read`
        std::string read;
        std::vector<int> after;
    } cases[] = {
        {"a partner's new message moves him up", {{1, 30}, {2, 20}, {3, 10}}, {{3, 40}}, "", {3, 1, 2}},
        {"one that moves to a time held already stands before its equal", {{1, 30}, {2, 20}, {3, 10}}, {{3, 20}}, "",
         {1, 3, 2}},
        {"a new sender joins at his place", {{1, 30}, {2, 20}, {3, 10}}, {{4, 25}}, "", {1, 4, 2, 3}},
        {"a new sender stands before the partners of his time", {{1, 30}, {2, 20}, {3, 10}}, {{4, 20}}, "",
         {1, 4, 2, 3}},
        {"an arrival older than the newest moves nobody over it", {{1, 30}, {2, 20}, {3, 10}}, {{3, 15}}, "",
         {1, 2, 3}},
        {"an arrival older than the partner's time puts him back there", {{1, 30}, {2, 20}, {3, 10}}, {{1, 5}}, "",
         {2, 3, 1}},
        {"two moved to one time keep the order they stood in", {{1, 30}, {2, 20}, {3, 10}}, {{3, 50}, {2, 50}}, "",
         {2, 3, 1}},
        {"a partner and a new sender moved to one time", {{1, 30}, {2, 20}, {3, 10}}, {{4, 20}, {3, 20}}, "",
         {1, 3, 4, 2}},
        {"equal times that did not move keep their order", {{1, 30}, {2, 20}, {3, 20}, {5, 20}}, {{1, 40}}, "",
         {1, 2, 3, 5}},
        {"a conversations read moves a partner by the service's time", {{1, 30}, {2, 20}, {3, 10}}, {},
         R"([{"id":3,"lastmsgtime":25}])", {1, 3, 2}},
        {"a conversations read of a new partner", {{1, 30}, {2, 20}, {3, 10}}, {}, R"([{"id":6,"lastmsgtime":20}])",
         {1, 6, 2, 3}},
        {"a partner appended out of order is put in his place", {{1, 30}, {2, 20}, {7, 25}}, {{1, 40}}, "",
         {1, 7, 2}},
    };
    ChatStore& store = ChatStore::get();
    for (const auto& c : cases) {
        store.clear();
        for (const auto& [id, time] : c.before) {
            ptc::userinfo partner;
            partner.set_id(id);
            partner.set_lastmsgtime(time);
            store.joinPartners(partner);
            // A conversation the client has messages of: an arrival from him
            // is a partner's, not a new sender's.
            store.partnerMessages[id].push_back(message(id, "早", time));
        }
        if (c.arrival.empty()) {
            Utils::onImConversations(c.read, "[]");
        } else {
            std::vector<Message> arrived;
            for (const Arrival& a : c.arrival) arrived.push_back(message(a.from, "新消息", a.time));
            Utils::onImNewMessages(arrived);
        }
        std::vector<int> order;
        for (const ptc::userinfo& partner : store.partners) order.push_back(partner.id());
        EXPECT_EQ(order, c.after) << c.what;
    }
    pump_.frames(1);
}

// A read of what was missed and the pushes that come meanwhile bring some
// messages twice; the own text's answer may come after its copy was read
// back. Each is held and kept once, and two alike texts of one second stay
// two, held and kept.
TEST_F(ChatOrder, EachMessageIsHeldAndKeptOnceAndTwoAlikeOnesStayTwo) {
    ChatStore& store = ChatStore::get();
    store.fileMessages(kPartner, {message(2002, "推送", 500, 1), message(2002, "哈哈", 501, 2)});
    store.fileMessages(kPartner, {message(2002, "推送", 500, 1), message(2002, "哈哈", 501, 2),
                                  message(2002, "哈哈", 501, 3), message(kUser, "我的", 502, 4, "id-1")});
    store.fileSentMessage(message(kUser, "我的", 502, 4, "id-1"), ptc::userinfo());
    std::vector<std::string> held;
    for (const Message& m : store.partnerMessages[kPartner]) held.push_back(m.text());
    EXPECT_EQ(held, (std::vector<std::string>{"推送", "哈哈", "哈哈", "我的"}));
    store.keepHeld();
    store.keepHeld();
    EXPECT_EQ(keptTexts(), held);
}

} // namespace
