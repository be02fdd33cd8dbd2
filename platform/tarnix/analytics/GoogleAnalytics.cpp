/*
 * Records usage hits in memory and passes them to a sink while it is initialized. Both senders go
 * through record, and one mutex guards the settings, the hits and the sink.
 */
#include "tarnix/analytics/GoogleAnalytics.h"

namespace Tarnix {

GoogleAnalytics* GoogleAnalytics::Instance() {
    static GoogleAnalytics instance;
    return &instance;
}

void GoogleAnalytics::Init(const std::string& protocolVersion, const std::string& trackingId,
                           const std::string& clientId, const std::string& userId,
                           const std::string& userAgent, const std::string& screenResolution,
                           const std::string& language, const std::string& appName,
                           const std::string& appId, const std::string& appVersion,
                           const std::string& platform) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Filled by position, so the arguments must follow the order of the fields in Settings: all
    // are strings, and a swapped pair would still compile.
    settings_ = Settings{protocolVersion, trackingId, clientId, userId, userAgent, screenResolution,
                         language, appName, appId, appVersion, platform};
    initialized_ = true;
}

// Only stops the recording: the settings, the kept hits and the sink stay, and a later Init
// replaces just the settings.
void GoogleAnalytics::Fini() {
    std::lock_guard<std::mutex> lock(mutex_);
    initialized_ = false;
}

void GoogleAnalytics::SendEvent(const std::string& category, const std::string& action,
                                const std::string& label, int value) {
    record(Hit{Hit::Event, category, action, label, value});
}

void GoogleAnalytics::SendScreenView(const std::string& screenName) {
    record(Hit{Hit::ScreenView, {}, {}, screenName, 0});
}

void GoogleAnalytics::record(Hit hit) {
    std::function<void(const Hit&)> sink;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!initialized_) return;
        if (hits_.size() >= kMaxKeptHits) hits_.erase(hits_.begin());
        hits_.push_back(hit);
        // Copied under the lock, so a setSink on another thread cannot destroy the function while
        // it runs; a sink just replaced may still get this hit.
        sink = sink_;
    }
    // Outside the lock: a sink may call back into us.
    if (sink) sink(hit);
}

bool GoogleAnalytics::isInitialized() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return initialized_;
}

GoogleAnalytics::Settings GoogleAnalytics::settings() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_;
}

std::vector<GoogleAnalytics::Hit> GoogleAnalytics::hits() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hits_;
}

void GoogleAnalytics::setSink(std::function<void(const Hit&)> sink) {
    std::lock_guard<std::mutex> lock(mutex_);
    sink_ = std::move(sink);
}

}  // namespace Tarnix
