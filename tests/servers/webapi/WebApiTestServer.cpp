#include "webapi/WebApiTestServer.h"

namespace webapitest {

WebApiTestServer::WebApiTestServer() = default;

WebApiTestServer::~WebApiTestServer() { stop(); }

bool WebApiTestServer::start() {
    server_.setHandler("/api.php", [this](const testserver::HttpTestRequest& request) { return reply(request); });
    return server_.start();
}

void WebApiTestServer::stop() { server_.stop(); }

std::string WebApiTestServer::baseUrl() const { return server_.baseUrl(); }

void WebApiTestServer::answer(const std::string& module, const std::string& action, std::string body) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[{module, action}] = std::move(body);
}

void WebApiTestServer::answerOnce(const std::string& module, const std::string& action, std::string body) {
    std::lock_guard<std::mutex> lock(mutex_);
    onceAnswers_[{module, action}].push_back(std::move(body));
}

std::vector<std::string> WebApiTestServer::queries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queries_;
}

bool WebApiTestServer::waitForQueries(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return queries_.size() >= count; });
}

std::string WebApiTestServer::success(const std::string& members) {
    return "{\"ret\":0,\"msg\":\"ok\"" + (members.empty() ? std::string() : "," + members) + "}";
}

std::string WebApiTestServer::loginExpired(const std::string& msg) {
    return "{\"ret\":-1024,\"msg\":\"" + msg + "\"}";
}

std::string WebApiTestServer::malformed() {
    return "<html><body>502 Bad Gateway</body></html>";
}

testserver::HttpTestReply WebApiTestServer::reply(const testserver::HttpTestRequest& request) {
    const std::pair<std::string, std::string> call{request.queryValue("m"), request.queryValue("a")};
    std::string body;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queries_.push_back(request.query);
        auto once = onceAnswers_.find(call);
        if (once != onceAnswers_.end() && !once->second.empty()) {
            body = std::move(once->second.front());
            once->second.pop_front();
        } else if (auto found = answers_.find(call); found != answers_.end()) {
            body = found->second;
        } else {
            body = "{\"ret\":-1,\"msg\":\"unknown call " + call.first + "/" + call.second + "\"}";
        }
    }
    arrived_.notify_all();
    return testserver::HttpTestReply::text(200, body);
}

} // namespace webapitest
