#include "settings/FileTransfer.h"

#include "core/UiThread.h"
#include <cctype>

#include <curl/curl.h>
#include <glog/logging.h>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"
#include "core/Utils.h"
#include "net/HttpFailureText.h"
#include "net/HttpSettings.h"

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

TransferFailure failureOf(int code, const HttpFileDown* transfer) {
    TransferFailure failure;
    // A download's only time limits are the one on silence and the one on
    // a rate that would not finish within the day.
    failure.why = code == CURLE_OPERATION_TIMEDOUT    ? Failure::Stalled
                  : code == HttpFileDown::kTooSlow    ? Failure::TooSlow
                  : code == CURLE_HTTP_RETURNED_ERROR ? Failure::Refused
                  : code == -4                        ? Failure::File
                                                      : Failure::Transfer;
    failure.code = failure.why == Failure::Refused && transfer ? static_cast<int>(transfer->getResponseCode()) : code;
    return failure;
}

std::string describeTransferFailure(Failure why, int code) {
    switch (why) {
    case Failure::Stalled:
        return Utils::formatLocalized("checkupdate_failed_stalled",
                                      static_cast<int>(HttpSettings::getDownloadStallSeconds()));
    case Failure::TooSlow:
        return Utils::getString("checkupdate_failed_too_slow");
    case Failure::Transfer:
        return httpFailureText(code);
    default:
        return {};
    }
}

} // namespace FileTransfer
