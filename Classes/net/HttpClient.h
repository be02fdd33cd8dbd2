#pragma once

#include <cstddef>
#include <functional>
#include <string>

class Http;
class HttpGet;
class HttpPost;

// The static entry points through which the whole client talks HTTP. Every
// request runs on the one transfer worker (HttpWorker); its callback runs on
// the UI thread.
//
//   auto* request = HttpClient::get(url, [](int code, const std::string& body) { ... }, 10000);
//   if (request) HttpClient::start(request);
//
// Result codes: 0 the transfer completed (the HTTP status is not examined
// unless the request asked for Http::setRequireSuccessStatus); positive: the
// transfer library's error code (7 connection refused, 28 time limit, 60
// certificate refused, 22 status outside 2xx for requests that require one,
// 23 or 63 an answer past its bound, 42 a request with the sign-in that a
// redirect would send in the clear to another machine); -4: a download
// could not open or write its file.
class HttpClient {
public:
    // (code, text): text is the body, or for a download the file path.
    using Callback = std::function<void(int code, const std::string& text)>;
    // (total bytes, bytes so far, whole percent / 100). Runs on the worker thread.
    using ProgressCallback = std::function<void(int total, int now, float fraction)>;

    // A web-API GET: appends "&hwdeviceid=" and "&language=" to the URL (which
    // already holds its query), logs "HTTPGET:" with credentials masked, and
    // returns the request, not yet started (null when it cannot be made).
    // Callable on any thread; the creation reference is dropped by the UI
    // thread's pool, so start it at once or retain it.
    static HttpGet* get(const std::string& url, const Callback& callback, int timeoutMs);
    // A plain GET of a page (an FAQ answer, an agreement): no web-API keys
    // are added, so nothing of the device or the account leaves with it.
    // Only http and https; an answer outside 2xx ends with 22 and one over
    // maxBytes with 23 (63 when its length is announced). Null for any other
    // address.
    static HttpGet* getPage(const std::string& url, const Callback& callback, int timeoutMs, size_t maxBytes);
    // A POST of `body` (sent with its exact size); no suffix, no log line.
    static HttpPost* post(const std::string& url, const std::string& body, const Callback& callback,
                          int timeoutMs);

    // The language key every web-API GET ends with ("&language=zh", "en" for
    // the English edition, the partner's own value for a partner edition),
    // for the addresses that are not sent through get().
    static std::string languageSuffix();

    static void start(Http* request);
    // The callback will not be called; a download's file is removed.
    static void cancel(Http* request);
};

// The request kinds, so one include gives callers everything they start.
#include "net/HeadFileUpload.h"
#include "net/HttpFileDown.h"
#include "net/HttpGet.h"
#include "net/HttpPost.h"
