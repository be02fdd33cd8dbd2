#pragma once

#include <string>

// Keeps a second copy of the client from starting for the same user and
// home: an advisory lock on a file in the user's runtime folder, held for the
// life of the process. The kernel lets the lock go when the process ends,
// however it ends, so a crashed client never blocks the next start. Other
// users, and other homes of the same user (their own runtime folders), have
// lock files of their own and never refuse each other.
class SingleInstance {
public:
    // `lockFolder` empty: $XDG_RUNTIME_DIR, else the private data folder
    // (the engine's writable folder).
    explicit SingleInstance(std::string programName, std::string lockFolder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process may run; the lock is then held until destruction.
    // A lock file that cannot be opened (no folder, no descriptors) does not
    // keep the client from starting: the check is a courtesy to the user, not
    // a guard of the data.
    bool acquire();
    const std::string& lockPath() const { return lockPath_; }

private:
    std::string lockPath_;
    int fd_ = -1;
};
