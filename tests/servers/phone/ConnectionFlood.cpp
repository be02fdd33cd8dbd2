#include "phone/ConnectionFlood.h"

#include "phone/SourceAddress.h"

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
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(port));
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::deque<int> open;
    while (!stopping.load()) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) break;
        if (!bindSourceAddress(fd, sourceAddress) ||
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
