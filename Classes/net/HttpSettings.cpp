#include "net/HttpSettings.h"

#include <atomic>
#include <mutex>

namespace {

struct Values {
    std::mutex lock;
    std::string caFile;
    // Placeholder addresses of the partner operator; the partner build
    // replaces them with its own.
    std::string partnerProxy = "proxy.morvish.invalid:10011";
    std::string pictureHost = "img.zerva.invalid";
    std::string partnerPictureHost = "img-morvish.zerva.invalid";
    std::string partnerLanguage = "en-US";
    long downloadStallSeconds = HttpSettings::kDefaultDownloadStallSeconds;
};

// Nanoseconds the download clock runs ahead of the steady clock.
std::atomic<long long> clockAhead{0};

Values& values() {
    static Values instance;
    return instance;
}

std::string read(const std::string Values::*field) {
    Values& v = values();
    std::lock_guard<std::mutex> guard(v.lock);
    return v.*field;
}

void write(std::string Values::*field, const std::string& value) {
    Values& v = values();
    std::lock_guard<std::mutex> guard(v.lock);
    v.*field = value;
}

} // namespace

std::string HttpSettings::getCaFile() { return read(&Values::caFile); }
void HttpSettings::setCaFile(const std::string& path) { write(&Values::caFile, path); }
std::string HttpSettings::getPartnerProxy() { return read(&Values::partnerProxy); }
void HttpSettings::setPartnerProxy(const std::string& hostAndPort) { write(&Values::partnerProxy, hostAndPort); }
std::string HttpSettings::getPictureHost() { return read(&Values::pictureHost); }
std::string HttpSettings::getPartnerPictureHost() { return read(&Values::partnerPictureHost); }
void HttpSettings::setPictureHosts(const std::string& host, const std::string& partnerHost) {
    write(&Values::pictureHost, host);
    write(&Values::partnerPictureHost, partnerHost);
}
std::string HttpSettings::getPartnerLanguage() { return read(&Values::partnerLanguage); }
void HttpSettings::setPartnerLanguage(const std::string& code) { write(&Values::partnerLanguage, code); }
long HttpSettings::getDownloadStallSeconds() {
    Values& v = values();
    std::lock_guard<std::mutex> guard(v.lock);
    return v.downloadStallSeconds;
}
void HttpSettings::setDownloadStallSeconds(long seconds) {
    Values& v = values();
    std::lock_guard<std::mutex> guard(v.lock);
    v.downloadStallSeconds = seconds > 0 ? seconds : kDefaultDownloadStallSeconds;
}

std::chrono::steady_clock::time_point HttpSettings::downloadClockNow() {
    return std::chrono::steady_clock::now() + std::chrono::nanoseconds(clockAhead.load());
}

void HttpSettings::advanceDownloadClock(std::chrono::milliseconds by) {
    if (by.count() > 0) clockAhead += std::chrono::duration_cast<std::chrono::nanoseconds>(by).count();
}
