/*
 * Carries a cancel from one thread to a connect on another by two routes: an eventfd for its poll,
 * and a shutdown of the watched socket.
 */
#include "tarnix/transport/ConnectCancel.h"

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace Tarnix {
namespace transport {

ConnectCancel::ConnectCancel() : wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

ConnectCancel::~ConnectCancel() {
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void ConnectCancel::cancel() {
    // Held through the shutdown, so release() cannot return while the descriptor is still being
    // used here.
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_ = true;
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
    // The handshake's next poll sees the end of the socket and fails.
    if (watched_ >= 0) ::shutdown(watched_, SHUT_RDWR);
}

bool ConnectCancel::cancelled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cancelled_;
}

bool ConnectCancel::watch(int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Test and store share one lock: a cancel either came first and is reported, or comes later
    // and finds the socket.
    if (cancelled_) return false;
    watched_ = fd;
    return true;
}

void ConnectCancel::release() {
    std::lock_guard<std::mutex> lock(mutex_);
    watched_ = -1;
}

}  // namespace transport
}  // namespace Tarnix
