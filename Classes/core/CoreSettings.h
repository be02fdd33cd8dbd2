#pragma once

#include <string>
#include <vector>

// Deployment settings of the core: the web API's built-in base addresses
// (https, or http on this machine only), the instant-messaging server, the
// lobby relay of the "morvish" channel, the certificate authorities of the
// service's own connections and the social networks' app credentials. Read once
// from the optional "settings.json" in the user's config folder; tests and the
// launch may set them. Credentials are empty by default and never logged.
// Every access is locked: the IM layer reads them on its own thread.
class CoreSettings {
public:
    static std::string getWebURL();        // main API host
    static std::string getPartnerWebURL(); // the "saltero" channel's API host
    static void setWebURLs(const std::string& main, const std::string& partner);

    static std::string getImHost();
    static int getImPort();
    static void setImAddress(const std::string& host, int port);

    // The team voice server, "host:port" ("voice_server"); empty: room
    // games go on without voice.
    static std::string getVoiceServer();
    static void setVoiceServer(const std::string& address);
    // The voice message file service ("voice_file_service"): base address
    // of its upload, download and speech-to-text calls; https, or http on
    // this machine only. Empty (or refused): voice messages cannot be sent
    // or fetched, and say so.
    static std::string getVoiceFileService();
    static void setVoiceFileService(const std::string& url);
    // The team voice engine's app: the "saltero" channel's
    // ("voice_partner_app_id", "voice_partner_app_key") or every other
    // channel's ("voice_app_id", "voice_app_key"). Empty by default; the key
    // stays on this machine and is never logged.
    struct VoiceApp {
        std::string appId, appKey;
    };
    static VoiceApp getVoiceApp(bool partnerChannel);
    static void setVoiceApp(bool partnerChannel, const VoiceApp& app);

    // Host of the service's phone-helper web page: the phone-gamepad QR
    // code points there, with this client's address after it.
    static std::string getHelperPageHost();
    static void setHelperPageHost(const std::string& host);
    // The relay through which "morvish" builds reach the lobby (port 10010);
    // empty: they connect directly like every other build.
    static std::string getMorvishRelayHost();
    static void setMorvishRelayHost(const std::string& host);
    // The WeChat sign-in page that the login panel shows as a QR code (with
    // the attempt's state and the local server's port added). https only:
    // any other address is refused and reads empty, and empty means this
    // build offers no WeChat sign-in.
    static std::string getWechatLoginUrl();
    // False (and nothing changed) for an address that is not https.
    static bool setWechatLoginUrl(const std::string& url);
    static bool isHttpsAddress(const std::string& url);
    // PEM file of the certificate authorities that the lobby, game-server
    // and messaging connections trust ("tls_ca_file"); empty for the
    // system's store. Those connections are always encrypted and verified.
    // The user agreement page ("agreement_url"): https, or http on this
    // machine (the local service); any other address is refused and reads
    // empty, and empty means the agreement page says it cannot show it.
    static std::string getAgreementUrl();
    static bool setAgreementUrl(const std::string& url);
    // The four test servers that the hidden menu offers beside the web API's
    // own address ("web_url_test_servers", up to four texts); https, or http
    // on this machine only. An empty one offers nothing.
    static constexpr int kTestWebURLCount = 4;
    static std::vector<std::string> getTestWebURLs();
    static void setTestWebURLs(const std::vector<std::string>& urls);
    static std::string getTlsCaFile();
    static void setTlsCaFile(const std::string& path);

    // The analytics property this deployment reports to and the
    // application's id in reverse-domain form: what the home page hands the
    // streaming library's analytics client. No tracking id is built in.
    static std::string getAnalyticsTrackingId();
    static std::string getAnalyticsAppId();
    static void setAnalyticsIds(const std::string& trackingId, const std::string& appId);

    // Hosts whose https pages the embedded web page scene tells who is
    // asking (device id, login token, account id; "web_identity_hosts", a
    // list of host names). Empty by default: no page gets them.
    static std::vector<std::string> getWebIdentityHosts();
    static void setWebIdentityHosts(const std::vector<std::string>& hosts);
    // True for an https address whose host is on that list (case ignored).
    static bool isWebIdentityHost(const std::string& url);
    // Hosts whose pages may ask the local page server to act
    // ("web_page_hosts": "host" or "host:port"; plain http only for this
    // machine's, see PageOrigins). Empty by default: beside the identity
    // hosts and the WeChat sign-in page, no page may.
    static std::vector<std::string> getWebPageHosts();
    static void setWebPageHosts(const std::vector<std::string>& hosts);
    // The host of the service's picture server: shared pictures from it are
    // asked for in the share size ("share_picture_host"; empty: none).
    static std::string getSharePictureHost();
    static void setSharePictureHost(const std::string& host);
    // The service's public web site ("site_address"), the base of a share
    // link when the service's answer carries none; only https (or this
    // machine's http) is taken.
    static std::string getSiteAddress();
    static void setSiteAddress(const std::string& address);
    // The partner advertising SDK's application secret ("advert_pa_secret").
    static std::string getAdvertPaSecret();
    static void setAdvertPaSecret(const std::string& secret);

    struct SocialKeys {
        std::string wechatAppId, wechatAppSecret;
        std::string qqAppId, qqAppKey;
        std::string weiboAppKey, weiboAppSecret, weiboRedirectUrl;
    };
    static SocialKeys getSocialKeys();
    static void setSocialKeys(const SocialKeys& keys);

    // Reads the settings file again (a missing file keeps the defaults).
    static void reload();
};
