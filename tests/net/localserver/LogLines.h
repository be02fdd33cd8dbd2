#pragma once

#include <glog/logging.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// Every glog line written while it lives.
class LogLines : public google::LogSink {
public:
    // glog hands the sink to the logging threads under a lock of its own,
    // which ThreadSanitizer does not see (its calls are left out): the flag
    // carries the sink's start to them, and its own lock taken at the end
    // brings their last line back.
    LogLines() {
        started_.store(true, std::memory_order_release);
        google::AddLogSink(this);
    }
    ~LogLines() override {
        google::RemoveLogSink(this);
        std::lock_guard<std::mutex> lock(mutex_);
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    void send(google::LogSeverity, const char*, const char*, int, const struct ::tm*, const char* message,
              size_t length) override {
        started_.load(std::memory_order_acquire);
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.emplace_back(message, length);
    }

    std::vector<std::string> containing(const std::string& part) const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> found;
        for (const std::string& line : lines_) {
            if (line.find(part) != std::string::npos) found.push_back(line);
        }
        return found;
    }

private:
    std::atomic<bool> started_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};
