#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "net/localserver/PageActions.h"
#include "net/localserver/QueryParams.h"

struct event_base;
struct evhttp;
struct evhttp_request;
struct evbuffer;

// The local HTTP server through which the embedded web pages talk to the
// client: "/" answers "Hello World!", any other path carries a page action
// ("action_page" and its keys) or the WeChat sign-in result in its query.
// It listens on 127.0.0.1 at a port that the system chooses and answers only
// requests addressed to that host and port, so a web site that rebinds its
// own name to 127.0.0.1 cannot drive it.
class HttpServerUtils {
public:
    struct Limits {
        size_t maxHeaderBytes = 8 * 1024; // the request line counts too
        size_t maxBodyBytes = 16 * 1024;  // the pages send their data in the query
        int requestTimeoutSeconds = 10;
    };
    // Runs one page action's work; called on the UI thread. The default runs
    // it; tests record it.
    using WorkRunner = std::function<void(const PageWork& work)>;

    HttpServerUtils();
    explicit HttpServerUtils(Limits limits);
    // Stops the loop and joins the server thread.
    ~HttpServerUtils();
    HttpServerUtils(const HttpServerUtils&) = delete;
    HttpServerUtils& operator=(const HttpServerUtils&) = delete;

    // The port the server listens on, 0 until the bind has succeeded. The web
    // page scene puts it into every page address.
    static std::atomic<int> listenerPort;

    // Binds and runs the loop on the calling thread until stop(); false when
    // the server could not bind (or was stopped before it ran).
    bool start();
    // Any thread: the loop leaves once the callbacks under way are done. A
    // stop that comes before the loop runs is kept, so start() returns.
    void stop();

    // Runs start() on the server's own thread and waits until it has bound
    // (true) or failed (false).
    bool startThread();
    // stop() and join the server thread.
    void shutdown();

    // This server's port (0 before the bind); listenerPort holds the latest.
    int port() const { return port_.load(); }

    void setWorkRunner(WorkRunner runner);

    // Handlers (server thread).
    void onRoot(evhttp_request* request);
    void onRequest(evhttp_request* request);
    void runPageAction(int action, const QueryParams& query, const std::string& uri);
    void onWechatLoginRequest(const QueryParams& query, evbuffer* body);
    // UI thread: the WeChat result as the event "wechat_qrcode_login".
    static void onWechatLogin(const std::string& unionid, const std::string& openid, const std::string& state,
                              const std::optional<std::string>& code);

private:
    enum class Phase { Idle, Starting, Running, Failed, Finished };

    bool hostIsOurs(evhttp_request* request) const;
    void setPhase(Phase phase);
    void releaseLoop();

    Limits limits_;
    std::atomic<int> port_{0};
    std::atomic<bool> stopRequested_{false};

    // Guards base_ against stop() from another thread while start() creates
    // or frees it.
    std::mutex baseMutex_;
    event_base* base_ = nullptr;
    evhttp* http_ = nullptr;

    std::mutex phaseMutex_;
    std::condition_variable phaseChanged_;
    Phase phase_ = Phase::Idle;

    std::mutex runnerMutex_;
    WorkRunner runner_;

    std::thread thread_;
};
