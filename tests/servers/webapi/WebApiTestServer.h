#pragma once

// A stand-in for the service's web API on 127.0.0.1 (port 0): GET
// /api.php?m=...&a=... answered by the (m, a) pair with scripted bodies,
// every raw query recorded in the order it arrived.
//
//   webapitest::WebApiTestServer api;
//   api.start();
//   UserProfile::getInstance()->setOptionWebURL(api.baseUrl());
//   api.answer("User", "login", webapitest::WebApiTestServer::success(R"("account_id":"7")"));
//   ... send ...
//   api.waitForQueries(1, std::chrono::seconds(5));
//   api.queries()[0] == "m=User&a=login&...";

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "http/HttpTestServer.h"

namespace webapitest {

class WebApiTestServer {
public:
    WebApiTestServer();
    ~WebApiTestServer();
    WebApiTestServer(const WebApiTestServer&) = delete;
    WebApiTestServer& operator=(const WebApiTestServer&) = delete;

    bool start();
    void stop();
    // "http://127.0.0.1:PORT": the web API base address for the preferences.
    std::string baseUrl() const;

    // Every later request of (m, a) gets this body with status 200.
    void answer(const std::string& module, const std::string& action, std::string body);
    // The next requests of (m, a) get these bodies in turn, then the answer()
    // body (or the unknown-call answer).
    void answerOnce(const std::string& module, const std::string& action, std::string body);
    // A request of an unscripted pair: status 200 and {"ret":-1,"msg":"unknown call m/a"}.

    // Raw queries (still percent-encoded) of /api.php, in arrival order.
    std::vector<std::string> queries() const;
    bool waitForQueries(std::size_t count, std::chrono::milliseconds timeout) const;

    // Canned bodies.
    static std::string success(const std::string& members = "");  // {"ret":0,"msg":"ok"[,members]}
    static std::string loginExpired(const std::string& msg);      // {"ret":-1024,"msg":msg}
    static std::string malformed();                               // not JSON: an HTML error page

private:
    testserver::HttpTestReply reply(const testserver::HttpTestRequest& request);

    testserver::HttpTestServer server_;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::map<std::pair<std::string, std::string>, std::string> answers_;
    std::map<std::pair<std::string, std::string>, std::deque<std::string>> onceAnswers_;
    std::vector<std::string> queries_;
};

} // namespace webapitest
