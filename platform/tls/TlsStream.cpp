#include "tls/TlsStream.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <openssl/bio.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

namespace tls {

namespace {

bool isIpAddress(const std::string& host) {
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// Waits for the socket to become readable or writable; false on timeout or
// failure. A negative timeout waits without end.
bool waitFor(int fd, short events, int timeoutMs) {
    for (;;) {
        pollfd item{fd, events, 0};
        const int r = ::poll(&item, 1, timeoutMs);
        if (r > 0) return true;
        if (r == 0) return false;
        if (errno != EINTR) return false;
    }
}

int clampToInt(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

// SSL_get_error needs the thread's error queue empty before the call. The
// queue is nearly always empty already, and emptying it costs OpenSSL a
// free for each of its slots: every record read or written paid that, the
// input's own too, for nothing.
void clearErrors() {
    if (ERR_peek_error() != 0) ERR_clear_error();
}

// OpenSSL's own socket BIO writes with write(), which raises SIGPIPE on a
// socket the peer reset. Ours sends with MSG_NOSIGNAL: a dead peer costs the
// connection, never the process, whatever the process does with SIGPIPE.
int socketWrite(BIO* bio, const char* data, int size) {
    const int fd = static_cast<int>(reinterpret_cast<intptr_t>(BIO_get_data(bio)));
    BIO_clear_retry_flags(bio);
    const ssize_t n = ::send(fd, data, static_cast<std::size_t>(size), MSG_NOSIGNAL);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) BIO_set_retry_write(bio);
    return static_cast<int>(n);
}

int socketRead(BIO* bio, char* data, int size) {
    const int fd = static_cast<int>(reinterpret_cast<intptr_t>(BIO_get_data(bio)));
    BIO_clear_retry_flags(bio);
    const ssize_t n = ::recv(fd, data, static_cast<std::size_t>(size), 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) BIO_set_retry_read(bio);
    return static_cast<int>(n);
}

long socketControl(BIO*, int command, long, void*) {
    // Flushing is the only request the TLS layer makes of a plain socket.
    return command == BIO_CTRL_FLUSH ? 1 : 0;
}

int socketCreate(BIO* bio) {
    BIO_set_init(bio, 1);
    return 1;
}

const BIO_METHOD* socketMethod() {
    static BIO_METHOD* method = [] {
        BIO_METHOD* made = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "zerva socket");
        if (made) {
            BIO_meth_set_write(made, socketWrite);
            BIO_meth_set_read(made, socketRead);
            BIO_meth_set_ctrl(made, socketControl);
            BIO_meth_set_create(made, socketCreate);
        }
        return made;
    }();
    return method;
}

// The session's reads and writes go through our socket BIO.
bool attachSocket(SSL* ssl, int fd) {
    const BIO_METHOD* method = socketMethod();
    BIO* bio = method ? BIO_new(method) : nullptr;
    if (!bio) return false;
    BIO_set_data(bio, reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
    SSL_set_bio(ssl, bio, bio);
    return true;
}

} // namespace

Stream::~Stream() { SSL_free(ssl_); }

std::unique_ptr<Stream> Stream::make(const std::shared_ptr<Context>& context, int fd, std::string* error) {
    SSL* ssl = SSL_new(context->native());
    if (!ssl) {
        if (error) *error = tls::lastError();
        return nullptr;
    }
    std::unique_ptr<Stream> stream(new Stream(context, ssl, fd));
    if (!attachSocket(ssl, fd)) {
        if (error) *error = tls::lastError();
        return nullptr;
    }
    return stream;
}

std::unique_ptr<Stream> Stream::connect(const std::shared_ptr<Context>& context, int fd, const std::string& host,
                                        std::chrono::milliseconds timeout, std::string* error) {
    if (!context || context->isServer() || fd < 0 || host.empty()) {
        if (error) *error = "no client TLS context, socket or host";
        return nullptr;
    }
    std::unique_ptr<Stream> stream = make(context, fd, error);
    if (!stream) return nullptr;
    SSL* ssl = stream->ssl_;
    // The name check: an address in the certificate's IP entries, a name in
    // its DNS entries (and sent as SNI).
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    const bool named = isIpAddress(host) ? X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) == 1
                                         : SSL_set1_host(ssl, host.c_str()) == 1 &&
                                               SSL_set_tlsext_host_name(ssl, host.c_str()) == 1;
    if (!named) {
        if (error) *error = "host name unusable for TLS: " + tls::lastError();
        return nullptr;
    }
    SSL_set_connect_state(ssl);
    return handshake(std::move(stream), true, timeout, error);
}

std::unique_ptr<Stream> Stream::accept(const std::shared_ptr<Context>& context, int fd,
                                       std::chrono::milliseconds timeout, std::string* error) {
    if (!context || !context->isServer() || fd < 0) {
        if (error) *error = "no server TLS context or socket";
        return nullptr;
    }
    std::unique_ptr<Stream> stream = make(context, fd, error);
    if (!stream) return nullptr;
    SSL_set_accept_state(stream->ssl_);
    return handshake(std::move(stream), false, timeout, error);
}

std::unique_ptr<Stream> Stream::handshake(std::unique_ptr<Stream> stream, bool client,
                                          std::chrono::milliseconds timeout, std::string* error) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    ERR_clear_error();
    for (;;) {
        const int r = SSL_do_handshake(stream->ssl_);
        if (r == 1) return stream;
        const int reason = SSL_get_error(stream->ssl_, r);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if ((reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE) && left.count() > 0 &&
            waitFor(stream->fd_, reason == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT,
                    static_cast<int>(left.count()))) {
            continue;
        }
        if (error) {
            if (reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE) {
                *error = "TLS handshake timed out";
            } else if (client && SSL_get_verify_result(stream->ssl_) != X509_V_OK) {
                *error = std::string("server certificate refused: ") +
                         X509_verify_cert_error_string(SSL_get_verify_result(stream->ssl_));
            } else {
                *error = "TLS handshake failed: " + tls::lastError();
            }
        }
        return nullptr;
    }
}

Stream::Io Stream::step(int result, std::size_t& done) {
    if (result > 0) {
        done = static_cast<std::size_t>(result);
        return Io::Done;
    }
    switch (SSL_get_error(ssl_, result)) {
    case SSL_ERROR_WANT_READ: return Io::WantRead;
    case SSL_ERROR_WANT_WRITE: return Io::WantWrite;
    case SSL_ERROR_ZERO_RETURN: return Io::Closed;
    case SSL_ERROR_SYSCALL:
        // The socket ended without a close notification (shut down under
        // us, or the peer went away): an end, not a protocol fault.
        if (ERR_peek_error() == 0) {
            error_ = errno ? std::strerror(errno) : "connection ended";
            return Io::Closed;
        }
        error_ = tls::lastError();
        return Io::Failed;
    default:
        error_ = tls::lastError();
        return Io::Failed;
    }
}

Stream::Io Stream::read(char* buffer, std::size_t size, std::size_t& done) {
    std::lock_guard<std::mutex> lock(mutex_);
    done = 0;
    clearErrors();
    errno = 0;
    return step(SSL_read(ssl_, buffer, clampToInt(size)), done);
}

Stream::Io Stream::write(const char* data, std::size_t size, std::size_t& done) {
    std::lock_guard<std::mutex> lock(mutex_);
    done = 0;
    if (size == 0) return Io::Done;
    clearErrors();
    errno = 0;
    return step(SSL_write(ssl_, data, clampToInt(size)), done);
}

bool Stream::hasBufferedInput() {
    std::lock_guard<std::mutex> lock(mutex_);
    return SSL_pending(ssl_) > 0;
}

long Stream::readSome(char* buffer, std::size_t size) {
    for (;;) {
        std::size_t done = 0;
        switch (read(buffer, size, done)) {
        case Io::Done: return static_cast<long>(done);
        case Io::Closed: return 0;
        case Io::Failed: return -1;
        case Io::WantRead:
            if (!waitFor(fd_, POLLIN, -1)) return -1;
            break;
        case Io::WantWrite:
            if (!waitFor(fd_, POLLOUT, -1)) return -1;
            break;
        }
    }
}

bool Stream::writeAll(const char* data, std::size_t size) {
    while (size > 0) {
        std::size_t done = 0;
        switch (write(data, size, done)) {
        case Io::Done:
            data += done;
            size -= done;
            break;
        case Io::WantWrite:
            if (!waitFor(fd_, POLLOUT, -1)) return false;
            break;
        case Io::WantRead:
            // Only while the session renegotiates keys: the reader thread
            // takes the peer's records; look again shortly.
            waitFor(fd_, POLLIN, 50);
            break;
        case Io::Closed:
        case Io::Failed:
            return false;
        }
    }
    return true;
}

void Stream::shutdown() {
    std::lock_guard<std::mutex> lock(mutex_);
    ERR_clear_error();
    SSL_shutdown(ssl_);
}

std::string Stream::lastError() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

} // namespace tls
