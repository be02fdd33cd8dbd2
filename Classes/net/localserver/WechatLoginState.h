#pragma once

#include <mutex>
#include <string>

// The pending WeChat sign-in. The sign-in page starts an attempt when it shows
// the QR code and puts the returned state into the sign-in address; the local
// server's WeChat callback is accepted only while that attempt is pending,
// only with the same state, and only once. Any other page on the machine can
// request the local server, so without this a forged callback would sign the
// user in with somebody else's WeChat account.
class WechatLoginState {
public:
    static WechatLoginState& getInstance();

    // A fresh random state (32 hexadecimal digits); replaces any pending one.
    std::string beginAttempt();
    // The sign-in page went away or gave up: no callback is accepted.
    void cancel();
    bool isPending() const;

    // True, once, for the pending attempt's state; the attempt ends with it.
    // The comparison takes the same time wherever the texts differ.
    bool acceptCallback(const std::string& state);

    static bool equalInConstantTime(const std::string& a, const std::string& b);

private:
    WechatLoginState() = default;

    mutable std::mutex mutex_;
    std::string pending_;
};
