#include "tarnix/transport/Connection.h"

#include "tarnix/transport/Socket.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace Tarnix {
namespace transport {

struct Connection::Impl : std::enable_shared_from_this<Connection::Impl> {
    int fd = -1;
    int wakeFd = -1;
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
    std::deque<std::string> priority;
    std::deque<std::string> normal;
    std::size_t queuedBytes = 0;
    std::size_t pendingFrames = 0;  // queued plus the one being written

    // I/O thread only.
    std::string current;
    std::size_t currentOffset = 0;
    bool writing = false;
    FrameDecoder decoder;
    std::vector<Frame> frames;  // kept, with their buffers, from read to read

    Impl(int socketFd, std::size_t bound)
        : fd(socketFd), wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), maxPayload(bound),
          decoder(bound) {
        peer = peerName(fd);
    }

    ~Impl() {
        if (fd >= 0) ::close(fd);
        if (wakeFd >= 0) ::close(wakeFd);
    }

    std::thread::id ioThreadId;
    bool isIoThread() const { return ioThreadId == std::this_thread::get_id(); }

    void wake() {
        if (wakeFd < 0) return;
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
    }

    bool hasPendingWrite() {
        if (writing) return true;
        std::lock_guard<std::mutex> lock(mutex);
        return !priority.empty() || !normal.empty();
    }

    bool readSome(std::string& reason) {
        char buf[64 * 1024];
        // Bounded so that a peer flooding us cannot starve our own writes.
        for (int round = 0; round < 16; ++round) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n > 0) {
                const bool ok = decoder.feed(buf, static_cast<std::size_t>(n), frames);
                for (Frame& f : frames) {
                    if (stopping) break;
                    if (handlers.onFrame) handlers.onFrame(f.type, f.payload);
                }
                decoder.recycle(frames);
                if (stopping) return true;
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
            reason = std::string("read failed: ") + std::strerror(errno);
            return false;
        }
        return true;
    }

    bool writeSome(std::string& reason) {
        for (;;) {
            if (!writing) {
                std::lock_guard<std::mutex> lock(mutex);
                std::deque<std::string>& lane = !priority.empty() ? priority : normal;
                if (lane.empty()) return true;
                current = std::move(lane.front());
                lane.pop_front();
                queuedBytes -= current.size();
                currentOffset = 0;
                writing = true;
            }
            while (currentOffset < current.size()) {
                const ssize_t n = ::send(fd, current.data() + currentOffset,
                                         current.size() - currentOffset, MSG_NOSIGNAL);
                if (n > 0) {
                    currentOffset += static_cast<std::size_t>(n);
                    continue;
                }
                if (n < 0 && errno == EINTR) continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
                reason = std::string("write failed: ") + std::strerror(errno);
                return false;
            }
            writing = false;
            current.clear();
            std::lock_guard<std::mutex> lock(mutex);
            if (--pendingFrames == 0) drained.notify_all();
        }
    }

    void run() {
        {
            std::lock_guard<std::mutex> lock(threadMutex);
            ioThreadId = std::this_thread::get_id();
        }
        std::string reason;
        while (!stopping) {
            pollfd fds[2];
            fds[0].fd = fd;
            fds[0].events = static_cast<short>(POLLIN | (hasPendingWrite() ? POLLOUT : 0));
            fds[0].revents = 0;
            fds[1].fd = wakeFd;
            fds[1].events = POLLIN;
            fds[1].revents = 0;
            const int r = ::poll(fds, 2, -1);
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
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                if (!readSome(reason)) break;
            }
            if (stopping) break;
            if (fds[0].revents & POLLNVAL) {
                reason = "socket invalid";
                break;
            }
            if (hasPendingWrite() && !writeSome(reason)) break;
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
    return adopt(fd, maxPayload);
}

std::unique_ptr<Connection> Connection::adopt(int fd, std::size_t maxPayload) {
    if (fd < 0) return nullptr;
    setNonBlocking(fd);
    setNoDelay(fd);
    auto impl = std::make_shared<Impl>(fd, maxPayload);
    if (impl->wakeFd < 0) return nullptr;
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

bool Connection::send(std::uint16_t type, std::string payload, Lane lane) {
    Impl& s = *impl_;
    if (s.ended || s.stopping || payload.size() > s.maxPayload) return false;
    std::string frame = encodeFrame(type, payload);
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.queuedBytes + frame.size() > kMaxQueuedBytes) return false;
        s.queuedBytes += frame.size();
        ++s.pendingFrames;
        (lane == Lane::Priority ? s.priority : s.normal).push_back(std::move(frame));
    }
    s.wake();
    return true;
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

std::string Connection::peer() const {
    return impl_->peer;
}

}  // namespace transport
}  // namespace Tarnix
