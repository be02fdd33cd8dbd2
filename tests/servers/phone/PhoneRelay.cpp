#include "phone/PhoneRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace phonetest {

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void shut(const std::atomic<int>& fd) {
    const int value = fd.load();
    if (value >= 0) ::shutdown(value, SHUT_RDWR);
}

} // namespace

PhoneRelay::PhoneRelay(int clientPort) {
    listening = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof(address);
    if (listening < 0 || ::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listening, 1) != 0 ||
        ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    listenPort = ntohs(address.sin_port);
    relay = std::thread(&PhoneRelay::run, this, clientPort);
}

PhoneRelay::~PhoneRelay() {
    stopping = true;
    if (listening >= 0) ::shutdown(listening, SHUT_RDWR);
    shut(phone);
    shut(client);
    if (relay.joinable()) relay.join();
    if (back.joinable()) back.join();
    for (const int fd : {listening, phone.load(), client.load()}) {
        if (fd >= 0) ::close(fd);
    }
}

bool PhoneRelay::toClient(const std::string& bytes) {
    std::lock_guard<std::mutex> guard(lock);
    return client.load() >= 0 && writeAll(client.load(), bytes.data(), bytes.size());
}

bool PhoneRelay::inject(const std::string& bytes) { return toClient(bytes); }

std::vector<std::string> PhoneRelay::framesFromPhone() const {
    std::lock_guard<std::mutex> guard(lock);
    return frames;
}

void PhoneRelay::run(int clientPort) {
    const int accepted = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
    if (accepted < 0) return;
    phone = accepted;
    const int upstream = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(upstream, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    const sockaddr_in address = loopback(clientPort);
    if (stopping.load() ||
        ::connect(upstream, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(upstream);
        ::shutdown(accepted, SHUT_RDWR);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        client = upstream;
    }
    back = std::thread(&PhoneRelay::toPhone, this);
    // The phone's stream, cut into frames so that what is slipped in lands
    // between two of them.
    std::string pending;
    char block[4096];
    for (;;) {
        const ssize_t n = ::recv(accepted, block, sizeof(block), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.append(block, static_cast<size_t>(n));
        while (pending.size() >= 2) {
            const size_t length = static_cast<uint8_t>(pending[0]) * 256u + static_cast<uint8_t>(pending[1]);
            if (pending.size() < 2 + length) break;
            const std::string frame = pending.substr(0, 2 + length);
            pending.erase(0, 2 + length);
            std::lock_guard<std::mutex> guard(lock);
            frames.push_back(frame);
            if (!writeAll(upstream, frame.data(), frame.size())) break;
        }
    }
    ::shutdown(upstream, SHUT_RDWR);
}

void PhoneRelay::toPhone() {
    char block[4096];
    for (;;) {
        const ssize_t n = ::recv(client.load(), block, sizeof(block), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || !writeAll(phone.load(), block, static_cast<size_t>(n))) break;
    }
    shut(phone);
}

} // namespace phonetest
