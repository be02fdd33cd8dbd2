#pragma once

#include <string>

// Keeps a second copy of the client from starting. An advisory lock in the
// user's runtime folder decides races between two starts in the same instant;
// a walk of the running processes also refuses when an older process of the
// program runs without that lock (another runtime folder, an older build).
class SingleInstance {
public:
    // `lockFolder` empty: $XDG_RUNTIME_DIR, else /tmp with the user id in the
    // file name.
    explicit SingleInstance(std::string programName, std::string lockFolder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process may run; the lock is then held until destruction.
    bool acquire();
    const std::string& lockPath() const { return lockPath_; }

private:
    bool olderInstanceRuns() const;

    std::string programName_;
    std::string lockPath_;
    int fd_ = -1;
};
