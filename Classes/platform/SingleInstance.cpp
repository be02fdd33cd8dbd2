/*
 * Takes a non-blocking exclusive flock on one file per folder and keeps the descriptors open as
 * proof of being the only copy. The constructor only works out the paths; acquire opens and locks
 * them in that order, and releaseAll, also run by the destructor, closes them. A lock held
 * elsewhere is the sole reason for a refusal, while other errors are logged and passed over.
 */
#include "platform/SingleInstance.h"

#include "base/CCUserDefault.h"
#include "platform/CCFileUtils.h"

#include <glog/logging.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<std::string> defaultLockFolders() {
    return {cocos2d::FileUtils::getInstance()->getWritablePath(), cocos2d::UserDefault::getConfigFolder()};
}

// Returns 0 or the errno. A call broken off by a signal is repeated; a lock held elsewhere comes
// back at once as EWOULDBLOCK.
int lockOnce(int fd) {
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    return locked == 0 ? 0 : errno;
}

} // namespace

SingleInstance::SingleInstance(std::string programName, std::vector<std::string> lockFolders) {
    if (lockFolders.empty()) {
        lockFolders = defaultLockFolders();
    }
    for (std::string& folder : lockFolders) {
        // If every folder is empty no path remains, and acquire lets the process run unchecked.
        if (folder.empty()) {
            continue;
        }
        if (folder.back() != '/') {
            folder += '/';
        }
        lockPaths_.push_back(folder + programName + ".lock");
    }
}

// An empty lockFolder still makes a list of one, so the default folders do not step in.
SingleInstance::SingleInstance(std::string programName, std::string lockFolder)
    : SingleInstance(std::move(programName), std::vector<std::string>{std::move(lockFolder)}) {}

SingleInstance::~SingleInstance() { releaseAll(); }

void SingleInstance::releaseAll() {
    for (const int fd : held_) {
        ::close(fd);
    }
    held_.clear();
}

bool SingleInstance::acquire() {
    if (!held_.empty()) {
        return true;
    }
    if (lockPaths_.empty()) {
        LOG(WARNING) << "single-instance check skipped: no data folder";
        return true;
    }
    // Always in the same order, so two starts never hold one lock each and
    // refuse each other: the one that loses the first never takes the second.
    std::vector<std::pair<dev_t, ino_t>> files;
    for (const std::string& path : lockPaths_) {
        // The lock belongs to the open file, so without O_CLOEXEC a program started from here
        // would inherit it and keep it after this process ends.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            LOG(WARNING) << "single-instance lock not taken: cannot open " << path << ": " << std::strerror(errno);
            continue;
        }
        // The folders may be one (the same path, or two paths of one
        // folder): a lock this process holds already would refuse it.
        struct stat file {};
        const bool known = ::fstat(fd, &file) == 0;
        if (known && std::find(files.begin(), files.end(), std::make_pair(file.st_dev, file.st_ino)) != files.end()) {
            ::close(fd);
            continue;
        }
        const int error = lockOnce(fd);
        if (error == EWOULDBLOCK) {
            ::close(fd);
            // Gives back the locks taken earlier in the loop too.
            releaseAll();
            return false;
        }
        if (error != 0) {
            LOG(WARNING) << "single-instance lock not taken: cannot lock " << path << ": " << std::strerror(error);
            ::close(fd);
            continue;
        }
        held_.push_back(fd);
        if (known) {
            files.emplace_back(file.st_dev, file.st_ino);
        }
    }
    return true;
}
