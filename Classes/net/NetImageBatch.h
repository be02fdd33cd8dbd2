#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class NetImageCache;

// Loads a set of pictures through the image cache and reports how many
// arrived. UI thread only. Destroying or clearing the batch withdraws every
// item still waiting, so the owner can go at any time.
class NetImageBatch {
public:
    // Uses `cache`, or the process-wide image cache when null.
    explicit NetImageBatch(NetImageCache* cache = nullptr);
    ~NetImageBatch();
    NetImageBatch(const NetImageBatch&) = delete;
    NetImageBatch& operator=(const NetImageBatch&) = delete;

    // An empty URL is ignored.
    void add(const std::string& url);
    // Requests every item; onDone(okCount, total) always arrives through the
    // UI thread's queue, never inside load(), even for an empty batch.
    void load(const std::function<void(int okCount, int total)>& onDone);
    void clear();

private:
    struct Item {
        std::string url;
        int status = -1;
    };

    NetImageCache& cache();

    NetImageCache* cache_;
    std::vector<Item> items;
    // Every (url, listener id) this batch registered, also those of an
    // earlier load(), so clear() withdraws them all.
    std::vector<std::pair<std::string, int>> registered;
};
