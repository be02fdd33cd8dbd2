#pragma once

#include <string>

#include "net/Http.h"
#include "net/HttpClient.h"

// A GET whose answer body is collected as text (every web-API call, and
// the plain page fetches of HttpClient::getPage).
class HttpGet : public Http {
public:
    ~HttpGet() override;

    void setup(CURL* handle) override;
    void finish(int code) override;
    void close() override {}

    const std::string& getUrl() const { return url; }
    const std::string& getResponse() const { return response; }

    // Before start: a body longer than this ends the transfer with 23 (the
    // write error) and an empty text; 0 takes any length.
    void setMaxBodyBytes(size_t bytes) { maxBodyBytes = bytes; }

private:
    friend class HttpClient;
    HttpGet(const std::string& url, const HttpClient::Callback& callback, int timeoutMs);

    static size_t onBoundedWrite(char* data, size_t size, size_t count, void* request);

    std::string url;
    HttpClient::Callback callback;
    int timeoutMs;
    size_t maxBodyBytes = 0;
    std::string response;
};
