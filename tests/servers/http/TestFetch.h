#pragma once

// One plain libcurl request, for the suites that check a test server itself
// rather than the client's HTTP layer (link CURL::libcurl). No proxy, a time
// limit, the whole body collected.
//
//   const testserver::Fetched got = testserver::fetch(server.url("/r"));
//   got.code == CURLE_OK && got.status == 200

#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testserver {

struct Fetched {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
    long elapsedMs = 0;
};

struct FetchOptions {
    std::string caFile;                 // trust this CA (the TLS test servers' caFile())
    const std::string* postBody = nullptr;  // a POST of these bytes
    std::vector<std::string> headers;   // "Name: value"
    std::function<void(CURL*)> setup;   // anything else (a multipart form the caller owns)
    long timeoutMs = 10000;
};

inline std::size_t appendFetched(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

inline Fetched fetch(const std::string& url, const FetchOptions& options = {}) {
    Fetched result;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendFetched);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.timeoutMs);
    if (!options.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options.caFile.c_str());
    if (options.postBody) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.postBody->size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, options.postBody->data());
    }
    curl_slist* headers = nullptr;
    for (const auto& header : options.headers) headers = curl_slist_append(headers, header.c_str());
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (options.setup) options.setup(curl);
    const auto begin = std::chrono::steady_clock::now();
    result.code = curl_easy_perform(curl);
    result.elapsedMs = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count());
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

} // namespace testserver
