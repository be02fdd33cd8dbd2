#pragma once
// Lets another thread end a connect under way at once: the TCP connect
// (whose poll watches the wake descriptor) and the TLS handshake after it
// (whose socket is shut down under it). A stopping owner would otherwise
// wait for an address that swallows its packets, or for a peer that
// accepted and never answers, until the connect's own deadline.
//
// Once cancelled it stays so: a connect that begins afterwards gives up
// before it sends anything. Any thread may cancel, any number of times.

#include <mutex>

namespace Tarnix {
namespace transport {

class ConnectCancel {
public:
    ConnectCancel();
    ~ConnectCancel();
    ConnectCancel(const ConnectCancel&) = delete;
    ConnectCancel& operator=(const ConnectCancel&) = delete;

    void cancel();
    bool cancelled() const;

    // For the connect: readable once cancelled (-1 when the process had no
    // descriptor left; cancel() then still ends a handshake).
    int wakeFd() const { return wakeFd_; }
    // The socket a handshake runs on, shut down by a cancel from now on;
    // false (and left alone) when the cancel came already. `release` before
    // the socket is closed or handed on, so a late cancel never touches a
    // descriptor that another file may have taken.
    bool watch(int fd);
    void release();

private:
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    int watched_ = -1;
    const int wakeFd_;
};

}  // namespace transport
}  // namespace Tarnix
