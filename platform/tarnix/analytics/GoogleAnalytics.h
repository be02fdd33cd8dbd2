#pragma once
// Usage analytics of the streaming layer. There is no analytics service
// behind our layer: hits are kept in a bounded in-memory list (newest last)
// and handed to an optional sink, so the program's calls stay in place and
// can be checked. Nothing here goes over the network.
//
// Hits sent before Init or after Fini are dropped. Thread-safe.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Tarnix {

class GoogleAnalytics {
public:
    struct Settings {
        std::string protocolVersion;
        std::string trackingId;
        std::string clientId;
        std::string userId;
        std::string userAgent;
        std::string screenResolution;
        std::string language;
        std::string appName;
        std::string appId;
        std::string appVersion;
        std::string platform;
    };

    struct Hit {
        enum Kind { Event, ScreenView } kind = Event;
        std::string category;
        std::string action;
        std::string label;  // the screen name for a screen view
        int value = 0;
    };

    static constexpr std::size_t kMaxKeptHits = 512;

    static GoogleAnalytics* Instance();

    void Init(const std::string& protocolVersion, const std::string& trackingId,
              const std::string& clientId, const std::string& userId, const std::string& userAgent,
              const std::string& screenResolution, const std::string& language,
              const std::string& appName, const std::string& appId, const std::string& appVersion,
              const std::string& platform);
    void Fini();

    void SendEvent(const std::string& category, const std::string& action, const std::string& label,
                   int value);
    void SendScreenView(const std::string& screenName);

    bool isInitialized() const;
    Settings settings() const;
    std::vector<Hit> hits() const;
    void setSink(std::function<void(const Hit&)> sink);

private:
    GoogleAnalytics() = default;
    void record(Hit hit);

    mutable std::mutex mutex_;
    bool initialized_ = false;
    Settings settings_;
    std::vector<Hit> hits_;
    std::function<void(const Hit&)> sink_;
};

}  // namespace Tarnix
