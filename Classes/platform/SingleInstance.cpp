#include "platform/SingleInstance.h"

#include "platform/CCFileUtils.h"

#include <glog/logging.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::string defaultLockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/') {
        return runtime;
    }
    return cocos2d::FileUtils::getInstance()->getWritablePath();
}

} // namespace

SingleInstance::SingleInstance(std::string programName, std::string lockFolder) {
    std::string folder = lockFolder.empty() ? defaultLockFolder() : std::move(lockFolder);
    if (!folder.empty()) {
        if (folder.back() != '/') {
            folder += '/';
        }
        lockPath_ = folder + programName + ".lock";
    }
}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool SingleInstance::acquire() {
    if (fd_ >= 0) {
        return true;
    }
    if (lockPath_.empty()) {
        LOG(WARNING) << "single-instance check skipped: no runtime or data folder";
        return true;
    }
    const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        LOG(WARNING) << "single-instance check skipped: cannot open " << lockPath_ << ": " << std::strerror(errno);
        return true;
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return false;
        }
        LOG(WARNING) << "single-instance check skipped: cannot lock " << lockPath_ << ": " << std::strerror(error);
        return true;
    }
    fd_ = fd;
    return true;
}
