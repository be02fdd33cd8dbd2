#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cocos2d {
class Node;
class Scene;
} // namespace cocos2d

namespace Tarnix {
class I_AudioDecoder;
class I_AudioPlayer;
class I_VideoDecoder;
class I_VideoRender;
} // namespace Tarnix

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
    // The primary screen's size in pixels, from the display; 1920 x 1080
    // where there is none to ask. Any thread.
    static int getScreenWidth();
    static int getScreenHeight();
    static int getSystemVolume() { return 100; }
    // The game's and the voice chat's sound levels (0 to 100, clamped). The
    // level reads the last one either setter was given (100 at start); the
    // game's setter sets the gain of the game's sound output, the voice
    // chat's the voice engine's playback gain. The hook a volume key calls
    // past either end of the scale does nothing here.
    static int getVolume();
    static void setGameVolume(int level);
    static void setVoiceVolume(int level);
    // Each level as its own setter last left it (100 at start); any thread.
    static int getGameVolume();
    static int getVoiceVolume();
    static void volumeKeyHook(int) {}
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
    // An advert entry was clicked: its picture and the touch (JSON text of
    // the press and release positions). Nothing opens on the desktop.
    static void onAdvertClick(const std::string& /*picture*/, const std::string& /*touchJson*/) {}

    // Hooks that other platforms fill; they do nothing here.
    static void platformStubString(const std::string&) {}
    static void platformStubStringPair(const std::string&, const std::string&) {}
    // The partner advertising SDK of other platforms (an advert by id, the
    // application's name and secret, the official account, the device).
    static void startAdvertPa(int /*advertPaId*/, const std::string& /*appName*/, const std::string& /*appSecret*/,
                              const std::string& /*officialAccount*/, const std::string& /*hardwareDeviceId*/) {}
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
    // 1 when an interface other than loopback is up with an address and a
    // default route leaves through it, else 0.
    static int readNetworkState();
    // Switches the GL window's input method to plain alphanumeric input.
    static void setAlphanumericInput();

    // --- Desktop game window, shell and stream outputs ----------------------
    // (SystemDesktop.cpp, SystemShell.cpp, SystemStreams.cpp)
    struct GameWindowInfo {
        std::string gameName;
        int pictureWidth = 0;
        int pictureHeight = 0;
    };
    // The game scene calls these two in pairs from its entry and exit: the
    // window takes the game's title, the input method goes off, Alt+Enter
    // switches full screen, and a click confines the mouse to the window
    // until the game ends or the window loses the keyboard.
    static void onGameSceneEnter(cocos2d::Node* scene, const GameWindowInfo& info);
    static void onGameSceneExit();
    // Makes the in-game cursor node for a picture size (the game layer
    // registers it); without one no cursor is added.
    using VirtualCursorFactory = std::function<cocos2d::Node*(int pictureWidth, int pictureHeight)>;
    static void setVirtualCursorFactory(VirtualCursorFactory factory);
    // Pictures setWindowIcon looks for through the resource search paths.
    static void setWindowIconPictures(const std::string& big, const std::string& small);

    // Picks a PNG, JPEG or BMP file with the desktop's dialog (zenity or
    // kdialog) and dispatches `eventName` on the UI thread with a pointer to
    // the UTF-8 path, empty when cancelled or when no dialog program exists.
    // False when no dialog program was found or it could not be started:
    // the caller tells the user, for whom a cancel and a missing chooser
    // would otherwise look the same.
    static bool openImageFileDialog(const std::string& eventName);
    // The dialog program and its argument vector; empty when none is found.
    static std::vector<std::string> imageFileDialogCommand();
    // A program of one's own in place of the desktop's dialog (tests stand
    // in for the user with it; it prints the path it picks); empty: the
    // desktop's again.
    static void setImageFileDialogCommand(std::vector<std::string> command);

    // Opens an http or https address in the user's browser (xdg-open, started
    // with an argument vector, never through a shell). False when the
    // address is refused or the opener could not be started.
    static bool openUrl(const std::string& url);
    static void openShopPage();
    // Shows the folder that holds an existing file in the desktop's file
    // manager (xdg-open on the folder, started without a shell); the file
    // itself is neither opened nor run. False when the path is not an
    // absolute path of an existing regular file or the opener could not be
    // started. Once it started, `shown` (when given) hears on the UI thread
    // whether the desktop showed the folder: the opener ended well within a
    // few seconds. One that failed (no file manager, say) or still runs then
    // is told as not shown, so the caller can say where the file is.
    using RevealOutcome = std::function<void(bool shown)>;
    static bool revealFile(const std::string& path, RevealOutcome shown = nullptr);
    static bool isOpenableUrl(const std::string& url);
    // Starts a program from an argument vector without waiting for it (tests
    // replace it; a replacement's true also stands for a program that ended
    // well where its end is waited for).
    using Spawner = std::function<bool(const std::vector<std::string>& argv)>;
    static void setSpawner(Spawner spawner);
    static bool spawnDetached(const std::vector<std::string>& argv);

    // The connectivity probe checkNetworkState uses (tests inject theirs);
    // empty restores readNetworkState.
    using NetworkProbe = std::function<int()>;
    static void setNetworkProbe(NetworkProbe probe);
    // 1 when a default route of `routeTable` (the layout of /proc/net/route)
    // leaves through one of `interfacesWithAddress` (up, not loopback, with
    // an address).
    static int networkStateFromRoutes(const std::string& routeTable,
                                      const std::vector<std::string>& interfacesWithAddress);

    // Decoder and output of a stream, the decoder first, each behind a shared
    // owner. UI thread (the video output is an engine node).
    using AudioOutput = std::pair<std::shared_ptr<Tarnix::I_AudioDecoder>, std::shared_ptr<Tarnix::I_AudioPlayer>>;
    using VideoOutput = std::pair<std::shared_ptr<Tarnix::I_VideoDecoder>, std::shared_ptr<Tarnix::I_VideoRender>>;
    static AudioOutput createAudioOutput(int& error);
    // Codec 300 is H.265, anything else H.264; threads below 1 become 1.
    static VideoOutput createVideoOutput(int codec, int width, int height, int decoderThreads, int& error);
    // The game layer's sinks: the video player (null on failure; its owner
    // keeps the node alive and lets it go on the UI thread, so a decoder
    // still drawing into it never meets a freed node) and the sound output.
    using VideoSinkMaker = std::function<std::shared_ptr<Tarnix::I_VideoRender>(int width, int height)>;
    using AudioSinkMaker = std::function<std::unique_ptr<Tarnix::I_AudioPlayer>()>;
    // The kind of picture (Tarnix::OutVideoType) the video sink takes at the
    // moment the pair is made; without one the decoders give RGBA.
    using VideoKind = std::function<int()>;
    static void setStreamSinkMakers(VideoSinkMaker video, AudioSinkMaker audio, VideoKind videoKind = nullptr);

    // --- Instant messaging ------------------------------------------------------
    // Safe after the SDK has been shut down.
    static void ImLogout();

    // --- Payment components ------------------------------------------------------
    // The partners', PayPal's and Google Play's own payment components take
    // an order on other platforms; this one has none, so each operation only
    // logs the order number and keeps a record of the call (the pages rely
    // on the later order-state check alone). SystemPayments.cpp.
    static void payByPindrel(std::string goodsName, std::string notifyUrl, std::string orderNo, float price);
    static void initKalventoPay(std::string appKey, std::string appSecret);
    static void payByKalvento(std::string goodsName, std::string orderNo, float price);
    static void payByMorvish(std::string goodsName, std::string orderNo, std::string notifyUrl,
                             std::string goodsText, int rmb);
    static void payByVorbatv(std::string appKey, std::string appSecret, std::string notifyUrl,
                             std::string goodsName, std::string price, std::string orderNo);
    static void payByPayPal(std::string totalFee, std::string currency, std::string goodsName,
                            std::string orderNo);
    static void payByGooglePlay(std::string code, std::string orderNo, std::string verifyUrl,
                                std::string loginToken, std::string deviceId, std::string language);
    static void initGooglePay(std::string pem, std::string verifyUrl, std::string loginToken,
                              std::string deviceId, std::string language);

    // One call of a payment operation: its name and its arguments as texts
    // (numbers in decimal, a price "%.2f"). Kept in memory only, never
    // logged: the secrets among them stay there.
    struct PaymentCall {
        std::string operation;
        std::vector<std::string> arguments;
        bool operator==(const PaymentCall& other) const {
            return operation == other.operation && arguments == other.arguments;
        }
    };
    static std::vector<PaymentCall> paymentCalls();
    static void clearPaymentCalls();
};
