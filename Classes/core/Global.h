#pragma once

#include <atomic>
#include <string>
#include <vector>

// Process-wide state of the client. Most of it is written on the UI thread,
// but worker threads read it all the time (the HTTP worker the channel and
// the device ids for every request, the lobby's worker its address and the
// build facts, the phone server its own address), and the game-server
// connection's threads write the two play states: so every member is safe
// to touch from any thread. Numbers are atomic; texts and lists are read
// and written under one lock, and a getter hands out a copy. The build
// facts change together, so no thread sees half of a new version.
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

    static std::string getChannelName();
    static std::string getVersionName();
    static int getVersionCode() { return versionCode; }
    static std::string getBuildTime();
    static std::string getHardwareDeviceId();
    static std::string getDeviceUuid2();
    static std::string getPlatformName();

    static std::string getGlsHost();
    static void setGlsHost(std::string host);
    static int getGlsPort() { return glsPort; }
    static void setGlsPort(int port) { glsPort = port; }
    static std::string getHelperServerIp();
    static void setHelperServerIp(std::string ip);
    static int getHelperServerPort() { return helperServerPort; }
    static void setHelperServerPort(int port) { helperServerPort = port; }
    static std::string getImAccountType();
    static void setImAccountType(std::string type);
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

    static void setSceneName(std::string name);
    static std::string getSceneName();
    static std::string getSceneJson();

    static int getCurrentDeviceId() { return currentDeviceId; }
    static void setCurrentDeviceId(int id) { currentDeviceId = id; }
    static bool getCanUseHevc() { return canUseHevc; }
    static void setCanUseHevc(bool allowed) { canUseHevc = allowed; }
    static bool getShow4GTips() { return show4GTips; }
    static void setShow4GTips(bool show) { show4GTips = show; }
    static int getGsConnectOption() { return gsConnectOption; }

    static void setAdvertGlsAddr(std::string value);
    static void setAdvertGlsPort(int value) { advertGlsPort = value; }
    static void setAdvertAppId(std::string value);
    static void setAdvertAppKey(std::string value);
    static void setAdvertThirdAppId(std::string value);
    static void setAdvertThirdAppName(std::string value);
    static void setAdvertThirdAppPkgName(std::string value);
    static void setAdvertNotifyUrl(std::string value);
    static std::string getAdvertGlsAddr();
    static int getAdvertGlsPort() { return advertGlsPort; }
    static std::string getAdvertAppId();
    static std::string getAdvertAppKey();
    static std::string getAdvertThirdAppId();
    static std::string getAdvertThirdAppName();
    static std::string getAdvertThirdAppPkgName();
    static std::string getAdvertNotifyUrl();

    // From the device information the welcome scene asks for: the GPUs
    // (or decoders) the service lets decode H.264 and H.265, the ratio text
    // the purchase dialogs show, and whether an account may be registered
    // with an e-mail address.
    static std::vector<std::string> getH264Whitelist();
    static void setH264Whitelist(std::vector<std::string> list);
    static std::vector<std::string> getH265Whitelist();
    static void setH265Whitelist(std::vector<std::string> list);
    static std::string getGameBuyRatio();
    static void setGameBuyRatio(std::string ratio);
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
    static std::atomic<int> versionCode;
    static std::string buildTime;
    static std::string hardwareDeviceId;
    static std::string deviceUuid2;
    static std::string platformName;
    static std::string glsHost;
    static std::atomic<int> glsPort;
    static std::string helperServerIp;
    static std::atomic<int> helperServerPort;
    static std::string imAccountType;
    static std::atomic<int> imAppId;
    static std::atomic<int> gameState;
    static std::atomic<int> observeState;
    static std::atomic<int> networkState;
    static std::string sceneName;
    static std::atomic<int> currentDeviceId;
    static std::atomic<bool> canUseHevc;
    static std::atomic<bool> show4GTips;
    static constexpr int gsConnectOption = 1;
    static std::string advertGlsAddr;
    static std::atomic<int> advertGlsPort;
    static std::string advertAppId;
    static std::string advertAppKey;
    static std::string advertThirdAppId;
    static std::string advertThirdAppName;
    static std::string advertThirdAppPkgName;
    static std::string advertNotifyUrl;
    static std::vector<std::string> h264Whitelist;
    static std::vector<std::string> h265Whitelist;
    static std::string gameBuyRatio;
    static std::atomic<bool> canRegisterByEmail;
};
