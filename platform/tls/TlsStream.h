#pragma once
// One TLS session over a connected TCP socket. The stream does not own the
// socket: its owner shuts it down and closes it after the stream is gone.
//
// Two ways to use it:
//  - from one event loop over a non-blocking socket: read/write return what
//    OpenSSL needs next (WantRead, WantWrite) and the loop polls for it;
//  - from a reader thread and any writer threads over a non-blocking
//    socket: readSome and writeAll wait (in poll, never inside OpenSSL)
//    themselves. Every call into OpenSSL holds the stream's lock, so one
//    thread may read while others write.

#include "tls/TlsContext.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

typedef struct ssl_st SSL;

namespace tls {

class Stream {
public:
    enum class Io { Done, WantRead, WantWrite, Closed, Failed };

    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Client side: the handshake, within `timeout`. The server's certificate
    // must name `host` (a DNS name or an IP address). Null with a reason in
    // `error` when the handshake or the verification fails: nothing of the
    // caller's has been sent then.
    static std::unique_ptr<Stream> connect(const std::shared_ptr<Context>& context, int fd, const std::string& host,
                                           std::chrono::milliseconds timeout, std::string* error = nullptr);
    // Server side: the handshake with a client, within `timeout`.
    static std::unique_ptr<Stream> accept(const std::shared_ptr<Context>& context, int fd,
                                          std::chrono::milliseconds timeout, std::string* error = nullptr);

    // Non-blocking steps. `done` is the number of bytes read or written
    // (Done only). Closed: the peer ended the session (or the socket).
    Io read(char* buffer, std::size_t size, std::size_t& done);
    Io write(const char* data, std::size_t size, std::size_t& done);
    // Bytes already decrypted and waiting: poll would not report them.
    bool hasBufferedInput();

    // Waits for at least one byte: the count, 0 when the session or socket
    // ended, -1 on failure.
    long readSome(char* buffer, std::size_t size);
    // Writes everything or fails.
    bool writeAll(const char* data, std::size_t size);

    // Sends the close notification, without waiting for the peer's.
    void shutdown();

    std::string lastError() const;

private:
    Stream(std::shared_ptr<Context> context, SSL* ssl, int fd) : context_(std::move(context)), ssl_(ssl), fd_(fd) {}
    // A session on the socket through our socket BIO, before any handshake.
    static std::unique_ptr<Stream> make(const std::shared_ptr<Context>& context, int fd, std::string* error);
    static std::unique_ptr<Stream> handshake(std::unique_ptr<Stream> stream, bool client,
                                             std::chrono::milliseconds timeout, std::string* error);
    Io step(int result, std::size_t& done);

    std::shared_ptr<Context> context_;
    SSL* ssl_;
    int fd_;
    mutable std::mutex mutex_;
    std::string error_;
};

} // namespace tls
