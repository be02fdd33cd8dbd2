#include "phone/SourceAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace phonetest {

bool bindSourceAddress(int fd, const std::string& address) {
    sockaddr_in source{};
    source.sin_family = AF_INET;
    if (::inet_pton(AF_INET, address.c_str(), &source.sin_addr) != 1) return false;
    const int on = 1;
    ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof(on));
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&source), sizeof(source)) == 0;
}

} // namespace phonetest
