#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/LivenessToken.h"
#include "net/HttpClient.h"

// Process-wide cache of web GET answers by URL, for answers that do not
// change while the client runs: each URL goes over the network once, and
// callers that ask while its GET is on the way wait for that one answer.
// Only answers with a 2xx status are kept; any other ends as a failure
// (code 22) for every waiting caller, and the next get() asks again.
class HttpResponseCache {
public:
    using ListenerId = std::intptr_t;

    static HttpResponseCache* getInstance();
    static void destroyInstance();

    // A fresh id for a caller's callbacks. Ids come from a counter, never
    // from an object's address, which a later object may reuse while an
    // answer is still on its way.
    static ListenerId newListenerId();

    // The answer comes through `callback`: before get() returns when the
    // body is stored, otherwise on the UI thread. An empty URL does nothing.
    void get(const std::string& url, ListenerId id, const HttpClient::Callback& callback);
    // Withdraws every callback of `id` waiting on `url`.
    void removeListener(const std::string& url, ListenerId id);
    // How many callbacks wait for the answer of `url`.
    size_t waitingCount(const std::string& url);
    // The completion of the cache's own GET of `url` (UI thread).
    void onResult(const std::string& url, int code, const std::string& body);

    HttpResponseCache();
    ~HttpResponseCache();

private:
    struct Listener {
        ListenerId id;
        HttpClient::Callback callback;
    };

    std::map<std::string, std::string> bodies;
    std::map<std::string, std::vector<Listener>> waiting;
    std::mutex lock;
    // Cleared by the destructor, so a GET that outlives the cache finds it gone.
    LivenessToken alive;
};
