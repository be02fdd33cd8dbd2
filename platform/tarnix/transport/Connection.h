#pragma once
// One framed TCP connection (see Frame.h for the wire format), used by the
// lobby and game-server connections and by the test servers.
//
// Threads: every connection owns one I/O thread that polls the socket and an
// eventfd. `send` may be called from any thread. It queues the frame and then
// writes what is queued itself, as far as the socket takes it without
// waiting, so a frame leaves at once instead of when the I/O thread next
// looks (that thread may be busy with a large read); what the socket does not
// take the I/O thread writes when it can, so a caller is never held up by a
// slow peer, only, at worst, by the TLS record another thread is reading or
// writing at that moment. Frames of the priority lane leave before any
// queued frame of the normal lane (a frame already half written is finished
// first: frames never interleave); priority frames waiting together leave in
// one write (one TLS record, one packet). Queued frames keep their buffers,
// so a running connection sends without the heap.
//
// A thread that sends several frames back to back (a mouse's motion and the
// position it leads to) holds its writes around them (WriteHold): its sends
// then only queue, and the hold's end writes each connection's queue once.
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
#include <string_view>
#include <vector>

namespace Tarnix {
namespace transport {

class ConnectCancel;

enum class Lane { Normal, Priority };

struct ConnectionHandlers {
    // The payload may be moved from.
    std::function<void(std::uint16_t type, std::string& payload)> onFrame;
    std::function<void(const std::string& reason)> onClosed;
};

// How a connect failed, for a caller that tries again: a server that is not
// there now may be there in a moment; one that fails its proof will not be.
enum class ConnectFailure {
    None,
    NotReached,  // nobody listens, the host is unreachable or unknown, no answer in time
    Other,       // the TLS handshake or the server's certificate failed, or a local fault
};

// While a hold is open on a thread, that thread's sends queue their frames
// without writing them; when the outermost hold is released, each
// connection it sent to writes what is queued, as a send would have. For
// frames sent back to back: nothing is held longer than that. (Another
// thread's send, or the I/O thread, may write the held frames sooner; their
// order never changes.)
void holdWrites();
void releaseWrites();

class WriteHold {
public:
    WriteHold() { holdWrites(); }
    ~WriteHold() { releaseWrites(); }
    WriteHold(const WriteHold&) = delete;
    WriteHold& operator=(const WriteHold&) = delete;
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
    // that could not prove its name. A `cancel` from another thread ends
    // the connect or the handshake at once ("connect cancelled").
    static std::unique_ptr<Connection> connectTls(const std::string& host, int port,
                                                  std::chrono::milliseconds timeout,
                                                  const tls::ClientOptions& trust, std::string* error = nullptr,
                                                  std::size_t maxPayload = kDefaultMaxPayload,
                                                  ConnectFailure* failure = nullptr,
                                                  ConnectCancel* cancel = nullptr);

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

    // Queues one frame (and writes it, see above, unless the calling thread
    // holds its writes). False when the
    // connection is closed, the payload is above the bound or too much is
    // already queued. A frame with a coalescing key other than 0 may later
    // be replaced while it still waits (replaceQueued); `tag` is the
    // sender's own number for it, handed back then.
    bool send(std::uint16_t type, std::string_view payload, Lane lane = Lane::Normal, int coalesceKey = 0,
              std::uint64_t tag = 0);

    // Writes the payload of a replacement frame, given the replaced frame's tag.
    class Rewrite {
    public:
        virtual ~Rewrite() = default;
        virtual void payload(std::uint64_t tag, std::string& out) = 0;
    };
    // The newest value of a kind instead of one more frame: when a frame of
    // the priority lane with this key still waits, and every frame queued
    // after it has a coalescing key too (so the order of the others stays),
    // its payload is written anew by `rewrite` (same type, same place in the
    // queue) and true is returned. False when no such frame waits: the caller
    // sends its frame as usual.
    bool replaceQueued(int coalesceKey, Rewrite& rewrite);

    // Ends the connection: no callback follows once this returns. Idempotent.
    void close();
    // The same for a thread that a callback under way may itself be waiting
    // for: the wait for that callback is given up as soon as `keepWaiting`
    // (asked every few milliseconds) says false, and false is returned; the
    // I/O thread then ends by itself once the callback returns, and no other
    // callback starts.
    bool closeWhile(const std::function<bool()>& keepWaiting);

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
    // The connections this thread queued frames to under its holds, and
    // their writes when the outermost hold ends.
    friend void releaseWrites();
    static std::vector<std::shared_ptr<Impl>>& heldOnThisThread();
    static void writeHeld();
    // The I/O thread holds the state too, so a connection dropped from inside
    // its own callback stays valid until that thread has left its loop.
    std::shared_ptr<Impl> impl_;
};

}  // namespace transport
}  // namespace Tarnix
