/*
 * Walks the system's interface list and returns the first IPv4 address of an interface that is up
 * and not loopback, or an empty text when the list cannot be read.
 */
#include "net/tcp/LocalAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace tcpnet {

// Stand-in until the platform layer's System::getLocalIp and the process-wide
// Global store are in the tree.
std::string localIpv4Address() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return {};
    std::string found;
    for (const ifaddrs* entry = list; entry && found.empty(); entry = entry->ifa_next) {
        // An interface may have no address at all, so the pointer is tested before its family is
        // read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
        const auto* inet = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        char text[INET_ADDRSTRLEN] = {};
        if (::inet_ntop(AF_INET, &inet->sin_addr, text, sizeof(text))) found = text;
    }
    ::freeifaddrs(list);
    return found;
}

void recordPhoneServerAddress(const std::string&, int) {}

} // namespace tcpnet
