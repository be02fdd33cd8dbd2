#pragma once

// Loopback connections from an address of their own: 127.0.0.0/8 is all
// this machine, and the client sees each address as another host of the
// network.

#include <string>

namespace phonetest {

// Binds the socket to `address` before it connects; false when that fails.
// The port is picked at the connect, by the whole address pair, so closed
// connections wait out their time without using up the address's ports.
bool bindSourceAddress(int fd, const std::string& address);

} // namespace phonetest
