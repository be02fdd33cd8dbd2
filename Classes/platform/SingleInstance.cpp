#include "platform/SingleInstance.h"

#include "platform/System.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Start time of a process in clock ticks since boot (field 22 of its stat).
bool processStartTime(const std::string& pid, unsigned long long& ticks) {
    std::ifstream in("/proc/" + pid + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The command name in field 2 may hold spaces; fields start after its ')'.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return false;
    }
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i) {
        if (!(fields >> field)) {
            return false;
        }
    }
    ticks = std::strtoull(field.c_str(), nullptr, 10);
    return true;
}

} // namespace

SingleInstance::SingleInstance(std::string programName, std::string lockFolder)
    : programName_(std::move(programName)) {
    if (lockFolder.empty()) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime && *runtime) {
            lockPath_ = std::string(runtime) + "/" + programName_ + ".lock";
        } else {
            lockPath_ = "/tmp/" + programName_ + "-" + std::to_string(::getuid()) + ".lock";
        }
    } else {
        lockPath_ = lockFolder + "/" + programName_ + ".lock";
    }
}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool SingleInstance::acquire() {
    if (fd_ < 0) {
        fd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        // A lock file that cannot be made (read-only folder) leaves the
        // process walk as the only check.
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
            return false;
        }
    }
    return !olderInstanceRuns();
}

// A process of the program that started before this one. Younger ones are
// racing starts that lose on the lock, so counting them would make both quit.
bool SingleInstance::olderInstanceRuns() const {
    const std::string self = std::to_string(::getpid());
    unsigned long long ownStart = 0;
    if (!processStartTime(self, ownStart)) {
        return false;
    }
    DIR* proc = ::opendir("/proc");
    if (!proc) {
        return false;
    }
    bool found = false;
    while (dirent* entry = ::readdir(proc)) {
        const std::string pid = entry->d_name;
        if (pid.empty() || pid[0] < '0' || pid[0] > '9' || pid == self || System::processExecutableName(pid) != programName_) {
            continue;
        }
        unsigned long long start = 0;
        if (processStartTime(pid, start) &&
            (start < ownStart || (start == ownStart && std::stoll(pid) < std::stoll(self)))) {
            found = true;
            break;
        }
    }
    ::closedir(proc);
    return found;
}
