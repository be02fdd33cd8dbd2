#pragma once

#include <functional>
#include <map>
#include <string>

// The process-wide hand-over of a share to a social network (QQ friends, QQ
// Zone, WeChat friends and Moments, Weibo). No network's SDK runs on this
// desktop: a share opens its link in the user's browser and copies it to
// the clipboard, so the user can paste it where he wants, and then answers
// on the UI thread as a network's SDK would: 200 for a share handed on, a
// failure code with its reason otherwise.
class UmSocialSdk {
public:
    // Network codes of share().
    static constexpr int kSina = 0;
    static constexpr int kWechat = 1;
    static constexpr int kWechatCircle = 2;
    static constexpr int kQq = 3;
    static constexpr int kQzone = 4;

    static constexpr int kStatusSuccess = 200;
    // The network has no application id in the settings: the share is refused.
    static constexpr int kStatusNotConfigured = 40001;
    // The link is not an http(s) address: nothing is opened or copied.
    static constexpr int kStatusBadLink = 40002;
    // The browser could not be started (the link is still on the clipboard).
    static constexpr int kStatusNotOpened = 40003;

    // (network, status, message): status 200 is a share handed on.
    using Callback = std::function<void(int platform, int status, const std::string& message)>;
    using Opener = std::function<bool(const std::string& url)>;
    using Clipboard = std::function<void(const std::string& text)>;

    // Made on the first call, never destroyed.
    static UmSocialSdk* create();

    // The application id and key of one network (empty id: the network
    // refuses shares).
    void setPlatformKeys(int platform, const std::string& appId, const std::string& appKey);
    bool isConfigured(int platform) const;
    // Forgets every network's keys (tests; the next Utils::initSocialSdk
    // configures again).
    void resetKeys();
    bool hasKeys() const { return configured; }
    void markConfigured() { configured = true; }

    // Any thread may call; the callback (which may be empty) runs on the UI
    // thread's next turn.
    void share(int platform, const char* title, const char* text, const char* link, const char* picture,
               Callback callback);

    // The browser and the clipboard (tests put recorders in their place;
    // empty functions restore the desktop's).
    static void setOpener(Opener opener);
    static void setClipboard(Clipboard clipboard);

private:
    UmSocialSdk() = default;

    std::map<int, std::string> appIds;
    bool configured = false;
};

// The name the action router's direct shares use.
using SocialShareSdk = UmSocialSdk;
