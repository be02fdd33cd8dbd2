#pragma once

#include <atomic>
#include <string>
#include <vector>

// Process-wide state of the client. Touched on the UI thread only, but for
// the two play states, which the game-server connection's threads write and
// every thread may read; the build facts and device ids are filled once
// during launch.
class Global {
public:
    // Event name and the user-data constants of its three flags. A listener
    // recognises a flag by comparing the user data with the constant's address.
    static const char* const GLOBAL_EVENTCUSCOMNAME;
    static const char* const GLOBAL_GAMESTATEFLAG;
    static const char* const GLOBAL_OBSERVESTATEFLAG;
    static const char* const GLOBAL_NETWORKSTATE;

    // Reads "version/version.xml". Every element is required; false (with the
    // reason in `error`) when the file is missing, malformed, lacks an element,
    // or its frame rate is not a positive integer. The launch stops on false.
    static bool loadVersionInfo(std::string* error = nullptr);

    // Parsed build facts of one version file text.
    struct VersionInfo {
        std::string channelName;
        std::string versionName;
        int versionCode = 0;
        std::string buildTime;
        int renderFps = 0;
    };
    static bool parseVersionInfo(const std::string& xml, VersionInfo& info, std::string& error);
    // Stores the build facts (the launch does it once, from the file).
    static void applyVersionInfo(const VersionInfo& info);

    static std::string getChannelName() { return channelName; }
    static std::string getVersionName() { return versionName; }
    static int getVersionCode() { return versionCode; }
    static std::string getBuildTime() { return buildTime; }
    static std::string getHardwareDeviceId() { return hardwareDeviceId; }
    static std::string getDeviceUuid2() { return deviceUuid2; }
    static std::string getPlatformName() { return platformName; }

    static std::string getGlsHost() { return glsHost; }
    static void setGlsHost(std::string host) { glsHost = std::move(host); }
    static int getGlsPort() { return glsPort; }
    static void setGlsPort(int port) { glsPort = port; }
    static std::string getHelperServerIp() { return helperServerIp; }
    static void setHelperServerIp(std::string ip) { helperServerIp = std::move(ip); }
    static int getHelperServerPort() { return helperServerPort; }
    static void setHelperServerPort(int port) { helperServerPort = port; }
    static std::string getImAccountType() { return imAccountType; }
    static void setImAccountType(std::string type) { imAccountType = std::move(type); }
    static int getImAppId() { return imAppId; }
    static void setImAppId(int id) { imAppId = id; }

    // 0 nothing running, 1 connecting, 2 playing, 3 ending. Any thread. Every
    // call announces on GLOBAL_EVENTCUSCOMNAME, posted to the UI thread's queue.
    static int getGameState() { return gameState.load(); }
    static void setGameState(int state);
    static int getOvserveState() { return observeState.load(); }
    static void setOvserveState(int state);
    // A running game (1 or 2) becomes 3 in one step; nothing changes once a
    // connection's end has set 0 meanwhile. True when it changed.
    static bool endRunningGameState();
    static bool endRunningOvserveState();
    // 0 no connection, 1 connected (3 is treated as mobile by the pop-ups).
    static int getNetworkState() { return networkState; }
    static void setNetworkState(int state);

    static void setSceneName(std::string name) { sceneName = std::move(name); }
    static const std::string& getSceneName() { return sceneName; }
    static std::string getSceneJson();

    static int getCurrentDeviceId() { return currentDeviceId; }
    static void setCurrentDeviceId(int id) { currentDeviceId = id; }
    static bool getCanUseHevc() { return canUseHevc; }
    static void setCanUseHevc(bool allowed) { canUseHevc = allowed; }
    static bool getShow4GTips() { return show4GTips; }
    static void setShow4GTips(bool show) { show4GTips = show; }
    static int getGsConnectOption() { return gsConnectOption; }

    static void setAdvertGlsAddr(std::string value) { advertGlsAddr = std::move(value); }
    static void setAdvertGlsPort(int value) { advertGlsPort = value; }
    static void setAdvertAppId(std::string value) { advertAppId = std::move(value); }
    static void setAdvertAppKey(std::string value) { advertAppKey = std::move(value); }
    static void setAdvertThirdAppId(std::string value) { advertThirdAppId = std::move(value); }
    static void setAdvertThirdAppName(std::string value) { advertThirdAppName = std::move(value); }
    static void setAdvertThirdAppPkgName(std::string value) { advertThirdAppPkgName = std::move(value); }
    static void setAdvertNotifyUrl(std::string value) { advertNotifyUrl = std::move(value); }
    static std::string getAdvertGlsAddr() { return advertGlsAddr; }
    static int getAdvertGlsPort() { return advertGlsPort; }
    static std::string getAdvertAppId() { return advertAppId; }
    static std::string getAdvertAppKey() { return advertAppKey; }
    static std::string getAdvertThirdAppId() { return advertThirdAppId; }
    static std::string getAdvertThirdAppName() { return advertThirdAppName; }
    static std::string getAdvertThirdAppPkgName() { return advertThirdAppPkgName; }
    static std::string getAdvertNotifyUrl() { return advertNotifyUrl; }

    // From the device information the welcome scene asks for: the GPUs
    // (or decoders) the service lets decode H.264 and H.265, the ratio text
    // the purchase dialogs show, and whether an account may be registered
    // with an e-mail address.
    static std::vector<std::string> getH264Whitelist() { return h264Whitelist; }
    static void setH264Whitelist(std::vector<std::string> list) { h264Whitelist = std::move(list); }
    static std::vector<std::string> getH265Whitelist() { return h265Whitelist; }
    static void setH265Whitelist(std::vector<std::string> list) { h265Whitelist = std::move(list); }
    static std::string getGameBuyRatio() { return gameBuyRatio; }
    static void setGameBuyRatio(std::string ratio) { gameBuyRatio = std::move(ratio); }
    static bool getCanRegisterByEmail() { return canRegisterByEmail; }
    static void setCanRegisterByEmail(bool allowed) { canRegisterByEmail = allowed; }

    // Whether this device runs the partner advertising SDK; no code of this
    // platform sets it.
    static bool isAdvertPaDevice() { return advertPaDevice; }

    // The kind and id of the last share an action asked for; a successful
    // share reports them back.
    static std::string shareType;
    static std::string shareId;

private:
    static constexpr bool advertPaDevice = false;
    static std::string channelName;
    static std::string versionName;
    static int versionCode;
    static std::string buildTime;
    static std::string hardwareDeviceId;
    static std::string deviceUuid2;
    static std::string platformName;
    static std::string glsHost;
    static int glsPort;
    static std::string helperServerIp;
    static int helperServerPort;
    static std::string imAccountType;
    static int imAppId;
    static std::atomic<int> gameState;
    static std::atomic<int> observeState;
    static int networkState;
    static std::string sceneName;
    static int currentDeviceId;
    static bool canUseHevc;
    static bool show4GTips;
    static int gsConnectOption;
    static std::string advertGlsAddr;
    static int advertGlsPort;
    static std::string advertAppId;
    static std::string advertAppKey;
    static std::string advertThirdAppId;
    static std::string advertThirdAppName;
    static std::string advertThirdAppPkgName;
    static std::string advertNotifyUrl;
    static std::vector<std::string> h264Whitelist;
    static std::vector<std::string> h265Whitelist;
    static std::string gameBuyRatio;
    static bool canRegisterByEmail;
};
