// What the update download and the package download share: byte counters
// that the transfer worker writes and the UI thread polls, the start of an
// https download that only takes a 2xx answer, and their events.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "net/HttpClient.h"

namespace FileTransfer {

// Written by the progress reports on the transfer worker; shared with the
// report callback, so a late report of a cancelled transfer writes into
// memory that is still there. The pages that show them rest between
// reports: a report wakes the UI thread, once for all that come before
// its next pass.
struct Counters {
    std::atomic<int32_t> total{0};
    std::atomic<int32_t> received{0};
    std::atomic<bool> wakePending{false};

    // Received over total, computed in double and capped at 1; 0 when either is 0.
    float progress() const;
    // Some bytes and at least the total.
    bool complete() const;
    // Some bytes, fewer than the total.
    bool partial() const;
    void set(int32_t bytes) {
        total = bytes;
        received = bytes;
    }
};

// The scheme is https (any case) and something follows it.
bool isHttpsUrl(const std::string& url);

// A download of url into path, retained once for the caller (who releases
// it), started with its progress going into the counters. Null when the
// request cannot be made.
HttpFileDown* start(const std::string& url, const std::string& path, const std::shared_ptr<Counters>& counters,
                    const HttpClient::Callback& done);

// Listeners run in the next frame.
void postEvent(const char* event);

} // namespace FileTransfer
