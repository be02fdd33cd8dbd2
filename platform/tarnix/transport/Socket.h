#pragma once
// Small POSIX socket helpers shared by Connection and Acceptor.

#include <chrono>
#include <string>

namespace Tarnix {
namespace transport {

// Non-blocking connect to host:port bounded by `timeout`; returns the socket
// (blocking mode restored is not needed: the I/O thread wants it non-blocking)
// or -1 with a reason in `error`.
// `wakeFd`, when not -1, is watched beside the socket: once it is readable
// the connect gives up at once ("connect cancelled"), so the owner can end a
// connect that waits on a silent address without waiting for it.
int connectSocket(const std::string& host, int port, std::chrono::milliseconds timeout,
                  std::string& error, int wakeFd = -1);

bool setNonBlocking(int fd);
void setNoDelay(int fd);
// Lets the kernel notice a peer that vanished without closing (power cut,
// dropped route): probes after `idleSeconds` of silence, every
// `intervalSeconds`, giving up after `probes`.
void setKeepAlive(int fd, int idleSeconds, int intervalSeconds, int probes);
std::string peerName(int fd);

}  // namespace transport
}  // namespace Tarnix
