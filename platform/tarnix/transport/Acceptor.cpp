/*
 * Accepts TCP connections on a thread of its own and passes each one to a callback. listen() makes
 * the socket and the eventfd, start() launches the loop in run(), and stop() raises a flag, writes
 * the eventfd and joins the thread. The loop reads its settings without a lock because they are
 * only changed while no thread runs. So the order is listen(), setTls() if wanted, then start().
 */
#include "tarnix/transport/Acceptor.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

namespace Tarnix {
namespace transport {

namespace {
constexpr int kBackOffMs = 100;
}  // namespace

struct Acceptor::Impl {
    int listenFd = -1;
    int wakeFd = -1;
    std::size_t maxPayload = kDefaultMaxPayload;
    // Atomic because stop() sets it while the loop is reading it.
    std::atomic<bool> stopping{false};
    std::thread thread;
    AcceptHandler onAccept;
    std::shared_ptr<tls::Context> serverTls;

    void run() {
        while (!stopping) {
            pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
            const int r = ::poll(fds, 2, -1);
            if (r < 0) {
                if (errno == EINTR) continue;
                break;
            }
            // The eventfd is not read here, so once written it stays readable and also cuts short
            // the back-off wait below.
            if (stopping || (fds[1].revents & POLLIN)) break;
            if (!(fds[0].revents & POLLIN)) {
                // An error stays pending, so polling again would return at once and spin.
                if (fds[0].revents & (POLLERR | POLLNVAL)) break;
                continue;
            }
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                // Out of descriptors or memory the waiting peer stays
                // readable: try again later rather than spin; a stop still
                // ends the wait. Anything else: the peer gave up already.
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                    pollfd wake{wakeFd, POLLIN, 0};
                    ::poll(&wake, 1, kBackOffMs);
                }
                continue;
            }
            // The connection owns the socket from here. A null result means it was already closed,
            // and the loop goes on with the next peer. The callback runs on this thread, so later
            // peers wait in the backlog until it returns.
            auto connection = Connection::adopt(fd, maxPayload, serverTls);
            if (connection && onAccept) onAccept(std::move(connection));
        }
    }
};

Acceptor::Acceptor() : impl_(std::make_unique<Impl>()) {}

Acceptor::~Acceptor() {
    stop();
}

bool Acceptor::listen(const std::string& host, int port, std::string* error, std::size_t maxPayload) {
    auto fail = [&](const std::string& why) {
        // Builds the message before close(), which may change errno.
        if (error) *error = why + ": " + std::strerror(errno);
        if (impl_->listenFd >= 0) ::close(impl_->listenFd);
        impl_->listenFd = -1;
        return false;
    };
    if (impl_->listenFd >= 0) {
        if (error) *error = "already listening";
        return false;
    }
    impl_->maxPayload = maxPayload;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &list) != 0 || !list) {
        if (error) *error = "invalid listen address " + host;
        return false;
    }
    impl_->listenFd = ::socket(list->ai_family, list->ai_socktype | SOCK_CLOEXEC, list->ai_protocol);
    if (impl_->listenFd < 0) {
        freeaddrinfo(list);
        return fail("socket");
    }
    int one = 1;
    // Lets a restarted server bind its port while old connections are still in TIME_WAIT.
    setsockopt(impl_->listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const int bound = ::bind(impl_->listenFd, list->ai_addr, list->ai_addrlen);
    freeaddrinfo(list);
    if (bound != 0) return fail("bind");
    if (::listen(impl_->listenFd, 64) != 0) return fail("listen");
    // With port 0 the system picks the port at bind, so the real number has to be asked back. It
    // comes in network byte order: bytes 0x1F 0x90 are port 8080.
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    getsockname(impl_->listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = addr.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port)
                                       : ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
    impl_->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (impl_->wakeFd < 0) return fail("eventfd");
    return true;
}

void Acceptor::setTls(std::shared_ptr<tls::Context> serverTls) {
    if (!impl_->thread.joinable()) impl_->serverTls = std::move(serverTls);
}

void Acceptor::start(AcceptHandler onAccept) {
    // Assigning to a std::thread that is still joinable would terminate the process, so a second
    // start is ignored.
    if (impl_->listenFd < 0 || impl_->thread.joinable()) return;
    impl_->onAccept = std::move(onAccept);
    impl_->thread = std::thread([this] { impl_->run(); });
}

void Acceptor::stop() {
    impl_->stopping = true;
    if (impl_->wakeFd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(impl_->wakeFd, &one, sizeof one);
    }
    // Joins before closing, since the loop still polls both descriptors and their numbers could be
    // reused. Setting them to -1 afterwards makes a second call harmless.
    if (impl_->thread.joinable()) impl_->thread.join();
    if (impl_->listenFd >= 0) ::close(impl_->listenFd);
    if (impl_->wakeFd >= 0) ::close(impl_->wakeFd);
    impl_->listenFd = impl_->wakeFd = -1;
}

}  // namespace transport
}  // namespace Tarnix
