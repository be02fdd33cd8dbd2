#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>

#include "2d/ZervaVirtualScene.h"
#include "core/CreateNode.h"

namespace cocos2d {
class EventCustom;
class EventListenerCustom;
namespace ui {
class ImageView;
}
} // namespace cocos2d

class AnyImageView;
class DialogMessage;

// The share dialog's four texts, taken from the web page's action.
struct ZervaShareRequest {
    std::string title;
    std::string content;
    std::string picture;
    std::string url;
};

// A video the web page asked to play; `type` is "fight", "compete" or
// "video", and the record itself is the video pages' business.
struct ZervaVideoRequest {
    std::string type;
    std::shared_ptr<void> video;
    std::string gameName;
};

// Services of pages and subsystems built on top of this one. Each is empty
// until its owner sets it; an empty hook means "not available" and the step
// that needs it does nothing.
struct ZervaSceneHooks {
    std::function<void()> requestRunningGame;
    // Shows the connect-to-game-server prompt over the scene; false when the
    // lobby holds no assignment (the request is then dropped).
    std::function<bool(cocos2d::Node* scene)> showConnectPrompt;
    std::function<void()> openMyShortVideoScene;
    std::function<void(cocos2d::Node* scene, const ZervaShareRequest&)> showShareDialog;
    std::function<void(cocos2d::Node* parent)> showChatDialog;
    std::function<void(cocos2d::Node* parent, int from, bool svip)> showBuyVipDialog;
    std::function<void(const ZervaVideoRequest&)> playVideo;

    // The updater.
    std::function<bool()> updateChecked;
    std::function<void()> startUpdateCheck;
    std::function<bool()> hasNewerVersion;
    std::function<bool()> updateForced;
    std::function<int()> updateStoreValue;
    std::function<bool()> updateDownloading;
    std::function<void()> cancelUpdateDownload;
    // The downloaded installer, and whether it is complete with the digest
    // the update check announced. The verdict is the updater's kept one, so
    // asking on every entry reads no file.
    std::function<std::string()> installerPath;
    std::function<bool()> installerVerified;
    // Fetches the update information; false when that fails.
    std::function<bool(std::string& description)> fetchUpdateInfo;
    std::function<void(cocos2d::Node* scene, const std::string& description)> showUpdateDialog;
    // Runs the installer (and ends the application).
    std::function<void(const std::string& path)> runInstaller;
};

// Base of every full-screen page: background and logo, the back reflex, the
// RB chat shortcut, the entry and exit announcements and the process-wide
// pop-ups shown when a page enters.
class ZervaScene : public cocos2d::ZervaVirtualScene {
public:
    static constexpr const char* kDefaultBackground = "image/homepage_background.jpg";
    static constexpr const char* kLogoFrame = "zerva_logo.png";
    static constexpr const char* kEnterEvent = "GLOBAL_SCENE_ONENTER";
    static constexpr const char* kExitEvent = "GLOBAL_SCENE_ONEXIT";
    static constexpr const char* kHintBarName = "JOYSTICK_WIDGET_NAME";
    static constexpr int kKeyB = 1005;
    static constexpr int kKeyRB = 1016;

    static ZervaScene* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setBackEnabled(bool enabled) { backEnabled = enabled; }
    bool isBackEnabled() const { return backEnabled; }
    // The first key is always taken, then each next one while it is a
    // gamepad key (1000..1023); end the list with 0.
    void setBackKeys(int first, ...);
    void setBackKeys(std::initializer_list<int> keys);
    const std::set<int>& getBackKeys() const { return backKeys; }
    void setBackCallback(std::function<void()> callback) { backCallback = std::move(callback); }
    // Pages with a tab column: from the content the back key first brings
    // the focus back to the column (the function does that and says true),
    // and only from the column leaves. A focus the pointer put in the
    // content is not asked about: whoever clicked there leaves at once.
    void setColumnReturn(std::function<bool()> toColumn) { columnReturn = std::move(toColumn); }
    void setBackgroundVisible(bool visible);
    virtual bool isChatShortcutEnabled() { return true; }

    // Stable per class: the analytics screen name and the log name.
    std::string getSceneClassName() const;

    AnyImageView* getBackground() const { return background; }
    cocos2d::ui::ImageView* getLogo() const { return logo; }
    const std::string& getBackgroundPath() const { return backgroundPath; }
    // How many pictures the background was asked to load.
    int getBackgroundLoadCount() const { return backgroundLoads; }

    // Process-wide requests consumed by the next scene that enters.
    static bool pendingRunningGamesQuery;
    static bool connectPromptOpen;
    static bool pendingSaveVideoPrompt;
    static bool pendingShare;
    static ZervaShareRequest pendingShareParams;
    static bool pendingChatDialog;
    static bool pendingBuyVipDialog;
    static bool pendingBuyVipSvip;
    static bool pendingVideo;
    static ZervaVideoRequest pendingVideoRequest;
    static bool pendingYoumiNotSupported;
    static bool mobileTipShowing;
    // The mobile-network tip on screen, null when none; a tip whose page went
    // before it was answered is forgotten as it is freed.
    static DialogMessage* mobileTipDialog;
    static bool updatePromptShown;
    static bool installWhenDownloaded;

    // The warning that the connection is mobile, over `over` (null: the
    // running scene), while it is still to be shown and none is open; the
    // home page's first layout asks for it too, so two never stack. Null
    // when nothing was shown.
    static DialogMessage* showMobileNetworkTip(cocos2d::Node* over);

    static ZervaSceneHooks& hooks();
    // Back to the start-of-process state (tests, sign-out).
    static void resetProcessState();

    // True only for a complete installer file whose MD5 digest equals the
    // one the update check announced (case ignored); an empty digest never
    // matches.
    static bool isInstallerVerified(const std::string& path, const std::string& expectedDigest);

protected:
    friend struct ::CreateNodeAccess;
    ZervaScene();
    ~ZervaScene() override;

private:
    void onGamepadReleased(int key);
    void goBack();
    void onChatShortcut(int key);
    void onNetworkStateChanged(cocos2d::EventCustom* event);
    void refreshBackground(bool onlyWhenChanged);
    void loadBackgroundPicture(const std::string& path);
    void showLogo();
    void runEntryRequests();
    void handleUpdatesOnEntry();
    void showUpdatePrompt();
    bool installerReady() const;
    void startInstaller();

    std::string backgroundPath;
    bool backEnabled = false;
    std::set<int> backKeys{kKeyB};
    std::function<void()> backCallback;
    std::function<bool()> columnReturn;
    cocos2d::EventListenerCustom* updateCheckListener = nullptr;
    cocos2d::EventListenerCustom* downloadListener = nullptr;
    AnyImageView* background = nullptr;
    cocos2d::ui::ImageView* logo = nullptr;

    std::set<int> heldKeys;
    int backgroundLoads = 0;
};
