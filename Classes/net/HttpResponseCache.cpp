#include "net/HttpResponseCache.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr int kCacheGetTimeoutMs = 10000;

HttpResponseCache* instance = nullptr;

} // namespace

HttpResponseCache* HttpResponseCache::getInstance() {
    if (!instance) instance = new HttpResponseCache();
    return instance;
}

void HttpResponseCache::destroyInstance() {
    delete instance;
    instance = nullptr;
}

HttpResponseCache::HttpResponseCache() {}

HttpResponseCache::~HttpResponseCache() { alive.end(); }

HttpResponseCache::ListenerId HttpResponseCache::newListenerId() {
    static std::atomic<ListenerId> next{1};
    return next++;
}

void HttpResponseCache::get(const std::string& url, ListenerId id, const HttpClient::Callback& callback) {
    if (url.empty()) return;
    std::unique_lock<std::mutex> guard(lock);
    auto stored = bodies.find(url);
    if (stored != bodies.end()) {
        const std::string body = stored->second;
        guard.unlock();
        if (callback) callback(0, body);
        return;
    }
    auto queued = waiting.find(url);
    if (queued != waiting.end()) {
        queued->second.push_back({id, callback});
        return;
    }
    waiting[url].push_back({id, callback});
    HttpGet* request = HttpClient::get(
        url,
        [this, url, alive = alive.share()](int code, const std::string& body) {
            if (*alive) onResult(url, code, body);
        },
        kCacheGetTimeoutMs);
    if (!request) {
        waiting.erase(url);
        return;
    }
    request->setRequireSuccessStatus(true);
    HttpClient::start(request);
}

void HttpResponseCache::removeListener(const std::string& url, ListenerId id) {
    std::lock_guard<std::mutex> guard(lock);
    auto queued = waiting.find(url);
    if (queued == waiting.end()) return;
    auto& listeners = queued->second;
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [id](const Listener& listener) { return listener.id == id; }),
                    listeners.end());
}

size_t HttpResponseCache::waitingCount(const std::string& url) {
    std::lock_guard<std::mutex> guard(lock);
    const auto queued = waiting.find(url);
    return queued == waiting.end() ? 0 : queued->second.size();
}

void HttpResponseCache::onResult(const std::string& url, int code, const std::string& body) {
    std::vector<Listener> listeners;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (code == 0) bodies.emplace(url, body);
        auto queued = waiting.find(url);
        if (queued == waiting.end()) return;
        listeners = std::move(queued->second);
        waiting.erase(queued);
    }
    for (const auto& listener : listeners) {
        if (listener.callback) listener.callback(code, body);
    }
}
