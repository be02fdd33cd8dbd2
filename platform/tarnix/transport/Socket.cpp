/*
 * Opens outgoing TCP connections within a time limit and sets options on sockets. connectSocket
 * resolves the host and tries its addresses in turn, all against one deadline, until one connects
 * or the owner's wake descriptor ends the attempt. The socket it returns is non-blocking, has
 * TCP_NODELAY requested, and belongs to the caller.
 */
#include "tarnix/transport/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Tarnix {
namespace transport {

bool setNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    // The flags are read first so that the others set on the descriptor survive.
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

void setNoDelay(int fd) {
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// With 30, 10 and 3, a silent peer is given up after about 30 + 3 * 10 = 60 seconds.
void setKeepAlive(int fd, int idleSeconds, int intervalSeconds, int probes) {
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idleSeconds, sizeof idleSeconds);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &intervalSeconds, sizeof intervalSeconds);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
}

std::string peerName(int fd) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return {};
    char host[NI_MAXHOST] = {0};
    char port[NI_MAXSERV] = {0};
    // The numeric flags keep this from doing a name lookup. The port follows the last colon, as an
    // IPv6 host has colons of its own.
    if (getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, host, sizeof host, port, sizeof port,
                    NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return {};
    return std::string(host) + ":" + port;
}

namespace {

int remainingMs(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Never negative, since poll takes a negative timeout as "wait forever".
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Whether the owner's wake descriptor says to give up.
bool woken(int wakeFd) {
    if (wakeFd < 0) return false;
    pollfd p{wakeFd, POLLIN, 0};
    // Looks without waiting and reads nothing, so the descriptor stays readable for later checks.
    return poll(&p, 1, 0) > 0;
}

}  // namespace

int connectSocket(const std::string& host, int port, std::chrono::milliseconds timeout,
                  std::string& error, int wakeFd) {
    // Taken before the lookup, so its time counts: a 2 s lookup under a 5 s timeout leaves 3 s for
    // connecting.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    if (host.empty() || port <= 0 || port > 65535) {
        error = "invalid address";
        return -1;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    if (rc != 0 || !list) {
        error = std::string("cannot resolve host: ") + gai_strerror(rc);
        return -1;
    }
    // Stays in `error` even on success, so callers must go by the returned descriptor. If several
    // addresses fail, the last reason recorded is the one reported.
    error = "connect failed";
    int result = -1;
    for (addrinfo* ai = list; ai && result < 0; ai = ai->ai_next) {
        if (woken(wakeFd)) {
            error = "connect cancelled";
            break;
        }
        if (remainingMs(deadline) <= 0) {
            error = "connect timed out";
            break;
        }
        const int fd = socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0) {
            // Out of descriptors (EMFILE) among others: said, so a caller's
            // log tells it from a peer that refused.
            error = std::string("cannot make a socket: ") + std::strerror(errno);
            continue;
        }
        if (!setNonBlocking(fd)) {
            ::close(fd);
            continue;
        }
        int r = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
        if (r != 0 && errno == EINPROGRESS) {
            pollfd p[2] = {{fd, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
            for (;;) {
                r = poll(p, wakeFd >= 0 ? 2 : 1, remainingMs(deadline));
                // A signal does not restart the clock: the next round asks for the time left
                // again.
                if (r < 0 && errno == EINTR) continue;
                break;
            }
            // Checked before the socket's own result, so a cancel wins when both are ready. The
            // break leaves the address loop, and the list is still freed below.
            if (r > 0 && wakeFd >= 0 && p[1].revents != 0) {
                error = "connect cancelled";
                ::close(fd);
                break;
            }
            if (r == 0) {
                error = "connect timed out";
                ::close(fd);
                continue;
            }
            int soError = 0;
            socklen_t len = sizeof soError;
            // A failed connect also wakes the poll, so SO_ERROR decides. If poll itself failed,
            // soError is still 0 and errno gives the reason.
            if (r < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0 || soError != 0) {
                error = std::string("connect failed: ") + std::strerror(soError ? soError : errno);
                ::close(fd);
                continue;
            }
            r = 0;
        } else if (r != 0) {
            error = std::string("connect failed: ") + std::strerror(errno);
            ::close(fd);
            continue;
        }
        setNoDelay(fd);
        result = fd;
    }
    freeaddrinfo(list);
    return result;
}

}  // namespace transport
}  // namespace Tarnix
