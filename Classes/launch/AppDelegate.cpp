#include "launch/AppDelegate.h"

#include "account/AccountPages.h"
#include "arena/ArenaPages.h"
#include "battle/BattlePages.h"
#include "catalogue/CataloguePages.h"
#include "chat/ChatPages.h"
#include "detail/DetailPages.h"
#include "game/GameServices.h"
#include "gamepad/GamepadPages.h"
#include "ingame/GameAudioSettingDialog.h"
#include "ingame/InGamePages.h"
#include "lobby/LobbyServices.h"
#include "ninja/NinjaPages.h"
#include "profile/ProfilePages.h"
#include "purchase/PurchasePages.h"
#include "recharge/RechargePages.h"
#include "saves/SavesPages.h"
#include "settings/SettingsPages.h"
#include "signin/GoAnyWhere.h"
#include "signin/HomePages.h"
#include "signin/LoginExpiredHandler.h"
#include "speedtest/SpeedTestServices.h"
#include "start/StartPages.h"
#include "tasks/TasksPages.h"
#include "userinfo/UserInfoPages.h"
#include "vgc/VgcPages.h"
#include "video/VideoPages.h"

#include "core/CoreSettings.h"
#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/ImSystem.h"
#include "core/Global.h"
#include "core/LanguageManager.h"
#include "core/LogManager.h"
#include "core/ReddotManager.h"
#include "core/RemoteConfig.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/WorkThread.h"
#include "gamepad/JoystickManager.h"
#include "lobby/GLS.h"
#include "net/HttpResponseCache.h"
#include "net/HttpSettings.h"
#include "net/HttpWorker.h"
#include "net/NetImageCache.h"
#include "net/localserver/HttpServerUtils.h"
#include "net/localserver/PageActionServices.h"
#include "platform/System.h"
#include "signin/WelcomScene.h"
#include "speedtest/RegionManager.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"

#include "2d/CCSprite.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "platform/CCFileUtils.h"
#include "platform/CCFrameWake.h"
#include "platform/CCGLView.h"
#include "platform/CCGLViewImpl.h"

#include "tarnix/log/Library.h"
#include "voice/GCloudVoice.h"

#include <glog/logging.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace {

// "1" keeps every level of the log from the start, as the debug option does,
// without its frame statistics (scripts/run-local sets it for the demo).
const char* const kVerboseLogVariable = "ZERVA_VERBOSE_LOG";

AppDelegate::StepObserver& stepObserver() {
    static AppDelegate::StepObserver observer;
    return observer;
}

void step(const char* name) {
    LOG(INFO) << "AppDelegate: " << name;
    if (stepObserver()) {
        stepObserver()(name);
    }
}

// The team voice engine: the app of the build's channel from the settings
// (its key stays on this machine) with the user's open id, and our voice
// server.
void voiceSetAppInfo(const CoreSettings::VoiceApp& app, const std::string& openId) {
    LOG(INFO) << "Voice engine app " << app.appId << ", open id " << openId;
    auto* engine = gcloud_voice::GetVoiceEngine();
    engine->SetAppInfo(app.appId.c_str(), app.appKey.c_str(), openId.c_str());
    engine->SetServerInfo(CoreSettings::getVoiceServer().c_str(), CoreSettings::getTlsCaFile().c_str());
}
void voiceInit() {
    // Its notifications end the window loop's rest: the pages that poll it
    // rest between them.
    gcloud_voice::GetVoiceEngine()->SetWaker([] { cocos2d::FrameWake::workPosted(); });
    const int code = gcloud_voice::GetVoiceEngine()->Init();
    if (code != 0) LOG(ERROR) << "Voice engine init failed: " << code;
}
void voicePause() { gcloud_voice::GetVoiceEngine()->Pause(); }
void voiceResume() { gcloud_voice::GetVoiceEngine()->Resume(); }

} // namespace

void AppDelegate::setStepObserver(StepObserver observer) { stepObserver() = std::move(observer); }

void AppDelegate::registerSubsystems() {
    // The shared floor reaches the subsystems only through what they register
    // here: their pages, and the services the floor's code asks for.
    registerAccountPages();
    registerArenaPages();
    registerBattlePages();
    registerCataloguePages();
    registerChatPages();
    registerDetailPages();
    registerGameServices();
    registerGamepadPages();
    registerHomePages();
    registerInGamePages();
    registerLobbyServices();
    registerNinjaPages();
    registerProfilePages();
    registerPurchasePages();
    registerRechargePages();
    registerSavesPages();
    registerSettingsPages();
    registerSpeedTest();
    registerStartPages();
    registerTasksPages();
    registerUserInfoPages();
    registerVgcPages();
    registerVideoPages();
}

AppDelegate::AppDelegate(std::vector<std::string> extraSearchPaths) : extraSearchPaths_(std::move(extraSearchPaths)) {
    Tarnix::Init();
    LogManager::getInstance();
    LogManager::getInstance()->init("ZervaClient");
    LogManager::getInstance();
    LogManager::getInstance()->start();
    LOG(INFO) << Tarnix::TarnixVersion();
}

void AppDelegate::initGLContextAttrs() {
    // Stencil for the clipping widgets, depth for the off-screen captures.
    cocos2d::GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    cocos2d::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::fail(const std::string& reason) {
    startupError_ = reason;
    LOG(ERROR) << "Start-up failed: " << reason;
    cocos2d::Director::getInstance()->end();
    return false;
}

// The launch, step by step; the step observer sees every step's name in this order.
bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = cocos2d::Director::getInstance();
    auto* files = cocos2d::FileUtils::getInstance();

    // Sprite debug outlines: the engine has them as a constant, always off.
    static_assert(!cocos2d::Sprite::SPRITE_DEBUG_DRAW, "sprite debug outlines stay off");

    addSearchPaths();
    step("string table");
    if (!LanguageManager::getInstance()->loadLanguage("zh-CN")) {
        return fail(LanguageManager::getInstance()->lastError());
    }

    step("folders");
    files->createDirectory(files->getWritablePath() + "Temp/");
    files->createDirectory(files->getWritablePath() + "Voice/");

    step("subsystems");
    registerSubsystems();
    startServices();

    step("connectivity check");
    System::checkNetworkState();

    director->setAnimationInterval(1.0f / 30);
    step("version file");
    std::string versionError;
    if (!Global::loadVersionInfo(&versionError)) {
        return fail(versionError);
    }

    step("start count");
    auto* profile = UserProfile::getInstance();
    countTodaysStart(Utils::formatDate(Utils::getTime()));
    profile->setCustomHackTestSpeed(0);

    openWindow();
    step("local HTTP server");
    // Links from embedded pages open through the one desktop opener.
    PageActionServices::setUrlOpener([](const std::string& url) { System::openUrl(url); });
    try {
        httpServerThread_ = std::make_unique<std::thread>(&AppDelegate::runHttpServer, this);
    } catch (const std::system_error& e) {
        return fail(std::string("cannot start the local HTTP server thread: ") + e.what());
    }

    step("sprite sheet");
    cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");

    step("analytics question");
    Utils::requestAnalyticsPermission();

    step("VR mode");
    if (profile->getCustomVRMode() == 2) {
        profile->setCustomVRMode(1);
    }
    profile->setCustomVRTypeMode(profile->getCustomVRTypeMode());

    step("voice engine");
    const std::string openId = Global::getHardwareDeviceId() + "---" + Global::getDeviceUuid2();
    voiceSetAppInfo(CoreSettings::getVoiceApp(Global::getChannelName() == "saltero"), openId);
    voiceInit();

    step("welcome scene");
    director->runWithScene(WelcomScene::create());

    step("database");
    // Opened on the worker: a first start makes the file's tables there, and
    // the window never waits for the disk's flushes.
    DBUtils::openAsync();

    step("input method");
    System::setAlphanumericInput();

    launched_ = true;
    return true;
}

void AppDelegate::addSearchPaths() {
    step("search paths");
    auto* files = cocos2d::FileUtils::getInstance();
    files->addSearchPath("res", false);
    files->addSearchPath("../res", false);
    files->addSearchPath("../../Resource/res", false);
    for (const auto& path : extraSearchPaths_) {
        files->addSearchPath(path, false);
    }
    files->addSearchResolutionsOrder("1080", false);
}

// The singletons every page leans on, made on the UI thread before any page opens.
void AppDelegate::startServices() {
    step("NetImageCache");
    NetImageCache::getInstance();
    step("HttpResponseCache");
    HttpResponseCache::getInstance();
    step("UserProfile");
    UserProfile::getInstance();
    // The desktop's quit-VR button stands while VR mode is on.
    UserProfile::setVRModeObserver([](int mode) { System::showQuitVRButton(mode == 2); });
    GameAudioSettingDialog::restoreSavedLevels();
    step("RegionManager");
    RegionManager::getInstance();
    step("HttpWorker");
    // The service's own authority, which the lobby, game and messaging links
    // trust, is trusted by its web API, pictures and downloads too.
    HttpSettings::setCaFile(CoreSettings::getTlsCaFile());
    HttpWorker::getInstance();
    installLoginExpiredHandler();
    step("WorkThread");
    WorkThread::getInstance();
    ImSystem::installSignInHooks();
    step("GLS");
    GLS::getInstance();
    step("controller discovery");
    cocos2d::Controller::startDiscoveryController();
    step("FocusManager");
    FocusManager::getInstance();
    FocusManager::getInstance()->start();
    step("ToastManager");
    ToastManager::getInstance();
    step("JoystickManager");
    JoystickManager::getInstance();
    JoystickManager::getInstance()->startListening();
    step("ReddotManager");
    ReddotManager::getInstance();
    step("RemoteConfig");
    RemoteConfig::getInstance();
    RemoteConfig::load();
}

// The window (or the headless view) at the design size, and how much is logged.
void AppDelegate::openWindow() {
    step("window");
    auto* director = cocos2d::Director::getInstance();
    auto* view = director->getOpenGLView();
    if (!view) {
        // A window when a display is there, else the headless view.
        view = cocos2d::GLViewImpl::createWithRect(Utils::getString("app_name"), cocos2d::Rect(0, 0, 1280, 720));
        view->setFrameZoomFactor(1.0f);
        director->setOpenGLView(view);
        System::setWindowIcon();
    } else {
        // The engine's loop makes a view before the launch; it gets the
        // program's title all the same.
        view->setViewName(Utils::getString("app_name"));
        System::setWindowIcon();
    }
    view->setDesignResolutionSize(1920, 1080, cocos2d::ResolutionPolicy::SHOW_ALL);

    director->setDisplayStats(true);
    if (!UserProfile::getInstance()->getOptionDebugLogPrint()) {
        // From here on only warnings and errors are logged, unless the debug
        // option is switched on.
        LogManager::getInstance()->close();
        director->setDisplayStats(false);
    }
    if (const char* verbose = std::getenv(kVerboseLogVariable); verbose && std::string(verbose) == "1") {
        // The local demo reads every web API call in the log without the
        // debug option, whose frame statistics would stand over every screen.
        LogManager::getInstance()->start();
    }
    director->setClearColor(cocos2d::Color4F(0, 0, 0, 0));
}

void AppDelegate::countTodaysStart(const std::string& today) {
    auto* profile = UserProfile::getInstance();
    if (today != profile->getClientStartTime()) {
        profile->setClientStartTime(today);
        profile->setClientStartCount(1);
    } else {
        profile->setClientStartCount(profile->getClientStartCount() + 1);
    }
}

void AppDelegate::applicationDidEnterBackground() {
    cocos2d::Director::getInstance()->stopAnimation();
    voicePause();
}

void AppDelegate::applicationWillEnterForeground() {
    cocos2d::Director::getInstance()->startAnimation();
    voiceResume();
}

void AppDelegate::runHttpServer() {
    HttpServerUtils* server = nullptr;
    {
        std::lock_guard<std::mutex> lock(httpServerMutex_);
        if (httpServerStopping_) {
            return;
        }
        if (!httpServer_) {
            httpServer_ = std::make_unique<HttpServerUtils>();
        }
        server = httpServer_.get();
    }
    // Returns when the server is stopped, or at once when it cannot bind.
    if (!server->start()) {
        LOG(WARNING) << "Local HTTP server did not start";
    }
}

AppDelegate::~AppDelegate() {
    // From here on what the database is asked to keep waits for its close,
    // and goes to the disk in one commit there.
    DBUtils::holdWritesForClose();
    // The messaging link goes first, so its thread never outlives the
    // services it calls; what it received is filed into the conversations,
    // which the database keeps next.
    step("messaging");
    ImSystem::TIMUninit();
    step("close database");
    // What the conversations hold is the account's history at its next
    // start: the service may no longer return it.
    ChatStore::get().keepHeld();
    DBUtils::close();
    step("stop local HTTP server");
    {
        std::lock_guard<std::mutex> lock(httpServerMutex_);
        httpServerStopping_ = true;
        if (httpServer_) {
            httpServer_->stop(); // kept when it comes before the loop runs
        }
    }
    if (httpServerThread_ && httpServerThread_->joinable()) {
        httpServerThread_->join();
    }
    httpServerThread_.reset();
    httpServer_.reset();
    step("SpriteFrameCache");
    cocos2d::SpriteFrameCache::destroyInstance();
    step("ReddotManager");
    ReddotManager::destroyInstance();
    step("JoystickManager");
    JoystickManager::destroyInstance();
    step("ToastManager");
    ToastManager::destroyInstance();
    step("FocusManager");
    if (FocusManager* focus = FocusManager::getInstance()) {
        focus->stop();
    }
    FocusManager::destroyInstance();
    step("controller discovery");
    cocos2d::Controller::stopDiscoveryController();
    // The lobby stops first: a start or reconnect running on its worker
    // returns at once, and nothing starts any more; then the delayed-task
    // worker, whose tasks may still ask the glue for a request.
    step("stop lobby connection");
    GLS::shutdownInstance();
    step("WorkThread");
    WorkThread::destroyInstance();
    step("GLS");
    unregisterLobbyServices();
    // The watch finder listens to the lobby's events through the director.
    action_router::releaseObserveGameFinder();
    GLS::destroyInstance();
    step("HttpWorker");
    HttpWorker::destroyInstance();
    step("RegionManager");
    RegionManager::destroyInstance();
    step("UserProfile");
    UserProfile::destroyInstance();
    step("HttpResponseCache");
    HttpResponseCache::destroyInstance();
    step("NetImageCache");
    NetImageCache::destroy();
    step("LanguageManager");
    LanguageManager::destroyInstance();
    step("RemoteConfig");
    RemoteConfig::destroyInstance();
    step("remove Temp");
    auto* files = cocos2d::FileUtils::getInstance();
    files->removeDirectory(files->getWritablePath() + "Temp/");
    step("LogManager");
    LogManager::getInstance()->destroyInstance();
    step("IM logout");
    ImSystem::ImLogout();
    step("Tarnix");
    Tarnix::Fini();
}
