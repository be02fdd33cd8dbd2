#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "core/LivenessToken.h"
#include "net/HttpClient.h"

// Process-wide cache of pictures from web addresses. Files live in
// "ImageCache/" of the writable folder, named by the MD5 of the URL, and
// last across runs (the index is rebuilt from the folder at start);
// downloads land in "ImageCacheTemp/", which is emptied at start. Concurrent
// requests for one URL share one download. Only answers with a 2xx status
// become pictures: an error page ends as a failure (code 22), never a file.
class NetImageCache {
public:
    // (code, path): 0 and the picture's file, or a failure code (-6 the
    // download folder could not be made, -4 the file could not be written or
    // moved, 22 an answer outside 2xx, others from the transfer library).
    using ResultCallback = std::function<void(int code, const std::string& path)>;

    struct Listener {
        int id;
        ResultCallback callback;
    };

    static constexpr const char* kCacheFolder = "ImageCache/";
    static constexpr const char* kTempFolder = "ImageCacheTemp/";

    static NetImageCache* getInstance();
    static void destroy();

    // A fresh listener id. Ids come from a counter, never from an object's
    // address, which a later object may reuse while a download still runs.
    static int newListenerId();

    // The result comes through onResult exactly once (unless withdrawn): at
    // once, before load() returns, on a cache hit; otherwise on the UI
    // thread. useCache clear: always downloads, into a fresh file of
    // "ImageCacheTemp/". onProgress runs on the transfer worker thread. An
    // empty URL or an empty onResult does nothing.
    void load(const std::string& url, int listenerId, const ResultCallback& onResult,
              const HttpClient::ProgressCallback& onProgress, bool useCache);
    void removeListener(const std::string& url, int listenerId);
    // After the caller emptied "ImageCache/" (clean-cache action).
    void clearIndex();
    // Empties the index and removes everything inside "ImageCache/" (a link
    // is removed itself, never followed), making the folder again when it
    // is missing. True when the folder ends existing and empty. What the
    // pages show keeps its look (the pictures made from these files keep
    // their pixels), and a picture asked for again is downloaded again. UI
    // thread.
    bool clearFiles();

    // The application uses getInstance(); tests make their own.
    NetImageCache();
    ~NetImageCache();

private:
    void onDownloaded(const std::string& url, const std::string& fileName, bool useCache, int code,
                      const std::string& tempPath);

    std::map<std::string, std::string> fileIndex;
    std::map<std::string, std::list<Listener>> pending;
    std::mutex lock;
    LivenessToken alive;
};
