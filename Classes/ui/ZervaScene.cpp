/*
 * Gives a page its back keys, its background picture and the work that is due each time it enters.
 * Input listeners are set up once in init and belong to the node, while the update listeners are
 * added on entry and removed on exit. Requests for dialogs and videos wait in static flags, so one
 * page can leave a request and the next one to enter carries it out. Features outside this class
 * are reached through the functions in hooks(), which may be unset.
 */
#include "ui/ZervaScene.h"

#include <glog/logging.h>

#include <cstdarg>
#include <cstdlib>
#include <new>
#include <typeinfo>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/MD5.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "platform/System.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/GamepadKeyList.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/UIImageView.h"
#include "ui/WebPageStack.h"

using cocos2d::Director;
using cocos2d::EventCustom;
using cocos2d::EventListenerCustom;

// Unlike the one-time requests below, this flag is read on entry but not cleared there, so each
// entry asks again until it is reset elsewhere.
bool ZervaScene::pendingRunningGamesQuery = false;
bool ZervaScene::connectPromptOpen = false;
bool ZervaScene::pendingSaveVideoPrompt = false;
bool ZervaScene::pendingShare = false;
ZervaShareRequest ZervaScene::pendingShareParams;
bool ZervaScene::pendingChatDialog = false;
bool ZervaScene::pendingBuyVipDialog = false;
bool ZervaScene::pendingBuyVipSvip = false;
bool ZervaScene::pendingVideo = false;
ZervaVideoRequest ZervaScene::pendingVideoRequest;
bool ZervaScene::pendingYoumiNotSupported = false;
bool ZervaScene::mobileTipShowing = false;
// Does not own the dialog. It is set and cleared together with mobileTipShowing, by the dialog's
// own callbacks, so it does not outlive the dialog.
DialogMessage* ZervaScene::mobileTipDialog = nullptr;
// Shared by all pages, so an optional update is offered once and not again on every page entered.
bool ZervaScene::updatePromptShown = false;
bool ZervaScene::installWhenDownloaded = false;

namespace {

const char* const kUpdateCheckFinished = "updater_event_checkfinish";
const char* const kUpdateDownloadFinished = "updater_event_downloadfinish";
const char* const kUpdateAccepted = "zervaupdatetips_event_yes";

// Pages where an update prompt would interrupt a game being started or
// played; there a running installer download is cancelled instead.
bool isGamePage(const std::string& name) {
    // The names are compared as text with what getSceneClassName gives, so renaming one of these
    // classes means changing it here too.
    return name == "GameQueueScene" || name == "GameScene" || name == "ObverseListScene" || name == "RoomScene";
}

std::string addressOf(const void* pointer) {
    char text[32];
    std::snprintf(text, sizeof(text), "%p", pointer);
    return text;
}

// Searches depth first below the root and gives the first match; the root itself is not compared
// and must not be null.
cocos2d::Node* findDescendant(cocos2d::Node* root, const std::string& name) {
    for (auto* child : root->getChildren()) {
        if (child->getName() == name) return child;
        if (auto* found = findDescendant(child, name)) return found;
    }
    return nullptr;
}

} // namespace

ZervaSceneHooks& ZervaScene::hooks() {
    // Built on first use, so the hooks can be filled in at any point of the start-up.
    static ZervaSceneHooks instance;
    return instance;
}

// Puts each static flag back to its starting value but leaves the hooks installed. A static added
// to the class needs its line here as well.
void ZervaScene::resetProcessState() {
    pendingRunningGamesQuery = false;
    connectPromptOpen = false;
    pendingSaveVideoPrompt = false;
    pendingShare = false;
    pendingShareParams = {};
    pendingChatDialog = false;
    pendingBuyVipDialog = false;
    pendingBuyVipSvip = false;
    pendingVideo = false;
    pendingVideoRequest = {};
    pendingYoumiNotSupported = false;
    mobileTipShowing = false;
    mobileTipDialog = nullptr;
    updatePromptShown = false;
    installWhenDownloaded = false;
}

// Compares the file's digest with the expected one without regard to case, so "AB12" equals
// "ab12". An empty path, an empty expected digest or an unreadable file counts as not verified.
bool ZervaScene::isInstallerVerified(const std::string& path, const std::string& expectedDigest) {
    if (path.empty() || expectedDigest.empty()) return false;
    std::string digest;
    if (!MD5::hexDigestOfFile(path, digest)) return false;
    // Equal lengths are also what lets the loop index both strings.
    if (digest.size() != expectedDigest.size()) return false;
    for (size_t i = 0; i < digest.size(); ++i) {
        // The cast matters because tolower is undefined for a negative char.
        if (std::tolower(static_cast<unsigned char>(digest[i])) !=
            std::tolower(static_cast<unsigned char>(expectedDigest[i]))) {
            return false;
        }
    }
    return true;
}

ZervaScene* ZervaScene::create() {
    return createNode<ZervaScene>();
}

ZervaScene::ZervaScene() {
    // The default way back is to leave this page for the one beneath it.
    backCallback = [] { Director::getInstance()->popScene(); };
}

ZervaScene::~ZervaScene() {
    backCallback = nullptr;
    backKeys.clear();
    backgroundPath.clear();
}

std::string ZervaScene::getSceneClassName() const { return NodeUtils::className(this); }

// Replaces the whole set. Its keys are one combination and not alternatives: with two keys, both
// have to be held.
void ZervaScene::setBackKeys(int first, ...) {
    va_list args;
    va_start(args, first);
    backKeys = GamepadKeyList::read(first, args);
    va_end(args);
}

void ZervaScene::setBackKeys(std::initializer_list<int> keys) { backKeys = GamepadKeyList::read(keys); }

bool ZervaScene::init() {
    if (!cocos2d::ZervaVirtualScene::init()) return false;
    setBackgroundVisible(true);

    // The held set decides whether a release completes the back combination,
    // so a B released while another key is still down does not go back.
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event*) { heldKeys.insert(key); };
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        onGamepadReleased(key);
        onChatShortcut(key);
    };
    // Listeners added with scene graph priority are removed with their node, so the lambdas can
    // capture this and need no removal by hand.
    ui_thread::dispatcher()->addEventListenerWithSceneGraphPriority(pad, this);
    // A dialog takes the keys over: a key held when it opened is let go
    // under it, where this page never hears the release.
    ui_thread::dispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create(Dialog::kEnterEvent, [this](EventCustom*) { heldKeys.clear(); }), this);

    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event*) {
        if (key == cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE) goBack();
    };
    ui_thread::dispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);

    ui_thread::dispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create(Global::GLOBAL_EVENTCUSCOMNAME,
                                    [this](EventCustom* event) { onNetworkStateChanged(event); }),
        this);

    LOG(WARNING) << "Scene Create[" << getSceneClassName() << "][" << addressOf(this) << "]";

    ui_thread::dispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create(MyUser::BackgroundChangedEvent, [this](EventCustom*) { refreshBackground(false); }),
        this);
    return true;
}

// Compares the keys held just before the release with the back combination. With B as the only
// back key, letting go of B while A is down compares {A, B} with {B} and does nothing. With two
// back keys the first release goes back, and the second finds only one key left.
void ZervaScene::onGamepadReleased(int key) {
    std::set<int> held = heldKeys;
    held.insert(key);
    // Erased before going back, since that can leave the page.
    heldKeys.erase(key);
    if (held == backKeys) goBack();
}

void ZervaScene::goBack() {
    if (!backEnabled || !backCallback) return;
    // A page with columns may use the key itself, to move the focus back a column; returning true
    // ends the matter. When the focus came from a pointer this step is skipped and the page is
    // left directly.
    if (columnReturn && !FocusManager::isFocusFromPointer() && columnReturn()) return;
    backCallback();
}

void ZervaScene::onChatShortcut(int key) {
    if (key != kKeyRB || !isChatShortcutEnabled()) return;
    // The shortcut works only where the page's hint bar currently shows its tip. The whole tree is
    // searched for the bar, so the cheap tests come first.
    auto* hintBar = dynamic_cast<JoystickTipsWidget*>(findDescendant(this, kHintBarName));
    if (!hintBar || !hintBar->hasTip(kKeyRB)) return;
    auto& h = hooks();
    UserProfile::getInstance()->setCustomNewMessageRBLook(true);
    if (h.showChatDialog) h.showChatDialog(nullptr);
}

// The first call with true builds the background; later calls only switch it and the logo on or
// off. Hiding a background that was not built does nothing.
void ZervaScene::setBackgroundVisible(bool visible) {
    if (visible && !background) {
        background = AnyImageView::create(false);
        // The default picture is loaded even if the user has one, so something is on screen while
        // a remote picture is on its way.
        loadBackgroundPicture(kDefaultBackground);
        background->setAnchorPoint(cocos2d::Vec2(0, 0));
        background->ignoreContentAdaptWithSize(false);
        background->setContentSize(Director::getInstance()->getVisibleSize());
        background->setPosition(cocos2d::Vec2(0, 0));
        // Added with the default order, so children added later are drawn over it.
        addChild(background);
        backgroundPath = kDefaultBackground;
        const std::string custom = MyUser::getBackgroundImage();
        if (!custom.empty()) {
            loadBackgroundPicture(custom);
            backgroundPath = custom;
            if (!logo) showLogo();
        }
        return;
    }
    // Shown again after it was hidden, or hidden.
    if (background) background->setVisible(visible);
    if (logo) logo->setVisible(visible);
}

void ZervaScene::loadBackgroundPicture(const std::string& path) {
    ++backgroundLoads;
    // rfind with position 0 tests only the start of the path. A path such as "image/bg.png" is
    // loaded as a local texture. The background must already exist.
    const bool remote = path.rfind("http://", 0) == 0 || path.rfind("https://", 0) == 0;
    if (remote) {
        background->loadImage(path, nullptr, true);
    } else {
        background->loadTexture(path);
    }
}

void ZervaScene::showLogo() {
    if (!logo) {
        logo = cocos2d::ui::ImageView::create(kLogoFrame, cocos2d::ui::Widget::TextureResType::PLIST);
        logo->setAnchorPoint(cocos2d::Vec2(1, 0));
        // Anchored at its lower right corner, 25 from both edges: in a view 1280 wide it stands at
        // x 1255.
        logo->setPosition(cocos2d::Vec2(Director::getInstance()->getVisibleSize().width - 25, 25));
        addChild(logo);
    }
    logo->setVisible(true);
}

// Passing false loads the picture again even under an unchanged path, as the change event does;
// page entry passes true and so spares a needless load. A hidden background is not refreshed.
void ZervaScene::refreshBackground(bool onlyWhenChanged) {
    if (!background || !background->isVisible()) return;
    const std::string custom = MyUser::getBackgroundImage();
    if (custom.empty()) {
        if (onlyWhenChanged && backgroundPath == kDefaultBackground) return;
        loadBackgroundPicture(kDefaultBackground);
        backgroundPath = kDefaultBackground;
        if (logo) logo->setVisible(false);
        return;
    }
    if (onlyWhenChanged && custom == backgroundPath) return;
    loadBackgroundPicture(custom);
    backgroundPath = custom;
    showLogo();
}

void ZervaScene::onEnter() {
    LOG(WARNING) << "Scene onEnter[" << getSceneClassName() << "][" << addressOf(this) << "]";
    cocos2d::ZervaVirtualScene::onEnter();
    // Comes after the base class has entered, and may remove older scenes from the director's
    // stack.
    web_page_stack::entered(this);
    // Keys held on another page were released there.
    heldKeys.clear();
    System::sendScreenView(getSceneClassName());
    ui_thread::dispatcher()->dispatchCustomEvent(kEnterEvent, this);
    FocusManager::setFocus(FocusManager::getFocusedWidget());
    // Runs last, so the dialogs it opens come after the page has been announced and the focus
    // restored.
    runEntryRequests();
}

void ZervaScene::onExit() {
    // Listeners with a fixed priority are not tied to a node. Left in place, they would call into
    // this page after it is gone. On a game page both pointers are null, as none were added.
    if (updateCheckListener) ui_thread::dispatcher()->removeEventListener(updateCheckListener);
    if (downloadListener) ui_thread::dispatcher()->removeEventListener(downloadListener);
    updateCheckListener = nullptr;
    downloadListener = nullptr;
    // This listener was not kept in a member, so it is removed by its event name, which takes out
    // every listener of that event.
    ui_thread::dispatcher()->removeCustomEventListeners(kUpdateAccepted);
    LOG(WARNING) << "Scene onExit[" << getSceneClassName() << "][" << addressOf(this) << "]";
    cocos2d::ZervaVirtualScene::onExit();
    System::platformStubString(getSceneClassName());
    ui_thread::dispatcher()->dispatchCustomEvent(kExitEvent, this);
}

// A one-time flag is cleared before its dialog or hook runs, so a page entered as a result does
// not carry out the same request again.
void ZervaScene::runEntryRequests() {
    auto& h = hooks();
    if (pendingRunningGamesQuery && h.requestRunningGame) h.requestRunningGame();

    if (connectPromptOpen) {
        const int state = Global::getGameState();
        // In these states the flag stays set, so the prompt is considered again at the next entry.
        // It is cleared only if the prompt cannot be shown.
        if (state == 1 || state == 2) {
            LOG(WARNING) << "Game is running, ignore this request";
        } else if (!h.showConnectPrompt || !h.showConnectPrompt(this)) {
            connectPromptOpen = false;
        }
    }

    if (pendingSaveVideoPrompt) {
        pendingSaveVideoPrompt = false;
        if (auto* box = DialogMessage::create(this)) {
            box->setMessage(Utils::getString("game_save_video_dialog_text"));
            box->addButton(Utils::getString("common_cancel"), false);
            // The button belongs to the box, so the captured pointer is good for as long as the
            // button can be pressed.
            box->addButton(
                Utils::getString("game_save_video_dialog_process"),
                [box](cocos2d::Ref*) {
                    box->dismiss();
                    // The hook leaves VR mode before it jumps.
                    if (hooks().openMyShortVideoScene) hooks().openMyShortVideoScene();
                },
                true);
            box->show();
        }
    }

    if (pendingShare) {
        pendingShare = false;
        if (h.showShareDialog) h.showShareDialog(this, pendingShareParams);
    }
    if (pendingChatDialog) {
        pendingChatDialog = false;
        if (h.showChatDialog) h.showChatDialog(Director::getInstance()->getRunningScene());
    }
    if (pendingBuyVipDialog) {
        pendingBuyVipDialog = false;
        if (h.showBuyVipDialog) h.showBuyVipDialog(Director::getInstance()->getRunningScene(), 0, pendingBuyVipSvip);
        // Cleared only after the call above has been given its value.
        pendingBuyVipSvip = false;
    }
    if (pendingVideo) {
        pendingVideo = false;
        const std::string& type = pendingVideoRequest.type;
        // A request of another type is dropped, as its flag is already cleared.
        if ((type == "fight" || type == "compete" || type == "video") && h.playVideo) h.playVideo(pendingVideoRequest);
    }

    // The background may have been changed while another page was on top.
    refreshBackground(true);

    if (pendingYoumiNotSupported) {
        pendingYoumiNotSupported = false;
        if (auto* box = DialogMessage::create(nullptr)) {
            box->setBackKeys({kKeyB});
            box->setMessage(Utils::getString("youmi_system_not_support"));
            box->addButton(Utils::getString("common_sure"), true);
            box->show();
        }
    }

    handleUpdatesOnEntry();
}

bool ZervaScene::installerReady() const {
    auto& h = hooks();
    return h.installerVerified && h.installerVerified();
}

void ZervaScene::startInstaller() {
    auto& h = hooks();
    // A partial or altered download must never run, whatever was accepted.
    if (!installerReady()) {
        // Remembers that the user accepted, so that a forced update's finished download can start
        // the installer without asking again.
        installWhenDownloaded = true;
        LOG(WARNING) << "Installer not ready or its digest differs; waiting for a complete download";
        return;
    }
    // The path hook is called without a test, so whoever sets runInstaller has to set
    // installerPath too.
    if (h.runInstaller) h.runInstaller(h.installerPath());
}

void ZervaScene::showUpdatePrompt() {
    auto& h = hooks();
    std::string description;
    // Without update information the prompt does not count as shown, so a later entry can try
    // again.
    if (!h.fetchUpdateInfo || !h.fetchUpdateInfo(description)) return;
    if (h.showUpdateDialog) h.showUpdateDialog(this, description);
    updatePromptShown = true;
}

void ZervaScene::handleUpdatesOnEntry() {
    auto& h = hooks();
    const std::string name = getSceneClassName();
    if (isGamePage(name)) {
        if (h.updateDownloading && h.updateDownloading() && h.cancelUpdateDownload) h.cancelUpdateDownload();
        // Leaves before the listeners are added, so no update event reaches a game page.
        return;
    }

    // If no check has been made, one is started and its result comes through the listener below.
    if (h.updateChecked && !h.updateChecked()) {
        if (h.startUpdateCheck) h.startUpdateCheck();
    } else if (h.updateChecked && h.hasNewerVersion && h.hasNewerVersion()) {
        const bool forced = h.updateForced && h.updateForced();
        const bool store = h.updateStoreValue && h.updateStoreValue() == 1;
        // An optional update whose installer is not ready, with a store value other than 1, is not
        // offered yet; the download listener offers it once the download has finished.
        if ((forced || installerReady() || store) && !updatePromptShown) showUpdatePrompt();
    }

    updateCheckListener = EventListenerCustom::create(kUpdateCheckFinished, [this, name](EventCustom*) {
        auto& hk = hooks();
        if (hk.hasNewerVersion && hk.hasNewerVersion() && hk.updateForced && hk.updateForced()) {
            // A forced update is shown here even if a prompt was shown before.
            showUpdatePrompt();
        } else if (name == "CheckUpdateScene") {
            // On this page the finished check itself counts as the prompt, so an optional update
            // is not offered again later.
            updatePromptShown = true;
        }
    });
    ui_thread::dispatcher()->addEventListenerWithFixedPriority(updateCheckListener, 1);

    downloadListener = EventListenerCustom::create(kUpdateDownloadFinished, [this, name](EventCustom*) {
        auto& hk = hooks();
        const bool forced = hk.updateForced && hk.updateForced();
        if (!forced) {
            // An optional update is offered at most once, and not on these two pages.
            if (name != "WelcomScene" && name != "CheckUpdateScene" && !updatePromptShown) showUpdatePrompt();
        } else if (installWhenDownloaded) {
            if (installerReady()) {
                // Cleared first, because startInstaller sets it again if it has to wait after all.
                installWhenDownloaded = false;
                startInstaller();
            }
        }
    });
    // A fixed priority must not be 0, which the dispatcher keeps for scene graph listeners; a
    // positive one runs after those.
    ui_thread::dispatcher()->addEventListenerWithFixedPriority(downloadListener, 1);

    ui_thread::dispatcher()->addEventListenerWithFixedPriority(
        EventListenerCustom::create(kUpdateAccepted, [this](EventCustom*) { startInstaller(); }), 1);
}

void ZervaScene::onNetworkStateChanged(EventCustom* event) {
    const char* flag = static_cast<const char*>(event->getUserData());
    // Several kinds of news share this event, told apart by the text in its user data, which
    // therefore has to be a C string.
    if (!flag || std::string(flag) != Global::GLOBAL_NETWORKSTATE) return;
    const int state = Global::getNetworkState();
    if (state == 3) {
        showMobileNetworkTip(this);
    } else if ((state == 1 || state == 2) && mobileTipDialog && mobileTipDialog->isShowing()) {
        mobileTipDialog->dismiss();
    }
}

// Gives null if the network state is not 3, the user has turned the tip off, a tip is already up
// or the dialog cannot be made.
DialogMessage* ZervaScene::showMobileNetworkTip(cocos2d::Node* over) {
    if (Global::getNetworkState() != 3 || !Global::getShow4GTips() || mobileTipShowing) return nullptr;
    auto* box = DialogMessage::create(over);
    if (!box) return nullptr;
    mobileTipDialog = box;
    // The tip hangs on its page and goes with it unanswered: then it is
    // forgotten here, so nothing reaches for it and the next page warns again.
    box->setOnDeleteCallback([](cocos2d::Node* gone) {
        // The late deletion of an earlier tip must not clear the record of a newer one.
        if (gone != mobileTipDialog) return;
        mobileTipDialog = nullptr;
        mobileTipShowing = false;
    });
    box->setDismissOnTouchOutside(false);
    box->setDismissOnBack(false);
    box->setMessage(Utils::getString("zervascene_4g_tips"));
    box->addButton(
        Utils::getString("zervascene_iam_tuhao"),
        [box](cocos2d::Ref*) {
            Global::setShow4GTips(false);
            box->dismiss();
        },
        false);
    auto* running = Director::getInstance()->getRunningVirtualScene();
    // In a game the second button leaves the game, by an event to that page, where other pages
    // offer a plain cancel.
    if (running && NodeUtils::className(running) == "GameScene") {
        box->addButton(
            Utils::getString("game_menu_exit"),
            [box](cocos2d::Ref*) {
                auto* data = ZervaEventData::create("GAMESCENE_STANDARD_EXITSCENE", 0);
                ui_thread::dispatcher()->dispatchCustomEvent("GAMESCENE_EVENTCUSCOMNAME", data);
                box->dismiss();
            },
            true);
    } else {
        box->addButton(Utils::getString("common_cancel"), true);
    }
    // Unlike a tip that goes unanswered with its page, a dismissed one also turns the setting off,
    // so no page warns again until it is turned on.
    box->setDismissCallback([](Dialog*) {
        mobileTipShowing = false;
        Global::setShow4GTips(false);
        mobileTipDialog = nullptr;
        return true;
    });
    box->show();
    mobileTipShowing = true;
    return box;
}
