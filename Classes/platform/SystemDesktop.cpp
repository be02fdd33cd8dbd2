// The desktop window's services: title, icon, input method, full screen and
// mouse confinement around a streamed game, the connectivity watch, and the
// quit-VR button drawn over the running scene.
#include "core/UiThread.h"
#include "platform/System.h"

#include "core/Global.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/WorkThread.h"
#include "ui/DialogMessage.h"
#include "ui/ToastManager.h"

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCScheduler.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLView.h"
#include "ui/UIButton.h"

#include <glog/logging.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include <ifaddrs.h>
#include <net/if.h>

using cocos2d::Director;

namespace {

// ----- game window -----------------------------------------------------------

struct GameWindowState {
    cocos2d::Node* cursor = nullptr; // retained while the game runs
    cocos2d::EventListenerKeyboard* keyboard = nullptr;
    cocos2d::EventListenerMouse* mouse = nullptr;
    std::string savedTitle;
    bool savedImeOpen = false;
    bool altHeld = false;
    bool enterHeld = false;
    bool active = false;
};

GameWindowState& gameWindow() {
    static GameWindowState state;
    return state;
}

System::VirtualCursorFactory& cursorFactory() {
    static System::VirtualCursorFactory factory;
    return factory;
}

struct IconPictures {
    std::string big = "icon/zerva_icon_32.png";
    std::string small = "icon/zerva_icon_16.png";
};

IconPictures& iconPictures() {
    static IconPictures pictures;
    return pictures;
}

int focusWatchTarget; // its address is the scheduler's target for the watch

bool isAltKey(int code) { return code == 16 || code == 17; }
bool isEnterKey(int code) { return code == 10 || code == 35 || code == 164; }

void flipFullScreen() {
    auto* profile = UserProfile::getInstance();
    profile->toggleFullScreen();
    profile->applyFullScreen();
}

void onGameKeyPressed(int code) {
    auto& state = gameWindow();
    if (isAltKey(code)) {
        state.altHeld = true;
    } else if (isEnterKey(code)) {
        state.enterHeld = true;
    }
}

void onGameKeyReleased(int code) {
    auto& state = gameWindow();
    if (isAltKey(code)) {
        if (state.enterHeld) {
            flipFullScreen();
            state.enterHeld = false;
        }
        state.altHeld = false;
    } else if (isEnterKey(code)) {
        if (state.altHeld) {
            flipFullScreen();
            state.altHeld = false;
        }
        state.enterHeld = false;
    }
}

// A window that loses the keyboard gives the mouse back at once; the next
// click in the game confines it again. The loss counts, not the state: a
// window that never had the keyboard (no window manager gave it one) keeps
// its grab.
bool windowHadFocus = true;

void watchWindowFocus(float) {
    auto* view = Director::getInstance()->getOpenGLView();
    if (!view) return;
    const bool focused = view->hasInputFocus();
    const bool lost = windowHadFocus && !focused;
    windowHadFocus = focused;
    if (lost && view->isCursorGrabbed()) view->setCursorGrab(false);
}

void dispatchBackWidgetVisible(bool visible) {
    bool value = visible;
    ui_thread::dispatch("BACKWIDGHT_VISIBLE", &value);
}

// ----- connectivity -----------------------------------------------------------

std::mutex& probeMutex() {
    static std::mutex mutex;
    return mutex;
}

System::NetworkProbe& networkProbe() {
    static System::NetworkProbe probe;
    return probe;
}

// The state last handed to the UI thread. The check runs on the worker, so it
// keeps its own copy instead of reading Global's member across threads; both
// start at "no connection".
std::atomic<int> reportedNetworkState{0};

std::vector<std::string> interfacesWithAddress() {
    std::vector<std::string> names;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return names;
    }
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (it->ifa_addr && (it->ifa_flags & IFF_UP) && (it->ifa_flags & IFF_RUNNING) &&
            !(it->ifa_flags & IFF_LOOPBACK) &&
            (it->ifa_addr->sa_family == AF_INET || it->ifa_addr->sa_family == AF_INET6)) {
            names.emplace_back(it->ifa_name);
        }
    }
    ::freeifaddrs(list);
    return names;
}

std::string readWholeFile(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// /proc/net/ipv6_route: destination, prefix length, source, its prefix,
// next hop, metric, references, use, flags, interface.
bool hasIpv6DefaultRoute(const std::string& table, const std::vector<std::string>& interfaces) {
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refs, use, flags, name;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refs >> use >> flags >>
              name)) {
            continue;
        }
        const unsigned long flagBits = std::strtoul(flags.c_str(), nullptr, 16);
        if (destination == std::string(32, '0') && prefix == "00" && (flagBits & 0x1) && listed(interfaces, name)) {
            return true;
        }
    }
    return false;
}

// ----- quit-VR button -----------------------------------------------------------

const char kQuitVRButtonName[] = "ZERVA_CLIENT_QUIT_VR_BUTTON";
int quitVRFollowTarget;
std::atomic<bool> quitVRButtonShown{false};
cocos2d::ui::Button* quitVRButton = nullptr; // retained while shown

void confirmQuitVR() {
    auto* dialog = DialogMessage::create(nullptr);
    if (!dialog) {
        return;
    }
    dialog->setTitle(Utils::getString("tips_lab"));
    dialog->setMessage(Utils::getString("advset_vrmodetips_quit_vr_dialog"));
    dialog->addButton(
        Utils::getString("common_sure"),
        [dialog](cocos2d::Ref*) {
            dialog->dismiss();
            UserProfile::getInstance()->setCustomVRMode(1);
            // Gone whether or not the VR mode's observer took it away.
            System::showQuitVRButton(false);
        },
        true);
    dialog->addButton(Utils::getString("common_cancel"), [dialog](cocos2d::Ref*) { dialog->dismiss(); }, false);
    dialog->show();
}

// The button stays on top of whatever scene runs, like the native child
// window it replaces: it follows scene changes once per frame.
void placeQuitVRButton(float) {
    if (!quitVRButton) {
        return;
    }
    cocos2d::Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || quitVRButton->getParent() == scene) {
        return;
    }
    quitVRButton->removeFromParent();
    auto* view = Director::getInstance()->getOpenGLView();
    const cocos2d::Size design = view ? view->getDesignResolutionSize() : cocos2d::Size(1920, 1080);
    // Centred at the top edge, 25 points down, as the window had it.
    quitVRButton->setPosition(cocos2d::Vec2(design.width / 2, design.height - 25 - 46));
    scene->addChild(quitVRButton, 1 << 20);
}

} // namespace

// ----- game window --------------------------------------------------------------

void System::setVirtualCursorFactory(VirtualCursorFactory factory) { cursorFactory() = std::move(factory); }

void System::setWindowIconPictures(const std::string& big, const std::string& small) {
    iconPictures() = {big, small};
}

void System::setWindowIcon() {
    auto* view = Director::getInstance()->getOpenGLView();
    if (!view) {
        return;
    }
    // One window icon on this desktop: the larger picture when it exists,
    // else the smaller; a missing picture leaves the icon unset.
    auto* files = cocos2d::FileUtils::getInstance();
    for (const std::string& name : {iconPictures().big, iconPictures().small}) {
        const std::string path = files->fullPathForFilename(name);
        if (!path.empty() && files->isFileExist(path) && view->setWindowIcon(path)) {
            return;
        }
    }
}

void System::setAlphanumericInput() {
    // Plain key input: no composition window until a text field asks for it.
    if (auto* view = Director::getInstance()->getOpenGLView()) {
        view->setIMEKeyboardState(false);
    }
}

void System::onGameSceneEnter(cocos2d::Node* scene, const GameWindowInfo& info) {
    auto& state = gameWindow();
    if (state.active) {
        onGameSceneExit(); // a missed exit must not leave its listeners behind
    }
    if (!scene) {
        return;
    }
    state.active = true;
    dispatchBackWidgetVisible(false);

    if (cursorFactory()) {
        if (cocos2d::Node* cursor = cursorFactory()(info.pictureWidth, info.pictureHeight)) {
            cursor->retain();
            state.cursor = cursor;
            scene->addChild(cursor, 100);
            cursor->setPosition(cocos2d::Vec2::ZERO);
        }
    }

    auto* view = Director::getInstance()->getOpenGLView();
    if (view) {
        state.savedTitle = view->getViewName();
        view->setViewName(info.gameName);
        state.savedImeOpen = view->isIMEKeyboardOpen();
        view->setIMEKeyboardState(false);
    }
    state.altHeld = false;
    state.enterHeld = false;

    ToastManager::showKey("game_some_tips");
    UserProfile::getInstance()->applyFullScreen();

    auto* dispatcher = scene->getEventDispatcher();
    state.keyboard = cocos2d::EventListenerKeyboard::create();
    state.keyboard->onKeyPressed = [](cocos2d::EventKeyboard::KeyCode code, cocos2d::Event*) {
        onGameKeyPressed(static_cast<int>(code));
    };
    state.keyboard->onKeyReleased = [](cocos2d::EventKeyboard::KeyCode code, cocos2d::Event*) {
        onGameKeyReleased(static_cast<int>(code));
    };
    state.keyboard->retain();
    dispatcher->addEventListenerWithFixedPriority(state.keyboard, -1);

    state.mouse = cocos2d::EventListenerMouse::create();
    state.mouse->onMouseDown = [](cocos2d::EventMouse*) {
        if (auto* current = Director::getInstance()->getOpenGLView()) {
            current->setCursorGrab(true);
        }
    };
    state.mouse->onMouseUp = [](cocos2d::EventMouse*) {};
    state.mouse->onMouseMove = [](cocos2d::EventMouse*) {};
    state.mouse->onMouseScroll = [](cocos2d::EventMouse*) {};
    state.mouse->retain();
    dispatcher->addEventListenerWithSceneGraphPriority(state.mouse, scene);

    windowHadFocus = view ? view->hasInputFocus() : true;
    // Each frame, but a frame comes for a change of focus anyway (the
    // window's event ends a rest): in between the watch leaves the loop at rest.
    auto* scheduler = Director::getInstance()->getScheduler();
    scheduler->schedulePerFrame(watchWindowFocus, &focusWatchTarget, 0, false);
    scheduler->setUpdateIdleTest(&focusWatchTarget, [] {
        auto* current = Director::getInstance()->getOpenGLView();
        return !current || current->hasInputFocus() == windowHadFocus;
    });
}

void System::onGameSceneExit() {
    auto& state = gameWindow();
    if (!state.active) {
        return;
    }
    state.active = false;
    auto* director = Director::getInstance();
    director->getScheduler()->unscheduleUpdate(&focusWatchTarget);
    auto* dispatcher = director->getEventDispatcher();
    if (state.mouse) {
        dispatcher->removeEventListener(state.mouse);
        state.mouse->release();
        state.mouse = nullptr;
    }
    if (state.keyboard) {
        dispatcher->removeEventListener(state.keyboard);
        state.keyboard->release();
        state.keyboard = nullptr;
    }
    dispatchBackWidgetVisible(true);
    if (auto* view = director->getOpenGLView()) {
        view->setViewName(state.savedTitle);
        view->setIMEKeyboardState(state.savedImeOpen);
        view->setCursorGrab(false);
        // Windowed whatever the stored choice; the next game applies it again.
        view->setWindowed(UserProfile::kWindowedWidth, UserProfile::kWindowedHeight);
    }
    state.savedTitle.clear();
    if (state.cursor) {
        state.cursor->removeFromParent();
        state.cursor->release();
        state.cursor = nullptr;
    }
}

// ----- connectivity ---------------------------------------------------------------

void System::setNetworkProbe(NetworkProbe probe) {
    std::lock_guard<std::mutex> lock(probeMutex());
    networkProbe() = std::move(probe);
}

int System::networkStateFromRoutes(const std::string& routeTable, const std::vector<std::string>& interfaces) {
    std::istringstream lines(routeTable);
    std::string line;
    std::getline(lines, line); // column titles
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, flags, refCount, use, metric, mask;
        if (!(fields >> name >> destination >> gateway >> flags >> refCount >> use >> metric >> mask)) {
            continue;
        }
        const unsigned long flagBits = std::strtoul(flags.c_str(), nullptr, 16);
        if (destination == "00000000" && mask == "00000000" && (flagBits & 0x1) && listed(interfaces, name)) {
            return 1;
        }
    }
    return 0;
}

int System::readNetworkState() {
    const std::vector<std::string> interfaces = interfacesWithAddress();
    if (interfaces.empty()) {
        return 0;
    }
    if (networkStateFromRoutes(readWholeFile("/proc/net/route"), interfaces) == 1) {
        return 1;
    }
    return hasIpv6DefaultRoute(readWholeFile("/proc/net/ipv6_route"), interfaces) ? 1 : 0;
}

void System::checkNetworkState() {
    NetworkProbe probe;
    {
        std::lock_guard<std::mutex> lock(probeMutex());
        probe = networkProbe();
    }
    const int state = probe ? probe() : readNetworkState();
    if (reportedNetworkState.exchange(state) != state) {
        ui_thread::post([state] { Global::setNetworkState(state); });
    }
    WorkThread::getInstance()->postDelayed([] { System::checkNetworkState(); }, 2000);
}

// ----- quit-VR button ---------------------------------------------------------------

void System::showQuitVRButton(bool show) {
    if (quitVRButtonShown.exchange(show) == show) {
        return;
    }
    auto* scheduler = Director::getInstance()->getScheduler();
    if (!show) {
        scheduler->unscheduleUpdate(&quitVRFollowTarget);
        if (quitVRButton) {
            quitVRButton->removeFromParent();
            quitVRButton->release();
            quitVRButton = nullptr;
        }
        LOG(INFO) << "Quit-VR button removed";
        return;
    }
    auto* files = cocos2d::FileUtils::getInstance();
    const std::string picture = "image/quit_vr_button.png";
    quitVRButton = files->isFileExist(files->fullPathForFilename(picture)) ? cocos2d::ui::Button::create(picture)
                                                                           : cocos2d::ui::Button::create();
    if (!quitVRButton) {
        quitVRButtonShown = false;
        return;
    }
    quitVRButton->retain();
    quitVRButton->setName(kQuitVRButtonName);
    quitVRButton->ignoreContentAdaptWithSize(false);
    quitVRButton->setContentSize(cocos2d::Size(90, 92));
    // Confirmation on release, as the native button had it.
    quitVRButton->addClickEventListener([](cocos2d::Ref*) { confirmQuitVR(); });
    placeQuitVRButton(0);
    // It follows the running scene; between scene changes (which tick by
    // themselves) it has nothing to do.
    scheduler->schedulePerFrame(placeQuitVRButton, &quitVRFollowTarget, 0, false);
    scheduler->setUpdateIdleTest(&quitVRFollowTarget, [] {
        cocos2d::Scene* scene = Director::getInstance()->getRunningScene();
        return !quitVRButton || !scene || quitVRButton->getParent() == scene;
    });
    LOG(INFO) << "Quit-VR button shown";
}

bool System::isQuitVRButtonShown() { return quitVRButtonShown; }
