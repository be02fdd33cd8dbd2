#pragma once

#include <fstream>
#include <string>

#include "net/Http.h"
#include "net/HttpClient.h"

// A GET whose answer body is written into a file. The callback gets the file
// path; on any failure (code not 0) and on cancel the file is removed.
class HttpFileDown : public Http {
public:
    // A new autoreleased download (call on the UI thread), or null.
    static HttpFileDown* create(const std::string& url, const std::string& filePath,
                                const HttpClient::Callback& callback);
    ~HttpFileDown() override;

    void setup(CURL* handle) override;
    void finish(int code) override;
    void close() override;
    void transferEnded() override;

    // Called before start; runs on the worker thread with the download counters.
    void setProgressCallback(const HttpClient::ProgressCallback& progress) { progressCallback = progress; }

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
    std::ofstream file;
    bool opened = false;
};
