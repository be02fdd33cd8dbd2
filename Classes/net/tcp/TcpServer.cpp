#include "net/tcp/TcpServer.h"

#include "core/Global.h"
#include "platform/System.h"

#include <glog/logging.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <exception>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::string dotted(const in_addr& address) {
    char text[INET_ADDRSTRLEN] = {};
    return ::inet_ntop(AF_INET, &address, text, sizeof(text)) ? std::string(text) : std::string();
}

// Failures that concern one incoming connection, not the listening socket.
bool isTransientAcceptError(int error) {
    return error == EINTR || error == ECONNABORTED || error == EAGAIN || error == EPROTO ||
           error == EPERM;
}

} // namespace

TcpServer::TcpServer() = default;

TcpServer::~TcpServer() {
    if (listenSocket.load() != kNoSocket) stop();
}

void TcpServer::setBindAddress(const std::string& value) {
    std::lock_guard<std::mutex> guard(lock);
    bindAddress = value;
}

std::string TcpServer::boundAddress() const {
    std::lock_guard<std::mutex> guard(lock);
    return address;
}

int TcpServer::boundPort() const {
    std::lock_guard<std::mutex> guard(lock);
    return port;
}

std::string TcpServer::peerAddressOf(int socket) {
    sockaddr_in peer{};
    socklen_t length = sizeof(peer);
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET) {
        return {};
    }
    return dotted(peer.sin_addr);
}

bool TcpServer::isRunning() const {
    return running.load();
}

void TcpServer::closeListening(int fd) {
    ::close(fd);
    listenSocket = kNoSocket;
}

bool TcpServer::start() {
    LOG(WARNING) << "TcpServer::start";
    std::lock_guard<std::mutex> guard(lifecycle);
    if (listenSocket.load() != kNoSocket) {
        LOG(WARNING) << "TcpServer::start[aleady is running]";
        return true;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        LOG(WARNING) << "TcpServer::start[create socket failure]";
        return false;
    }
    listenSocket = fd;

    std::string wanted;
    {
        std::lock_guard<std::mutex> g(lock);
        wanted = bindAddress;
    }
    if (wanted.empty()) wanted = System::getLocalIp();
    LOG(INFO) << "TcpServer::start[ready to bind ip address => " << wanted << "]";

    // Before bind, or it has no effect on the port that bind takes.
    const int reuse = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));

    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = 0;
    if (::inet_pton(AF_INET, wanted.c_str(), &local.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0) {
        LOG(WARNING) << "TcpServer::start[bind socket failure]";
        closeListening(fd);
        return false;
    }
    if (::listen(fd, kListenBacklog) != 0) {
        LOG(WARNING) << "TcpServer::start[listen socket failure]";
        closeListening(fd);
        return false;
    }
    sockaddr_in bound{};
    socklen_t length = sizeof(bound);
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        LOG(WARNING) << "TcpServer::start[getsockname failure]";
        closeListening(fd);
        return false;
    }
    const std::string boundText = dotted(bound.sin_addr);
    const int boundPortValue = ntohs(bound.sin_port);
    {
        std::lock_guard<std::mutex> g(lock);
        address = boundText;
        port = boundPortValue;
    }
    // The phone-controller page builds its QR address from these.
    Global::setHelperServerIp(boundText);
    Global::setHelperServerPort(boundPortValue);
    LOG(INFO) << "TcpServer::start[success on listen => " << boundText << ":" << boundPortValue << "]";

    running = true;
    try {
        acceptor = std::thread(&TcpServer::acceptLoop, this, fd);
    } catch (const std::exception& error) {
        LOG(WARNING) << "TcpServer::start[cannot start the accept thread: " << error.what() << "]";
        running = false;
        closeListening(fd);
        return false;
    }
    return true;
}

int TcpServer::acceptConnection(int fd, sockaddr_in& peer) {
    socklen_t length = sizeof(peer);
    return ::accept4(fd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
}

void TcpServer::acceptLoop(int fd) {
    acceptorId = std::this_thread::get_id();
    int backoffMs = kAcceptBackoffFirstMs;
    while (running.load()) {
        LOG(INFO) << "TcpServer[Wait for a new connect]";
        sockaddr_in peer{};
        const int accepted = acceptConnection(fd, peer);
        if (accepted < 0) {
            const int error = errno;
            if (!running.load()) break;
            if (isTransientAcceptError(error)) continue;
            // Out of descriptors or memory: the same accept fails again at
            // once, so wait instead of spinning, and end early on stop.
            const std::chrono::milliseconds pause = acceptPause(std::chrono::milliseconds(backoffMs));
            LOG(WARNING) << "TcpServer[accept failed, errno " << error << ", retry in " << pause.count() << " ms]";
            std::unique_lock<std::mutex> guard(lock);
            wake.wait_for(guard, pause, [this] { return !running.load(); });
            backoffMs = std::min(backoffMs * 2, kAcceptBackoffLastMs);
            continue;
        }
        backoffMs = kAcceptBackoffFirstMs;
        LOG(INFO) << "TcpServer[receive one connect => " << dotted(peer.sin_addr) << ":" << ntohs(peer.sin_port)
                  << "]" << accepted;
        if (!running.load()) {
            ::close(accepted);
            break;
        }
        try {
            onAccept(accepted);
        } catch (const std::exception& error) {
            LOG(WARNING) << "TcpServer[accept handler failed: " << error.what() << "]";
        } catch (...) {
            LOG(WARNING) << "TcpServer[accept handler failed]";
        }
    }
}

void TcpServer::stop() {
    LOG(WARNING) << "TcpServer::stop";
    if (acceptorId.load() == std::this_thread::get_id()) {
        // From onAccept: the thread cannot join itself; end the loop and let
        // the owner's stop finish the job.
        running = false;
        const int fd = listenSocket.load();
        if (fd != kNoSocket) ::shutdown(fd, SHUT_RDWR);
        return;
    }
    std::lock_guard<std::mutex> guard(lifecycle);
    const int fd = listenSocket.load();
    if (fd == kNoSocket) {
        LOG(WARNING) << "TcpServer::stop[server is not running]";
        return;
    }
    {
        std::lock_guard<std::mutex> g(lock);
        running = false;
    }
    wake.notify_all();
    // Shutting the socket down ends a pending accept; it is closed only after
    // the join, so the thread never sees its number reused.
    ::shutdown(fd, SHUT_RDWR);
    if (acceptor.joinable()) {
        LOG(WARNING) << "TcpServer::stop[waiting for listen thread stoped]";
        acceptor.join();
    }
    acceptorId = std::thread::id();
    closeListening(fd);
    {
        std::lock_guard<std::mutex> g(lock);
        address.clear();
        port = 0;
    }
    LOG(WARNING) << "TcpServer::stop success";
}
