// The room chat lines fetched once through the response cache, and the home
// page's red-dot bookkeeping and events.
#include "api_support/WebApiTestSupport.h"

#include "api/account/RedDotBookkeeping.h"
#include "api/account/RoomChatContent.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "core/ReddotManager.h"
#include "net/HttpResponseCache.h"

#include <string>
#include <vector>

namespace {

using namespace webapi_test;
using webapitest::WebApiTestServer;

TEST(RoomChatContent, OwnPhrasesFirstThenTheServersLinesWhenTheBodyIsGood) {
    const std::vector<std::string> own = {"p1", "p2", "p3", "p4"};
    const std::string good = R"({"ret":0,"data":[{"content":"gg"},{"content":"wp"}]})";
    struct Row {
        int code;
        std::string body;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {0, good, {"p1", "p2", "p3", "gg", "wp"}},
        {0, R"({"ret":-1024,"data":[{"content":"gg"}]})", {"p1", "p2", "p3"}},
        {0, WebApiTestServer::malformed(), {"p1", "p2", "p3"}},
        {0, R"({"ret":0,"data":[5]})", {"p1", "p2", "p3"}},
        {22, good, {"p1", "p2", "p3"}},
    };
    for (const Row& row : rows) EXPECT_EQ(row.expected, ptc::RoomChatContent::lines(own, row.code, row.body)) << row.body;
    EXPECT_EQ((std::vector<std::string>{"gg", "wp"}), ptc::RoomChatContent::lines({}, 0, good));
}

class RoomChatFetch : public WebApiFixture {
protected:
    void TearDown() override {
        HttpResponseCache::destroyInstance();
        WebApiFixture::TearDown();
    }
};

TEST_F(RoomChatFetch, TheLinesOfAGameGoOverTheNetworkOnce) {
    api.answer("Chatroom", "get_chat_content", WebApiTestServer::success(R"("data":[{"content":"gg"}])"));
    UserProfile::getInstance()->setAccountLoginToken(kToken);
    const std::string url = ptc::RoomChatContent::url(5);
    EXPECT_NE(std::string::npos, url.find("/api.php?m=Chatroom&a=get_chat_content&deviceid="));
    EXPECT_NE(std::string::npos, url.find("&logintoken=tok-1&game_id=5"));

    auto* cache = HttpResponseCache::getInstance();
    cache->get(url, HttpResponseCache::newListenerId(), [](int, const std::string&) {});  // the game scene
    std::vector<std::string> shown;
    bool answered = false;
    auto dialog = [&](int code, const std::string& body) {
        shown = ptc::RoomChatContent::lines({"mine"}, code, body);
        answered = true;
    };
    cache->get(url, HttpResponseCache::newListenerId(), dialog);
    ASSERT_TRUE(pumpUntil([&] { return answered; }));
    EXPECT_EQ((std::vector<std::string>{"mine", "gg"}), shown);

    answered = false;
    cache->get(url, HttpResponseCache::newListenerId(), dialog);  // the dialog opened again
    ASSERT_TRUE(pumpUntil([&] { return answered; }));
    EXPECT_EQ((std::vector<std::string>{"mine", "gg"}), shown);
    EXPECT_EQ(1u, api.queries().size());
}

class RedDotHomePage : public ::testing::Test {
protected:
    void SetUp() override { cocos2d::FileUtils::getInstance()->setWritablePath(scratchRoot() + "/writable/"); }
    void TearDown() override { ReddotManager::destroyInstance(); }
};

TEST_F(RedDotHomePage, NeverMarkedGamesAndSerialsAreMarkedSeenOnce) {
    auto* marks = ReddotManager::getInstance();
    marks->setNewGameStatus(902, true);  // stored before: left alone
    marks->setNewSerialStatusOfSerial(903, 13, true);

    ptc::get_reddot_list::response answer;
    ASSERT_TRUE(answer.parse(R"({"ret":0,"red_dot_list":{"type1":[{"game_id":901},{"game_id":901},{"game_id":902}],)"
                             R"("type3":[{"id":77,"game_id":904,"chargepoint_id":12},{"id":78,"game_id":903,)"
                             R"("chargepoint_id":13}]}})"));
    std::vector<std::string> order;
    const ptc::get_reddot_list::response* seen = nullptr;
    auto* events = cocos2d::Director::getInstance()->getEventDispatcher();
    auto* first = events->addCustomEventListener(ptc::RedDotBookkeeping::kHomePageEvent, [&](cocos2d::EventCustom* e) {
        order.push_back("dots");
        seen = static_cast<const ptc::get_reddot_list::response*>(e->getUserData());
    });
    auto* second = events->addCustomEventListener(ptc::RedDotBookkeeping::kHomePageTabEvent,
                                                  [&](cocos2d::EventCustom*) { order.push_back("tabs"); });
    ptc::RedDotBookkeeping::applyHomePageAnswer(answer);
    events->removeEventListener(first);
    events->removeEventListener(second);

    EXPECT_EQ((std::vector<std::string>{"dots", "tabs"}), order);
    EXPECT_EQ(&answer, seen);
    EXPECT_EQ(0, marks->getNewGameStatus(901));
    EXPECT_EQ(1, marks->getNewGameStatus(902));
    EXPECT_EQ(0, ptc::RedDotBookkeeping::serialStatus(904, 12));
    EXPECT_EQ(2, ptc::RedDotBookkeeping::serialStatus(904, 77));  // known by charge point, not id
    EXPECT_EQ(0, marks->getNewSerialStatus(904));
    EXPECT_EQ(1, ptc::RedDotBookkeeping::serialStatus(903, 13));
    EXPECT_EQ(2, marks->getNewSerialStatus(903));
}

}  // namespace
