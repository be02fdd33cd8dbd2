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

private:
    friend class HttpClient;
    HttpGet(const std::string& url, const HttpClient::Callback& callback, int timeoutMs);

    std::string url;
    HttpClient::Callback callback;
    int timeoutMs;
    std::string response;
};
