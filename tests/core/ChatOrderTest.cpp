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
