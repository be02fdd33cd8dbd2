#include "settings/FileTransfer.h"

#include "core/UiThread.h"
#include <cctype>

#include <glog/logging.h>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"

namespace FileTransfer {

float Counters::progress() const {
    const int32_t all = total;
    const int32_t got = received;
    if (all == 0 || got == 0) return 0.0f;
    const double fraction = static_cast<double>(got) / static_cast<double>(all);
    return fraction > 1.0 ? 1.0f : static_cast<float>(fraction);
}

bool Counters::complete() const {
    const int32_t got = received;
    return got >= 1 && got >= total;
}

bool Counters::partial() const {
    const int32_t got = received;
    return got >= 1 && got < total;
}

bool isHttpsUrl(const std::string& url) {
    std::string scheme = url.substr(0, 8);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "https://" && url.size() > 8;
}

HttpFileDown* start(const std::string& url, const std::string& path, const std::shared_ptr<Counters>& counters,
                    const HttpClient::Callback& done) {
    HttpFileDown* transfer = HttpFileDown::create(url, path, done);
    if (!transfer) return nullptr;
    // An error page is never taken for the file.
    transfer->setRequireSuccessStatus(true);
    std::shared_ptr<Counters> shared = counters;
    transfer->setProgressCallback([shared](int all, int got, float fraction) {
        shared->total = all;
        shared->received = got;
        VLOG(1) << "Download " << fraction;
        // A page at rest reads the counters on the pass this post brings.
        if (!shared->wakePending.exchange(true)) ui_thread::post([shared] { shared->wakePending = false; });
    });
    transfer->retain();
    HttpClient::start(transfer);
    return transfer;
}

void postEvent(const char* event) {
    ui_thread::post([event] { ui_thread::dispatch(event); });
}

} // namespace FileTransfer
