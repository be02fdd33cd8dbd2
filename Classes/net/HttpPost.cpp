#include "net/HttpPost.h"

HttpPost::HttpPost(const std::string& url, const std::string& body, const HttpClient::Callback& callback,
                   int timeoutMs)
    : url(url), body(body), callback(callback), timeoutMs(timeoutMs) {}

HttpPost::~HttpPost() = default;

void HttpPost::setup(CURL* handle) {
    setCommonOptions(handle, url);
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    // The size goes first and explicitly: a body may hold NUL bytes, and the
    // library must not measure it as a C string.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
    collectAnswer(handle, &response);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
}

void HttpPost::finish(int code) {
    if (callback) callback(code, response);
}
