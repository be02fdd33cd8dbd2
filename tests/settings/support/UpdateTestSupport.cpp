#include "UpdateTestSupport.h"

#include <filesystem>
#include <fstream>

#include "2d/CCScene.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "testing/Patience.h"
#include "core/Global.h"
#include "api_support/ProgramStrings.h"
#include "core/MD5.h"
#include "core/NodeUtils.h"
#include "core/WorkThread.h"
#include "net/HttpSettings.h"
#include "net/HttpWorker.h"
#include "platform/CCFileUtils.h"
#include "platform/System.h"
#include "settings/CheckUpdateScene.h"
#include "settings/DownLoadApk.h"
#include "settings/SettingsPages.h"
#include "settings/Updater.h"
#include "settings/ZervaUpdateTipsDialog.h"
#include "ui/DialogPanel.h"
#include "ui/UIText.h"
#include "ui/Toast.h"
#include "ui/ZervaScene.h"

namespace update_test {

namespace {

const char* const kPadName = "update test pad";
constexpr int kPadId = 18;

const char* const kWatched[] = {
    "updater_event_checkfinish",      "updater_event_downloadfinish",  "updater_event_downloadfailed",
    "zervaupdatetips_event_yes",      "zervaupdatetips_event_no",      "download_event_downloadfinish",
    "download_event_downloadfailed",
};


std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string entry(int ver, const std::string& name, const std::string& desc, const std::string& url,
                  const std::string& md5, int force) {
    return "{\"ver\":" + std::to_string(ver) + ",\"name\":" + quoted(name) + ",\"desc\":" + quoted(desc) +
           ",\"url\":" + quoted(url) + ",\"md5\":" + quoted(md5) + ",\"force_update\":" + std::to_string(force) +
           ",\"create_time\":\"2026-12-01\",\"update_time\":\"2026-12-01\"}";
}

} // namespace

void UpdateFixture::SetUp() {
    setUp(webapi_test::ProfileKeys::SignedIn);
    ASSERT_TRUE(files.start());
    HttpSettings::setCaFile(files.caFile());
    Global::VersionInfo version;
    version.channelName = "zerva";
    version.versionName = kRunningName;
    version.versionCode = kRunningVersion;
    version.renderFps = 30;
    Global::applyVersionInfo(version);
    Global::setNetworkState(1);
    // Pages read their texts when they are made, before they run.
    cocos2d::FileUtils::getInstance()->addSearchPath(ZERVA_GENERATED_RESOURCE_DIR);
    cocos2d::FileUtils::getInstance()->addSearchPath(ZERVA_SOURCE_DIR "/Resource/res");
    ASSERT_TRUE(webapi_test::loadProgramStrings());
    Updater::destroyInstance();
    DownLoadApk::destroyInstance();
    ZervaScene::resetProcessState();
    ZervaScene::hooks() = ZervaSceneHooks();
    registerSettingsPages();
    updateFolder = cocos2d::FileUtils::getInstance()->getWritablePath() + "Update/";
    std::error_code ignored;
    std::filesystem::remove_all(updateFolder, ignored);
    std::filesystem::remove_all(NodeUtils::getTempPath(), ignored);
    System::setSpawner([this](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return true;
    });
    watchEvents();
}

void UpdateFixture::TearDown() {
    auto* director = cocos2d::Director::getInstance();
    if (director->getRunningVirtualScene()) {
        director->popToRootScene();
        pump.frames(2);
    }
    for (auto* watcher : watchers) {
        director->getEventDispatcher()->removeEventListener(watcher);
        watcher->release();
    }
    watchers.clear();
    if (padConnected) cocos2d::Controller::removeAllControllers();
    padConnected = false;
    Updater::destroyInstance();
    DownLoadApk::destroyInstance();
    HttpWorker::destroyInstance();
    WorkThread::destroyInstance();
    leavePage();
    files.stop();
    HttpSettings::setCaFile("");
    HttpSettings::setDownloadStallSeconds(0);
    System::setSpawner(nullptr);
    ZervaScene::resetProcessState();
    ZervaScene::hooks() = ZervaSceneHooks();
    Global::setNetworkState(1);
    Global::applyVersionInfo(Global::VersionInfo{});
    tearDown();
}

std::string UpdateFixture::generatedBody(std::uint64_t size) {
    std::string body(size, '\0');
    for (std::uint64_t i = 0; i < size; ++i) body[i] = testserver::HttpTestReply::generatedByte(i);
    return body;
}

std::string UpdateFixture::digestOf(std::uint64_t size) { return MD5::hexDigest(generatedBody(size)); }

void UpdateFixture::changeOneByteOf(const std::string& path, std::uint64_t offset) {
    const auto checkedAt = std::filesystem::last_write_time(path);
    {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekg(static_cast<std::streamoff>(offset));
        const char was = static_cast<char>(file.get());
        file.seekp(static_cast<std::streamoff>(offset));
        file.put(static_cast<char>(was ^ 0x5A));
    }
    std::filesystem::last_write_time(path, checkedAt);
}

void UpdateFixture::serveUpdate(std::uint64_t size) {
    servedSize = size;
    files.setReply("/updates/setup_1.0.1.exe", testserver::HttpTestReply::generatedBody(size));
}

void UpdateFixture::serveStalledUpdate(std::uint64_t size) {
    serveUpdate(size);
    testserver::HttpTestReply stalled = testserver::HttpTestReply::generatedBody(size);
    stalled.stallAfterBodyBytes = 0;
    files.setReply("/updates/setup_1.0.1.exe", stalled);
    HttpSettings::setDownloadStallSeconds(1);
}

CheckUpdateScene* UpdateFixture::openOverAStalledUpdate() {
    serveStalledUpdate(64 * 1024);
    return openOverTheServedUpdate();
}

CheckUpdateScene* UpdateFixture::openOverAnUpdate(std::uint64_t size, const testserver::HttpTestReply& reply) {
    serveUpdate(size);
    files.setReply("/updates/setup_1.0.1.exe", reply);
    return openOverTheServedUpdate();
}

CheckUpdateScene* UpdateFixture::clickUpdateOverASlowUpdate(std::uint64_t size, int pauseMs) {
    testserver::HttpTestReply slow = testserver::HttpTestReply::generatedBody(size);
    slow.pieceSize = 16 * 1024;
    slow.pauseMs = pauseMs;
    CheckUpdateScene* page = openOverAnUpdate(size, slow);
    if (page) click(page->getUpdateButton());
    return page;
}

CheckUpdateScene* UpdateFixture::openOverTheServedUpdate() {
    Global::setNetworkState(0);
    announce(Release{});
    run(ZervaScene::create());
    if (!checkAnswered(0)) return nullptr;
    auto* page = CheckUpdateScene::create();
    cocos2d::Director::getInstance()->pushScene(page);
    pump.frames(2);
    Global::setNetworkState(1);
    return page;
}

OpenerOnPath::OpenerOnPath(Nothing) { System::setSpawner(nullptr); }

OpenerOnPath::OpenerOnPath(const std::string& record, int status) {
    System::setSpawner(nullptr);
    // Only the shell's own printf: PATH holds nothing else.
    path.addScript("xdg-open", "printf '%s\\n' \"$1\" > '" + record + "'\nexit " + std::to_string(status) + "\n");
}

OpenerOnPath::~OpenerOnPath() = default;

std::string UpdateFixture::answerFor(const Release& release, const std::string& fileUrl,
                                     const std::string& fileDigest) {
    const std::string url = release.url.empty() ? fileUrl : release.url;
    const std::string md5 = release.emptyDigest ? "" : (release.md5.empty() ? fileDigest : release.md5);
    return "{\"ret\":0,\"msg\":\"ok\",\"ver\":{\"ip\":\"127.0.0.1\",\"store\":" + std::to_string(release.store) +
           ",\"current\":" + entry(kRunningVersion, kRunningName, "<p>The running client</p>", "", "", 0) +
           ",\"latest\":" + entry(release.ver, release.name, release.desc, url, md5, release.forceUpdate) + "}}";
}

void UpdateFixture::announce(const Release& release) {
    if (servedSize == 0) serveUpdate(4096);
    api.answer("Anony", "client_ver", answerFor(release, updateUrl(), digestOf(servedSize)));
}

size_t UpdateFixture::checksSent() const {
    size_t sent = 0;
    for (const auto& request : api.requests()) sent += request.action() == "client_ver" ? 1 : 0;
    return sent;
}

bool UpdateFixture::checkAnswered(int before) {
    return pumpUntil([&] { return count("updater_event_checkfinish") > before; });
}

int UpdateFixture::count(const std::string& event) const {
    auto found = counts.find(event);
    return found == counts.end() ? 0 : found->second;
}

void UpdateFixture::connectPad() {
    cocos2d::Controller::triggerConnectEvent(kPadName, kPadId, "update-test-pad");
    padConnected = true;
}

void UpdateFixture::padButton(int key, bool down) {
    cocos2d::Controller::triggerButtonEvent(kPadName, kPadId, key, down, "update-test-pad");
}

void UpdateFixture::padKey(int key) {
    padButton(key, true);
    pump.frames(1);
    padButton(key, false);
    pump.frames(2);
}

void UpdateFixture::watchEvents() {
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    // Held here too: a page's exit may take them from the dispatcher.
    for (auto* watcher : watchers) {
        dispatcher->removeEventListener(watcher);
        watcher->release();
    }
    watchers.clear();
    for (const char* name : kWatched) {
        auto* watcher = cocos2d::EventListenerCustom::create(name, [this, name](cocos2d::EventCustom*) { ++counts[name]; });
        // Ahead of the pages' own listeners, so a page that ends the run
        // cannot hide an event.
        dispatcher->addEventListenerWithFixedPriority(watcher, -100);
        watcher->retain();
        watchers.push_back(watcher);
    }
}

void UpdateFixture::run(cocos2d::ZervaVirtualScene* page) {
    ASSERT_NE(page, nullptr);
    runPage(page);
}

ZervaUpdateTipsDialog* UpdateFixture::prompt() const {
    const std::vector<ZervaUpdateTipsDialog*> found = shown<ZervaUpdateTipsDialog>();
    return found.empty() ? nullptr : found.back();
}

std::string UpdateFixture::titleOf(Dialog* dialog) {
    auto* title = dynamic_cast<cocos2d::ui::Text*>(dialog->getContent()->getChildByTag(DialogPanel::kTagTitle));
    return title ? title->getString() : std::string();
}

std::vector<std::string> UpdateFixture::toasts() const {
    std::vector<std::string> texts;
    for (Toast* toast : shown<Toast>()) texts.push_back(webapi_test::textOf(toast));
    return texts;
}

bool UpdateFixture::followAtRest(const std::function<std::string()>& shown, const std::function<bool()>& done,
                                 std::vector<std::string>& seen) {
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    const auto rests = [&] { return scheduler->secondsUntilDue() > 0; };
    if (seen.empty()) seen.push_back(shown());
    while (!done()) {
        if (!cocos2d::testing::waitFor([&] { return !rests(); })) return false;
        pump.frames(1);
        if (shown() != seen.back()) seen.push_back(shown());
        if (!pumpUntil([&] { return rests() || done(); })) return false;
    }
    return true;
}


} // namespace update_test
