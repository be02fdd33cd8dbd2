#include "core/ImArrivals.h"

#include "core/UiThread.h"

#include <algorithm>
#include <iterator>
#include <utility>

uint64_t ImArrivals::beginSession() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++session_;
    room_.notify_all();
    return session_;
}

uint64_t ImArrivals::currentSession() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return session_;
}

void ImArrivals::endSessions() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++session_;
    room_.notify_all();
}

void ImArrivals::push(uint64_t session, std::vector<ptc::chat_message_entity> messages, std::function<void()> filed) {
    bool post = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        room_.wait(lock, [&] { return queue_.size() < kWaitingLimit || session != session_ || unblocked_; });
        if (session != session_) return;
        queued_ += messages.size();
        std::move(messages.begin(), messages.end(), std::back_inserter(queue_));
        if (filed) whenFiled_.emplace_back(queued_, std::move(filed));
        post = !slicePosted_;
        slicePosted_ = true;
    }
    // Even an arrival of nothing the chat can read is announced, as the
    // pages expect one notice per arrival.
    if (post) ui_thread::post([this] { fileSlice(); });
}

void ImArrivals::fileSlice() {
    std::vector<ptc::chat_message_entity> slice;
    bool drained = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const size_t count = std::min(kSlice, queue_.size());
        slice.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.begin() + count));
        queue_.erase(queue_.begin(), queue_.begin() + count);
        drained = queue_.empty();
        room_.notify_all();
    }
    // Filing posts the slice's notices: the next slice is posted only after
    // them, whoever posts it, so every notice still finds its own slice.
    file_(slice, drained);
    std::vector<std::function<void()>> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        filed_ += slice.size();
        while (!whenFiled_.empty() && whenFiled_.front().first <= filed_) {
            done.push_back(std::move(whenFiled_.front().second));
            whenFiled_.pop_front();
        }
        drained = queue_.empty();
        slicePosted_ = !drained;
    }
    for (const std::function<void()>& then : done) then();
    // Behind whatever was posted while this slice was filed.
    if (!drained) ui_thread::post([this] { fileSlice(); });
}

void ImArrivals::unblock() {
    std::lock_guard<std::mutex> lock(mutex_);
    unblocked_ = true;
    room_.notify_all();
}

void ImArrivals::fileAll() {
    std::vector<ptc::chat_message_entity> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        all.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
        queue_.clear();
        forgetCounts();
        unblocked_ = false;
        slicePosted_ = false;
        ++session_;
        room_.notify_all();
    }
    for (size_t at = 0; at < all.size(); at += kSlice) {
        const auto first = all.begin() + static_cast<std::ptrdiff_t>(at);
        const auto last = all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), at + kSlice));
        file_(std::vector<ptc::chat_message_entity>(first, last), false);
    }
}

void ImArrivals::forgetCounts() {
    queued_ = 0;
    filed_ = 0;
    whenFiled_.clear();
}

void ImArrivals::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    forgetCounts();
    // A slice posted to a director that ended never runs; the next
    // arrival posts its own.
    slicePosted_ = false;
    room_.notify_all();
}

size_t ImArrivals::waiting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}
