#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "net/localserver/ConnectionGate.h"
#include "net/localserver/LogThrottle.h"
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
// requests addressed to that host and port (in the Host header and in a
// target written as a whole address), so a web site that rebinds its own
// name to 127.0.0.1 cannot drive it; it takes orders only from the
// service's own pages (PageOrigins), so a page of another site cannot
// either (403), in the user's browser or in the client's own web view,
// which names the page behind each request and refuses a page's way here
// from anywhere else. It holds a bounded number of connections, each for a
// few seconds per request (ConnectionGate), so a flood of them costs the
// page server, never the descriptors the rest of the client needs, and
// peers that never finish their requests cannot keep others out.
class HttpServerUtils {
public:
    struct Limits {
        size_t maxHeaderBytes = 8 * 1024; // the request line counts too
        size_t maxBodyBytes = 16 * 1024;  // the pages send their data in the query
        int requestTimeoutSeconds = 10;
        // A page opens a handful; a browser at most six per host.
        size_t maxConnections = 64;
        int maxConnectionSeconds = 60;
        // A page's request is a few hundred bytes: a whole one comes in
        // well under this, on a new connection or a kept one.
        int requestHeadSeconds = 5;
        // What those seconds are measured by (tests drive it); null: the
        // steady clock.
        ConnectionGate::Clock clock;
    };
    struct Stats {
        size_t openConnections = 0;
        uint64_t shedConnections = 0;  // answered 503 past the bound, every place busy
        uint64_t evictedConnections = 0; // closed past the bound for a newcomer, having waited longest
        uint64_t timedOutConnections = 0; // closed for a request that did not come whole in time
        uint64_t acceptFailures = 0;   // accept failed (no descriptors), the listener rested
        uint64_t refusedRequests = 0;  // 403: another host, or a foreign page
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

    // Any thread; zeros before start() and after the loop has ended.
    Stats stats() const;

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
    // Whether the web page scene's guard counts the address as this server.
    static bool isOurAddress(const std::string& url);
    void refuse(evhttp_request* request, const std::string& why);
    void setPhase(Phase phase);
    void releaseLoop();

    Limits limits_;
    std::atomic<int> port_{0};
    std::atomic<bool> stopRequested_{false};

    // Guards base_ and gate_ against stop() and stats() from another thread
    // while start() creates or frees them.
    mutable std::mutex baseMutex_;
    event_base* base_ = nullptr;
    evhttp* http_ = nullptr;
    std::unique_ptr<ConnectionGate> gate_;
    std::atomic<uint64_t> refused_{0};
    LogThrottle refusalLog_; // server thread

    std::mutex phaseMutex_;
    std::condition_variable phaseChanged_;
    Phase phase_ = Phase::Idle;

    std::mutex runnerMutex_;
    WorkRunner runner_;

    std::thread thread_;
};
