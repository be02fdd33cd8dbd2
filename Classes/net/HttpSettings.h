#pragma once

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
    // (curl's time-out): while connecting, waiting for the answer or between
    // two pieces of its body. Downloads have no limit on their whole time,
    // so without it a server that stops sending holds one for good.
    static constexpr long kDefaultDownloadStallSeconds = 30;
    static long getDownloadStallSeconds();
    // At least 1 second; 0 or less restores the default.
    static void setDownloadStallSeconds(long seconds);
};
