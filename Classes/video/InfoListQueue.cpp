// Placeholder: a locked queue of advert records.
#include "video/InfoListQueue.h"

#include <deque>
#include <mutex>

namespace {

// A function-local static is built on first use, once even when several threads arrive together.
std::mutex& queueLock() {
    static std::mutex lock;
    return lock;
}

// Hands out a bare reference, so a caller must hold queueLock() for as long as it uses it.
std::deque<InfoListRecord>& queue() {
    static std::deque<InfoListRecord> records;
    return records;
}

}  // namespace

InfoListRecord InfoListQueue::popFront() {
    std::lock_guard<std::mutex> hold(queueLock());
    if (queue().empty()) return InfoListRecord();
    // Moved out first: pop_front destroys the element.
    InfoListRecord first = std::move(queue().front());
    queue().pop_front();
    return first;
}

void InfoListQueue::pushBack(InfoListRecord record) {
    std::lock_guard<std::mutex> hold(queueLock());
    queue().push_back(std::move(record));
}

void InfoListQueue::clear() {
    std::lock_guard<std::mutex> hold(queueLock());
    queue().clear();
}
