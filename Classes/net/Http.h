#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include <curl/curl.h>

#include "base/CCRef.h"

// One HTTP transfer, reference counted. (This header stays free of
// HttpClient.h, which includes the request kinds built on it.) The transfer worker retains it while
// it runs, calls setup() and close() on its own thread and finish() on the UI
// thread (never both close() and finish()).
class Http : public cocos2d::Ref {
public:
    // The most an answer's text may hold. A web API answer is a few
    // kilobytes; past this the transfer ends with 23 (the write error), or
    // 63 when the server announces the length, the connection is dropped and
    // the text emptied, so no server can make the client hold gigabytes.
    // Downloads to a file have a bound of their own (HttpFileDown).
    static constexpr size_t kMaxAnswerBytes = 8u * 1024u * 1024u;

    ~Http() override;

    // Sets the transfer options on a fresh easy handle (worker thread).
    virtual void setup(CURL* handle) = 0;
    // The transfer ended with `code` (UI thread).
    virtual void finish(int code) = 0;
    // The request was cancelled while the worker held its transfer (worker thread).
    virtual void close() = 0;
    // The transfer ended, just before finish() is posted (worker thread):
    // whatever the transfer wrote is complete from here on, even when a
    // cancel makes the posted finish() skip.
    virtual void transferEnded() {}
    // Asked by the worker at each of its passes while the transfer runs (at
    // least once a second, worker thread): a code to end it with now, or 0
    // to let it go on. Only downloads have limits of their own.
    virtual int overdue(std::chrono::steady_clock::time_point now) {
        (void)now;
        return 0;
    }

    void setCancelled(bool cancelled) { cancelled_ = cancelled; }
    bool isCancelled() const { return cancelled_; }

    // When set (before start), an answer whose status is not 2xx ends with
    // CURLE_HTTP_RETURNED_ERROR (22) instead of 0: caches use it so an error
    // page is never kept as a picture or a body.
    void setRequireSuccessStatus(bool required) { requireSuccessStatus_ = required; }
    bool requiresSuccessStatus() const { return requireSuccessStatus_; }

    // Before start: the bound of the answer's text (kMaxAnswerBytes unless
    // set; 0 keeps it).
    void setMaxAnswerBytes(size_t bytes) { maxAnswerBytes_ = bytes > 0 ? bytes : kMaxAnswerBytes; }

    // Whether the request carries the signed-in identity (the web API's
    // calls, posts and uploads do; plain pages and file downloads do not).
    // One that does travels in the clear to this machine only: each of its
    // connections, those of redirects included, goes to a loopback address
    // or is TLS, or the transfer ends with 42 before a byte is sent.
    void setCarriesIdentity(bool carries) { carriesIdentity_ = carries; }
    bool carriesIdentity() const { return carriesIdentity_; }
    // The HTTP status of the answer, 0 before it or when none came. Written
    // by the worker before finish() is posted.
    long getResponseCode() const { return responseCode_; }
    void setResponseCode(long status) { responseCode_ = status; }

protected:
    Http() = default;

    // The options every kind shares: the address, redirects (at most 10,
    // never from https to plain http, only http and https; for a request
    // with the identity, plain http only to this machine), TLS peer and host
    // verification (always on; the CA file setting adds a trust anchor), no
    // signals, the private pointer and the partner proxy.
    void setCommonOptions(CURL* handle, const std::string& url);

    // Collects the answer's body into `text`, within the bound.
    void collectAnswer(CURL* handle, std::string* text);

    // Shared by the upload and download progress functions: calls `progress`
    // with (total, now, percent / 100) when the whole percent differs from
    // `lastPercent`, and never when the total is unknown.
    // `progress` has the type of HttpClient::ProgressCallback.
    void reportProgress(int& lastPercent, const std::function<void(int, int, float)>& progress,
                               curl_off_t total, curl_off_t now);

private:
    static size_t writeAnswer(char* data, size_t size, size_t count, void* request);
    static int checkConnection(void* request, char* peerAddress, char* localAddress, int peerPort, int localPort);

    // Worker thread, during the transfer.
    CURL* handle_ = nullptr;
    std::string* answer_ = nullptr;

    size_t maxAnswerBytes_ = kMaxAnswerBytes;
    bool carriesIdentity_ = true;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> requireSuccessStatus_{false};
    std::atomic<long> responseCode_{0};
};
