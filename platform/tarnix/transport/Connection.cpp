#include "tarnix/transport/Connection.h"

#include "tarnix/transport/ConnectCancel.h"
#include "tarnix/transport/Socket.h"
#include "tls/TlsStream.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <algorithm>
#include <vector>

namespace Tarnix {
namespace transport {

namespace {

// A lane's frames in a ring of slots whose buffers stay: a frame is written
// into the buffer an earlier frame left behind, and the writer hands back
// the buffer it finished with, so queueing allocates nothing once the ring
// and its buffers have met the traffic.
class FrameQueue {
public:
    struct Slot {
        std::string bytes;
        int key = 0;
        std::uint64_t tag = 0;
    };
    bool empty() const { return count_ == 0; }
    // The slot for a new frame at the back, its buffer emptied.
    Slot& push() {
        if (count_ == slots_.size()) grow();
        Slot& slot = slots_[(head_ + count_++) % slots_.size()];
        slot.bytes.clear();
        return slot;
    }
    Slot& front() { return slots_[head_]; }
    // From the back: 0 is the newest frame.
    Slot& fromBack(std::size_t i) { return slots_[(head_ + count_ - 1 - i) % slots_.size()]; }
    std::size_t size() const { return count_; }
    // Takes the front frame's bytes; `out`'s old buffer stays for reuse.
    void popInto(std::string& out) {
        out.swap(slots_[head_].bytes);
        pop();
    }
    // Drops the front frame; its slot keeps the buffer.
    void pop() {
        head_ = (head_ + 1) % slots_.size();
        --count_;
    }

private:
    void grow() {
        std::vector<Slot> larger(std::max<std::size_t>(8, slots_.size() * 2));
        for (std::size_t i = 0; i < count_; ++i) larger[i] = std::move(slots_[(head_ + i) % slots_.size()]);
        slots_.swap(larger);
        head_ = 0;
    }
    std::vector<Slot> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

// What one write takes of the priority frames waiting together: a TLS
// record's worth.
constexpr std::size_t kGatherBytes = 16u * 1024u;

// The calling thread's open write holds.
thread_local int t_writeHolds = 0;

} // namespace

struct Connection::Impl : std::enable_shared_from_this<Connection::Impl> {
    int fd = -1;
    int wakeFd = -1;
    int wakeError = 0;  // errno of a failed eventfd
    std::size_t maxPayload;
    std::string peer;
    ConnectionHandlers handlers;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::atomic<bool> ended{false};

    // Guards `thread` itself: close() may run on several threads at once
    // (an owner's stop racing a close from a callback).
    std::mutex threadMutex;
    std::condition_variable threadDone;
    bool started = false;
    bool finished = false;

    std::mutex mutex;
    std::condition_variable drained;
    FrameQueue priority;
    FrameQueue normal;
    std::size_t queuedBytes = 0;
    std::size_t pendingFrames = 0;  // queued plus the one being written

    // The writing side, for whichever thread writes (a sender or the I/O
    // thread): the frame being written and how far it got.
    std::mutex writeMutex;
    std::string current;
    std::size_t currentOffset = 0;
    std::size_t currentFrames = 0;  // frames in `current`
    bool writing = false;
    std::atomic<bool> halfWritten{false};  // `writing`, for the poll's question
    // A sender's write failed: the I/O thread ends the connection with this.
    std::atomic<bool> writeFailed{false};
    std::string writeFailure;
    // Senders may write themselves: the I/O thread runs and, with TLS, the
    // handshake is done (an accepted connection does it on that thread).
    // Frames sent before then wait for the thread, which writes them in
    // their lanes' order.
    std::atomic<bool> writable{false};

    // I/O thread only.
    FrameDecoder decoder;
    std::vector<Frame> frames;  // kept, with their buffers, from read to read

    // TLS, when the connection has it: the session once the handshake is
    // done, and the server's context until then (accepted connections do
    // their handshake on the I/O thread). I/O thread only, after start.
    std::unique_ptr<tls::Stream> tls;
    std::shared_ptr<tls::Context> serverTls;
    bool encrypted = false;
    bool tlsWantsWrite = false;  // a read is waiting for the socket to take bytes

    Impl(int socketFd, std::size_t bound)
        : fd(socketFd), wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), maxPayload(bound),
          decoder(bound) {
        if (wakeFd < 0) wakeError = errno;
        peer = peerName(fd);
    }

    ~Impl() {
        if (fd >= 0) ::close(fd);
        if (wakeFd >= 0) ::close(wakeFd);
    }

    // Set by the I/O thread as it starts; senders ask it without a lock.
    std::atomic<std::thread::id> ioThreadId{};
    bool isIoThread() const { return ioThreadId.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

    void wake() {
        if (wakeFd < 0) return;
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
    }

    bool hasPendingWrite() {
        if (halfWritten.load(std::memory_order_acquire)) return true;
        std::lock_guard<std::mutex> lock(mutex);
        return !priority.empty() || !normal.empty();
    }

    // recv through the TLS session when there is one: n bytes, 0 at the end,
    // -1 with errno (EAGAIN when the session needs the socket again).
    ssize_t receive(char* buf, std::size_t size, std::string& reason) {
        if (!tls) return ::recv(fd, buf, size, 0);
        std::size_t done = 0;
        tlsWantsWrite = false;
        switch (tls->read(buf, size, done)) {
        case tls::Stream::Io::Done: return static_cast<ssize_t>(done);
        case tls::Stream::Io::Closed: return 0;
        case tls::Stream::Io::WantWrite: tlsWantsWrite = true; [[fallthrough]];
        case tls::Stream::Io::WantRead: errno = EAGAIN; return -1;
        case tls::Stream::Io::Failed: break;
        }
        reason = "TLS failure: " + tls->lastError();
        errno = EPROTO;
        return -1;
    }

    ssize_t transmit(const char* data, std::size_t size, std::string& reason) {
        if (!tls) return ::send(fd, data, size, MSG_NOSIGNAL);
        std::size_t done = 0;
        switch (tls->write(data, size, done)) {
        case tls::Stream::Io::Done: return static_cast<ssize_t>(done);
        case tls::Stream::Io::WantRead:
        case tls::Stream::Io::WantWrite: errno = EAGAIN; return -1;
        case tls::Stream::Io::Closed: reason = "connection closed by peer"; break;
        case tls::Stream::Io::Failed: reason = "TLS failure: " + tls->lastError(); break;
        }
        errno = EPIPE;
        return -1;
    }

    bool readSome(std::string& reason) {
        char buf[64 * 1024];
        // Bounded so that a peer flooding us cannot starve our own writes.
        for (int round = 0; round < 16; ++round) {
            const ssize_t n = receive(buf, sizeof buf, reason);
            if (n > 0) {
                const bool ok = decoder.feed(buf, static_cast<std::size_t>(n), frames);
                bool handlerFailed = false;
                for (Frame& f : frames) {
                    if (stopping) break;
                    // A frame that its handler cannot take ends this
                    // connection, never the thread (and the process).
                    try {
                        if (handlers.onFrame) handlers.onFrame(f.type, f.payload);
                    } catch (const std::exception& e) {
                        reason = std::string("frame handler failed: ") + e.what();
                        handlerFailed = true;
                        break;
                    } catch (...) {
                        reason = "frame handler failed";
                        handlerFailed = true;
                        break;
                    }
                }
                decoder.recycle(frames);
                if (stopping) return true;
                if (handlerFailed) return false;
                if (!ok) {
                    reason = decoder.error();
                    return false;
                }
                continue;
            }
            if (n == 0) {
                reason = "connection closed by peer";
                return false;
            }
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
            if (reason.empty()) reason = std::string("read failed: ") + std::strerror(errno);
            return false;
        }
        return true;
    }

    // With writeMutex held: writes queued frames until the queue is empty
    // or the socket takes no more for now (true), or the write failed.
    bool writeSome(std::string& reason) {
        for (;;) {
            if (!writing) {
                std::lock_guard<std::mutex> lock(mutex);
                FrameQueue& lane = !priority.empty() ? priority : normal;
                if (lane.empty()) return true;
                queuedBytes -= lane.front().bytes.size();
                lane.popInto(current);
                currentFrames = 1;
                // Input waiting together goes together: one record and one
                // packet instead of one each.
                while (&lane == &priority && !priority.empty() &&
                       current.size() + priority.front().bytes.size() <= kGatherBytes) {
                    queuedBytes -= priority.front().bytes.size();
                    current += priority.front().bytes;
                    priority.pop();
                    ++currentFrames;
                }
                currentOffset = 0;
                writing = true;
                halfWritten.store(true, std::memory_order_release);
            }
            while (currentOffset < current.size()) {
                const ssize_t n = transmit(current.data() + currentOffset, current.size() - currentOffset, reason);
                if (n > 0) {
                    currentOffset += static_cast<std::size_t>(n);
                    continue;
                }
                if (n < 0 && errno == EINTR) continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
                if (reason.empty()) reason = std::string("write failed: ") + std::strerror(errno);
                return false;
            }
            writing = false;
            halfWritten.store(false, std::memory_order_release);
            current.clear();
            std::lock_guard<std::mutex> lock(mutex);
            pendingFrames -= currentFrames;
            if (pendingFrames == 0) drained.notify_all();
        }
    }

    // A sender's own write of what is queued. Anything the socket does not
    // take now is the I/O thread's, woken for it; a failure too.
    void writeFromSender() {
        {
            std::lock_guard<std::mutex> lock(writeMutex);
            std::string reason;
            if (!writeSome(reason)) {
                if (writeFailure.empty()) writeFailure = reason.empty() ? "write failed" : reason;
                writeFailed.store(true, std::memory_order_release);
            }
        }
        if (writeFailed.load(std::memory_order_acquire) || hasPendingWrite()) wake();
    }

    void run() {
        {
            std::lock_guard<std::mutex> lock(threadMutex);
            ioThreadId = std::this_thread::get_id();
        }
        std::string reason;
        if (serverTls) {
            // The client's handshake, on this thread so a slow client never
            // holds up the acceptor.
            std::string error;
            tls = tls::Stream::accept(serverTls, fd, std::chrono::seconds(10), &error);
            serverTls.reset();
            if (!tls) reason = "TLS handshake failed: " + error;
        }
        if (reason.empty()) writable.store(true, std::memory_order_release);
        while (!stopping && reason.empty()) {
            if (writeFailed.load(std::memory_order_acquire)) {
                std::lock_guard<std::mutex> lock(writeMutex);
                reason = writeFailure;
                break;
            }
            pollfd fds[2];
            fds[0].fd = fd;
            fds[0].events = static_cast<short>(POLLIN | (hasPendingWrite() || tlsWantsWrite ? POLLOUT : 0));
            fds[0].revents = 0;
            fds[1].fd = wakeFd;
            fds[1].events = POLLIN;
            fds[1].revents = 0;
            // Records already decrypted do not make the socket readable.
            const bool buffered = tls && tls->hasBufferedInput();
            const int r = ::poll(fds, 2, buffered ? 0 : -1);
            if (r < 0) {
                if (errno == EINTR) continue;
                reason = std::string("poll failed: ") + std::strerror(errno);
                break;
            }
            if (fds[1].revents & POLLIN) {
                std::uint64_t value;
                while (::read(wakeFd, &value, sizeof value) > 0) {
                }
            }
            if (stopping) break;
            if (buffered || (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) ||
                (tlsWantsWrite && (fds[0].revents & POLLOUT))) {
                if (!readSome(reason)) break;
            }
            if (stopping) break;
            if (fds[0].revents & POLLNVAL) {
                reason = "socket invalid";
                break;
            }
            if (hasPendingWrite()) {
                std::lock_guard<std::mutex> lock(writeMutex);
                if (!writeSome(reason)) break;
            }
        }
        ended = true;
        ::shutdown(fd, SHUT_RDWR);
        {
            std::lock_guard<std::mutex> lock(mutex);
            drained.notify_all();
        }
        if (!stopping && handlers.onClosed) handlers.onClosed(reason.empty() ? "closed" : reason);
        // Let go of whatever the handlers captured as soon as we are done.
        handlers = ConnectionHandlers{};
        std::lock_guard<std::mutex> lock(threadMutex);
        finished = true;
        threadDone.notify_all();
    }
};

Connection::Connection(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<Connection> Connection::connect(const std::string& host, int port,
                                                std::chrono::milliseconds timeout,
                                                std::string* error, std::size_t maxPayload) {
    std::string reason;
    const int fd = connectSocket(host, port, timeout, reason);
    if (fd < 0) {
        if (error) *error = reason;
        return nullptr;
    }
    return adopt(fd, maxPayload, nullptr, error);
}

std::unique_ptr<Connection> Connection::connectTls(const std::string& host, int port,
                                                   std::chrono::milliseconds timeout, const tls::ClientOptions& trust,
                                                   std::string* error, std::size_t maxPayload,
                                                   ConnectFailure* failure, ConnectCancel* cancel) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    if (failure) *failure = ConnectFailure::Other;
    std::string reason;
    const auto context = tls::Context::client(trust, &reason);
    if (!context) {
        if (error) *error = reason;
        return nullptr;
    }
    const int fd = connectSocket(host, port, timeout, reason, cancel ? cancel->wakeFd() : -1);
    if (fd < 0) {
        if (error) *error = reason;
        if (failure) *failure = ConnectFailure::NotReached;
        return nullptr;
    }
    if (cancel && !cancel->watch(fd)) {
        ::close(fd);
        if (error) *error = "connect cancelled";
        return nullptr;
    }
    setNoDelay(fd);
    const auto left = std::max(std::chrono::milliseconds(1), std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                 deadline - std::chrono::steady_clock::now()));
    auto stream = tls::Stream::connect(context, fd, host, left, &reason);
    // From here the socket is ours to close or the connection's to own.
    bool cancelled = false;
    if (cancel) {
        cancel->release();
        cancelled = cancel->cancelled();
    }
    if (!stream || cancelled) {
        stream.reset();
        ::close(fd);
        if (error) *error = cancelled ? "connect cancelled" : reason;
        return nullptr;
    }
    auto connection = adopt(fd, maxPayload, nullptr, error);
    if (!connection) return nullptr;
    connection->impl_->tls = std::move(stream);
    connection->impl_->encrypted = true;
    if (failure) *failure = ConnectFailure::None;
    return connection;
}

std::unique_ptr<Connection> Connection::adopt(int fd, std::size_t maxPayload, std::shared_ptr<tls::Context> serverTls,
                                             std::string* error) {
    if (fd < 0) return nullptr;
    setNonBlocking(fd);
    setNoDelay(fd);
    auto impl = std::make_shared<Impl>(fd, maxPayload);
    if (impl->wakeFd < 0) {
        // The socket goes with `impl`.
        if (error) *error = std::string("cannot make the wake-up descriptor: ") + std::strerror(impl->wakeError);
        return nullptr;
    }
    impl->encrypted = serverTls != nullptr;
    impl->serverTls = std::move(serverTls);
    return std::unique_ptr<Connection>(new Connection(std::move(impl)));
}

Connection::~Connection() {
    close();
}

void Connection::start(ConnectionHandlers handlers) {
    std::lock_guard<std::mutex> lock(impl_->threadMutex);
    if (impl_->started || impl_->stopping) return;
    impl_->started = true;
    impl_->handlers = std::move(handlers);
    std::shared_ptr<Impl> self = impl_;
    impl_->thread = std::thread([self] { self->run(); });
}

bool Connection::send(std::uint16_t type, std::string_view payload, Lane lane, int coalesceKey, std::uint64_t tag) {
    Impl& s = *impl_;
    if (s.ended || s.stopping || payload.size() > s.maxPayload) return false;
    const std::size_t size = kFrameHeaderSize + payload.size();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.queuedBytes + size > kMaxQueuedBytes) return false;
        FrameQueue::Slot& slot = (lane == Lane::Priority ? s.priority : s.normal).push();
        appendFrameHeader(slot.bytes, type, payload.size());
        slot.bytes.append(payload);
        slot.key = coalesceKey;
        slot.tag = tag;
        s.queuedBytes += size;
        ++s.pendingFrames;
    }
    // The I/O thread writes after its callback returns; a thread of the
    // caller's writes now (or when its hold ends), unless the TLS handshake
    // is still to come.
    if (s.isIoThread()) return true;
    if (t_writeHolds > 0) {
        auto& held = heldOnThisThread();
        if (std::find(held.begin(), held.end(), impl_) == held.end()) held.push_back(impl_);
        return true;
    }
    if (s.writable.load(std::memory_order_acquire)) {
        s.writeFromSender();
    } else {
        s.wake();
    }
    return true;
}

void holdWrites() { ++t_writeHolds; }

void releaseWrites() {
    if (t_writeHolds > 0 && --t_writeHolds == 0) Connection::writeHeld();
}

std::vector<std::shared_ptr<Connection::Impl>>& Connection::heldOnThisThread() {
    // Kept with its room: a hold costs the heap nothing once it has met the
    // connections of its thread.
    thread_local std::vector<std::shared_ptr<Impl>> held;
    return held;
}

void Connection::writeHeld() {
    auto& held = heldOnThisThread();
    for (auto& impl : held) {
        // A connection closed meanwhile sends nothing more (its state lives
        // on with our share until here).
        if (!impl->ended && !impl->stopping) {
            if (impl->writable.load(std::memory_order_acquire)) {
                impl->writeFromSender();
            } else {
                impl->wake();
            }
        }
        impl.reset();
    }
    held.clear();
}

bool Connection::replaceQueued(int coalesceKey, Rewrite& rewrite) {
    if (coalesceKey == 0) return false;
    Impl& s = *impl_;
    std::lock_guard<std::mutex> lock(s.mutex);
    for (std::size_t i = 0; i < s.priority.size(); ++i) {
        FrameQueue::Slot& slot = s.priority.fromBack(i);
        if (slot.key == 0) return false;  // a frame that must keep its place after it
        if (slot.key != coalesceKey) continue;
        const std::size_t before = slot.bytes.size();
        std::uint16_t type = 0;
        if (before >= kFrameHeaderSize) {
            type = static_cast<std::uint16_t>((static_cast<unsigned char>(slot.bytes[4]) << 8) |
                                              static_cast<unsigned char>(slot.bytes[5]));
        }
        slot.bytes.resize(kFrameHeaderSize);
        rewrite.payload(slot.tag, slot.bytes);
        setFrameHeader(slot.bytes, type);
        s.queuedBytes = s.queuedBytes - before + slot.bytes.size();
        return true;
    }
    return false;
}

void Connection::close() {
    if (!impl_) return;
    Impl& s = *impl_;
    s.stopping = true;
    s.wake();
    std::thread joinable;
    {
        std::unique_lock<std::mutex> lock(s.threadMutex);
        if (s.thread.joinable() && s.thread.get_id() == std::this_thread::get_id()) {
            // Called from a callback: the loop sees the flag when the
            // callback returns; the thread keeps the state alive until then.
            s.thread.detach();
        } else if (s.thread.joinable()) {
            joinable = std::move(s.thread);
        } else if (s.started && !s.isIoThread()) {
            // Another caller is joining (or the thread was detached): wait
            // for the loop's end all the same, so no callback follows.
            s.threadDone.wait(lock, [&] { return s.finished; });
        }
    }
    if (joinable.joinable()) joinable.join();
    s.ended = true;
    std::lock_guard<std::mutex> lock(s.mutex);
    s.drained.notify_all();
}

bool Connection::closeWhile(const std::function<bool()>& keepWaiting) {
    if (!impl_) return true;
    Impl& s = *impl_;
    s.stopping = true;
    s.wake();
    {
        std::unique_lock<std::mutex> lock(s.threadMutex);
        if (s.started && !s.isIoThread()) {
            while (!s.threadDone.wait_for(lock, std::chrono::milliseconds(10), [&] { return s.finished; })) {
                if (!keepWaiting()) return false;
            }
        }
    }
    // The loop is over: this only joins it.
    close();
    return true;
}

bool Connection::flush(std::chrono::milliseconds timeout) {
    Impl& s = *impl_;
    std::unique_lock<std::mutex> lock(s.mutex);
    s.drained.wait_for(lock, timeout, [&] { return s.pendingFrames == 0 || s.ended.load(); });
    return s.pendingFrames == 0;
}

void Connection::setKeepAlive(int idleSeconds, int intervalSeconds, int probes) {
    if (impl_->fd >= 0) transport::setKeepAlive(impl_->fd, idleSeconds, intervalSeconds, probes);
}

bool Connection::isOpen() const {
    return !impl_->ended && !impl_->stopping;
}

bool Connection::isEncrypted() const {
    return impl_->encrypted;
}

std::string Connection::peer() const {
    return impl_->peer;
}

}  // namespace transport
}  // namespace Tarnix
