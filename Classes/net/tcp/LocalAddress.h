#pragma once

#include <string>

namespace tcpnet {

// The machine's IPv4 address as dotted text, empty when it has none.
std::string localIpv4Address();
// Keeps the phone server's address where the phone-controller page reads it.
void recordPhoneServerAddress(const std::string& address, int port);

} // namespace tcpnet
