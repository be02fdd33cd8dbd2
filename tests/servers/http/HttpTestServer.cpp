/*
 * Plays a web server for tests: an accept thread hands each connection to a thread of its own,
 * which reads one request, records it, answers it from a script and closes. Replies, handlers,
 * WebSocket scripts and gates sit in maps guarded by mutex_, and a connection thread copies what
 * it needs out of them, so that the lock is not held while a handler runs or a socket is written.
 * The condition variable changed_ serves both sides: it wakes tests that wait for hits, bytes or
 * connections, and the server's own pauses, gates and stalls. For that reason every wait checks a
 * condition of its own after waking. Shutdown sets stopping_, breaks the sockets, then joins the
 * accept thread before the connection threads.
 */
#include "http/HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace testserver {

namespace {

// Measured without the blank line that ends the head; a head of exactly 65536 bytes is still
// taken.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;
// Piece size for a generated body that names none, so that a body of any size needs only one
// buffer of this size.
constexpr std::size_t kGeneratedPiece = 64 * 1024;

// A server context of the shared identity's PEM texts; null when they do not read.
SSL_CTX* sharedTlsContext(const SharedTestTls& shared) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    // A memory BIO reads the PEM text in place, so `shared` has to stay unchanged until the BIOs
    // are freed below.
    BIO* certificate = BIO_new_mem_buf(shared.certificatePem.data(), static_cast<int>(shared.certificatePem.size()));
    BIO* key = BIO_new_mem_buf(shared.keyPem.data(), static_cast<int>(shared.keyPem.size()));
    X509* x509 = certificate ? PEM_read_bio_X509(certificate, nullptr, nullptr, nullptr) : nullptr;
    EVP_PKEY* privateKey = key ? PEM_read_bio_PrivateKey(key, nullptr, nullptr, nullptr) : nullptr;
    const bool ok = context && x509 && privateKey && SSL_CTX_use_certificate(context, x509) == 1 &&
                    SSL_CTX_use_PrivateKey(context, privateKey) == 1;
    // The context holds its own references to the certificate and key, so the local ones are
    // released on success and failure alike. The free functions accept null, which lets one path
    // clean up after any step that failed.
    X509_free(x509);
    EVP_PKEY_free(privateKey);
    BIO_free(certificate);
    BIO_free(key);
    if (!ok && context) {
        SSL_CTX_free(context);
        context = nullptr;
    }
    return context;
}

bool equalsNoCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters from `b` as `a`
    // has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, which a plain char above
               // 127 can be, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return "";
    // Lines are split at '\n', so "Host: a\r" still carries its '\r'; only this search from the
    // end drops it, which leaves "a" as the value.
    const auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

const char* reasonOf(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 414: return "Request-URI Too Large";
    case 416: return "Range Not Satisfiable";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    // Keeps the status line complete for a code not listed: 418 is sent as "418 Status".
    default: return "Status";
    }
}

} // namespace

// One accepted socket, plain or TLS.
class HttpTestServer::Connection {
public:
    // The TLS handshake blocks here, on the connection's own thread, so a slow client holds up
    // nobody else. A failure is kept for ok() instead of thrown, and the destructor still frees
    // the session.
    Connection(int fd, SSL_CTX* tls) : fd_(fd) {
        if (!tls) return;
        ssl_ = SSL_new(tls);
        if (!ssl_ || SSL_set_fd(ssl_, fd) != 1 || SSL_accept(ssl_) != 1) failed_ = true;
    }
    ~Connection() {
        // SSL_set_fd leaves the descriptor open when the session is freed; serve() closes it
        // afterwards.
        if (ssl_) SSL_free(ssl_);
    }

    bool ok() const { return !failed_; }

    // Gives the number of bytes read, or 0 or less at the end of the stream or on an error;
    // readRequest() treats both as the end.
    long read(char* buffer, std::size_t size) {
        if (ssl_) return SSL_read(ssl_, buffer, static_cast<int>(size));
        return ::recv(fd_, buffer, size, 0);
    }

    bool write(const char* data, std::size_t size) {
        // One call may take only part of the data, so the loop goes on from where it stopped. With
        // nothing to write it returns true without a call, which matters because SSL_write has no
        // defined behaviour for a length of 0.
        while (size > 0) {
            long n = ssl_ ? SSL_write(ssl_, data, static_cast<int>(size))
                          : ::send(fd_, data, size, MSG_NOSIGNAL);
            if (n <= 0) return false;
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }
    bool write(const std::string& text) { return write(text.data(), text.size()); }

    // An orderly end: TLS close_notify, then the FIN.
    void finish() {
        // Sends close_notify without waiting for the client's. Only the writing side is shut
        // afterwards, so bytes already queued still reach the client.
        if (ssl_) SSL_shutdown(ssl_);
        ::shutdown(fd_, SHUT_WR);
    }

private:
    // Not owned: serve() closes it once this object is gone.
    int fd_;
    SSL* ssl_ = nullptr;
    bool failed_ = false;
};

std::string HttpTestRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (equalsNoCase(key, name)) return value;
    }
    return "";
}

bool HttpTestRequest::hasQueryKey(const std::string& key) const {
    std::istringstream in(query);
    std::string pair;
    while (std::getline(in, pair, '&')) {
        // A pair without '=' is a key as a whole, since substr(0, npos) takes everything: "a&b=1"
        // has the keys "a" and "b". The comparison minds case and decodes nothing.
        if (pair.substr(0, pair.find('=')) == key) return true;
    }
    return false;
}

std::string HttpTestRequest::queryValue(const std::string& key) const {
    std::istringstream in(query);
    std::string pair;
    while (std::getline(in, pair, '&')) {
        const auto eq = pair.find('=');
        // Splits at the first '=' only, so "k=a=b" gives "a=b" for "k". The first pair with the
        // key wins.
        if (pair.substr(0, eq) == key) return eq == std::string::npos ? "" : pair.substr(eq + 1);
    }
    return "";
}

HttpTestReply HttpTestReply::text(int status, std::string body) {
    HttpTestReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

HttpTestReply HttpTestReply::redirect(int status, std::string location) {
    HttpTestReply reply;
    reply.status = status;
    reply.headers.emplace_back("Location", std::move(location));
    return reply;
}

HttpTestReply HttpTestReply::generatedBody(std::uint64_t size) {
    HttpTestReply reply;
    reply.generated = true;
    reply.generatedSize = size;
    reply.headers.emplace_back("Content-Type", "application/octet-stream");
    return reply;
}

HttpTestReply HttpTestReply::fileBytes(const HttpTestRequest& request, const std::string& content,
                                       const std::string& contentType) {
    HttpTestReply reply;
    reply.headers.emplace_back("Content-Type", contentType);
    reply.headers.emplace_back("Accept-Ranges", "bytes");
    const std::string range = request.header("Range");
    const std::uint64_t total = content.size();
    unsigned long long first = 0;
    unsigned long long last = 0;
    char dash = 0;
    // "bytes=5-9" fills three fields and "bytes=5-" two. Anything with fewer, such as the suffix
    // form "bytes=-5", or with another separator is answered with the whole content and status
    // 200.
    const int fields = std::sscanf(range.c_str(), "bytes=%llu%c%llu", &first, &dash, &last);
    if (range.empty() || fields < 2 || dash != '-') {
        reply.body = content;
        return reply;
    }
    // Also catches empty content, where every start is past the end, so total - 1 below cannot
    // wrap.
    if (first >= total) {
        reply.status = 416;
        reply.headers.emplace_back("Content-Range", "bytes */" + std::to_string(total));
        return reply;
    }
    // With 10 bytes of content, "bytes=7-" and "bytes=7-99" both end at 9: the answer is "bytes
    // 7-9/10" with 3 bytes.
    if (fields < 3 || last >= total) last = total - 1;
    // A reversed range such as 5-2 shrinks to the single byte 5, which keeps the length last -
    // first + 1 from wrapping.
    if (last < first) last = first;
    reply.status = 206;
    reply.headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(last) +
                                                    "/" + std::to_string(total));
    reply.body = content.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1));
    return reply;
}

HttpTestReply HttpTestReply::trickle(std::uint64_t size, std::size_t piece, std::string clientFile,
                                     std::function<void(std::uint64_t sent)> between, std::uint64_t trickled) {
    HttpTestReply reply = generatedBody(size);
    reply.pieceSize = piece;
    // Everything is captured by value, because the callback runs on a connection thread long after
    // this function has returned.
    reply.beforePiece = [clientFile = std::move(clientFile), between = std::move(between),
                         trickled](std::uint64_t sent) {
        // With a size of 30, pieces of 10 and `trickled` 20, the call at 10 bytes sent waits and
        // the call at 20 returns at once, without running `between`.
        if (trickled > 0 && sent >= trickled) return;
        // Bounded: a client that neither reads nor ends frees the server
        // when its own test has long failed.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            std::error_code ec;
            const std::uintmax_t held = std::filesystem::file_size(clientFile, ec);
            // A missing file gives an error code, which ends the wait as well. In either case, and
            // after the time limit, `between` still runs.
            if (ec || held >= sent) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (between) between(sent);
    };
    return reply;
}

char HttpTestReply::generatedByte(std::uint64_t index) {
    // Depends on the index alone, so a test can check any part of a body whatever the piece size
    // was. The second term shifts the 26-letter cycle every 4096 bytes: index 1 gives 'H', and
    // index 4096 gives (28672 + 1) % 26 = 21, 'V'.
    return static_cast<char>('A' + (index * 7 + index / 4096) % 26);
}

HttpTestServer::HttpTestServer(Transport transport, std::vector<std::string> subjectAltNames)
    : transport_(transport), subjectAltNames_(std::move(subjectAltNames)) {
    // A client that hangs up mid-answer must not kill the test process.
    std::signal(SIGPIPE, SIG_IGN);
    if (subjectAltNames_.empty()) subjectAltNames_ = {"IP:127.0.0.1", "DNS:localhost"};
}

HttpTestServer::~HttpTestServer() {
    // Connection threads make their sessions from tls_, so all of them have to be joined before
    // the context is freed.
    stop();
    if (tls_) SSL_CTX_free(tls_);
}

bool HttpTestServer::start(const std::string& address, int port) {
    // An open listening socket marks a running server. A second start changes nothing, even with
    // another address or port.
    if (listenFd_ >= 0) return true;
    if (transport_ == Transport::SharedTls) {
        const SharedTestTls& shared = sharedTestTls();
        if (shared.caFile.empty() || !(tls_ = sharedTlsContext(shared))) return false;
    } else if (transport_ == Transport::Tls) {
        authority_ = std::make_unique<TestCertificateAuthority>();
        if (!authority_->valid()) return false;
        CertifiedKey identity = authority_->issueServerCertificate(subjectAltNames_);
        if (!identity.certificate) return false;
        tls_ = SSL_CTX_new(TLS_server_method());
        if (!tls_ || SSL_CTX_use_certificate(tls_, identity.certificate) != 1 ||
            SSL_CTX_use_PrivateKey(tls_, identity.key) != 1) {
            return false;
        }
    }

    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof bound;
    // The range check has to come before bind, since the cast above has already cut the port to 16
    // bits: 65536 became 0, which would bind a port the system picks.
    if (port < 0 || port > 65535 || ::inet_pton(AF_INET, address.c_str(), &bound.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 ||
        ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        ::close(fd);
        return false;
    }
    address_ = address;
    // getsockname has filled in the real port, which differs from the argument when that was 0.
    port_ = ntohs(bound.sin_port);
    listenFd_ = fd;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // stop() leaves the flag set; without this reset the accept loop of a restarted server
        // would return at once.
        stopping_ = false;
    }
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

// Does nothing on a server that is not running, so the destructor may call it after a test already
// has. It must not be called from a handler, whose own thread is among those joined here.
void HttpTestServer::stop() {
    if (listenFd_ < 0) return;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
        // Runs under the same lock in which acceptLoop() checks the flag and registers a socket,
        // so an accepted socket is either broken here or closed there. The sockets are only shut
        // down, as each serve() closes its own; that ends reads and writes that are blocking.
        for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
    }
    // Wakes the accept loop's poll at once.
    ::shutdown(listenFd_, SHUT_RDWR);
    // Ends pauses, gate waits and stalls, whose conditions all include stopping_.
    changed_.notify_all();
    // Only the accept thread adds connection threads, so their list is complete once it has ended.
    // It also polls the listening socket, which therefore is closed only after the join.
    if (acceptThread_.joinable()) acceptThread_.join();
    ::close(listenFd_);
    listenFd_ = -1;
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // The threads are taken out of the member and joined without the lock, because each needs
        // mutex_ to finish; joining while holding it would deadlock.
        threads.swap(connectionThreads_);
    }
    for (auto& thread : threads) thread.join();
}

std::string HttpTestServer::baseUrl() const {
    return std::string(transport_ == Transport::Plain ? "http" : "https") + "://" + address_ + ":" +
           std::to_string(port_);
}

std::string HttpTestServer::url(const std::string& pathAndQuery) const {
    return baseUrl() + pathAndQuery;
}

std::string HttpTestServer::caFile() const {
    // The shared identity can be asked for before start(). With Tls the authority is made in
    // start(), so the path is empty until then.
    if (transport_ == Transport::SharedTls) return sharedTestTls().caFile;
    return authority_ ? authority_->caFile() : std::string();
}

void HttpTestServer::setReply(const std::string& path, HttpTestReply reply) {
    // The handler keeps its own copy of the reply and returns a fresh copy per request, so the
    // caller's object may change or go away.
    setHandler(path, [reply](const HttpTestRequest&) { return reply; });
}

void HttpTestServer::setHandler(const std::string& path, HttpTestHandler handler) {
    std::lock_guard<std::mutex> guard(mutex_);
    handlers_[path] = std::move(handler);
}

void HttpTestServer::setWebSocket(const std::string& path, WebSocketScript script) {
    std::lock_guard<std::mutex> guard(mutex_);
    webSockets_[path] = std::move(script);
}

std::vector<std::string> HttpTestServer::webSocketTexts(const std::string& path) const {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = webSocketTexts_.find(path);
    return it == webSocketTexts_.end() ? std::vector<std::string>{} : it->second;
}

std::vector<HttpTestRequest> HttpTestServer::requests() const {
    std::lock_guard<std::mutex> guard(mutex_);
    // A copy, since connection threads may append while the test looks through the result.
    return requests_;
}

int HttpTestServer::refusedForSize() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return refusedForSize_;
}

int HttpTestServer::hits(const std::string& path) const {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

std::uint64_t HttpTestServer::bodyBytesSent(const std::string& path) const {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = bodyBytes_.find(path);
    return it == bodyBytes_.end() ? 0 : it->second;
}

bool HttpTestServer::waitForHits(const std::string& path, int count,
                                 std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Hits add up over the server's life, so a count already reached returns at once. A path
    // without a hit has no entry, and even a count of 0 then waits for the timeout.
    return changed_.wait_for(lock, timeout, [&] {
        auto it = hits_.find(path);
        return it != hits_.end() && it->second >= count;
    });
}

bool HttpTestServer::waitForBodyBytes(const std::string& path, std::uint64_t count,
                                      std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Counts bytes the socket has taken, which the client need not have read yet.
    return changed_.wait_for(lock, timeout, [&] {
        auto it = bodyBytes_.find(path);
        return it != bodyBytes_.end() && it->second >= count;
    });
}

int HttpTestServer::openConnections() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return static_cast<int>(openFds_.size());
}

int HttpTestServer::acceptedConnections() const {
    std::lock_guard<std::mutex> guard(mutex_);
    // Counted at accept, before any TLS handshake or request, so this can be ahead of the hits.
    return acceptedConnections_;
}

bool HttpTestServer::waitForConnections(int count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return acceptedConnections_ >= count; });
}

void HttpTestServer::acceptLoop() {
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (stopping_) return;
        }
        pollfd waiting{listenFd_, POLLIN, 0};
        // The 50 ms limit makes the loop look at stopping_ regularly even if nothing wakes the
        // poll.
        if (::poll(&waiting, 1, 50) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> guard(mutex_);
        // stop() may have run since the check at the top of the loop. It did not find this socket
        // in openFds_, so the socket has to be closed here.
        if (stopping_) {
            ::close(fd);
            return;
        }
        // Registered before its thread starts, so that serve() finds the entry when it removes it.
        openFds_.push_back(fd);
        ++acceptedConnections_;
        changed_.notify_all();
        connectionThreads_.emplace_back([this, fd] { serve(fd); });
    }
}

bool HttpTestServer::pause(int ms) {
    if (ms <= 0) return true;
    std::unique_lock<std::mutex> lock(mutex_);
    // True when the full time has passed, false when the server stopped first. The condition keeps
    // the many other notifications of changed_ from cutting the pause short.
    return !changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

void HttpTestServer::waitForStop() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return stopping_; });
}

bool HttpTestServer::waitAtGate(const std::string& name) {
    if (name.empty()) return true;
    std::unique_lock<std::mutex> lock(mutex_);
    // The gate is looked at again after waking, so one that is opened and closed before this
    // thread gets the lock keeps it waiting. Hold a gate open until the answer has been seen.
    changed_.wait(lock, [&] { return stopping_ || openGates_.count(name) > 0; });
    return !stopping_;
}

void HttpTestServer::openGate(const std::string& name) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        openGates_.insert(name);
    }
    changed_.notify_all();
}

void HttpTestServer::closeGate(const std::string& name) {
    std::lock_guard<std::mutex> guard(mutex_);
    // No notification is needed, as closing a gate cannot fulfil what any thread waits for.
    openGates_.erase(name);
}

void HttpTestServer::addBodyBytes(const std::string& path, std::uint64_t count) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        bodyBytes_[path] += count;
    }
    changed_.notify_all();
}

HttpTestReply HttpTestServer::replyFor(const HttpTestRequest& request) {
    HttpTestHandler handler;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        auto it = handlers_.find(request.path);
        // Copied so that the handler runs without the lock: it may call the server's own methods,
        // or block, without holding up other connections.
        if (it != handlers_.end()) handler = it->second;
    }
    return handler ? handler(request) : HttpTestReply::text(404, "not found");
}

bool HttpTestServer::serveWebSocket(Connection& conn, int fd, const HttpTestRequest& request) {
    WebSocketScript script;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        auto it = webSockets_.find(request.path);
        // Returns before anything is written, so serve() can still send an ordinary reply.
        if (it == webSockets_.end()) return false;
        script = it->second;
    }
    WebSocketIo io;
    // The callbacks refer to `conn` and use `fd`, both of which belong to serve() and are valid
    // only during this call.
    io.read = [&conn](char* buffer, std::size_t size) { return conn.read(buffer, size); };
    io.write = [&conn](const char* data, std::size_t size) { return conn.write(data, size); };
    io.readable = [fd](int ms) {
        pollfd waiting{fd, POLLIN, 0};
        return ::poll(&waiting, 1, ms) > 0;
    };
    io.pause = [this](int ms) { return pause(ms); };
    // Cuts the connection without a TLS close_notify. The descriptor stays open for serve() to
    // close.
    io.drop = [fd] { ::shutdown(fd, SHUT_RDWR); };
    // The qualified name picks the free function; a plain serveWebSocket would find this member
    // instead.
    testserver::serveWebSocket(request, script, io, [this, &request](const std::string& text) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            webSocketTexts_[request.path].push_back(text);
        }
        changed_.notify_all();
    });
    return true;
}

namespace {

// What a request too large for the server gets, as a web server answers
// it: its status, and 0 for one it takes.
int sizeRefusal(const std::string& data, std::size_t headEnd, std::size_t requestLineLimit) {
    const std::size_t lineEnd = data.find("\r\n");
    const std::size_t line = lineEnd == std::string::npos ? data.size() : lineEnd;
    // Checked before the head's size, so a request that breaks both limits gets 414. With a limit
    // of 8192 a 9000-byte line gives 414; with no limit a 70000-byte head gives 431.
    if (requestLineLimit > 0 && line > requestLineLimit) return 414;
    if ((headEnd == std::string::npos ? data.size() : headEnd) > kMaxHeadBytes) return 431;
    return 0;
}

// Reads the request head and body; false on a broken or oversized request.
// An oversized head is read to its end (up to a bound) and its status left
// in `refusal`, so that the client reads the answer rather than a reset.
template <typename Conn>
bool readRequest(Conn& conn, HttpTestRequest& request, std::size_t requestLineLimit, int& refusal) {
    constexpr std::size_t kDrainedAtMost = 1024 * 1024;
    std::string data;
    char buffer[16 * 1024];
    std::size_t headEnd;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        // Leaves headEnd at npos, but more than 1 MiB is then in `data`, so sizeRefusal() always
        // refuses and the parsing below never sees a missing head end.
        if (data.size() > kDrainedAtMost) break;
        long n = conn.read(buffer, sizeof buffer);
        if (n <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    refusal = sizeRefusal(data, headEnd, requestLineLimit);
    // False with `refusal` set means an answer is due; false with 0 means a broken request, which
    // serve() closes without one.
    if (refusal != 0) return false;
    std::istringstream head(data.substr(0, headEnd));
    std::string line;
    std::getline(head, line);
    std::istringstream requestLine(trim(line));
    std::string version;
    requestLine >> request.method >> request.target >> version;
    if (request.method.empty() || request.target.empty()) return false;
    while (std::getline(head, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        // Splits at the first colon only, so "Host: a:80" keeps its port.
        request.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
    std::string path = request.target;
    for (const char* scheme : {"http://", "https://"}) {
        if (path.rfind(scheme, 0) == 0) {
            const auto slash = path.find('/', std::strlen(scheme));
            path = slash == std::string::npos ? "/" : path.substr(slash);
        }
    }
    const auto question = path.find('?');
    request.path = path.substr(0, question);
    request.query = question == std::string::npos ? "" : path.substr(question + 1);

    // A client that sends this header may hold its body back until it gets the interim answer, so
    // this has to come before the body is read.
    if (equalsNoCase(request.header("Expect"), "100-continue") &&
        !conn.write("HTTP/1.1 100 Continue\r\n\r\n")) {
        return false;
    }

    // The last read may have gone past the blank line; those bytes are the start of the body.
    std::string rest = data.substr(headEnd + 4);
    // Reads until `rest` holds at least `wanted` bytes, possibly more; false when the connection
    // ends first.
    auto fill = [&](std::size_t wanted) {
        while (rest.size() < wanted) {
            long n = conn.read(buffer, sizeof buffer);
            if (n <= 0) return false;
            rest.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    };
    if (equalsNoCase(request.header("Transfer-Encoding"), "chunked")) {
        for (;;) {
            std::size_t lineEnd;
            while ((lineEnd = rest.find("\r\n")) == std::string::npos) {
                if (!fill(rest.size() + 1)) return false;
            }
            // stoul stops at the first character that is no hex digit, so a chunk extension as in
            // "5;x=1" is ignored. Text without a number throws, which serve() catches.
            const std::size_t size = std::stoul(rest.substr(0, lineEnd), nullptr, 16);
            rest.erase(0, lineEnd + 2);
            // The extra 2 bytes are the line end after the data. For "5\r\nhello\r\n" this waits
            // for 7 bytes, keeps 5 and erases 7; the last chunk, of size 0, goes the same way
            // before the loop ends.
            if (!fill(size + 2)) return false;
            request.body.append(rest, 0, size);
            rest.erase(0, size + 2);
            if (size == 0) break;
        }
    } else {
        const std::string length = request.header("Content-Length");
        // Without either length header the body is empty, and nothing more is read from the
        // client.
        const std::size_t size = length.empty() ? 0 : std::stoul(length);
        if (!fill(size)) return false;
        request.body = rest.substr(0, size);
    }
    return true;
}

} // namespace

void HttpTestServer::serve(int fd) {
    {
        // The inner scope destroys the connection, and with it the TLS session, before the
        // descriptor is closed at the end.
        Connection conn(fd, tls_);
        HttpTestRequest request;
        bool parsed = false;
        int refusal = 0;
        try {
            parsed = conn.ok() && readRequest(conn, request, requestLineLimit_, refusal);
        } catch (const std::exception&) {
            parsed = false;  // a malformed length or chunk size
        }
        if (refusal != 0) {
            {
                std::lock_guard<std::mutex> guard(mutex_);
                ++refusedForSize_;
            }
            changed_.notify_all();
            const std::string body = "<html><body>" + std::to_string(refusal) + " " + reasonOf(refusal) +
                                     "</body></html>\r\n";
            if (conn.write("HTTP/1.1 " + std::to_string(refusal) + " " + reasonOf(refusal) +
                           "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
                           "\r\nConnection: close\r\n\r\n" + body)) {
                conn.finish();
            }
        }
        if (parsed) {
            {
                std::lock_guard<std::mutex> guard(mutex_);
                // Recorded before the reply is made, so a test can see the hit while the answer
                // still waits for a delay or a gate. Paths without a handler and WebSocket
                // upgrades count too.
                requests_.push_back(request);
                ++hits_[request.path];
            }
            changed_.notify_all();
        }
        if (parsed && !serveWebSocket(conn, fd, request)) {
            const HttpTestReply reply = replyFor(request);
            // The handler has already run by now; the delay comes next, then the gate. If the
            // server stops during either, nothing is sent.
            bool alive = pause(reply.delayMs) && waitAtGate(reply.gate) && !reply.dropBeforeReply;
            const std::uint64_t total = reply.generated ? reply.generatedSize : reply.body.size();
            if (alive) {
                std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                                   reasonOf(reply.status) + "\r\n";
                for (const auto& [key, value] : reply.headers) head += key + ": " + value + "\r\n";
                if (reply.chunked) {
                    head += "Transfer-Encoding: chunked\r\n";
                } else if (reply.sendContentLength) {
                    head += "Content-Length: " + std::to_string(total) + "\r\n";
                }
                head += "Connection: close\r\n\r\n";
                alive = conn.write(head);
            }
            std::uint64_t sent = 0;
            const std::size_t piece =
                reply.pieceSize ? reply.pieceSize : (reply.generated ? kGeneratedPiece : total);
            std::string buffer;
            // The default of -1 turns into a huge number here, so the value is used only after the
            // sign check in the loop.
            const auto stallAt = static_cast<std::uint64_t>(reply.stallAfterBodyBytes);
            while (alive && sent < total) {
                if (reply.beforePiece && sent > 0) reply.beforePiece(sent);
                std::uint64_t n = std::min<std::uint64_t>(piece ? piece : total, total - sent);
                if (reply.stallAfterBodyBytes >= 0) {
                    if (sent >= stallAt) {
                        waitForStop();
                        alive = false;
                        break;
                    }
                    // Shortens the piece to end exactly at the stall: with pieces of 64 and a
                    // stall after 100, the loop sends 64, then 36, then waits. A stall at or past
                    // the body's end never takes effect.
                    n = std::min(n, stallAt - sent);
                }
                if (reply.dropAfterBodyBytes >= 0) {
                    const auto limit = static_cast<std::uint64_t>(reply.dropAfterBodyBytes);
                    // Leaves `alive` true; `dropped` below is what then skips the orderly end.
                    if (sent >= limit) break;
                    n = std::min(n, limit - sent);
                }
                if (reply.generated) {
                    buffer.resize(static_cast<std::size_t>(n));
                    for (std::size_t i = 0; i < buffer.size(); ++i) {
                        buffer[i] = HttpTestReply::generatedByte(sent + i);
                    }
                } else {
                    buffer.assign(reply.body, static_cast<std::size_t>(sent), static_cast<std::size_t>(n));
                }
                // n is at least 1 here, as a chunk of size 0 would end the body early. The size is
                // written in hex: a piece of 65536 bytes is announced as "10000".
                if (reply.chunked) {
                    std::ostringstream size;
                    size << std::hex << n << "\r\n";
                    alive = conn.write(size.str()) && conn.write(buffer) && conn.write("\r\n");
                } else {
                    alive = conn.write(buffer);
                }
                if (!alive) break;
                sent += n;
                // Counts the body alone, without the head or chunk framing, and only once the
                // whole piece is written.
                addBodyBytes(request.path, n);
                if (reply.pauseMs > 0 && sent < total) alive = pause(reply.pauseMs);
            }
            // A limit equal to the body's size is no drop: all bytes have gone out, and the answer
            // ends normally. With a body of 10 and a limit of 4 the client gets 4 bytes and then a
            // close without the final chunk or close_notify.
            const bool dropped = reply.dropBeforeReply ||
                                 (reply.dropAfterBodyBytes >= 0 &&
                                  static_cast<std::uint64_t>(reply.dropAfterBodyBytes) < total);
            if (alive && !dropped) {
                if (reply.chunked) alive = conn.write("0\r\n\r\n");
                if (alive) conn.finish();
            }
        }
    }
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // Has to come before the close. Once closed, the number may be given to a new connection,
        // and stop() would shut that one down or this line would remove its entry.
        openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
    }
    ::close(fd);
    changed_.notify_all();
}

} // namespace testserver
