/*
 * Plays the sign-in page's part by sending WeChat results to the local server, and checks when
 * they become a "wechat_qrcode_login" event. WechatLoginState ties the two ends together:
 * beginAttempt() hands out a state, and only a result carrying that state is dispatched, once. The
 * last tests check that class directly, without a server.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ServerFixture.h"
#include "api/records/messages.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "net/localserver/WechatLoginState.h"

class WechatCallback : public LocalServerTest {
protected:
    void SetUp() override {
        LocalServerTest::SetUp();
        // The login state is one instance for the whole process, so an attempt left pending by
        // another test must not leak into this one.
        WechatLoginState::getInstance().cancel();
        listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "wechat_qrcode_login", [this](cocos2d::EventCustom* event) {
                // Copies the record out of the event, so that the tests can read it after the
                // dispatch is over.
                events.push_back(*static_cast<ptc::wechat_info_entity*>(event->getUserData()));
            });
    }

    void TearDown() override {
        WechatLoginState::getInstance().cancel();
        LocalServerTest::TearDown();
    }

    cocos2d::EventListenerCustom* listener = nullptr;
    std::vector<ptc::wechat_info_entity> events;
};

TEST_F(WechatCallback, AForgedResultWithoutThePendingStateIsIgnored) {
    const HttpAnswer noAttempt = request("/cb?unionid=u1&openid=o1&state=s1&code=0");
    EXPECT_EQ(noAttempt.status, 200);
    EXPECT_EQ(noAttempt.body, "webview_params_error");

    const std::string state = WechatLoginState::getInstance().beginAttempt();
    std::string wrong = state;
    // Changes the first character to one that surely differs, which gives a wrong state of the
    // right length.
    wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
    // Covers a state that is too short, one of equal length, one that only begins with the right
    // text, and an empty one.
    for (const std::string& forged : {std::string("s1"), wrong, state + "0", std::string()}) {
        request("/cb?unionid=u1&openid=o1&state=" + forged + "&code=0");
    }
    request("/cb?unionid=u1&openid=o1&code=0");
    EXPECT_TRUE(events.empty());
    // Wrong results do not use up the attempt, so the real one can still arrive.
    EXPECT_TRUE(WechatLoginState::getInstance().isPending());
}

TEST_F(WechatCallback, TheMatchingResultDispatchesTheEventOnce) {
    const std::string state = WechatLoginState::getInstance().beginAttempt();
    const std::string target = "/cb?unionid=u1&openid=o1&state=" + state + "&code=0";
    const HttpAnswer answer = request(target);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].unionid(), "u1");
    EXPECT_EQ(events[0].openid(), "o1");
    EXPECT_EQ(events[0].state(), state);
    EXPECT_TRUE(events[0].has_ret());
    EXPECT_EQ(events[0].ret(), 0);

    // A replay of the same result is not a second sign-in.
    request(target);
    // The accepted result ended the attempt, so its state no longer matches anything.
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(WechatLoginState::getInstance().isPending());
}

TEST_F(WechatCallback, TheResultCodeBecomesRetAndAMissingCodeLeavesItAbsent) {
    std::string state = WechatLoginState::getInstance().beginAttempt();
    request("/cb?unionid=u1&openid=o1&state=" + state + "&code=1");
    // A new attempt is needed for the second result, because the first one used up its state.
    state = WechatLoginState::getInstance().beginAttempt();
    request("/cb?unionid=u2&openid=o2&state=" + state);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].ret(), 1);
    EXPECT_FALSE(events[1].has_ret());
    // An absent ret reads as -1, so it is not mistaken for the 0 of a result with code=0.
    EXPECT_EQ(events[1].ret(), -1);
}

TEST_F(WechatCallback, AnActionPageQueryIsAPageActionNotASignIn) {
    const std::string state = WechatLoginState::getInstance().beginAttempt();
    // The query holds a valid sign-in result as well, but action_page decides how it is handled
    // and the attempt stays pending.
    request("/cb?action_page=3&game_id=5&unionid=u1&openid=o1&state=" + state);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(recorded.size(), 1u);
    EXPECT_TRUE(WechatLoginState::getInstance().isPending());
}

TEST(WechatLoginState, AttemptsGetFreshStatesAndACancelledOneAcceptsNothing) {
    WechatLoginState& login = WechatLoginState::getInstance();
    const std::string first = login.beginAttempt();
    const std::string second = login.beginAttempt();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_NE(first, second);
    EXPECT_FALSE(login.acceptCallback(first)); // replaced by the second attempt
    login.cancel();
    EXPECT_FALSE(login.acceptCallback(second));
    // With nothing pending, an empty state must not count as equal to the cleared one.
    EXPECT_FALSE(login.acceptCallback(""));
}

TEST(WechatLoginState, ComparesTextsOfEveryLength) {
    EXPECT_TRUE(WechatLoginState::equalInConstantTime("abc", "abc"));
    EXPECT_FALSE(WechatLoginState::equalInConstantTime("abc", "abd"));
    // The shorter text is a prefix of the longer one, so the lengths have to count too.
    EXPECT_FALSE(WechatLoginState::equalInConstantTime("abc", "abcd"));
    EXPECT_TRUE(WechatLoginState::equalInConstantTime("", ""));
}
