#pragma once

// A stand-in for the service's web API on 127.0.0.1 (port 0): GET or POST
// /api.php?m=...&a=... answered by the (m, a) pair, with a fixed body, bodies
// for the next requests in turn, or a handler that sees the whole request and
// builds its reply. Every request is recorded in the order it arrived.
//
//   webapitest::WebApiTestServer api;
//   api.start();
//   UserProfile::getInstance()->setOptionWebURL(api.baseUrl());
//   api.answer("User", "login", webapitest::WebApiTestServer::success(R"("account_id":"7")"));
//   api.handle("Game", "list", [](const webapitest::WebApiRequest& request) {
//       const int page = request.intParam("page", 1);
//       return webapitest::WebApiReply::ok("\"page\":" + std::to_string(page));
//   });
//   ... send ...
//   api.waitForQueries(2, std::chrono::seconds(5));
//   api.queries()[0] == "m=User&a=login&...";
//   api.requests()[1].param("page") == "2";

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "http/HttpTestServer.h"

namespace webapitest {

// One part of a multipart/form-data body.
struct FormPart {
    std::string name;
    std::string filename;     // empty for a plain field
    std::string contentType;  // empty when the part names none
    std::string data;
};

// One request to /api.php as a handler and requests() see it. Values are
// decoded as the service's PHP front decodes them: percent escapes, and "+"
// as a space.
struct WebApiRequest {
    std::string method;  // "GET", "POST"
    std::string path;    // "/api.php"
    std::string query;   // raw, still percent-encoded, without "?"
    std::string body;    // raw (de-chunked)
    testserver::HeaderList headers;

    std::map<std::string, std::string> params;  // the query's keys, decoded (the first of a repeated key)
    std::map<std::string, std::string> form;    // a POST's fields: url-encoded or multipart text parts
    std::vector<FormPart> parts;                // a multipart POST's parts, files included, in order

    std::string module() const { return param("m"); }
    std::string action() const { return param("a"); }
    // A query key, else a form field; empty when neither has it.
    std::string param(const std::string& key) const;
    bool has(const std::string& key) const;
    // The value as a whole decimal number, else fallback.
    long long intParam(const std::string& key, long long fallback) const;
    // First header of that name, compared without case; empty when absent.
    std::string header(const std::string& name) const;
    // A part by field name; null when there is none.
    const FormPart* part(const std::string& name) const;

    static WebApiRequest fromHttp(const testserver::HttpTestRequest& request);
};

// What one request gets: a status and a body, or something worse.
struct WebApiReply {
    int status = 200;
    std::string body;
    testserver::HeaderList headers;
    int delayMs = 0;     // wait before the status line
    bool drop = false;   // read the request, close without a byte
    std::string gate;    // non-empty: held until the test opens this gate

    static WebApiReply json(std::string body, int status = 200);
    // {"ret":0,"msg":"ok"[,members]}
    static WebApiReply ok(const std::string& members = "");
    // {"ret":ret,"msg":msg}
    static WebApiReply failure(int ret, const std::string& msg);
    // Not JSON: an HTML error page, as a broken gateway sends.
    static WebApiReply malformed();
    static WebApiReply dropped();
    static WebApiReply withStatus(int status, std::string body = "");

    // The same reply after a pause: WebApiReply::ok().delayed(500).
    WebApiReply delayed(int ms) const;
    // The same reply held until the test opens the gate of this name
    // (openGate), however long the test's own steps take meanwhile; a late
    // answer that must not come before a step is held this way.
    WebApiReply heldAt(std::string gateName) const;
};

using WebApiHandler = std::function<WebApiReply(const WebApiRequest&)>;

class WebApiTestServer {
public:
    using Transport = testserver::HttpTestServer::Transport;

    // Tls: https on a certificate of a CA made for this server (caFile()).
    explicit WebApiTestServer(Transport transport = Transport::Plain);
    ~WebApiTestServer();
    WebApiTestServer(const WebApiTestServer&) = delete;
    WebApiTestServer& operator=(const WebApiTestServer&) = delete;

    // Listens at `port` (0: one the system picks).
    bool start(int port = 0);
    void stop();
    // "http://127.0.0.1:PORT" (https for Tls): the web API base address for the preferences.
    std::string baseUrl() const;
    int port() const;
    // PEM file of the CA that signed the TLS certificate (empty for Plain).
    std::string caFile() const;

    // Which reply a request of (m, a) gets: the next answerOnce() reply
    // while any is queued; else the pair's handler or fixed answer, whichever
    // was set last; else the fallback handler; else the unknown-call answer,
    // status 200 and {"ret":-1,"msg":"unknown call m/a"}.

    // Every later request of (m, a) gets this body with status 200.
    void answer(const std::string& module, const std::string& action, std::string body);
    void answer(const std::string& module, const std::string& action, WebApiReply reply);
    // The next requests of (m, a) get these bodies in turn.
    void answerOnce(const std::string& module, const std::string& action, std::string body);
    void answerOnce(const std::string& module, const std::string& action, WebApiReply reply);
    // Every later request of (m, a) is answered by fn, on the connection's
    // own thread (a handler that keeps state locks it).
    void handle(const std::string& module, const std::string& action, WebApiHandler fn);
    // Answers the pairs that have nothing else.
    void handleUnknown(WebApiHandler fn);

    // Lets the replies held at the gate go, and later ones pass at once,
    // until it is closed again. Stopping the server lets every held reply go.
    void openGate(const std::string& name) { server_.openGate(name); }
    void closeGate(const std::string& name) { server_.closeGate(name); }

    // Requests whose first line is longer get 414 (HttpTestServer's
    // setRequestLineLimit), and are counted in refusedForSize().
    void setRequestLineLimit(std::size_t bytes) { server_.setRequestLineLimit(bytes); }
    int refusedForSize() const { return server_.refusedForSize(); }

    // Raw queries (still percent-encoded) of /api.php, in arrival order.
    std::vector<std::string> queries() const;
    // Every request of /api.php, in arrival order.
    std::vector<WebApiRequest> requests() const;
    bool waitForQueries(std::size_t count, std::chrono::milliseconds timeout) const;

    // Canned bodies.
    static std::string success(const std::string& members = "");  // {"ret":0,"msg":"ok"[,members]}
    static std::string loginExpired(const std::string& msg);      // {"ret":-1024,"msg":msg}
    static std::string malformed();                               // not JSON: an HTML error page

private:
    using Call = std::pair<std::string, std::string>;

    testserver::HttpTestReply reply(const testserver::HttpTestRequest& request);

    testserver::HttpTestServer server_;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::map<Call, WebApiHandler> handlers_;
    std::map<Call, std::deque<WebApiReply>> onceAnswers_;
    WebApiHandler unknown_;
    std::vector<WebApiRequest> requests_;
};

} // namespace webapitest
