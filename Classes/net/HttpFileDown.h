#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <utility>

#include <sys/types.h>

#include "net/Http.h"
#include "net/HttpClient.h"

// A GET whose answer body is written into a file, the user's alone (0600, as
// every file of the program). The callback gets the file path; on any
// failure (code not 0) and on cancel the file is removed, but only while the
// path still names the file this transfer made: a later transfer to the same
// path makes a file of its own there, which the earlier one's end leaves
// alone. A download that
// receives nothing for HttpSettings::getDownloadStallSeconds() (from its
// start, or from the last byte that came) fails with 28; one too slow to
// finish within the day fails with kTooSlow (HttpSettings says how that is
// measured). Both are told on the download clock of HttpSettings.
class HttpFileDown : public Http {
public:
    // The most a download may write unless set: far above any installer or
    // video of the service. Past it the transfer ends with 23 (63 when the
    // length is announced) and the file is removed.
    static constexpr unsigned long long kMaxFileBytes = 4ull << 30;
    // The code of a download ended for being too slow to finish.
    static constexpr int kTooSlow = -7;

    // A new autoreleased download (call on the UI thread), or null.
    static HttpFileDown* create(const std::string& url, const std::string& filePath,
                                const HttpClient::Callback& callback);
    ~HttpFileDown() override;

    void setup(CURL* handle) override;
    void finish(int code) override;
    void close() override;
    void transferEnded() override;
    int overdue(std::chrono::steady_clock::time_point now) override;

    // Called before start; runs on the worker thread with the download counters.
    void setProgressCallback(const HttpClient::ProgressCallback& progress) { progressCallback = progress; }
    // Called before start: the bound of the file (0 keeps kMaxFileBytes).
    void setMaxFileBytes(unsigned long long bytes) { maxFileBytes = bytes > 0 ? bytes : kMaxFileBytes; }

    static size_t onWrite(char* data, size_t size, size_t count, void* request);
    static int onProgress(void* request, curl_off_t downloadTotal, curl_off_t downloadNow,
                          curl_off_t uploadTotal, curl_off_t uploadNow);

    const std::string& getUrl() const { return url; }
    const std::string& getFilePath() const { return filePath; }

private:
    HttpFileDown(const std::string& url, const std::string& filePath, const HttpClient::Callback& callback);

    std::string url;
    std::string filePath;
    HttpClient::Callback callback;
    HttpClient::ProgressCallback progressCallback;
    int lastPercent = -1;
    void closeFile();
    // Whether the path names the file setup() made (worker thread while the
    // transfer is held, UI thread in finish()).
    bool pathIsOwnFile() const;
    void removeOwnFile();

    int file = -1;
    bool opened = false;
    // The device and inode of the file setup() made.
    bool madeFile = false;
    dev_t fileDevice = 0;
    ino_t fileInode = 0;
    bool writeFailed = false;
    unsigned long long maxFileBytes = kMaxFileBytes;
    unsigned long long written = 0;

    // The limits, on the worker thread alone: when the transfer began and
    // when its last byte came, the size it announced (0: none), and the
    // bytes written at moments at least a second apart, back to the start
    // of the rate's window.
    bool tooSlow(std::chrono::steady_clock::time_point now);
    std::chrono::seconds stallLimit{0};
    std::chrono::steady_clock::time_point lastByteAt;
    unsigned long long announcedBytes = 0;
    std::deque<std::pair<std::chrono::steady_clock::time_point, unsigned long long>> samples;
};
