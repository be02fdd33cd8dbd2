// The sign-in and password calls against the test web API: what reaches the
// server, what the callback gets, and that neither the answer's login token
// nor the request's password digest, code or union id reaches the log.
#include "api_support/WebApiTestSupport.h"

#include "api/account/AccountRequests.h"
#include "api/records/calls_account.h"
#include "core/MD5.h"

#include <string>
#include <vector>

namespace {

using namespace webapi_test;
using webapitest::WebApiTestServer;
using ptc::AccountRequests;

class AccountSignIn : public WebApiFixture {
protected:
    // No line of the log holds any of the secrets; the result line of a
    // secret answer is the code alone.
    static void expectNothingLeaked(const LogCapture& log, const std::vector<std::string>& secrets,
                                    bool bodyHidden) {
        bool resultLogged = false;
        for (const std::string& line : log.lines()) {
            for (const std::string& secret : secrets) EXPECT_EQ(std::string::npos, line.find(secret)) << line;
            if (line.rfind("HTTPGETRESULT:", 0) == 0) {
                resultLogged = true;
                if (bodyHidden) {
                    EXPECT_EQ("HTTPGETRESULT:0", line);
                }
            }
        }
        EXPECT_TRUE(resultLogged);
    }

    static std::string signedInUser(const std::string& token) {
        return WebApiTestServer::success(R"("account_id":123,"user_info":{"id":123,"bind_email":"a@x.cn",)"
                                         R"("device_info":{"device_uuid":"uuid-9","login_token":")" +
                                         token + R"("}})");
    }
};

TEST_F(AccountSignIn, WeChatQrCodeSignInSendsNoTokenAndKeepsTheAnswerOutOfTheLog) {
    UserProfile::getInstance()->setAccountLoginToken("stored-token");
    api.answer("WechatInfo", "wechat_qrcode_login", signedInUser("tok-SECRET-QR"));
    LogCapture log;

    EXPECT_FALSE(AccountRequests::wechatQrLogin(kDevice, 1, "oU-union-1", "st").has_value());
    const auto request = AccountRequests::wechatQrLogin(kDevice, 0, "oU-union-1", "state-7");
    ASSERT_TRUE(request);
    const auto outcome = run<ptc::WxQrLogin::response>(*request);

    ASSERT_EQ(1u, api.queries().size());
    EXPECT_EQ("m=WechatInfo&a=wechat_qrcode_login&deviceid=dev-1&unionid=oU-union-1&unionid_type=website"
              "&state_code=state-7" + commonSuffix(),
              api.queries()[0]);
    ASSERT_EQ(0, outcome.code);
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ("123", outcome.response->account_id());
    EXPECT_EQ("tok-SECRET-QR", outcome.response->user_info().device_info().login_token());
    expectNothingLeaked(log, {"tok-SECRET-QR", "oU-union-1", "state-7"}, true);

    AccountRequests::storeSignIn(outcome.response->user_info().device_info());
    EXPECT_EQ("tok-SECRET-QR", UserProfile::getInstance()->getAccountLoginToken());
    EXPECT_EQ("uuid-9", UserProfile::getInstance()->getDeviceId());
}

TEST_F(AccountSignIn, RegistrationResetAndBindingCarryTheirModeKeys) {
    struct Row {
        AccountRequests::RegisterMode mode;
        const char* action;
        std::string expected;
    };
    const std::string digest = MD5::hexDigest("abcdef");
    const Row rows[] = {
        {AccountRequests::RegisterMode::Register, "reg",
         "m=User&a=reg&deviceid=dev-1&type=1&unionid=oU-2&unionid_type=app&username=138%200000&verify_code=1234"
         "&password=" + digest + "&is_login=0&ver=57&invite_code=INV9"},
        {AccountRequests::RegisterMode::ForgotPassword, "set_password",
         "m=User&a=set_password&deviceid=dev-1&type=3&username=138%200000&verify_code=1234&password=" + digest +
             "&is_login=1&ver=57"},
        {AccountRequests::RegisterMode::Bind, "Bind",
         "m=User&a=Bind&deviceid=dev-1&logintoken=tok-1&type=4&username=138%200000&verify_code=1234&password=" +
             digest + "&is_login=0&ver=57&invite_code=INV9"},
    };
    for (const Row& row : rows) {
        api.answer("User", row.action, signedInUser("tok-SECRET-REG"));
        LogCapture log;
        AccountRequests::Registration values;
        values.mode = row.mode;
        values.deviceId = kDevice;
        values.loginToken = kToken;
        values.username = "138 0000";
        values.typedCode = "12 34";
        values.typedPassword = "ab cd ef";
        values.typedInviteCode = "IN V9";
        values.unionId = "oU-2";
        values.unionIdType = "app";
        values.versionCode = 57;
        const size_t before = api.queries().size();
        const auto outcome = run<ptc::VerifyVerifyCode::response>(AccountRequests::registration(values));
        ASSERT_EQ(before + 1, api.queries().size());
        EXPECT_EQ(row.expected + commonSuffix(), api.queries().back()) << row.action;
        ASSERT_TRUE(outcome.response) << row.action;
        EXPECT_EQ("tok-SECRET-REG", outcome.response->user_info().device_info().login_token());
        expectNothingLeaked(log, {"tok-SECRET-REG", digest, "oU-2", "verify_code=1234"}, true);
    }
}

TEST_F(AccountSignIn, BindingLayoutSendsAddressAndCodeOnly) {
    api.answer("User", "Bind", signedInUser("tok-SECRET-BIND"));
    const auto outcome = run<ptc::VerifyVerifyCode::response>(AccountRequests::binding(kDevice, kToken, "a@x.cn", "1 2 3 4"));
    ASSERT_EQ(1u, api.queries().size());
    EXPECT_EQ("m=User&a=Bind&deviceid=dev-1&logintoken=tok-1&username=a%40x.cn&verify_code=1234" + commonSuffix(),
              api.queries()[0]);
    EXPECT_EQ(0, outcome.code);
}

TEST_F(AccountSignIn, WeChatAppSignInAndBindingEncodeTheCode) {
    UserProfile::getInstance()->setAccountLoginToken("stored-token");
    api.answer("WechatInfo", "wechat_app_login", signedInUser("tok-SECRET-APP"));
    LogCapture log;
    auto request = anonymous<ptc::WXappLogin::request>("WechatInfo", "wechat_app_login");
    request.set_code("wx-CODE&x=1");
    const auto outcome = run<ptc::WXappLogin::response>(request);
    ASSERT_EQ(1u, api.queries().size());
    EXPECT_EQ("m=WechatInfo&a=wechat_app_login&deviceid=dev-1&code=wx-CODE%26x%3D1" + commonSuffix(),
              api.queries()[0]);
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ("tok-SECRET-APP", outcome.response->user_info().device_info().login_token());
    expectNothingLeaked(log, {"tok-SECRET-APP", "wx-CODE"}, true);

    // The other WeChat calls log their answers.
    api.answer("WechatInfo", "get_bind_wechat_res", WebApiTestServer::success(R"("data":{"wechat_nickname":"nick"})"));
    LogCapture second;
    run<ptc::get_bind_wx_result::response>(signedIn<ptc::get_bind_wx_result::request>("WechatInfo", "get_bind_wechat_res"));
    bool bodyLogged = false;
    for (const std::string& line : second.lines()) bodyLogged = bodyLogged || line.find("nick") != std::string::npos;
    EXPECT_TRUE(bodyLogged);
}

TEST_F(AccountSignIn, PasswordChangeKeepsTheStoredTokenWhenTheAnswerHasNone) {
    UserProfile::getInstance()->setAccountLoginToken("kept-token");
    api.answer("User", "set_password", WebApiTestServer::success(R"("user_info":{"device_info":{"login_token":""}})"));
    LogCapture log;
    auto request = signedIn<ptc::setpassword::request>("User", "set_password");
    request.set_username(AccountRequests::accountName("", "", 57));
    request.set_password(AccountRequests::passwordDigest("new pass1"));
    request.set_is_login(0);
    const auto outcome = run<ptc::setpassword::response>(request);
    ASSERT_EQ(1u, api.queries().size());
    EXPECT_EQ("m=User&a=set_password&deviceid=dev-1&logintoken=tok-1&username=57&password=" +
                  MD5::hexDigest("newpass1") + "&is_login=0" + commonSuffix(),
              api.queries()[0]);
    ASSERT_TRUE(outcome.response);
    AccountRequests::storeSignIn(outcome.response->user_info().device_info());
    EXPECT_EQ("kept-token", UserProfile::getInstance()->getAccountLoginToken());
    expectNothingLeaked(log, {MD5::hexDigest("newpass1")}, true);
}

TEST_F(AccountSignIn, PartnerKeysAreNotLoggedAndAnExpiredLoginStillCallsBack) {
    api.answerOnce("Kalvento", "get_wxapp_info",
                   WebApiTestServer::success(R"("kalvento_config":{"appkey":"KEY-1","appserret":"SECRET-2"})"));
    api.answerOnce("Kalvento", "get_wxapp_info", WebApiTestServer::loginExpired("again"));
    LogCapture log;
    auto request = signedIn<ptc::GetKalventoInfo::request>("Kalvento", "get_wxapp_info");
    request.set_pid("zerva_kalvento");
    const auto outcome = run<ptc::GetKalventoInfo::response>(request);
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ("SECRET-2", outcome.response->kalvento_config().appserret());
    expectNothingLeaked(log, {"SECRET-2", "KEY-1"}, true);

    const auto expiredOutcome = run<ptc::GetKalventoInfo::response>(request);
    EXPECT_EQ(0, expiredOutcome.code);
    ASSERT_TRUE(expiredOutcome.response);
    EXPECT_EQ(-1024, expiredOutcome.response->ret());
    EXPECT_EQ((std::vector<std::string>{"again"}), expired);
}

TEST_F(AccountSignIn, UndecodableAnswersReachTheCallerAsMinusFive) {
    const std::string bodies[] = {WebApiTestServer::malformed(), "[]", R"({"ret":0,"user_info":"x"})",
                                  R"({"ret":0,"user_info":{"faith_icon_array":3}})"};
    for (const std::string& body : bodies) {
        api.answerOnce("User", "reg", body);
        auto request = anonymous<ptc::VerifyVerifyCode::request>("User", "reg");
        const auto outcome = run<ptc::VerifyVerifyCode::response>(request);
        EXPECT_EQ(-5, outcome.code) << body;
        EXPECT_FALSE(outcome.response) << body;
    }
}

}  // namespace
