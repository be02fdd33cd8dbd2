#pragma once

#include <string>
#include <vector>

// The program's platform layer: static services that depend on the operating
// system. This is the desktop (Linux) implementation.
class System {
public:
    // --- Process ------------------------------------------------------------
    // Running processes whose executable base name equals `name` exactly
    // (case-sensitive), this one included; 0 when /proc cannot be walked.
    static int countProcessesByName(const std::string& name);
    // Base name of this program's own executable, and of the executable of
    // process `pid` (empty when it cannot be read).
    static std::string ownExecutableName();
    static std::string processExecutableName(const std::string& pid);

    // --- Device identity and system facts ------------------------------------
    // MD5 of the permanent hardware address of the first physical network
    // adapter (by interface index), with "-win-mp-N" when N other instances of
    // this executable run. Without a physical adapter it is derived from the
    // machine id, so such machines do not all share one id.
    static std::string getHardwareDeviceId();
    // The same from explicit sources, without the instance suffix (tests).
    static std::string computeHardwareDeviceId(const std::string& netClassRoot, const std::string& machineIdPath);
    // Where the adapters and the machine id are read (tests point them at a
    // fake tree); empty texts restore the system's own.
    static void setIdentitySources(const std::string& netClassRoot, const std::string& machineIdPath);

    static std::string getDeviceUuid2() { return {}; }
    // The web API and the phones know the desktop client under this name.
    static std::string getPlatformName() { return "Windows"; }
    static int getDefaultDisplaySize() { return 2; }
    static int getAutoDecodeType() { return 3; }
    static int getProcessorCount();
    static int getScreenWidth();
    static int getScreenHeight();
    static int getSystemVolume() { return 100; }
    // First IPv4 address of an interface that is up and not loopback; empty
    // when there is none. A host-name lookup would give 127.0.1.1 here.
    static std::string getHostIp();
    static std::string getLocalIp() { return getHostIp(); }
    // Entry names of a folder ("." and ".." left out); empty on any failure.
    static std::vector<std::string> listFiles(const std::string& folder);
    // The system's multi-byte encoding is UTF-8 here, so both are identities.
    static std::string utf8ToAnsi(const std::string& text) { return text; }
    static std::string ansiToUtf8(const std::string& text) { return text; }

    static void sendAnalyticsEvent(const std::string& name);
    static void sendScreenView(const std::string& sceneName);
    static void notifyInfoListUpdate();

    // Hooks that other platforms fill; they do nothing here.
    static void platformStubString(const std::string&) {}
    static void platformStubStringPair(const std::string&, const std::string&) {}
    static void platformStubThreeTexts(const std::string&, const std::string&, const std::string&) {}
    static void platformStubFourTexts(const std::string&, const std::string&, const std::string&,
                                      const std::string&) {}
    static void platformStubFiveTexts(const std::string&, const std::string&, const std::string&,
                                      const std::string&, const std::string&) {}
    static void platformStubSixTexts(const std::string&, const std::string&, const std::string&,
                                     const std::string&, const std::string&, const std::string&) {}
    static void platformStubIntFourTexts(int, const std::string&, const std::string&, const std::string&,
                                         const std::string&) {}

    // --- Quit-VR button -----------------------------------------------------
    // Shown exactly while VR mode 2 is in force.
    static void showQuitVRButton(bool show);
    static bool isQuitVRButtonShown();

    // --- Window, shell and connectivity ---------------------------------------
    static void setWindowIcon();
    // Reads the connection state now, hands a change to Global::setNetworkState
    // on the UI thread and checks again every 2 s on the delayed-task worker.
    static void checkNetworkState();
    // 1 when an interface other than loopback is up with an address, else 0.
    static int readNetworkState();
    // Switches the GL window's input method to plain alphanumeric input.
    static void setAlphanumericInput();

    // --- Instant messaging ------------------------------------------------------
    // Safe after the SDK has been shut down.
    static void ImLogout();
};
