#include "api_support/WebApiTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "2d/CCScene.h"
#include "2d/CCSpriteFrameCache.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "base/CCInputInjector.h"
#include "api_support/ProgramStrings.h"
#include "core/NodeUtils.h"
#include "renderer/CCImage.h"
#include "ui/BigDialog.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"


namespace webapi_test {

const std::string& scratchRoot() {
    static const std::string root = [] {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "zerva-webapi-XXXXXX").string();
        // Without it the preferences would land in the real home folder.
        if (!mkdtemp(pattern.data())) std::abort();
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            const std::string folder = pattern + "/" + name;
            std::filesystem::create_directories(folder, ec);
            setenv(name, folder.c_str(), 1);
        }
        std::filesystem::create_directories(pattern + "/writable/", ec);
        // ctest starts one process per case: each takes its folder along at
        // exit, after everything made later has been destroyed.
        static std::string made;
        static pid_t owner = 0;
        made = pattern;
        owner = getpid();
        std::atexit([] {
            if (getpid() != owner) return;  // a forked child leaves it to its parent
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return pattern;
    }();
    return root;
}

namespace {
// ctest runs one case per process: a case that reaches the preferences before
// anything asked for the scratch root would otherwise write the real home.
[[maybe_unused]] const bool scratchReadyAtStart = !scratchRoot().empty();
}  // namespace

namespace {

void collect(cocos2d::Node* node, std::vector<cocos2d::Node*>& out) {
    for (cocos2d::Node* child : node->getChildren()) {
        out.push_back(child);
        collect(child, out);
    }
}

}  // namespace

std::vector<cocos2d::Node*> PageSession::everything() const {
    std::vector<cocos2d::Node*> nodes;
    if (cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene()) collect(scene, nodes);
    return nodes;
}

cocos2d::ZervaVirtualScene* PageSession::runningPage() const {
    return cocos2d::Director::getInstance()->getRunningVirtualScene();
}

std::vector<std::string> PageSession::toasts() const {
    std::vector<std::string> texts;
    for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
        if (auto* toast = dynamic_cast<Toast*>(child)) texts.push_back(textOf(toast));
    }
    return texts;
}

std::vector<DialogMessage*> PageSession::messages() const { return shownOf<DialogMessage>(); }

void clearShownToasts() {
    std::vector<cocos2d::Node*> found;
    for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
        if (dynamic_cast<Toast*>(child)) found.push_back(child);
    }
    for (cocos2d::Node* toast : found) toast->removeFromParent();
    ToastManager::destroyInstance();
}

void PageSession::clearToasts() {
    clearShownToasts();
    pump.frames(1);
}

void touchCentre(cocos2d::testing::FramePump& pump, cocos2d::Node* widget) {
    ASSERT_NE(widget, nullptr);
    const WorldFrame frame = NodeUtils::getWorldFrame(widget);
    const cocos2d::Vec2 centre(frame.centerX, frame.centerY);
    cocos2d::InputInjector::getInstance()->touchBegan(0, centre);
    pump.frames(1);
    cocos2d::InputInjector::getInstance()->touchEnded(0, centre);
    pump.frames(1);
}

void PageSession::click(cocos2d::Node* widget) { touchCentre(pump, widget); }

std::string commonSuffix() { return "&hwdeviceid=" + NetEnvironment::hardwareDeviceId() + "&language=zh"; }

std::string queryOf(const std::string& url) {
    static const std::string kMarker = "/api.php?";
    const auto at = url.find(kMarker);
    return at == std::string::npos ? "<no /api.php?>" + url : url.substr(at + kMarker.size());
}

namespace {
// glog hands a sink to the logging threads under a lock of its own, which
// ThreadSanitizer does not see (its calls are left out): this count carries
// each sink's start to them, and the sink's own lock taken at its end
// brings their last line back.
std::atomic<int> logCapturesStarted{0};
}  // namespace

LogCapture::LogCapture() {
    logCapturesStarted.fetch_add(1, std::memory_order_release);
    google::AddLogSink(this);
}

LogCapture::~LogCapture() {
    google::RemoveLogSink(this);
    std::lock_guard<std::mutex> lock(mutex_);
}

void LogCapture::send(google::LogSeverity, const char*, const char*, int, const struct ::tm*, const char* message,
                      size_t length) {
    logCapturesStarted.load(std::memory_order_acquire);
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.emplace_back(message, length);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

void WebApiSession::setUp(ProfileKeys keys) {
    ASSERT_FALSE(scratchRoot().empty());
    cocos2d::FileUtils::getInstance()->setWritablePath(scratchRoot() + "/writable/");
    ASSERT_TRUE(api.start());
    UserProfile* profile = UserProfile::getInstance();
    profile->setOptionWebURL(api.baseUrl());
    if (keys == ProfileKeys::SignedIn) {
        profile->setDeviceId(kDevice);
        profile->setAccountLoginToken(kToken);
    }
    ptc::setLoginExpiredHandler([this](const std::string& msg) { expired.push_back(msg); });
}

namespace {

bool transfersEnded() {
    HttpWorker* worker = HttpWorker::getInstance();
    return worker->transferCount() == 0 && worker->pendingCount() == 0;
}

}  // namespace

void WebApiSession::tearDown() {
    ptc::setLoginExpiredHandler(nullptr);
    // Requests still under way answer first: a transfer the worker's end
    // cuts off gets no callback, and whatever waited for it (a waiting
    // dialog's worker, a page held for the answer) would outlive the case.
    // So do waiting dialogs' tasks: a closing step posted after the
    // director has gone would keep its page for good.
    pumpUntil([] { return transfersEnded() && DialogWaiting::workingCount() == 0; }, std::chrono::seconds(5));
    pump.frames(2);
    HttpWorker::destroyInstance();
    api.stop();
    pump.frames(2);
    UserProfile::destroyInstance();
}

bool WebApiSession::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return pump.runUntil(done, timeout);
}

bool pumpUntilAnswered(cocos2d::testing::FramePump& pump, PumpClock clock) {
    // The worker posts a finished transfer's callback before it lets the
    // transfer go: once it is idle and the UI thread has run what was posted
    // to it, the callbacks have run.
    // A frame first: what the step before asked for at the next frame (a
    // scene popped, a tap) goes out before the worker is looked at.
    const double frame = clock == PumpClock::Still ? 0 : pump.frameInterval();
    pump.step(frame);
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    const auto done = [scheduler] { return transfersEnded() && scheduler->pendingFunctionCount() == 0; };
    const bool idle = clock == PumpClock::Still ? pump.settleUntil(done) : pump.runUntil(done);
    pump.step(frame);
    return idle;
}

bool WebApiSession::pumpUntilAnswered() { return webapi_test::pumpUntilAnswered(pump); }

void WebApiSession::runPage(cocos2d::ZervaVirtualScene* page) {
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    files->addSearchPath(ZERVA_GENERATED_RESOURCE_DIR);
    files->addSearchPath(ZERVA_SOURCE_DIR "/Resource/res");
    cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");
    ASSERT_TRUE(webapi_test::loadProgramStrings());
    cocos2d::InputInjector::getInstance()->reset();
    cocos2d::Director::getInstance()->runWithScene(page);
    pump.frames(1);
    FocusManager::getInstance()->start();
}

void WebApiSession::leavePage() {
    FocusManager::destroyInstance();
    ToastManager::destroyInstance();
    cocos2d::InputInjector::getInstance()->reset();
}

void WebApiSession::stroke(cocos2d::EventKeyboard::KeyCode key) {
    cocos2d::InputInjector::getInstance()->keyPressed(key);
    pump.frames(1);
    cocos2d::InputInjector::getInstance()->keyReleased(key);
    pump.frames(1);
}

void WebApiSession::pressFocused(cocos2d::Node* widget) {
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(FocusManager::getFocusedWidget(), widget);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
}

std::string solidPng(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width * height * 4));
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    const auto png = cocos2d::Image::encodePNG(rgba.data(), width, height, false);
    return std::string(png.begin(), png.end());
}

std::string messageOf(DialogMessage* dialog) {
    auto* text = dynamic_cast<cocos2d::ui::Text*>(
        dialog->getContentLayout()->getChildByTag(DialogMessage::kTagMessage));
    return text ? text->getString() : "<no message>";
}

std::vector<std::string> buttonTitles(DialogMessage* dialog) { return buttonTitlesOf(dialog); }

std::vector<std::string> buttonTitles(BigDialog* dialog) { return buttonTitlesOf(dialog); }

std::string textOf(Toast* toast) {
    auto* text = dynamic_cast<cocos2d::ui::Text*>(toast->getChildByTag(Toast::kTextTag));
    return text ? text->getString() : "<no text>";
}

void OfflineUrlFixture::SetUp() {
    cocos2d::FileUtils::getInstance()->setWritablePath(scratchRoot() + "/writable/");
    UserProfile::getInstance()->setOptionWebURL("http://api.test");  // kOfflineBase without "/api.php?"
}

void OfflineUrlFixture::TearDown() { UserProfile::destroyInstance(); }

}  // namespace webapi_test
