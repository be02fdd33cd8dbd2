#include "net/NetImageCache.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "net/DownloadCacheFolders.h"
#include "net/NetEnvironment.h"
#include "renderer/CCTextureCache.h"

namespace {

NetImageCache* instance = nullptr;

// The largest picture a page shows is a few megabytes; anything past this is
// no picture of the service and must not fill the cache's disk.
constexpr unsigned long long kMaxPictureBytes = 32ull << 20;

// 100-nanosecond intervals since 1 January 1970.
long long timeStamp() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
}

} // namespace

NetImageCache* NetImageCache::getInstance() {
    if (!instance) instance = new NetImageCache();
    return instance;
}

void NetImageCache::destroy() {
    delete instance;
    instance = nullptr;
}

int NetImageCache::newListenerId() {
    static std::atomic<int> next{1};
    return next++;
}

NetImageCache::NetImageCache() {
    DownloadCacheFolders::open(kCacheFolder, kTempFolder, fileIndex);
}

NetImageCache::~NetImageCache() { alive.end(); }

void NetImageCache::load(const std::string& url, int listenerId, const ResultCallback& onResult,
                         const HttpClient::ProgressCallback& onProgress, bool useCache) {
    if (url.empty() || !onResult) return;
    const std::string fileName = NetEnvironment::md5Hex(useCache ? url : url + std::to_string(timeStamp()));

    std::unique_lock<std::mutex> guard(lock);
    std::string tempFolder;
    if (DownloadCacheFolders::answerBeforeDownload(guard, fileIndex, fileName, useCache, kTempFolder, onResult,
                                                   tempFolder)) {
        return;
    }
    auto waiting = pending.find(url);
    if (waiting != pending.end()) {
        waiting->second.push_back({listenerId, onResult});
        return;
    }
    pending[url].push_back({listenerId, onResult});
    HttpFileDown* down = HttpFileDown::create(
        url, tempFolder + fileName,
        [this, alive = alive.share(), url, fileName, useCache](int code, const std::string& tempPath) {
            if (*alive) onDownloaded(url, fileName, useCache, code, tempPath);
        });
    if (!down) {
        pending.erase(url);
        guard.unlock();
        onResult(-4, "");
        return;
    }
    down->setRequireSuccessStatus(true);
    down->setMaxFileBytes(kMaxPictureBytes);
    down->setProgressCallback([onProgress](int total, int now, float fraction) {
        if (onProgress) onProgress(total, now, fraction);
    });
    HttpClient::start(down);
}

void NetImageCache::onDownloaded(const std::string& url, const std::string& fileName, bool useCache, int code,
                                 const std::string& tempPath) {
    std::list<Listener> listeners;
    std::string resultPath = tempPath;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (useCache) {
            resultPath = NetEnvironment::writablePath() + kCacheFolder + fileName;
            if (code == 0 && !DownloadCacheFolders::adopt(tempPath, resultPath, fileName, fileIndex)) code = -4;
        }
        auto waiting = pending.find(url);
        if (waiting != pending.end()) {
            listeners = std::move(waiting->second);
            pending.erase(waiting);
        }
    }
    for (const auto& listener : listeners) listener.callback(code, resultPath);
}

void NetImageCache::removeListener(const std::string& url, int listenerId) {
    std::lock_guard<std::mutex> guard(lock);
    auto waiting = pending.find(url);
    if (waiting == pending.end()) return;
    waiting->second.remove_if([listenerId](const Listener& listener) { return listener.id == listenerId; });
}

void NetImageCache::clearIndex() {
    std::lock_guard<std::mutex> guard(lock);
    fileIndex.clear();
}

bool NetImageCache::clearFiles() {
    namespace fs = std::filesystem;
    const fs::path folder = NetEnvironment::writablePath() + kCacheFolder;
    // Pictures on the pages read their pixels again from these files when
    // the GPU let its copies go: they keep them from now on instead, and a
    // picture asked for again is fetched again, not read from a file that
    // is gone (which would draw it black). Their decoding holds no lock.
    cocos2d::TextureCache::getInstance()->keepPicturesOfFilesIn(folder.string());
    std::lock_guard<std::mutex> guard(lock);
    fileIndex.clear();
    std::error_code error;
    if (fs::is_symlink(folder, error)) return false;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) return false;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code removal;
        // remove_all takes a link away without following it.
        fs::remove_all(entry->path(), removal);
    }
    if (error) return false;
    return fs::is_empty(folder, error) && !error;
}
