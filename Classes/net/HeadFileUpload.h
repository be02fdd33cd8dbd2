#pragma once

#include <string>

#include "net/Http.h"
#include "net/HttpClient.h"

// A multipart POST of the account's identity ("logintoken", "deviceid",
// "device_uuid2") and, when filePath is not empty, the file as "image_data".
// The identity is read on the creating thread (the UI thread); the file is
// read during the transfer. No time limit unless one is set.
class HeadFileUpload : public Http {
public:
    // A new autoreleased upload (call on the UI thread), or null.
    static HeadFileUpload* create(const std::string& url, const std::string& filePath,
                                  const HttpClient::Callback& callback);
    ~HeadFileUpload() override;

    void setup(CURL* handle) override;
    void finish(int code) override;
    void close() override {}

    // Called before start; runs on the worker thread with the upload counters.
    void setProgressCallback(const HttpClient::ProgressCallback& progress) { progressCallback = progress; }
    // Called before start: the whole transfer ends with code 28 after this
    // many milliseconds (0: never).
    void setTimeoutMs(long milliseconds) { timeoutMs = milliseconds; }

    static int onProgress(void* request, curl_off_t downloadTotal, curl_off_t downloadNow,
                          curl_off_t uploadTotal, curl_off_t uploadNow);

    const std::string& getResponse() const { return response; }

private:
    HeadFileUpload(const std::string& url, const std::string& filePath,
                   const HttpClient::Callback& callback);

    std::string url;
    std::string filePath;
    // The three identity texts, copied at creation; the form is built from
    // them on the transfer's own handle.
    std::string loginToken;
    std::string deviceId;
    std::string deviceUuid2;
    curl_mime* form = nullptr;
    HttpClient::Callback callback;
    HttpClient::ProgressCallback progressCallback;
    int lastPercent = -1;
    long timeoutMs = 0;
    std::string response;
};
