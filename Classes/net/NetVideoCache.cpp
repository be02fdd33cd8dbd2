/*
 * Answers a video request from the index when it can, and otherwise replaces the running download
 * with a new one. A finished file moves from the temporary folder into the cache folder and the
 * index before the caller is told. One mutex guards the index, the current download and the serial
 * number.
 */
#include "net/NetVideoCache.h"

#include "net/DownloadCacheFolders.h"
#include "net/NetEnvironment.h"

NetVideoCache* NetVideoCache::getInstance() {
    static NetVideoCache* instance = new NetVideoCache();
    return instance;
}

NetVideoCache::NetVideoCache() { DownloadCacheFolders::open(kCacheFolder, kTempFolder, fileIndex); }

NetVideoCache::~NetVideoCache() {
    std::lock_guard<std::mutex> guard(lock);
    dropCurrent();
}

// Takes no lock itself: the caller must already hold it, as the mutex is not recursive.
void NetVideoCache::dropCurrent() {
    if (!current) return;
    HttpClient::cancel(current);
    current->release();
    current = nullptr;
}

void NetVideoCache::load(const std::string& url, int, const NetImageCache::ResultCallback& onResult,
                         const HttpClient::ProgressCallback& onProgress, bool useCache) {
    if (url.empty() || !onResult) return;
    const std::string fileName = NetEnvironment::md5Hex(url);
    std::unique_lock<std::mutex> guard(lock);
    std::string tempFolder;
    if (DownloadCacheFolders::answerBeforeDownload(guard, fileIndex, fileName, useCache, kTempFolder, onResult,
                                                   tempFolder)) {
        return;
    }
    dropCurrent();
    // The cancelled download removes its own file on the worker thread after
    // the new one has opened its file, so two downloads of one URL must not
    // share a temporary name.
    const std::string tempPath = tempFolder + fileName + "." + std::to_string(++downloadSerial);
    current = HttpFileDown::create(url, tempPath, [this, fileName, onResult](int code, const std::string& path) {
        onDownloaded(fileName, code, path, onResult);
    });
    if (!current) {
        // Unlock first, so that a callback which calls load() or cancel() again does not deadlock.
        guard.unlock();
        onResult(-4, "");
        return;
    }
    // This reference keeps the pointer valid for a later cancel; dropCurrent() gives it back.
    current->retain();
    current->setRequireSuccessStatus(true);
    current->setProgressCallback([onProgress](int total, int now, float fraction) {
        if (onProgress) onProgress(total, now, fraction);
    });
    HttpClient::start(current);
}

void NetVideoCache::onDownloaded(const std::string& fileName, int code, const std::string& tempPath,
                                 const NetImageCache::ResultCallback& onResult) {
    const std::string resultPath = NetEnvironment::writablePath() + kCacheFolder + fileName;
    {
        std::lock_guard<std::mutex> guard(lock);
        // The move is tried only after a successful transfer, and its failure becomes -4. A 22
        // passes through unchanged, still with the cache path, so callers must check the code
        // before using the path.
        if (code == 0 && !DownloadCacheFolders::adopt(tempPath, resultPath, fileName, fileIndex)) code = -4;
    }
    onResult(code, resultPath);
}

void NetVideoCache::cancel() {
    std::lock_guard<std::mutex> guard(lock);
    dropCurrent();
}

void NetVideoCache::removeFile(const std::string& path) {
    std::lock_guard<std::mutex> guard(lock);
    for (auto it = fileIndex.begin(); it != fileIndex.end(); ++it) {
        if (it->second == path) {
            // The index is keyed by digest, hence the search by path; erasing invalidates the
            // iterator, so the loop must end here.
            fileIndex.erase(it);
            NetEnvironment::removeFile(path);
            return;
        }
    }
}

void NetVideoCache::clear() {
    std::lock_guard<std::mutex> guard(lock);
    for (const auto& [name, path] : fileIndex) NetEnvironment::removeFile(path);
    fileIndex.clear();
    const std::string base = NetEnvironment::writablePath();
    NetEnvironment::removeDirectory(base + kCacheFolder);
    NetEnvironment::removeDirectory(base + kTempFolder);
    NetEnvironment::createDirectory(base + kCacheFolder);
    NetEnvironment::createDirectory(base + kTempFolder);
    dropCurrent();
}
