/*
 * Queues picture URLs, requests each from the image cache under its own listener id, and posts one
 * total once the last has answered. An item's status stays -1 until its answer comes, and only 0
 * counts as arrived.
 */
#include "net/NetImageBatch.h"

#include <memory>

#include "core/UiThread.h"
#include "net/NetImageCache.h"

NetImageBatch::NetImageBatch(NetImageCache* cache) : cache_(cache) {}

NetImageBatch::~NetImageBatch() { clear(); }

NetImageCache& NetImageBatch::cache() { return cache_ ? *cache_ : *NetImageCache::getInstance(); }

void NetImageBatch::add(const std::string& url) {
    if (url.empty()) return;
    items.push_back({url, -1});
}

void NetImageBatch::load(const std::function<void(int okCount, int total)>& onDone) {
    auto outstanding = std::make_shared<int>(0);
    auto allRequested = std::make_shared<bool>(false);
    auto finish = [this, onDone] {
        int okCount = 0;
        for (const Item& item : items) okCount += item.status == 0 ? 1 : 0;
        const int total = static_cast<int>(items.size());
        ui_thread::post([onDone, okCount, total] {
            if (onDone) onDone(okCount, total);
        });
    };
    for (size_t i = 0; i < items.size(); ++i) {
        // Cache hits answer inside cache().load(), so with three hits the counter goes 1, 0 three
        // times; allRequested holds finish() back until the check after the loop.
        ++*outstanding;
        const int listenerId = NetImageCache::newListenerId();
        registered.emplace_back(items[i].url, listenerId);
        cache().load(
            items[i].url, listenerId,
            [this, i, outstanding, allRequested, finish](int code, const std::string&) {
                items[i].status = code;
                if (--*outstanding != 0 || !*allRequested) return;
                finish();
            },
            nullptr, true);
    }
    *allRequested = true;
    if (*outstanding == 0) finish();
}

void NetImageBatch::clear() {
    // Withdraw before emptying items: the callbacks index into it.
    for (const auto& [url, listenerId] : registered) cache().removeListener(url, listenerId);
    registered.clear();
    items.clear();
}
