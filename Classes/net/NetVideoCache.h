#pragma once

#include <map>
#include <mutex>
#include <string>

#include "net/HttpClient.h"
#include "net/NetImageCache.h"

// Process-wide cache of video files from web addresses, in "VideoCache/"
// with the download in "VideoCacheTemp/", named by the MD5 of the URL. At
// most one download runs: a request that misses the cache cancels the one
// in progress, whose caller then hears nothing. Only answers with a 2xx
// status are kept; an error page ends as a failure (code 22).
class NetVideoCache {
public:
    static constexpr const char* kCacheFolder = "VideoCache/";
    static constexpr const char* kTempFolder = "VideoCacheTemp/";

    // Lives until the process ends.
    static NetVideoCache* getInstance();

    // As NetImageCache::load; listenerId is not used.
    void load(const std::string& url, int listenerId, const NetImageCache::ResultCallback& onResult,
              const HttpClient::ProgressCallback& onProgress, bool useCache);
    void cancel();
    // Deletes the cached file at exactly this path and its index entry; any
    // other path changes nothing.
    void removeFile(const std::string& path);
    // Deletes every cached file, empties both folders, cancels the download.
    void clear();

    // The application uses getInstance(); tests make their own.
    NetVideoCache();
    ~NetVideoCache();

private:
    void onDownloaded(const std::string& fileName, int code, const std::string& tempPath,
                      const NetImageCache::ResultCallback& onResult);
    void dropCurrent();

    std::map<std::string, std::string> fileIndex;
    std::mutex lock;
    HttpFileDown* current = nullptr;
    unsigned downloadSerial = 0;
};
