#include "net/tcp/TcpClient.h"

#include "net/tcp/RingBuffer.h"

#include <glog/logging.h>

#include <cerrno>
#include <chrono>
#include <exception>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool isStreamSocket(int fd) {
    int type = 0;
    socklen_t length = sizeof(type);
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 &&
           type == SOCK_STREAM;
}

} // namespace

TcpClient::TcpClient() = default;

TcpClient::~TcpClient() {
    if (!onOwnThread()) {
        if (socket.load() != kNoSocket) stop();
        return;
    }
    // Destroyed from inside its own callback, which the class does not allow:
    // the calling thread cannot join itself, so it is let go (it leaves on
    // its way back without touching us), the other one joined, and nothing
    // is left open.
    LOG(ERROR) << "TcpClient::~TcpClient[destroyed on its own thread]";
    running = false;
    sendReady.notify_all();
    const int fd = socket.load();
    if (fd != kNoSocket) ::shutdown(fd, SHUT_RDWR);
    if (reader.joinable() && reader.get_id() == std::this_thread::get_id()) {
        readerLife->gone = true;
        reader.detach();
    }
    if (writer.joinable() && writer.get_id() == std::this_thread::get_id()) writer.detach();
    joinThreads();
    if (fd != kNoSocket) ::close(fd);
    RingBuffer_free(sendQueue);
}

bool TcpClient::start(int newSocket) {
    LOG(INFO) << "TcpClient::start";
    std::lock_guard<std::mutex> guard(lifecycle);
    const int current = socket.load();
    if (current != kNoSocket || !isStreamSocket(newSocket)) {
        LOG(INFO) << "TcpClient::start[error socket => " << current << ", " << newSocket << "]";
        return false;
    }
    RingBuffer* queue = RingBuffer_create(kSendQueueSize);
    if (!queue) {
        LOG(WARNING) << "TcpClient::start[no memory for the send queue]";
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(sendLock);
        sendQueue = queue;
        closeWhenSent = 0;
    }
    writeError = 0;
    readerClose = 0;
    socket = newSocket;
    running = true;
    try {
        readerLife = std::make_shared<ReaderLife>();
        reader = std::thread(&TcpClient::readLoop, this, newSocket, readerLife);
        writer = std::thread(&TcpClient::writeLoop, this, newSocket);
    } catch (const std::exception& error) {
        LOG(WARNING) << "TcpClient::start[cannot start threads: " << error.what() << "]";
        running = false;
        ::shutdown(newSocket, SHUT_RDWR);
        joinThreads();
        socket = kNoSocket;
        std::lock_guard<std::mutex> lock(sendLock);
        RingBuffer_free(sendQueue);
        sendQueue = nullptr;
        return false;
    }
    LOG(INFO) << "TcpClient::start success";
    return true;
}

bool TcpClient::onOwnThread() const {
    const auto self = std::this_thread::get_id();
    return self == readerId.load() || self == writerId.load();
}

void TcpClient::joinThreads() {
    if (reader.joinable()) {
        LOG(INFO) << "TcpClient::stop[waiting for read thread stoped]";
        reader.join();
        LOG(INFO) << "TcpClient::stop[read thread stoped]";
    }
    if (writer.joinable()) {
        LOG(INFO) << "TcpClient::stop[waiting for write thread stoped]";
        writer.join();
        LOG(INFO) << "TcpClient::stop[write thread stoped]";
    }
    readerId = std::thread::id();
    writerId = std::thread::id();
}

void TcpClient::stop() {
    LOG(INFO) << "TcpClient::stop";
    if (onOwnThread()) {
        // Joining here would wait for this very thread; end the loops and
        // leave the rest to the owner's stop on another thread.
        LOG(WARNING) << "TcpClient::stop[called on the client's own thread, not joined]";
        running = false;
        sendReady.notify_all();
        const int fd = socket.load();
        if (fd != kNoSocket) ::shutdown(fd, SHUT_RDWR);
        return;
    }
    std::lock_guard<std::mutex> guard(lifecycle);
    const int fd = socket.load();
    if (fd == kNoSocket) {
        LOG(WARNING) << "TcpClient::stop[error socket =>" << fd << "]";
        return;
    }
    {
        std::lock_guard<std::mutex> lock(sendLock);
        running = false;
    }
    sendReady.notify_all();
    // A receive in progress returns at once.
    ::shutdown(fd, SHUT_RDWR);
    joinThreads();
    ::close(fd);
    socket = kNoSocket;
    {
        std::lock_guard<std::mutex> lock(sendLock);
        RingBuffer_free(sendQueue);
        sendQueue = nullptr;
    }
    LOG(INFO) << "TcpClient::stop[success]";
}

bool TcpClient::isRunning() const {
    return running.load();
}

bool TcpClient::send(const void* data, int length) {
    if (!running.load() || length < 0 || (length > 0 && !data)) return false;
    {
        std::lock_guard<std::mutex> lock(sendLock);
        if (!sendQueue || !running.load()) return false;
        if (RingBuffer_freeSize(sendQueue) < length) return false;
        RingBuffer_write(sendQueue, data, length);
    }
    sendReady.notify_one();
    return true;
}

void TcpClient::closeFromReader(int result) {
    readerClose = result < 0 ? result : kClosedByReader;
    const int fd = socket.load();
    if (fd != kNoSocket) ::shutdown(fd, SHUT_RDWR);
}

void TcpClient::closeOnceSent(int result) {
    {
        std::lock_guard<std::mutex> lock(sendLock);
        closeWhenSent = result < 0 ? result : kClosedByReader;
    }
    sendReady.notify_all();
}

void TcpClient::readLoop(int fd, std::shared_ptr<ReaderLife> life) {
    // Recorded by the thread itself, so a stop() from its first callback
    // already knows it runs on the client's own thread.
    readerId = std::this_thread::get_id();
    uint8_t block[kReceiveBlockSize];
    int result = 0;
    while (running.load()) {
        const ssize_t received = ::recv(fd, block, sizeof(block), 0);
        if (received > 0) {
            try {
                onData(block, static_cast<int>(received));
            } catch (const std::exception& error) {
                LOG(WARNING) << "TcpClient::readLoop[block dropped: " << error.what() << "]";
            } catch (...) {
                LOG(WARNING) << "TcpClient::readLoop[block dropped: unknown exception]";
            }
            if (life->gone.load()) return;
            if (readerClose.load() != 0) break;
            continue;
        }
        if (received < 0 && errno == EINTR) continue;
        result = received == 0 ? 0 : -errno;
        break;
    }
    // The writer may have seen the failure first and shut the socket down,
    // which the reader sees as a plain end.
    if (readerClose.load() != 0) {
        result = readerClose.load();
    } else if (result == 0 && writeError.load() != 0) {
        result = writeError.load();
    }
    if (running.load()) onDisconnect(result);
}

void TcpClient::writeLoop(int fd) {
    writerId = std::this_thread::get_id();
    uint8_t chunk[kSendChunkSize];
    while (running.load()) {
        int count = 0;
        int closing = 0;
        {
            std::unique_lock<std::mutex> lock(sendLock);
            sendReady.wait_for(lock, std::chrono::milliseconds(kWriterIdleMs), [this] {
                return !running.load() || RingBuffer_dataSize(sendQueue) > 0 || closeWhenSent != 0;
            });
            if (!running.load()) return;
            count = RingBuffer_read(sendQueue, chunk, kSendChunkSize);
            if (count == 0) closing = closeWhenSent;
        }
        if (closing != 0) {
            // Everything queued is with the kernel, which sends it before
            // the end; the reader sees the end at once and reports it.
            readerClose = closing;
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
        int sent = 0;
        while (sent < count) {
            if (!running.load()) return;
            const ssize_t n = ::send(fd, chunk + sent, static_cast<size_t>(count - sent), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // The rest of the queue is lost; shutting down lets the
                // reader report the end instead of leaving a mute connection.
                writeError = n < 0 ? -errno : -EPIPE;
                ::shutdown(fd, SHUT_RDWR);
                return;
            }
            sent += static_cast<int>(n);
        }
    }
}
