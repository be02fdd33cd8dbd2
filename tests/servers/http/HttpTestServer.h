#pragma once

// A small scriptable HTTP/1.1 server for tests, on 127.0.0.1 at a port the
// system picks. Each path gets a scripted reply (status, headers, body, delay,
// chunked or slow delivery, a dropped connection, a streamed body of any size
// that is never held in memory) or a handler that builds one per request.
// Every request is recorded for the test to inspect. The TLS variant makes its
// own CA at run time; point the client's CA setting at caFile().
//
//   testserver::HttpTestServer server;
//   server.start();
//   server.setReply("/api.php", testserver::HttpTestReply::text(200, "{\"ret\":0}"));
//   ... GET server.url("/api.php?m=a") ...
//   server.waitForHits("/api.php", 1, std::chrono::seconds(5));

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "http/TestCertificates.h"
#include "http/WebSocketPeer.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace testserver {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpTestRequest {
    std::string method;
    std::string target;   // as sent: "/p?q" (or an absolute URL through a proxy)
    std::string path;     // the target's path, without the query
    std::string query;    // after '?', without it
    HeaderList headers;
    std::string body;     // de-chunked

    // First header of that name, compared without case; empty when absent.
    std::string header(const std::string& name) const;
    // Raw (still percent-encoded) value of a query key; empty when absent.
    std::string queryValue(const std::string& key) const;
    bool hasQueryKey(const std::string& key) const;
};

struct HttpTestReply {
    int status = 200;
    HeaderList headers;
    std::string body;

    // A body of generatedSize bytes made on the fly (byte i is
    // generatedByte(i)) instead of `body`, for very large answers.
    bool generated = false;
    std::uint64_t generatedSize = 0;

    int delayMs = 0;              // wait before the status line
    bool chunked = false;         // Transfer-Encoding: chunked
    bool sendContentLength = true; // false (not chunked): the close ends the body
    std::size_t pieceSize = 0;    // body written in pieces of this size (0: one piece)
    int pauseMs = 0;              // pause after each piece (slow answers)
    bool dropBeforeReply = false; // read the request, then (after delayMs and the gate) close without a byte
    long long dropAfterBodyBytes = -1; // close after this many body bytes
    // 0 or more: after the head and this many body bytes the answer sends
    // nothing more, keeping the connection open, until the server stops (a
    // server that stalls).
    long long stallAfterBodyBytes = -1;
    // Non-empty: the answer waits (after delayMs, before the status line)
    // until the test opens the gate of this name, or the server stops.
    std::string gate;
    // Called on the server's thread before each piece of the body but the
    // first, with the body bytes sent so far: a test waits there for the
    // client to have them, or moves a clock on (a trickle of minutes played
    // in a moment).
    std::function<void(std::uint64_t sent)> beforePiece;

    static HttpTestReply text(int status, std::string body);
    static HttpTestReply redirect(int status, std::string location);
    static HttpTestReply generatedBody(std::uint64_t size);
    // A generated body of `size` bytes in pieces of `piece`, each piece
    // after the first sent only once the client's file `clientFile` holds
    // every byte sent before it (or is gone: the client gave up) and
    // `between(sent)` has run: a test moves its client's clock there, so a
    // trickle of hours plays in a moment and no gap is longer than it says.
    // Past `trickled` bytes (0: never) the pieces follow one another at once.
    static HttpTestReply trickle(std::uint64_t size, std::size_t piece, std::string clientFile,
                                 std::function<void(std::uint64_t sent)> between, std::uint64_t trickled = 0);
    // A file as a static file server hands it out: the whole of it with
    // "Accept-Ranges: bytes", or for a "Range: bytes=a-b" (or "a-") header
    // that part with 206 and Content-Range; 416 for a range past the end.
    static HttpTestReply fileBytes(const HttpTestRequest& request, const std::string& content,
                                   const std::string& contentType);
    static char generatedByte(std::uint64_t index);
};

using HttpTestHandler = std::function<HttpTestReply(const HttpTestRequest&)>;

class HttpTestServer {
public:
    enum class Transport { Plain, Tls, SharedTls };

    // Tls: the server's certificate is signed by a fresh CA of its own and
    // names subjectAltNames (default "IP:127.0.0.1" and "DNS:localhost").
    // SharedTls: the process's shared test identity (sharedTestTls()), which
    // the lobby, game-server and messaging test servers speak with, so a
    // client that trusts them trusts this one too.
    explicit HttpTestServer(Transport transport = Transport::Plain,
                            std::vector<std::string> subjectAltNames = {});
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // Binds the address (a port of 0: one the system picks) and starts
    // accepting; false when that fails. A second server on 127.0.0.2 at the
    // first one's port plays another host of the same service.
    bool start(const std::string& address = "127.0.0.1", int port = 0);
    // Stops accepting, breaks every open connection, joins every thread.
    void stop();

    int port() const { return port_; }
    std::string baseUrl() const;                       // "http://ADDRESS:PORT"
    std::string url(const std::string& pathAndQuery) const;
    // PEM file of the CA that signed the TLS certificate (empty for Plain).
    // "https://ADDRESS:PORT" for either TLS kind comes from baseUrl().
    std::string caFile() const;

    // Replies by exact path (the query is not part of it). A path without a
    // reply gets 404 "not found".
    void setReply(const std::string& path, HttpTestReply reply);
    void setHandler(const std::string& path, HttpTestHandler handler);
    // A WebSocket at the path: upgrade requests to it are served by the
    // script (WebSocketPeer.h) instead of a reply.
    void setWebSocket(const std::string& path, WebSocketScript script);
    // Every text message WebSocket clients sent to the path, in order.
    std::vector<std::string> webSocketTexts(const std::string& path) const;

    // A request whose first line (method, target, version) is longer than
    // this gets 414, as a web server with such a bound answers it (nginx
    // takes 8 KB by default); 0, the default, takes any that fits the head.
    // A head over 64 KB gets 431. Neither reaches a handler or requests().
    void setRequestLineLimit(std::size_t bytes) { requestLineLimit_ = bytes; }
    // Requests refused for their size so far.
    int refusedForSize() const;

    std::vector<HttpTestRequest> requests() const;
    // Lets answers waiting at the gate go on, and later ones pass at once,
    // until it is closed again.
    void openGate(const std::string& name);
    void closeGate(const std::string& name);

    int hits(const std::string& path) const;
    // Body bytes written so far for the path, over every request.
    std::uint64_t bodyBytesSent(const std::string& path) const;
    bool waitForHits(const std::string& path, int count, std::chrono::milliseconds timeout) const;
    bool waitForBodyBytes(const std::string& path, std::uint64_t count,
                          std::chrono::milliseconds timeout) const;
    // Connections currently being served.
    int openConnections() const;
    // Connections accepted since the start, of any kind.
    int acceptedConnections() const;
    bool waitForConnections(int count, std::chrono::milliseconds timeout) const;

private:
    class Connection;

    void acceptLoop();
    void serve(int fd);
    HttpTestReply replyFor(const HttpTestRequest& request);
    // True when the request went to a WebSocket route (served to its end).
    bool serveWebSocket(Connection& conn, int fd, const HttpTestRequest& request);
    bool pause(int ms);
    // False when the server stopped first.
    bool waitAtGate(const std::string& name);
    void waitForStop();
    void addBodyBytes(const std::string& path, std::uint64_t count);

    Transport transport_;
    std::vector<std::string> subjectAltNames_;
    std::unique_ptr<TestCertificateAuthority> authority_;
    SSL_CTX* tls_ = nullptr;

    int listenFd_ = -1;
    std::string address_ = "127.0.0.1";
    int port_ = 0;
    bool stopping_ = false;
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, HttpTestHandler> handlers_;
    std::map<std::string, WebSocketScript> webSockets_;
    std::map<std::string, std::vector<std::string>> webSocketTexts_;
    int acceptedConnections_ = 0;
    std::size_t requestLineLimit_ = 0;
    int refusedForSize_ = 0;
    std::vector<HttpTestRequest> requests_;
    std::map<std::string, int> hits_;
    std::map<std::string, std::uint64_t> bodyBytes_;
    std::set<std::string> openGates_;
    std::vector<int> openFds_;
    std::vector<std::thread> connectionThreads_;
};

} // namespace testserver
