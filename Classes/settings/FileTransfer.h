// What the update download and the package download share: byte counters
// that the transfer worker writes and the UI thread polls, the start of an
// https download that only takes a 2xx answer, their events, and why a
// download failed.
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

// Why a download failed: its transfer stalled past the silence limit, ran
// at a rate that would not finish within the day, was answered with
// another status than 2xx, could not write its file, or failed in
// transport; or the file failed its digest, had none to be checked
// against, or came from an address that is not https.
enum class Failure { None, Stalled, TooSlow, Transfer, Refused, File, Digest, Unverifiable, UnsafeAddress };

// The failure of a transfer that ended with this code (not 0), with the
// code the player is told: the answer's HTTP status for a refusal, the
// transfer's code otherwise.
struct TransferFailure {
    Failure why = Failure::None;
    int code = 0;
};
TransferFailure failureOf(int code, const HttpFileDown* transfer);

// The player's words for the failures every download words alike (a
// stall, a hopeless rate, a transport failure); empty for the others,
// which each download words for what it fetches.
std::string describeTransferFailure(Failure why, int code);

} // namespace FileTransfer
