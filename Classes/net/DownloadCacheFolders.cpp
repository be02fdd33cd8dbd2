/*
 * Keeps a cache folder and its index in step for downloads that first go to a temporary folder.
 * The index is filled once by open, asked before each download and extended by adopt. None of
 * these functions takes a lock itself, so the caller has to guard the index wherever threads share
 * it.
 */
#include "net/DownloadCacheFolders.h"

#include <glog/logging.h>
#include <sys/stat.h>
#include <unistd.h>

#include "net/NetEnvironment.h"

namespace DownloadCacheFolders {

namespace {

// Files of older builds were left readable by others (inside a private
// folder): they are the user's alone like every other file now.
void narrow(const std::string& path) {
    const std::string name = NetEnvironment::toFileSystemPath(path);
    struct stat st;
    // lstat does not follow links, so links and folders are left alone, as are files of another
    // user. Mode 0644 has 044 left under the mask 077 and becomes 0600; a file already at 0600 is
    // not touched.
    if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 077) != 0) {
        ::chmod(name.c_str(), 0600);
    }
}

} // namespace

void open(const std::string& cacheFolder, const std::string& tempFolder, std::map<std::string, std::string>& index) {
    const std::string cachePath = NetEnvironment::writablePath() + cacheFolder;
    if (!NetEnvironment::createDirectory(cachePath)) {
        LOG(ERROR) << "Create Dirtory[" << cachePath << "] Failure";
    } else {
        for (const std::string& name : NetEnvironment::listFiles(cachePath)) {
            // Path and name are joined without a separator, so `cacheFolder` has to end with one.
            index[name] = cachePath + name;
            narrow(cachePath + name);
        }
    }
    // Clears out what earlier downloads left behind, even if the cache folder failed;
    // answerBeforeDownload makes the folder again.
    NetEnvironment::removeDirectory(NetEnvironment::writablePath() + tempFolder);
}

bool answerBeforeDownload(std::unique_lock<std::mutex>& guard, const std::map<std::string, std::string>& index,
                          const std::string& name, bool useCache, const std::string& tempFolderName,
                          const std::function<void(int, const std::string&)>& onResult, std::string& tempFolder) {
    if (useCache) {
        auto hit = index.find(name);
        if (hit != index.end()) {
            // Copied while the lock is held, as another thread may change the index after the
            // unlock. The callback runs unlocked because it may start another load, which would
            // deadlock on the same mutex.
            const std::string path = hit->second;
            guard.unlock();
            onResult(0, path);
            return true;
        }
    }
    tempFolder = NetEnvironment::writablePath() + tempFolderName;
    if (!NetEnvironment::createDirectory(tempFolder)) {
        guard.unlock();
        onResult(-6, "");
        return true;
    }
    return false;
}

bool adopt(const std::string& tempPath, const std::string& resultPath, const std::string& name,
           std::map<std::string, std::string>& index) {
    const bool moved = NetEnvironment::renameFile(tempPath, resultPath);
    // After a successful move nothing is left at this path; after a failed one this discards the
    // download.
    NetEnvironment::removeFile(tempPath);
    if (!moved) {
        LOG(ERROR) << "Cache move of [" << tempPath << "] to [" << resultPath << "] failed";
        return false;
    }
    index.emplace(name, resultPath);
    return true;
}

} // namespace DownloadCacheFolders
