#include "core/ImArrivals.h"

#include "core/UiThread.h"

#include <glog/logging.h>

#include <algorithm>
#include <iterator>
#include <utility>

uint64_t ImArrivals::beginSession(const std::string& account) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++session_;
    account_ = account;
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
    account_.clear();
    room_.notify_all();
}

std::function<void()> ImArrivals::postSlice() {
    slicePosted_ = true;
    return [this, generation = generation_] { ui_thread::post([this, generation] { fileSlice(generation); }); };
}

void ImArrivals::push(uint64_t session, std::vector<ptc::chat_message_entity> messages, std::function<void()> filed) {
    std::function<void()> post;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        room_.wait(lock, [&] { return messages_ < kWaitingLimit || session != session_ || unblocked_; });
        if (unblocked_) {
            // Its filed callback never runs: the marks stay below it.
            leftAtExit_ += messages.size();
            return;
        }
        if (session != session_) return;
        for (ptc::chat_message_entity& message : messages) {
            queue_.push_back({account_, true, std::move(message), nullptr});
        }
        messages_ += messages.size();
        if (filed) {
            if (messages.empty()) {
                queue_.push_back({account_, false, {}, std::move(filed)});
            } else {
                queue_.back().filed = std::move(filed);
            }
        }
        if (!slicePosted_) post = postSlice();
    }
    // Even an arrival of nothing the chat can read is announced, as the
    // pages expect one notice per arrival.
    if (post) post();
}

void ImArrivals::fileSlice(uint64_t generation) {
    std::vector<ptc::chat_message_entity> slice;
    std::vector<std::function<void()>> done;
    bool drained = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (generation != generation_) return;
        // The slice, and the callbacks that wait for no message behind it.
        while (!queue_.empty()) {
            Waiting& next = queue_.front();
            if (next.isMessage) {
                if (slice.size() == kSlice) break;
                slice.push_back(std::move(next.message));
            }
            if (next.filed) done.push_back(std::move(next.filed));
            queue_.pop_front();
        }
        messages_ -= slice.size();
        drained = queue_.empty();
        room_.notify_all();
    }
    // Filing posts the slice's notices: the next slice is posted only after
    // them, whoever posts it, so every notice still finds its own slice.
    file_(slice, drained);
    std::function<void()> post;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A reset meanwhile posted what stays itself.
        if (generation == generation_) {
            slicePosted_ = false;
            // Behind whatever was posted while this slice was filed.
            if (!queue_.empty()) post = postSlice();
        }
    }
    for (const std::function<void()>& then : done) then();
    if (post) post();
}

void ImArrivals::unblock() {
    std::lock_guard<std::mutex> lock(mutex_);
    unblocked_ = true;
    leftAtExit_ = 0;
    room_.notify_all();
}

void ImArrivals::fileAll() {
    std::vector<ptc::chat_message_entity> all;
    size_t left = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        all.reserve(messages_);
        for (Waiting& waiting : queue_) {
            if (waiting.isMessage) all.push_back(std::move(waiting.message));
        }
        queue_.clear();
        messages_ = 0;
        left = std::exchange(leftAtExit_, 0);
        unblocked_ = false;
        slicePosted_ = false;
        ++generation_;
        ++session_;
        account_.clear();
        room_.notify_all();
    }
    if (left > 0) LOG(INFO) << "TIM " << left << " messages received at the exit left to the next sign-in";
    for (size_t at = 0; at < all.size(); at += kSlice) {
        const auto first = all.begin() + static_cast<std::ptrdiff_t>(at);
        const auto last = all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), at + kSlice));
        file_(std::vector<ptc::chat_message_entity>(std::make_move_iterator(first), std::make_move_iterator(last)),
              false);
    }
}

void ImArrivals::clearAllBut(const std::string& account) {
    std::function<void()> post;
    size_t dropped = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto others = std::remove_if(queue_.begin(), queue_.end(), [&](const Waiting& waiting) {
            return account.empty() || waiting.account != account;
        });
        for (auto it = others; it != queue_.end(); ++it) dropped += it->isMessage ? 1 : 0;
        queue_.erase(others, queue_.end());
        messages_ -= dropped;
        // A slice posted to a director that ended never runs: what stays is
        // posted anew, and the slice posted before does nothing.
        ++generation_;
        slicePosted_ = false;
        if (!queue_.empty()) post = postSlice();
        room_.notify_all();
    }
    if (dropped > 0) LOG(INFO) << "TIM " << dropped << " messages of another account not filed";
    if (post) post();
}

void ImArrivals::clear() { clearAllBut(std::string()); }

size_t ImArrivals::waiting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}
