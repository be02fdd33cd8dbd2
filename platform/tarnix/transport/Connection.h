#pragma once
// One framed TCP connection (see Frame.h for the wire format), used by the
// lobby and game-server connections and by the test servers.
//
// Threads: every connection owns one I/O thread that polls the socket and an
// eventfd. `send` may be called from any thread; it only queues the frame and
// wakes the I/O thread, so a caller is never held up by a slow peer. Frames of
// the priority lane leave before any queued frame of the normal lane (a frame
// already half written is finished first: frames never interleave).
//
// Callbacks run on the I/O thread, in arrival order. `onClosed` runs at most
// once, when the peer goes away, the socket fails, or the peer sent a frame
// that is malformed or over the bound; it never runs because of `close()`.
// After `close()` returns no callback runs any more. `close()` may be called
// from inside a callback (it then cannot join its own thread; the thread ends
// as soon as the callback returns).

#include "tarnix/transport/Frame.h"
#include "tls/TlsContext.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Tarnix {
namespace transport {

enum class Lane { Normal, Priority };

struct ConnectionHandlers {
    // The payload may be moved from.
    std::function<void(std::uint16_t type, std::string& payload)> onFrame;
    std::function<void(const std::string& reason)> onClosed;
};

class Connection {
public:
    // Bytes queued but not yet written above which `send` refuses: a peer
    // that stopped reading must not make us grow without end.
    static constexpr std::size_t kMaxQueuedBytes = 64u * 1024u * 1024u;

    // Connects with TCP_NODELAY, giving up when `timeout` has passed. Returns
    // null with a reason in `error` on failure. The connection does not read
    // until `start`.
    static std::unique_ptr<Connection> connect(const std::string& host, int port,
                                               std::chrono::milliseconds timeout,
                                               std::string* error = nullptr,
                                               std::size_t maxPayload = kDefaultMaxPayload);

    // The same over TLS 1.2 or later: the handshake and the check of the
    // server's certificate (against `trust`, for `host`) are done within
    // `timeout` before this returns, so nothing is ever sent to a server
    // that could not prove its name.
    static std::unique_ptr<Connection> connectTls(const std::string& host, int port,
                                                  std::chrono::milliseconds timeout,
                                                  const tls::ClientOptions& trust, std::string* error = nullptr,
                                                  std::size_t maxPayload = kDefaultMaxPayload);

    // Takes ownership of a connected socket (an accepted one). With a server
    // context, the I/O thread first does the TLS handshake; a client that
    // fails it ends the connection (onClosed). Null, with the socket closed
    // and the reason in `error`, when the process has no descriptor left for
    // the connection's own wake-up.
    static std::unique_ptr<Connection> adopt(int fd, std::size_t maxPayload = kDefaultMaxPayload,
                                             std::shared_ptr<tls::Context> serverTls = nullptr,
                                             std::string* error = nullptr);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Starts the I/O thread. Call once.
    void start(ConnectionHandlers handlers);

    // Queues one frame. False when the connection is closed, the payload is
    // above the bound or too much is already queued.
    bool send(std::uint16_t type, std::string payload, Lane lane = Lane::Normal);

    // Ends the connection: no callback follows once this returns. Idempotent.
    void close();

    // Waits until every frame queued so far has been handed to the socket or
    // the connection ended. True when the queue drained.
    bool flush(std::chrono::milliseconds timeout);

    // See setKeepAlive in Socket.h; a peer found dead closes the connection
    // like any other failure.
    void setKeepAlive(int idleSeconds, int intervalSeconds, int probes);

    bool isOpen() const;
    bool isEncrypted() const;
    std::string peer() const;

private:
    struct Impl;
    explicit Connection(std::shared_ptr<Impl> impl);
    // The I/O thread holds the state too, so a connection dropped from inside
    // its own callback stays valid until that thread has left its loop.
    std::shared_ptr<Impl> impl_;
};

}  // namespace transport
}  // namespace Tarnix
