#include "core/CoreSettings.h"

#include "base/CCUserDefault.h"
#include "platform/CCFileUtils.h"
#include "core/JsonDocument.h"
#include "core/UrlCodec.h"

#include <glog/logging.h>
#include <json/value.h>

#include <cctype>
#include <mutex>

namespace {

struct Values {
    std::string webURL = "https://api.zerva.cn";
    std::string partnerWebURL = "https://api-saltero.zerva.cn";
    std::string imHost = "im.zerva.cn";
    int imPort = 7100;
    std::string helperPageHost = "helper.zerva.cn";
    std::string morvishRelayHost;
    std::string wechatLoginUrl;
    std::string agreementUrl;
    std::vector<std::string> testWebURLs = std::vector<std::string>(CoreSettings::kTestWebURLCount);
    std::string analyticsTrackingId;
    std::string analyticsAppId = "cn.zerva.client";
    std::string tlsCaFile; // empty: the system's certificate store
    CoreSettings::SocialKeys social;
    std::vector<std::string> webIdentityHosts; // empty: no page learns who asks
    std::vector<std::string> webPageHosts;     // empty: only the hosts above drive the page server
    std::string sharePictureHost;
    std::string siteAddress = "https://www.zerva.invalid";
    std::string advertPaSecret;
    std::string voiceServer; // "host:port"; empty: no team voice
    std::string voiceFileService; // https (or loopback http) base address
    CoreSettings::VoiceApp voiceApp, partnerVoiceApp;
};

std::mutex mutex;
bool loaded = false;
Values values;

void text(const Json::Value& root, const char* key, std::string& out) {
    if (root.isMember(key) && root[key].isString()) {
        out = root[key].asString();
    }
}

void hostList(const Json::Value& root, const char* key, std::vector<std::string>& out) {
    if (!root.isMember(key) || !root[key].isArray()) return;
    for (const Json::Value& host : root[key]) {
        if (host.isString() && !host.asString().empty()) out.push_back(host.asString());
    }
}

// A web API address from the file must keep the credentials encrypted.
void webAddress(const Json::Value& root, const char* key, std::string& out) {
    std::string address;
    text(root, key, address);
    if (address.empty()) {
        return;
    }
    if (!UrlCodec::isSecureOrLoopback(address)) {
        LOG(ERROR) << "settings.json: " << key << " is not an https address; built-in address kept";
        return;
    }
    out = address;
}

// An address of a page or a service that stays off without it: https (or
// this machine) only; another is left out, with a line that says so.
void serviceAddress(const Json::Value& root, const char* key, std::string& out, const char* withoutIt) {
    std::string address;
    text(root, key, address);
    if (UrlCodec::isSecureOrLoopback(address)) {
        out = address;
    } else if (!address.empty()) {
        LOG(WARNING) << "settings.json: " << key << " is not an https address; " << withoutIt;
    }
}

// The service's addresses: web API, messaging, pages and files.
void readAddresses(const Json::Value& root) {
    webAddress(root, "web_url", values.webURL);
    webAddress(root, "web_url_saltero", values.partnerWebURL);
    text(root, "im_host", values.imHost);
    text(root, "tls_ca_file", values.tlsCaFile);
    if (root.isMember("im_port") && root["im_port"].isInt()) {
        values.imPort = root["im_port"].asInt();
    }
    text(root, "helper_host", values.helperPageHost);
    text(root, "morvish_relay_host", values.morvishRelayHost);
    std::string wechatLogin;
    text(root, "wechat_login_url", wechatLogin);
    // The WeChat page takes no loopback address: it is https or nothing.
    if (CoreSettings::isHttpsAddress(wechatLogin)) {
        values.wechatLoginUrl = wechatLogin;
    } else if (!wechatLogin.empty()) {
        LOG(WARNING) << "settings.json: wechat_login_url is not an https address; WeChat sign-in stays off";
    }
    serviceAddress(root, "agreement_url", values.agreementUrl, "the agreement is not shown");
    if (root.isMember("web_url_test_servers") && root["web_url_test_servers"].isArray()) {
        const Json::Value& list = root["web_url_test_servers"];
        for (Json::ArrayIndex i = 0; i < list.size() && i < CoreSettings::kTestWebURLCount; ++i) {
            const std::string address = list[i].isString() ? list[i].asString() : std::string();
            if (address.empty()) continue;
            if (!UrlCodec::isSecureOrLoopback(address)) {
                LOG(ERROR) << "settings.json: web_url_test_servers[" << i << "] is not an https address; left out";
                continue;
            }
            values.testWebURLs[i] = address;
        }
    }
    text(root, "share_picture_host", values.sharePictureHost);
    webAddress(root, "site_address", values.siteAddress);
    text(root, "voice_server", values.voiceServer);
    serviceAddress(root, "voice_file_service", values.voiceFileService, "voice messages stay off");
    hostList(root, "web_identity_hosts", values.webIdentityHosts);
    hostList(root, "web_page_hosts", values.webPageHosts);
}

// The partners' ids and keys; none is built in.
void readKeys(const Json::Value& root) {
    text(root, "analytics_tracking_id", values.analyticsTrackingId);
    text(root, "analytics_app_id", values.analyticsAppId);
    text(root, "wechat_app_id", values.social.wechatAppId);
    text(root, "wechat_app_secret", values.social.wechatAppSecret);
    text(root, "qq_app_id", values.social.qqAppId);
    text(root, "qq_app_key", values.social.qqAppKey);
    text(root, "weibo_app_key", values.social.weiboAppKey);
    text(root, "weibo_app_secret", values.social.weiboAppSecret);
    text(root, "weibo_redirect_url", values.social.weiboRedirectUrl);
    text(root, "advert_pa_secret", values.advertPaSecret);
    text(root, "voice_app_id", values.voiceApp.appId);
    text(root, "voice_app_key", values.voiceApp.appKey);
    text(root, "voice_partner_app_id", values.partnerVoiceApp.appId);
    text(root, "voice_partner_app_key", values.partnerVoiceApp.appKey);
}

void loadLocked() {
    if (loaded) {
        return;
    }
    loaded = true;
    values = Values();
    const std::string folder = cocos2d::UserDefault::getConfigFolder();
    if (folder.empty()) {
        return;
    }
    std::string content;
    // A folder or a device in its place reads as no file, with a line.
    if (cocos2d::FileUtils::readFile(folder + "settings.json", &content) != cocos2d::FileUtils::Status::OK) {
        return;
    }
    Json::Value root;
    if (!readJsonDocument(content, root) || !root.isObject()) {
        LOG(WARNING) << "settings.json is not a JSON object (" << content.size() << " bytes); built-in settings kept";
        return;
    }
    readAddresses(root);
    readKeys(root);
}

template <typename F>
auto withValues(F f) {
    std::lock_guard<std::mutex> lock(mutex);
    loadLocked();
    return f(values);
}

} // namespace

std::string CoreSettings::getWebURL() { return withValues([](Values& v) { return v.webURL; }); }
std::string CoreSettings::getPartnerWebURL() { return withValues([](Values& v) { return v.partnerWebURL; }); }

void CoreSettings::setWebURLs(const std::string& main, const std::string& partner) {
    withValues([&](Values& v) {
        v.webURL = main;
        v.partnerWebURL = partner;
        return 0;
    });
}

std::string CoreSettings::getImHost() { return withValues([](Values& v) { return v.imHost; }); }
int CoreSettings::getImPort() { return withValues([](Values& v) { return v.imPort; }); }

void CoreSettings::setImAddress(const std::string& host, int port) {
    withValues([&](Values& v) {
        v.imHost = host;
        v.imPort = port;
        return 0;
    });
}

std::string CoreSettings::getVoiceServer() { return withValues([](Values& v) { return v.voiceServer; }); }

void CoreSettings::setVoiceServer(const std::string& address) {
    withValues([&](Values& v) {
        v.voiceServer = address;
        return 0;
    });
}

std::string CoreSettings::getVoiceFileService() {
    return withValues([](Values& v) { return v.voiceFileService; });
}

void CoreSettings::setVoiceFileService(const std::string& url) {
    withValues([&](Values& v) {
        v.voiceFileService = url.empty() || UrlCodec::isSecureOrLoopback(url) ? url : std::string();
        return 0;
    });
}

CoreSettings::VoiceApp CoreSettings::getVoiceApp(bool partnerChannel) {
    return withValues([&](Values& v) { return partnerChannel ? v.partnerVoiceApp : v.voiceApp; });
}

void CoreSettings::setVoiceApp(bool partnerChannel, const VoiceApp& app) {
    withValues([&](Values& v) {
        (partnerChannel ? v.partnerVoiceApp : v.voiceApp) = app;
        return 0;
    });
}

std::string CoreSettings::getHelperPageHost() { return withValues([](Values& v) { return v.helperPageHost; }); }

void CoreSettings::setHelperPageHost(const std::string& host) {
    withValues([&](Values& v) {
        v.helperPageHost = host;
        return 0;
    });
}

std::string CoreSettings::getMorvishRelayHost() { return withValues([](Values& v) { return v.morvishRelayHost; }); }

void CoreSettings::setMorvishRelayHost(const std::string& host) {
    withValues([&](Values& v) {
        v.morvishRelayHost = host;
        return 0;
    });
}

std::string CoreSettings::getWechatLoginUrl() { return withValues([](Values& v) { return v.wechatLoginUrl; }); }

bool CoreSettings::setWechatLoginUrl(const std::string& url) {
    if (!url.empty() && !isHttpsAddress(url)) {
        return false;
    }
    withValues([&](Values& v) {
        v.wechatLoginUrl = url;
        return 0;
    });
    return true;
}

std::string CoreSettings::getAgreementUrl() { return withValues([](Values& v) { return v.agreementUrl; }); }

bool CoreSettings::setAgreementUrl(const std::string& url) {
    if (!url.empty() && !UrlCodec::isSecureOrLoopback(url)) {
        return false;
    }
    withValues([&](Values& v) {
        v.agreementUrl = url;
        return 0;
    });
    return true;
}

std::vector<std::string> CoreSettings::getTestWebURLs() { return withValues([](Values& v) { return v.testWebURLs; }); }

void CoreSettings::setTestWebURLs(const std::vector<std::string>& urls) {
    withValues([&](Values& v) {
        v.testWebURLs.assign(kTestWebURLCount, std::string());
        for (size_t i = 0; i < urls.size() && i < v.testWebURLs.size(); ++i) {
            if (UrlCodec::isSecureOrLoopback(urls[i])) v.testWebURLs[i] = urls[i];
        }
        return 0;
    });
}

bool CoreSettings::isHttpsAddress(const std::string& url) {
    static const std::string kScheme = "https://";
    if (url.size() <= kScheme.size()) {
        return false;
    }
    for (size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) {
            return false;
        }
    }
    // A host must follow, and nothing that could end the address early.
    const char first = url[kScheme.size()];
    if (first == '/' || first == '?' || first == '#' || first == '@') {
        return false;
    }
    for (unsigned char c : url) {
        if (c <= ' ' || c >= 0x7f) {
            return false;
        }
    }
    return true;
}

std::string CoreSettings::getAnalyticsTrackingId() {
    return withValues([](Values& v) { return v.analyticsTrackingId; });
}

std::string CoreSettings::getAnalyticsAppId() { return withValues([](Values& v) { return v.analyticsAppId; }); }

void CoreSettings::setAnalyticsIds(const std::string& trackingId, const std::string& appId) {
    withValues([&](Values& v) {
        v.analyticsTrackingId = trackingId;
        v.analyticsAppId = appId;
        return 0;
    });
}

std::string CoreSettings::getTlsCaFile() { return withValues([](Values& v) { return v.tlsCaFile; }); }

void CoreSettings::setTlsCaFile(const std::string& path) {
    withValues([&](Values& v) {
        v.tlsCaFile = path;
        return 0;
    });
}

CoreSettings::SocialKeys CoreSettings::getSocialKeys() { return withValues([](Values& v) { return v.social; }); }

void CoreSettings::setSocialKeys(const SocialKeys& keys) {
    withValues([&](Values& v) {
        v.social = keys;
        return 0;
    });
}

void CoreSettings::reload() {
    std::lock_guard<std::mutex> lock(mutex);
    loaded = false;
    loadLocked();
}

std::vector<std::string> CoreSettings::getWebIdentityHosts() {
    return withValues([](Values& v) { return v.webIdentityHosts; });
}

void CoreSettings::setWebIdentityHosts(const std::vector<std::string>& hosts) {
    withValues([&](Values& v) {
        v.webIdentityHosts = hosts;
        return 0;
    });
}

std::vector<std::string> CoreSettings::getWebPageHosts() { return withValues([](Values& v) { return v.webPageHosts; }); }

void CoreSettings::setWebPageHosts(const std::vector<std::string>& hosts) {
    withValues([&](Values& v) {
        v.webPageHosts = hosts;
        return 0;
    });
}

namespace {

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The host of an https address: what lies between the scheme and the first
// '/', '?', '#' or ':'. An address with user information ('@' before the
// path) has no host here, so "https://listed.host@elsewhere" never counts.
std::string httpsHost(const std::string& url) {
    if (!CoreSettings::isHttpsAddress(url)) return "";
    const size_t start = std::string("https://").size();
    const size_t end = url.find_first_of("/?#", start);
    const std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.find('@') != std::string::npos) return "";
    return lowered(authority.substr(0, authority.find(':')));
}

} // namespace

bool CoreSettings::isWebIdentityHost(const std::string& url) {
    const std::string host = httpsHost(url);
    if (host.empty()) return false;
    for (const std::string& listed : getWebIdentityHosts()) {
        if (lowered(listed) == host) return true;
    }
    return false;
}

std::string CoreSettings::getSharePictureHost() { return withValues([](Values& v) { return v.sharePictureHost; }); }

void CoreSettings::setSharePictureHost(const std::string& host) {
    withValues([&](Values& v) {
        v.sharePictureHost = host;
        return 0;
    });
}

std::string CoreSettings::getSiteAddress() { return withValues([](Values& v) { return v.siteAddress; }); }

void CoreSettings::setSiteAddress(const std::string& address) {
    if (!UrlCodec::isSecureOrLoopback(address)) {
        LOG(ERROR) << "site address " << address << " is not an https address; kept the one before";
        return;
    }
    withValues([&](Values& v) {
        v.siteAddress = address;
        return 0;
    });
}

std::string CoreSettings::getAdvertPaSecret() { return withValues([](Values& v) { return v.advertPaSecret; }); }

void CoreSettings::setAdvertPaSecret(const std::string& secret) {
    withValues([&](Values& v) {
        v.advertPaSecret = secret;
        return 0;
    });
}
