#include "net/HttpGet.h"

HttpGet::HttpGet(const std::string& url, const HttpClient::Callback& callback, int timeoutMs)
    : url(url), callback(callback), timeoutMs(timeoutMs) {}

HttpGet::~HttpGet() = default;

void HttpGet::setup(CURL* handle) {
    setCommonOptions(handle, url);
    if (maxBodyBytes > 0) {
        // An announced length over the limit stops before the body; one
        // that is not announced is stopped by the writer.
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes));
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &HttpGet::onBoundedWrite);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    } else {
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Http::onWrite);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &response);
    }
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
}

size_t HttpGet::onBoundedWrite(char* data, size_t size, size_t count, void* request) {
    auto* self = static_cast<HttpGet*>(request);
    const size_t bytes = size * count;
    if (bytes > self->maxBodyBytes - self->response.size()) {
        self->response.clear();
        return 0;  // the transfer ends with CURLE_WRITE_ERROR
    }
    self->response.append(data, bytes);
    return bytes;
}

void HttpGet::finish(int code) {
    if (callback) callback(code, response);
}
