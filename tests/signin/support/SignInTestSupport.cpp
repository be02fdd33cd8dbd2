/*
 * Runs the client in the test process against a service started for the case. SetUp points files,
 * profile, lobby address and certificates at that service before a scene exists, and run() then
 * puts a welcome scene on the director. The input helpers inject keys, pad buttons and taps and
 * pump frames so the scene handles them. The lookups read the outcome from the node tree, the
 * captured log and the requests the service recorded. Much of the state is process-wide, so SetUp
 * and TearDown both reset it. TearDown waits for running work before it destroys what that work
 * uses, and stops the service near the end.
 */
#include "SignInTestSupport.h"


#include "2d/CCScene.h"
#include "2d/CCSpriteFrameCache.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "core/ChatStore.h"
#include "core/CoreSettings.h"
#include "core/DBUtils.h"
#include "core/Global.h"
#include "api_support/ProgramStrings.h"
#include "core/MD5.h"
#include "core/MyUser.h"
#include "core/SignInState.h"
#include "core/UserProfile.h"
#include "core/WorkThread.h"
#include "gamepad/HelperServer.h"
#include "lobby/GLS.h"
#include "net/HttpWorker.h"
#include "net/localserver/WechatLoginState.h"
#include "platform/CCFileUtils.h"
#include "signin/HomePageScene.h"
#include "signin/LoginLayer.h"
#include "signin/WelcomMultiplex.h"
#include "signin/WelcomScene.h"
#include "speedtest/RegionManager.h"
#include "start/PrecedeList.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FaithIconTable.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIWidget.h"
#include "ui/ZervaScene.h"

namespace signin_test {

using cocos2d::Director;

namespace {
// Connect and button events carry the same name, id and fingerprint, so they count as one pad;
// padDown looks the pad up by this id.
constexpr char kPadName[] = "Test pad";
constexpr int kPadId = 1;
constexpr char kPadFingerprint[] = "test-pad-1";
}  // namespace

// Dialog searches start here and not at the running virtual scene, so they also find dialogs
// attached to the window above the page.
cocos2d::Node* windowScene() { return Director::getInstance()->getRunningScene(); }

// A failed ASSERT leaves SetUp at once. GoogleTest then skips the case's body but still runs
// TearDown, so TearDown has to cope with a half-built set-up.
void SignInTest::SetUp() {
    ASSERT_FALSE(webapi_test::scratchRoot().empty());
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    files->setWritablePath(webapi_test::scratchRoot() + "/writable/");
    files->addSearchPath(ZERVA_GENERATED_RESOURCE_DIR);
    files->addSearchPath(ZERVA_SOURCE_DIR "/Resource/res");
    std::string error;
    ASSERT_TRUE(service.start(&error)) << error;

    UserProfile* profile = UserProfile::getInstance();
    profile->setOptionWebURL(service.webUrl());
    // An empty token and device id mean no stored sign-in. A case that wants one calls
    // storeDemoSignIn() afterwards, before it runs its scene.
    profile->setAccountLoginToken("");
    profile->setDeviceId("");
    setPreviousVersion("");
    setChannel("zerva");
    // The machine's ids and the platform name, as the launch reads them.
    std::string versionError;
    ASSERT_TRUE(Global::loadVersionInfo(&versionError)) << versionError;
    MyUser::reset();
    // The lobby's address as an earlier start-up left it (a sign-out's
    // welcome scene asks for no device information).
    Global::setGlsHost("127.0.0.1");
    Global::setGlsPort(service.lobbyPort());
    // The service's lobby and IM speak TLS with the test authority.
    CoreSettings::setTlsCaFile(ImTestServer::caFile());
    // Its pages come from its media server, as the settings it writes list them.
    const Json::Value settings = service.clientSettings();
    // The settings object is const, so a missing key reads as a null value, the loop runs zero
    // times and the host list ends up empty.
    std::vector<std::string> pageHosts;
    for (const Json::Value& host : settings["web_page_hosts"]) pageHosts.push_back(host.asString());
    CoreSettings::setWebPageHosts(pageHosts);
    // These variables live outside the fixture and keep their values from one case to the next, so
    // they are put back by hand.
    splashFinished = true;
    homeReloadPending = false;
    registeredAccount.clear();
    wechatBindUnionId.clear();
    wechatBindUnionIdType.clear();
    WechatLoginState::getInstance().cancel();
    FaithIconTable::clear();
    RegionManager::getInstance()->setRegions({});
    CoreSettings::setWechatLoginUrl("");

    cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");
    ASSERT_TRUE(webapi_test::loadProgramStrings());
    cocos2d::InputInjector::getInstance()->reset();
    FocusInputState::inputMode = 1;
    GLS::createInstance(GLS::Environment{});
    // The home page starts the phone server: on this machine only.
    HelperServer::setDefaultBindAddress("127.0.0.1");
}

void SignInTest::TearDown() {
    // No run of the sign-in writes a password, its digest, a login token or
    // a WeChat identity into the log.
    const std::string secrets[] = {kDemoPassword, MD5::hexDigest(kDemoPassword), kFriendPassword,
                                   MD5::hexDigest(kFriendPassword), kDemoToken, "tok-", "wx-union-", "wx-app-union"};
    // The search matches anywhere in a line, so a prefix such as "tok-" catches every value that
    // begins with it. "demo-token-1" does not contain "tok-", which is why the demo token has its
    // own entry. Lines logged later in TearDown are not looked at.
    for (const std::string& line : log->lines()) {
        for (const std::string& secret : secrets) {
            EXPECT_EQ(line.find(secret), std::string::npos) << "a secret in the log: " << line;
        }
    }
    // A start chain left running (a watch or start the case set off) ends
    // with the director it runs on: let it report and free its items first.
    EXPECT_TRUE(pumpUntil([] { return PrecedeList::liveCount() == 0; })) << "a start chain outlived the case";
    // So do waiting dialogs' tasks (their closing step needs the director).
    pumpUntil([] { return DialogWaiting::workingCount() == 0; }, std::chrono::seconds(5));
    // The order matters: GLS is shut down first, but its object is destroyed only after the worker
    // thread is gone, so it still exists while that thread ends.
    DBUtils::close();
    GLS::shutdownInstance();
    WorkThread::destroyInstance();
    GLS::destroyInstance();
    FocusManager::destroyInstance();
    ToastManager::destroyInstance();
    cocos2d::InputInjector::getInstance()->reset();
    cocos2d::Controller::removeAllControllers();
    HttpWorker::destroyInstance();
    // Gives work already queued on the director two frames to run while the profile and the
    // service still exist.
    pump.frames(2);
    WechatLoginState::getInstance().cancel();
    CoreSettings::setWechatLoginUrl("");
    CoreSettings::setWebPageHosts({});
    ZervaScene::resetProcessState();
    ZervaScene::hooks() = ZervaSceneHooks{};
    ChatStore::get().clear();
    MyUser::setAccountId(-1);
    UserProfile::destroyInstance();
    service.stop();
    std::string problems;
    for (const auto& p : service.problems()) problems += "  " + p + "\n";
    EXPECT_TRUE(service.problems().empty()) << "answers that do not fit the client:\n" << problems;
}

// Passes on a whole version record, not just the channel: name, code, build time and frame rate
// take these fixed values with every call.
void SignInTest::setChannel(const std::string& channel) {
    Global::VersionInfo info;
    info.channelName = channel;
    info.versionName = kVersionName;
    info.versionCode = kVersionCode;
    info.buildTime = "2026-01-01 00:00:00";
    info.renderFps = 30;
    Global::applyVersionInfo(info);
}

void SignInTest::setPreviousVersion(const std::string& name) {
    UserProfile::getInstance()->setCustomPreVersionName(name);
}

void SignInTest::storeDemoSignIn() {
    UserProfile::getInstance()->setDeviceId(kDemoDevice);
    UserProfile::getInstance()->setAccountLoginToken(kDemoToken);
}

void SignInTest::run(WelcomScene* scene) {
    ASSERT_NE(scene, nullptr);
    Director* director = Director::getInstance();
    if (director->getSceneStackSize() > 0) {
        // A case that starts again: the new scene is the only one.
        director->popToRootScene();
        // The pop has to take effect before the replace. With three scenes on the stack, the pop
        // leaves the root and the replace then swaps that root, so one scene remains.
        director->applyPendingScene();
        director->replaceScene(scene);
        director->applyPendingScene();
    } else {
        director->runWithScene(scene);
    }
    // One frame with no time passing brings the scene up before focus navigation starts, and the
    // opening animation does not move.
    pump.step(0);
    FocusManager::getInstance()->start();
}

bool SignInTest::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return pump.settleUntil(done, timeout);
}

// Null when the page on top is of another type or there is no page, so a case can poll it while
// scenes change.
WelcomScene* SignInTest::scene() const {
    return dynamic_cast<WelcomScene*>(Director::getInstance()->getRunningVirtualScene());
}

// Null without a welcome scene or multiplex, or when the enabled layer is not a WelcomLayer.
// loginPanel() relies on this, since a dynamic_cast of null gives null again.
WelcomLayer* SignInTest::shownLayer() const {
    WelcomScene* welcome = scene();
    if (!welcome || !welcome->getMultiplex()) return nullptr;
    return dynamic_cast<WelcomLayer*>(welcome->getMultiplex()->getLayer(welcome->getMultiplex()->getEnabledLayer()));
}

LoginLayer* SignInTest::loginPanel() const { return dynamic_cast<LoginLayer*>(shownLayer()); }

int SignInTest::shownIndex() const {
    WelcomScene* welcome = scene();
    return welcome && welcome->getMultiplex() ? welcome->getMultiplex()->getEnabledLayer() : -1;
}

bool SignInTest::onHomePage() const {
    return dynamic_cast<HomePageScene*>(Director::getInstance()->getRunningVirtualScene()) != nullptr;
}

// Walks the tree depth first and does not descend into a dialog it has found, so a message nested
// inside another is not counted.
std::vector<DialogMessage*> SignInTest::messages() const {
    std::vector<DialogMessage*> found;
    std::function<void(cocos2d::Node*)> search = [&](cocos2d::Node* node) {
        if (!node) return;
        for (cocos2d::Node* child : node->getChildren()) {
            if (auto* dialog = dynamic_cast<DialogMessage*>(child)) {
                found.push_back(dialog);
            } else {
                search(child);
            }
        }
    };
    search(windowScene());
    return found;
}

// Zero or several messages fail the case without ending it and give null, so callers must check
// the pointer before using it.
DialogMessage* SignInTest::onlyMessage() const {
    const std::vector<DialogMessage*> shown = messages();
    EXPECT_EQ(shown.size(), 1u);
    return shown.size() == 1 ? shown[0] : nullptr;
}

std::vector<std::string> SignInTest::toasts() const {
    std::vector<std::string> out;
    for (const std::string& line : log->lines()) {
        // Only lines that start with the six characters "Toast:" count: "Toast:saved" gives
        // "saved", while the same word later in a line is ignored.
        if (line.rfind("Toast:", 0) == 0) out.push_back(line.substr(6));
    }
    return out;
}

void SignInTest::showNextToastAtOnce() { webapi_test::clearShownToasts(); }

// Press and release get a frame each, so the program sees the key held for a frame; a step of 0
// leaves the clock standing.
void SignInTest::stroke(cocos2d::EventKeyboard::KeyCode key) {
    cocos2d::InputInjector::getInstance()->keyPressed(key);
    pump.step(0);
    cocos2d::InputInjector::getInstance()->keyReleased(key);
    pump.step(0);
}

void SignInTest::padKey(int key) {
    padDown(key);
    padUp(key);
}

void SignInTest::padDown(int key) {
    // The first press of a case connects the pad and gives the program a frame to notice it. Later
    // presses find it connected until TearDown removes all controllers.
    if (!cocos2d::Controller::getControllerByDeviceId(kPadId)) {
        cocos2d::Controller::triggerConnectEvent(kPadName, kPadId, kPadFingerprint);
        pump.step(0);
    }
    cocos2d::Controller::triggerButtonEvent(kPadName, kPadId, key, true, kPadFingerprint);
    pump.step(0);
}

// Connects nothing itself, so a padDown() has to come first.
void SignInTest::padUp(int key) {
    cocos2d::Controller::triggerButtonEvent(kPadName, kPadId, key, false, kPadFingerprint);
    pump.step(0);
}

void SignInTest::tapOn(cocos2d::Node* widget) {
    ASSERT_NE(widget, nullptr);
    // The middle is worked out in the widget's own space and then converted: a 200 by 80 widget is
    // tapped at its local point (100, 40), wherever its parents place it.
    const cocos2d::Vec2 centre =
        widget->convertToWorldSpace(cocos2d::Vec2(widget->getContentSize().width / 2, widget->getContentSize().height / 2));
    cocos2d::InputInjector::getInstance()->tap(centre);
    pump.step(0);
    pump.step(0);
}

// Replaces the field's whole text directly, without key events or a change of focus.
void SignInTest::typeInto(cocos2d::ui::Widget* input, const std::string& text) {
    auto* field = dynamic_cast<TextInput*>(input);
    ASSERT_NE(field, nullptr);
    field->setString(text);
}

std::vector<webapitest::WebApiRequest> SignInTest::requestsOf(const std::string& module,
                                                              const std::string& action) const {
    std::vector<webapitest::WebApiRequest> out;
    // The cast lets a const lookup reach webApi(). The list is only read and matches are copied
    // out, so a result does not grow as further requests arrive.
    for (const auto& request : const_cast<localservice::LocalService&>(service).webApi().requests()) {
        if (request.module() == module && request.action() == action) out.push_back(request);
    }
    return out;
}

// Counts from the start of the service and not from this call: to wait for a second request, pass
// 2.
bool SignInTest::waitForRequests(const std::string& module, const std::string& action, size_t count) {
    return pumpUntil([&] { return requestsOf(module, action).size() >= count; });
}

bool SignInTest::logged(const std::string& text) const {
    for (const std::string& line : log->lines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace signin_test
