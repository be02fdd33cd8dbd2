#pragma once

#include "net/tcp/TcpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "testing/Patience.h"

namespace tcptest {

using namespace std::chrono_literals;

using cocos2d::testing::kPatience;
using cocos2d::testing::waitFor;

// A plain socket connected to 127.0.0.1:port, -1 on failure. A receive
// buffer size, when given, is set before the connect so it shapes the window.
inline int connectSocket(int fd, int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

inline int connectLoopback(int port, int receiveBuffer = 0) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    return connectSocket(fd, port);
}

inline void setSendBuffer(int fd, int bytes) {
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof(bytes));
}

// Reads exactly n bytes from a plain socket; false on end or error.
inline bool readExactly(int fd, void* out, size_t n) {
    auto* bytes = static_cast<uint8_t*>(out);
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::recv(fd, bytes + got, n - got, 0);
        if (r <= 0) return false;
        got += static_cast<size_t>(r);
    }
    return true;
}

// True once the peer has closed: recv sees the end (or a reset) in time.
inline bool peerClosed(int fd, std::chrono::milliseconds deadline = kPatience) {
    timeval timeout{};
    timeout.tv_sec = static_cast<long>(deadline.count() / 1000);
    timeout.tv_usec = static_cast<long>((deadline.count() % 1000) * 1000);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    uint8_t sink[4096];
    for (;;) {
        const ssize_t r = ::recv(fd, sink, sizeof(sink), 0);
        if (r == 0) return true;
        if (r < 0) return errno == ECONNRESET;
    }
}

// A server on the loopback address that queues the sockets it accepts.
class LoopbackServer : public TcpServer {
public:
    LoopbackServer() { setBindAddress("127.0.0.1"); }
    ~LoopbackServer() override {
        stop();
        for (int fd : accepted) ::close(fd);
    }

    // The next accepted socket, -1 when none arrives in time.
    int takeAccepted(std::chrono::milliseconds deadline = kPatience) {
        std::unique_lock<std::mutex> guard(lock);
        if (!arrived.wait_for(guard, deadline, [this] { return !accepted.empty(); })) return -1;
        const int fd = accepted.front();
        accepted.pop_front();
        return fd;
    }

protected:
    void onAccept(int socket) override {
        {
            std::lock_guard<std::mutex> guard(lock);
            accepted.push_back(socket);
        }
        arrived.notify_all();
    }

private:
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<int> accepted;
};

} // namespace tcptest
