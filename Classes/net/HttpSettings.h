#pragma once

#include <chrono>
#include <string>

// Settings of the HTTP transport that a build or a test supplies. Read on
// the worker thread, written by anyone; every access is locked.
class HttpSettings {
public:
    // A PEM file of the CAs to trust instead of the system's bundle (tests
    // trust their own CA with it); empty: the system's bundle. Verification
    // itself cannot be switched off.
    static std::string getCaFile();
    static void setCaFile(const std::string& path);

    // The partner operator's HTTP proxy, "host:port" (its proxy listens on 10011).
    static std::string getPartnerProxy();
    static void setPartnerProxy(const std::string& hostAndPort);

    // Builds of the partner operator fetch pictures from the second host
    // instead of the first.
    static std::string getPictureHost();
    static std::string getPartnerPictureHost();
    static void setPictureHosts(const std::string& host, const std::string& partnerHost);

    // The partner edition's language code, beginning with "en-".
    static std::string getPartnerLanguage();
    static void setPartnerLanguage(const std::string& code);

    // A file download that receives nothing for this long ends with 28
    // (curl's time-out): while connecting, waiting for the answer or after
    // the last byte of its body that came, however slowly the bytes came
    // before. Downloads have no limit on their whole time, so without it a
    // server that stops sending holds one for good.
    static constexpr long kDefaultDownloadStallSeconds = 30;
    static long getDownloadStallSeconds();
    // At least 1 second; 0 or less restores the default.
    static void setDownloadStallSeconds(long seconds);

    // A download that is never silent that long but too slow to finish in
    // any useful time ends as well (HttpFileDown::kTooSlow): once it has run
    // for kSlowWindowStalls stall limits (10 minutes by default), when at the
    // rate of the last such window the rest would take more than
    // kLongestFinishSeconds. Where the size is not announced the rest counts
    // as much again as came so far, and at least kUnknownRestBytes. A steady
    // download that will finish within the day is never ended, however slow.
    static constexpr long kSlowWindowStalls = 20;
    static constexpr long kLongestFinishSeconds = 24 * 3600;
    static constexpr long long kUnknownRestBytes = 64 * 1024;

    // The clock of both limits: the steady clock, moved on by what a test
    // advanced it (a test plays minutes of a slow server in a moment). Any
    // thread.
    static std::chrono::steady_clock::time_point downloadClockNow();
    static void advanceDownloadClock(std::chrono::milliseconds by);
};
