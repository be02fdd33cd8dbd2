#include "net/localserver/HttpServerUtils.h"

#include <event2/buffer.h>
#include <event2/event.h>
#include <event2/http.h>
#include <event2/keyvalq_struct.h>
#include <event2/thread.h>
#include <glog/logging.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>

#include "api/records/messages.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "net/LogMask.h"
#include "net/localserver/PageOrigins.h"
#include "net/localserver/WechatLoginState.h"
#include "ui/UIWebView.h"

std::atomic<int> HttpServerUtils::listenerPort{0};

namespace {

constexpr auto kStartDeadline = std::chrono::seconds(5);

void onRootTrampoline(evhttp_request* request, void* server) {
    static_cast<HttpServerUtils*>(server)->onRoot(request);
}

void onRequestTrampoline(evhttp_request* request, void* server) {
    static_cast<HttpServerUtils*>(server)->onRequest(request);
}

// Every answer is plain text that browsers must not sniff into a page: the
// body can repeat what the request carried.
void sendText(evhttp_request* request, int code, const char* reason, evbuffer* body) {
    evkeyvalq* headers = evhttp_request_get_output_headers(request);
    evhttp_add_header(headers, "Content-Type", "text/plain; charset=utf-8");
    evhttp_add_header(headers, "X-Content-Type-Options", "nosniff");
    evhttp_add_header(headers, "Cache-Control", "no-store");
    evhttp_send_reply(request, code, reason, body);
}

void sendText(evhttp_request* request, int code, const char* reason, const std::string& text) {
    evbuffer* body = evbuffer_new();
    if (!body) {
        evhttp_send_error(request, HTTP_INTERNAL, nullptr);
        return;
    }
    evbuffer_add(body, text.data(), text.size());
    sendText(request, code, reason, body);
    evbuffer_free(body);
}

void appendText(evbuffer* body, const std::string& text) { evbuffer_add(body, text.data(), text.size()); }

// The localized error of the pages, "<text>(<code>)" in most languages. A
// translation whose conversions do not take an int and a text is shown as
// its key instead of being used as a format.
std::string paramsErrorText(const char* what) { return Utils::formatLocalized("webview_params_error", -1, what); }

using cocos2d::experimental::ui::WebView;

// "127.0.0.1:<port>" or "localhost:<port>", any case of the name.
bool namesThisServer(const std::string& authority, int port) {
    const std::string suffix = ":" + std::to_string(port);
    if (authority.size() <= suffix.size() ||
        authority.compare(authority.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::string name = authority.substr(0, authority.size() - suffix.size());
    return name == "127.0.0.1" || strcasecmp(name.c_str(), "localhost") == 0;
}

// A target written as a whole address ("GET http://host/path", as a proxy
// is asked) names its own host, which the Host header does not override.
bool targetIsOurs(const char* target, int port) {
    if (!target || target[0] == '/') return target != nullptr;
    const std::string uri = target;
    if (uri.size() < 7 || strncasecmp(uri.c_str(), "http://", 7) != 0) return false;
    const size_t end = uri.find_first_of("/?#", 7);
    return namesThisServer(uri.substr(7, end == std::string::npos ? std::string::npos : end - 7), port);
}

void enableLibeventThreads() {
    // stop() reaches the loop from the UI thread, so the base needs locks.
    static std::once_flag once;
    std::call_once(once, [] { evthread_use_pthreads(); });
}

} // namespace

HttpServerUtils::HttpServerUtils() : HttpServerUtils(Limits{}) {}

HttpServerUtils::HttpServerUtils(Limits limits) : limits_(limits) {}

HttpServerUtils::~HttpServerUtils() { shutdown(); }

void HttpServerUtils::setWorkRunner(WorkRunner runner) {
    std::lock_guard<std::mutex> lock(runnerMutex_);
    runner_ = std::move(runner);
}

void HttpServerUtils::setPhase(Phase phase) {
    {
        std::lock_guard<std::mutex> lock(phaseMutex_);
        phase_ = phase;
    }
    phaseChanged_.notify_all();
}

bool HttpServerUtils::start() {
    enableLibeventThreads();
    // libevent writes the answers with plain write calls: a page or local
    // process that resets its connection before reading would otherwise end
    // the whole client with SIGPIPE. The launch ignores it too; this holds
    // wherever the server runs.
    std::signal(SIGPIPE, SIG_IGN);
    {
        std::lock_guard<std::mutex> lock(baseMutex_);
        if (base_ || port_.load() != 0 || stopRequested_.load()) {
            // Started before, or stopped before it could run.
            setPhase(Phase::Finished);
            return false;
        }
        base_ = event_base_new();
        http_ = base_ ? evhttp_new(base_) : nullptr;
    }
    if (!http_) {
        LOG(ERROR) << "local HTTP server: cannot create its event loop";
        releaseLoop();
        setPhase(Phase::Failed);
        return false;
    }
    evhttp_set_max_headers_size(http_, static_cast<ev_ssize_t>(limits_.maxHeaderBytes));
    evhttp_set_max_body_size(http_, static_cast<ev_ssize_t>(limits_.maxBodyBytes));
    evhttp_set_timeout(http_, limits_.requestTimeoutSeconds);
    evhttp_set_allowed_methods(http_, EVHTTP_REQ_GET | EVHTTP_REQ_POST | EVHTTP_REQ_HEAD | EVHTTP_REQ_PUT |
                                          EVHTTP_REQ_DELETE);

    evhttp_bound_socket* bound = evhttp_bind_socket_with_handle(http_, "127.0.0.1", 0);
    if (!bound) bound = evhttp_bind_socket_with_handle(http_, "127.0.0.1", 0);
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (!bound || getsockname(evhttp_bound_socket_get_fd(bound), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        LOG(ERROR) << "local HTTP server: cannot bind 127.0.0.1";
        releaseLoop();
        setPhase(Phase::Failed);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(baseMutex_);
        ConnectionGate::Timing timing;
        timing.headDeadline = std::chrono::seconds(limits_.requestHeadSeconds);
        timing.maxLifetime = std::chrono::seconds(limits_.maxConnectionSeconds);
        timing.clock = limits_.clock;
        gate_ = std::make_unique<ConnectionGate>(base_, http_, limits_.maxConnections, std::move(timing));
        gate_->watch(evhttp_bound_socket_get_listener(bound));
    }
    const int port = ntohs(address.sin_port);
    port_.store(port);
    listenerPort.store(port);
    LOG(INFO) << "Listener port: " << port;
    // The web view keeps pages that are not the service's from making their
    // way here; it asks at each navigation, so the latest port counts.
    WebView::setPageGuard({&HttpServerUtils::isOurAddress, &PageOrigins::isServicePage});

    evhttp_set_cb(http_, "/", onRootTrampoline, this);
    evhttp_set_gencb(http_, onRequestTrampoline, this);

    setPhase(Phase::Running);
    event_base_dispatch(base_);
    releaseLoop();
    setPhase(Phase::Finished);
    LOG(INFO) << "local HTTP server stopped";
    return true;
}

void HttpServerUtils::releaseLoop() {
    std::lock_guard<std::mutex> lock(baseMutex_);
    // The server lets its connections go first; the gate then gives their
    // sockets back, while the base still exists.
    if (http_) evhttp_free(http_);
    gate_.reset();
    if (base_) event_base_free(base_);
    http_ = nullptr;
    base_ = nullptr;
}

void HttpServerUtils::stop() {
    stopRequested_.store(true);
    std::lock_guard<std::mutex> lock(baseMutex_);
    // loopexit, unlike loopbreak, is remembered when the loop has not begun
    // to run yet.
    if (base_) event_base_loopexit(base_, nullptr);
}

bool HttpServerUtils::startThread() {
    if (thread_.joinable()) return false;
    setPhase(Phase::Starting);
    thread_ = std::thread([this] { start(); });
    std::unique_lock<std::mutex> lock(phaseMutex_);
    phaseChanged_.wait_for(lock, kStartDeadline, [this] { return phase_ != Phase::Starting; });
    return phase_ == Phase::Running;
}

void HttpServerUtils::shutdown() {
    stop();
    if (thread_.joinable()) thread_.join();
}

HttpServerUtils::Stats HttpServerUtils::stats() const {
    Stats stats;
    stats.refusedRequests = refused_.load();
    std::lock_guard<std::mutex> lock(baseMutex_);
    if (gate_) {
        const ConnectionGate::Counts counts = gate_->counts();
        stats.openConnections = counts.open;
        stats.shedConnections = counts.shed;
        stats.evictedConnections = counts.evicted;
        stats.timedOutConnections = counts.timedOut;
        stats.acceptFailures = counts.acceptFailures;
    }
    return stats;
}

void HttpServerUtils::refuse(evhttp_request* request, const std::string& why) {
    refused_.fetch_add(1);
    std::string heldBack;
    if (refusalLog_.allow(heldBack)) {
        LOG(WARNING) << "local HTTP server refused a request from " << why << heldBack;
    }
    sendText(request, 403, "Forbidden", std::string("Forbidden"));
}

bool HttpServerUtils::hostIsOurs(evhttp_request* request) const {
    const char* host = evhttp_find_header(evhttp_request_get_input_headers(request), "Host");
    return host && namesThisServer(host, port_.load()) && targetIsOurs(evhttp_request_get_uri(request), port_.load());
}

bool HttpServerUtils::isOurAddress(const std::string& url) { return PageOrigins::isThisServer(url, listenerPort.load()); }

void HttpServerUtils::onRoot(evhttp_request* request) {
    // The loop thread alone changes the gate while the loop runs.
    if (gate_) gate_->served(request);
    if (!hostIsOurs(request)) {
        refused_.fetch_add(1);
        sendText(request, 403, "Forbidden", std::string("Forbidden"));
        return;
    }
    sendText(request, HTTP_OK, "OK", std::string("Hello World!"));
}

void HttpServerUtils::onRequest(evhttp_request* request) {
    // The loop thread alone changes the gate while the loop runs.
    if (gate_) gate_->served(request);
    if (!hostIsOurs(request)) {
        refuse(request, "a page of another host name");
        return;
    }
    // Every request here may change something (open a page, sign in), so it
    // must come from one of the service's pages.
    const evkeyvalq* headers = evhttp_request_get_input_headers(request);
    PageOrigins::Asker asker;
    asker.origin = evhttp_find_header(headers, "Origin");
    asker.referer = evhttp_find_header(headers, "Referer");
    asker.fetchSite = evhttp_find_header(headers, "Sec-Fetch-Site");
    asker.mark = evhttp_find_header(headers, WebView::kPageMarkHeader);
    asker.documents = evhttp_find_header(headers, WebView::kPageDocumentsHeader);
    const PageOrigins::Verdict verdict = PageOrigins::judge(asker, WebView::pageMarkKey(), port_.load());
    if (!verdict.allowed) {
        refuse(request, verdict.reason);
        return;
    }
    evbuffer* body = evbuffer_new();
    if (!body) {
        evhttp_send_error(request, HTTP_INTERNAL, nullptr);
        return;
    }
    const char* received = evhttp_request_get_uri(request);
    const std::string uri = received ? received : "";
    const QueryParams query = QueryParams::fromUri(uri);
    LOG(INFO) << "HTTPSERVER.........................................." << LogMask::mask(uri);

    if (const std::string* action = query.find("action_page")) {
        try {
            runPageAction(toClampedInt(*action), query, uri);
        } catch (const std::exception& error) {
            LOG(WARNING) << "page action failed: " << error.what();
            appendText(body, paramsErrorText("Action Error"));
        } catch (...) {
            LOG(WARNING) << "page action failed";
            appendText(body, paramsErrorText("Action Error"));
        }
        appendText(body, uri);
    } else {
        onWechatLoginRequest(query, body);
    }
    sendText(request, HTTP_OK, "OK", body);
    evbuffer_free(body);
}

void HttpServerUtils::runPageAction(int action, const QueryParams& query, const std::string& uri) {
    const PageActions::Row* row = PageActions::findRow(action);
    if (row && row->audit == PageActions::Audit::Logged) {
        LOG(WARNING) << "a web page opens the hidden debug menu (action " << action << "): " << LogMask::mask(uri);
    }
    std::optional<PageWork> work = PageActions::prepare(action, query);
    if (!work) return;
    LOG(INFO) << "page action " << action << ": " << LogMask::mask(work->call);
    WorkRunner runner;
    {
        std::lock_guard<std::mutex> lock(runnerMutex_);
        runner = runner_;
    }
    ui_thread::post([runner, prepared = std::move(*work)]() {
        if (runner) {
            runner(prepared);
        } else if (prepared.run) {
            prepared.run();
        }
    });
}

void HttpServerUtils::onWechatLoginRequest(const QueryParams& query, evbuffer* body) {
    const std::string* unionid = query.find("unionid");
    LOG(INFO) << "WEIXIN...........................................";
    const std::string* openid = query.find("openid");
    const std::string* state = query.find("state");
    // The listener signs in with the state, so a result without it (or
    // without the openid it names) is not a sign-in result at all.
    if (!unionid || !openid || !state) {
        appendText(body, paramsErrorText("Params Error"));
        return;
    }
    const std::string* code = query.find("code");
    LOG(INFO) << "OPENID==" << LogMask::kMask << "state=" << LogMask::kMask << " code=" << LogMask::kMask;
    if (!WechatLoginState::getInstance().acceptCallback(*state)) {
        LOG(WARNING) << "WeChat sign-in result ignored: no sign-in is waiting for this state";
        appendText(body, paramsErrorText("Params Error"));
        return;
    }
    std::optional<std::string> codeCopy;
    if (code) codeCopy = *code;
    ui_thread::post([u = *unionid, o = *openid, s = *state, codeCopy]() { onWechatLogin(u, o, s, codeCopy); });
}

void HttpServerUtils::onWechatLogin(const std::string& unionid, const std::string& openid, const std::string& state,
                                    const std::optional<std::string>& code) {
    ptc::wechat_info_entity record;
    if (code) record.set_ret(toClampedInt(*code));
    record.set_openid(openid);
    record.set_state(state);
    record.set_unionid(unionid);
    ui_thread::dispatch("wechat_qrcode_login", &record);
    LOG(INFO) << "WEIXIN...........................................  openid=" << LogMask::kMask
              << "  state= " << LogMask::kMask << "  ret= " << (code ? std::to_string(record.ret()) : std::string());
}
