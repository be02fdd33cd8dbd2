// Placeholder: the social networks' share SDK of other platforms (QQ, QZone,
// WeChat friend and circle, Weibo). Here a share does nothing and its
// callback is never called.
#pragma once

#include <functional>

class SocialShareSdk {
public:
    // Platform numbers of share().
    static constexpr int kSina = 0;
    static constexpr int kWechat = 1;
    static constexpr int kWechatCircle = 2;
    static constexpr int kQq = 3;
    static constexpr int kQzone = 4;

    // (platform, status): status 200 is a share that went out.
    using Callback = std::function<void(int platform, int status)>;

    // The process-wide SDK, made on first use; never null.
    static SocialShareSdk* getInstance();

    void share(int platform, const char* content, const char* title, const char* url, const char* image,
               Callback done);

private:
    SocialShareSdk() = default;
};
