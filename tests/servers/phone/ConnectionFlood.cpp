#include "phone/ConnectionFlood.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <deque>

namespace phonetest {

ConnectionFlood::ConnectionFlood(int port, const std::string& sourceAddress, int count, int held) {
    for (int i = 0; i < count; ++i) threads.emplace_back(&ConnectionFlood::flood, this, port, sourceAddress, held);
}

ConnectionFlood::~ConnectionFlood() {
    stopping = true;
    for (auto& thread : threads) thread.join();
}

void ConnectionFlood::flood(int port, const std::string& sourceAddress, int held) {
    sockaddr_in source{};
    source.sin_family = AF_INET;
    ::inet_pton(AF_INET, sourceAddress.c_str(), &source.sin_addr);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(port));
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::deque<int> open;
    while (!stopping.load()) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) break;
        // The port is picked at the connect, by the whole address pair: the
        // flood's closed connections wait out their time without using up
        // the ports of the source address.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof(on));
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&source), sizeof(source)) != 0 ||
            ::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0) {
            ::close(fd);
            continue;
        }
        ++made;
        open.push_back(fd);
        if (static_cast<int>(open.size()) > held) {
            ::close(open.front());
            open.pop_front();
        }
    }
    for (const int fd : open) ::close(fd);
}

} // namespace phonetest
