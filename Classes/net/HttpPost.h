#pragma once

#include <string>

#include "net/Http.h"
#include "net/HttpClient.h"

// A POST of a text body whose answer body is collected as text.
class HttpPost : public Http {
public:
    ~HttpPost() override;

    void setup(CURL* handle) override;
    void finish(int code) override;
    void close() override {}

    const std::string& getUrl() const { return url; }
    const std::string& getResponse() const { return response; }

private:
    friend class HttpClient;
    HttpPost(const std::string& url, const std::string& body, const HttpClient::Callback& callback,
             int timeoutMs);

    std::string url;
    std::string body;
    HttpClient::Callback callback;
    int timeoutMs;
    std::string response;
};
