#include "net/HttpGet.h"

HttpGet::HttpGet(const std::string& url, const HttpClient::Callback& callback, int timeoutMs)
    : url(url), callback(callback), timeoutMs(timeoutMs) {}

HttpGet::~HttpGet() = default;

void HttpGet::setup(CURL* handle) {
    setCommonOptions(handle, url);
    collectAnswer(handle, &response);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
}

void HttpGet::finish(int code) {
    if (callback) callback(code, response);
}
