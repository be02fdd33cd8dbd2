#include "core/Utils.h"

#include <glog/logging.h>

#include <atomic>

namespace {
std::atomic<bool> analyticsAllowed{true};
}

void Utils::requestAnalyticsPermission() {
    // TODO(api): send "record" / "is_return_action" with the channel name once
    // the web API call exists; without an answer actions stay reported.
    LOG(INFO) << "Analytics question not sent: the web API call is not available yet";
}

bool Utils::isAnalyticsAllowed() { return analyticsAllowed; }
