// The partner package page against the HTTPS file server: the percentage
// as the transfer reports, the notice only while the page is shown, another
// download shown under a new title, a failure back to nothing, and the
// names the package gets.
#include <filesystem>

#include "UpdateTestSupport.h"
#include "testing/Patience.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "core/NodeUtils.h"
#include "settings/DownLoadApk.h"
#include "settings/DownLoadApkScene.h"
#include "ui/CocosGUI.h"
#include "ui/ZervaScene.h"

namespace {

using namespace update_test;
using cocos2d::Director;
namespace fs = std::filesystem;

constexpr std::uint64_t kPackageSize = 8000;
const char* const kPackagePath = "/packages/partner.apk";
const char* const kPackageGate = "package";

class DownLoadApkSceneTest : public UpdateFixture {
protected:
    // The package in eight pieces with a pause after each, so every
    // eighth stays on screen for a while.
    void servePackage(int pauseMs, long long dropAfter = -1) {
        testserver::HttpTestReply reply = testserver::HttpTestReply::generatedBody(kPackageSize);
        reply.pieceSize = kPackageSize / 8;
        reply.pauseMs = pauseMs;
        // Held until the test has seen the page's first frames, however
        // loaded the machine.
        reply.gate = kPackageGate;
        reply.dropAfterBodyBytes = dropAfter;
        files.setReply(kPackagePath, reply);
    }
    std::string packageUrl() const { return files.url(kPackagePath); }
    DownLoadApkScene* open(const std::string& url, const std::string& title) {
        if (!Director::getInstance()->getRunningVirtualScene()) run(ZervaScene::create());
        auto* page = DownLoadApkScene::create(url, title);
        Director::getInstance()->pushScene(page);
        pump.frames(2);
        return page;
    }
    static std::string percentOf(DownLoadApkScene* page) { return page->getPercentageText()->getString(); }
};

TEST_F(DownLoadApkSceneTest, ThePercentageFollowsTheReportsAndTheNoticeSaysWhereThePackageLies) {
    servePackage(250);
    DownLoadApkScene* page = open(packageUrl(), "合作伙伴客户端");
    EXPECT_EQ(page->getTitleText()->getString(), "合作伙伴客户端");
    EXPECT_EQ(percentOf(page), "0.00%") << "before the first report";
    files.openGate(kPackageGate);
    std::vector<std::string> seen;
    ASSERT_TRUE(pumpUntil([&] {
        if (seen.empty() || seen.back() != percentOf(page)) seen.push_back(percentOf(page));
        return !toasts().empty();
    }));
    EXPECT_NE(std::find(seen.begin(), seen.end(), "37.50%"), seen.end()) << "three pieces of eight";
    EXPECT_EQ(seen.back(), "100.00%");
    for (const std::string& text : seen) EXPECT_LE(std::stod(text), 100.0) << text;
    const std::string folder = NodeUtils::getTempPath();
    EXPECT_EQ(toasts(), std::vector<std::string>{"安装包已下载到：" + folder + "zerva-changel-app2-.apk"});
    EXPECT_TRUE(fs::exists(folder + "zerva-changel-app2-.apk"));
    EXPECT_EQ(fs::file_size(folder + "zerva-changel-app2-.apk"), kPackageSize);
    EXPECT_FALSE(fs::exists(folder + "zerva-changel-app2-.apk.tmp")) << "the notice forgets the transfer";
    EXPECT_FALSE(DownLoadApk::getInstance()->isFinished());
    pump.frames(3);
    EXPECT_EQ(percentOf(page), "100.00%") << "the page stopped polling at the end";
}

// Between two reports of the transfer the page lets the loop rest; each
// report wakes it by itself (no frame is run while waiting for one) and the
// next frame shows the new figure.
TEST_F(DownLoadApkSceneTest, BetweenReportsThePageRestsAndEachReportWakesItToShowTheNewFigure) {
    servePackage(150);
    DownLoadApkScene* page = open(packageUrl(), "合作伙伴客户端");
    cocos2d::Scheduler* scheduler = Director::getInstance()->getScheduler();
    const auto rests = [&] { return scheduler->secondsUntilDue() > 0; };
    ASSERT_TRUE(pumpUntil(rests)) << "before the first report";
    files.openGate(kPackageGate);
    std::vector<std::string> seen;
    ASSERT_TRUE(followAtRest([&] { return percentOf(page); }, [&] { return !toasts().empty(); }, seen));
    EXPECT_GE(seen.size(), 4u) << "the figure moved with the reports";
    EXPECT_EQ(seen.back(), "100.00%");
}

TEST_F(DownLoadApkSceneTest, ALeftPageShowsNoNoticeAndTheNextVisitStartsAgain) {
    servePackage(40);
    open(packageUrl(), "first");
    files.openGate(kPackageGate);
    pump.frames(2);
    Director::getInstance()->popScene();
    pump.frames(2);
    watchEvents();  // the page took every listener of its event with it
    ASSERT_TRUE(pumpUntil([&] { return count("download_event_downloadfinish") == 1; }));
    pump.frames(2);
    EXPECT_TRUE(toasts().empty()) << "no notice on another page";
    EXPECT_TRUE(DownLoadApk::getInstance()->isFinished()) << "not reset while nobody looked";

    files.closeGate(kPackageGate);
    DownLoadApkScene* again = open(packageUrl(), "again");
    EXPECT_EQ(percentOf(again), "100.00%") << "the finished counts until the new transfer reports";
    ASSERT_TRUE(files.waitForHits(kPackagePath, 2, cocos2d::testing::kPatience)) << "the visit downloads again";
}

TEST_F(DownLoadApkSceneTest, AnotherPackageOpenedDuringADownloadShowsThatDownloadUnderItsOwnTitle) {
    servePackage(200);
    files.setReply("/packages/other.apk", testserver::HttpTestReply::generatedBody(100));
    DownLoadApkScene* first = open(packageUrl(), "first");
    files.openGate(kPackageGate);
    ASSERT_TRUE(pumpUntil([&] { return DownLoadApk::getInstance()->isDownloading(); }));
    ASSERT_TRUE(pumpUntil([&] { return percentOf(first) != "0.00%"; }));
    DownLoadApkScene* second = open(files.url("/packages/other.apk"), "second");
    pump.frames(3);
    EXPECT_EQ(second->getTitleText()->getString(), "second");
    EXPECT_NE(percentOf(second), "0.00%");
    EXPECT_EQ(DownLoadApk::getInstance()->getUrl(), packageUrl()) << "the running transfer keeps its address";
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_EQ(files.hits("/packages/other.apk"), 0);
}

TEST_F(DownLoadApkSceneTest, AFailedTransferFallsBackToNothingWithoutANotice) {
    servePackage(400, 3 * kPackageSize / 8 + 10);
    DownLoadApkScene* page = open(packageUrl(), "broken");
    files.openGate(kPackageGate);
    ASSERT_TRUE(pumpUntil([&] { return percentOf(page) != "0.00%"; }));
    ASSERT_TRUE(pumpUntil([&] { return count("download_event_downloadfailed") == 1; }));
    pump.frames(2);
    EXPECT_EQ(percentOf(page), "0.00%");
    EXPECT_TRUE(toasts().empty());
    EXPECT_FALSE(fs::exists(NodeUtils::getTempPath() + "zerva-changel-app2-.apk.tmp"));
    EXPECT_FALSE(fs::exists(NodeUtils::getTempPath() + "zerva-changel-app2-.apk"));

    // A plain http address is never fetched.
    DownLoadApk::getInstance()->download("http://127.0.0.1:" + std::to_string(files.port()) + kPackagePath);
    ASSERT_TRUE(pumpUntil([&] { return count("download_event_downloadfailed") == 2; }));
    EXPECT_EQ(files.hits(kPackagePath), 1);
}

TEST(DownLoadApkNames, OnlyTheExtensionsLettersAndDigitsReachTheName) {
    struct Case {
        const char* url;
        const char* name;
    } cases[] = {
        {"https://cdn.partner.test/pkg_3.apk", "zerva-changel-app2-.apk"},
        {"https://cdn.partner.test/package.apk?x=1", "zerva-changel-app2-.apk"},
        {"https://localhost/package", "zerva-changel-app2-"},
        {"https://cdn.partner.test/dl/..%2F..%2Fbin", "zerva-changel-app2-."},
        {"https://cdn.partner.test/a.tar.gz", "zerva-changel-app2-.gz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DownLoadApk::fileNameFor(c.url), c.name) << c.url;
    }
}

}  // namespace
