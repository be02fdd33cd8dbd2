// The partner package page against the HTTPS file server: the percentage
// as the transfer reports, the notice only while the page is shown, another
// download shown under a new title, a failure told with its reason and
// 重试, and the names the package gets.
#include <curl/curl.h>

#include <filesystem>
#include <functional>

#include "api_support/PageLoadFailures.h"
#include "UpdateTestSupport.h"
#include "testing/Patience.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "net/HttpSettings.h"
#include "settings/DownLoadApk.h"
#include "settings/DownLoadApkScene.h"
#include "ui/CocosGUI.h"
#include "ui/ProcessWidget.h"
#include "ui/ZervaButton.h"
#include "ui/ZervaScene.h"

namespace {

using namespace update_test;
using cocos2d::Director;
namespace fs = std::filesystem;

// Runs the partner package page against a local file server and compares its texts with the shared
// DownLoadApk instance, the counted events and the files in the temporary folder. A test sets the
// server's reply first, then opens the page, which starts the download by itself; where the reply
// has a gate, the body waits until the test opens it. The DownLoadApk instance outlives a page, so
// leaving, returning and opening a second page during a transfer all meet state from before. The
// naming test at the end needs neither server nor page.
constexpr std::uint64_t kPackageSize = 8000;
const char* const kPackagePath = "/packages/partner.apk";
const char* const kPackageGate = "package";

class DownLoadApkSceneTest : public UpdateFixture {
protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        // The pad is needed by the cases that press 重试 with it.
        connectPad();
    }
    // The package in eight pieces with a pause after each, so every
    // eighth stays on screen for a while.
    void servePackage(int pauseMs, long long dropAfter = -1) {
        testserver::HttpTestReply reply = testserver::HttpTestReply::generatedBody(kPackageSize);
        // 8000 / 8 = 1000 bytes a piece, so each piece moves the figure by 12.5 points: 12.50%,
        // 25.00%, 37.50% and on to 100.00%.
        reply.pieceSize = kPackageSize / 8;
        reply.pauseMs = pauseMs;
        // Held until the test has seen the page's first frames, however
        // loaded the machine.
        reply.gate = kPackageGate;
        // The default of -1 cuts nothing off, and the package arrives whole.
        reply.dropAfterBodyBytes = dropAfter;
        files.setReply(kPackagePath, reply);
    }
    std::string packageUrl() const { return files.url(kPackagePath); }
    DownLoadApkScene* open(const std::string& url, const std::string& title) {
        // A first page is run only when there is none, so that the package page can be popped
        // again; later calls in the same test push over what is already there.
        if (!Director::getInstance()->getRunningVirtualScene()) run(ZervaScene::create());
        auto* page = DownLoadApkScene::create(url, title);
        Director::getInstance()->pushScene(page);
        // The page has to enter and draw its first figure before a caller reads it.
        pump.frames(2);
        return page;
    }
    static std::string percentOf(DownLoadApkScene* page) { return page->getPercentageText()->getString(); }
};

TEST_F(DownLoadApkSceneTest, ThePercentageFollowsTheReportsAndTheNoticeSaysWhereThePackageLies) {
    // A quarter of a second on each piece leaves every figure standing for many frames, so reading
    // the text between frames can catch 37.50%.
    servePackage(250);
    DownLoadApkScene* page = open(packageUrl(), "合作伙伴客户端");
    EXPECT_EQ(page->getTitleText()->getString(), "合作伙伴客户端");
    EXPECT_EQ(percentOf(page), "0.00%") << "before the first report";
    files.openGate(kPackageGate);
    std::vector<std::string> seen;
    ASSERT_TRUE(pumpUntil([&] {
        // A figure is noted only when it differs from the last one, so the list holds the steps in
        // order and not one entry per frame.
        if (seen.empty() || seen.back() != percentOf(page)) seen.push_back(percentOf(page));
        return !toasts().empty();
    }));
    EXPECT_NE(std::find(seen.begin(), seen.end(), "37.50%"), seen.end()) << "three pieces of eight";
    EXPECT_EQ(seen.back(), "100.00%");
    // std::stod reads the leading number and stops at the percent sign, so "37.50%" gives 37.5.
    for (const std::string& text : seen) EXPECT_LE(std::stod(text), 100.0) << text;
    const std::string folder = NodeUtils::getTempPath();
    // Of partner.apk only the extension reaches the saved name; the rest of it is the same for
    // each package.
    EXPECT_EQ(toasts(), std::vector<std::string>{"安装包已下载到：" + folder + "zerva-changel-app2-.apk"});
    EXPECT_TRUE(fs::exists(folder + "zerva-changel-app2-.apk"));
    EXPECT_EQ(fs::file_size(folder + "zerva-changel-app2-.apk"), kPackageSize);
    EXPECT_FALSE(fs::exists(folder + "zerva-changel-app2-.apk.tmp")) << "the notice forgets the transfer";
    // The notice resets the shared instance, so "finished" is false again although the file lies
    // in its folder.
    EXPECT_FALSE(DownLoadApk::getInstance()->isFinished());
    pump.frames(3);
    // After that reset the instance no longer holds the finished figures, so the text can stay at
    // 100.00% only if the page has stopped reading them.
    EXPECT_EQ(percentOf(page), "100.00%") << "the page stopped polling at the end";
}

// Between two reports of the transfer the page lets the loop rest; each
// report wakes it by itself (no frame is run while waiting for one) and the
// next frame shows the new figure.
TEST_F(DownLoadApkSceneTest, BetweenReportsThePageRestsAndEachReportWakesItToShowTheNewFigure) {
    servePackage(150);
    DownLoadApkScene* page = open(packageUrl(), "合作伙伴客户端");
    cocos2d::Scheduler* scheduler = Director::getInstance()->getScheduler();
    // A time above zero means that no scheduled work is due now, so the loop may sleep.
    const auto rests = [&] { return scheduler->secondsUntilDue() > 0; };
    // Rest has to be reached while the gate is still shut; otherwise the first wake-up could be a
    // leftover of opening the page and not a report.
    ASSERT_TRUE(pumpUntil(rests)) << "before the first report";
    files.openGate(kPackageGate);
    std::vector<std::string> seen;
    ASSERT_TRUE(followAtRest([&] { return percentOf(page); }, [&] { return !toasts().empty(); }, seen));
    // Fewer than the eight pieces are asked for, since two reports that arrive close together may
    // show as one figure.
    EXPECT_GE(seen.size(), 4u) << "the figure moved with the reports";
    EXPECT_EQ(seen.back(), "100.00%");
}

TEST_F(DownLoadApkSceneTest, ALeftPageShowsNoNoticeAndTheNextVisitStartsAgain) {
    servePackage(40);
    // The page is not kept, because the pop below takes it off the stack and nothing may use it
    // afterwards.
    open(packageUrl(), "first");
    files.openGate(kPackageGate);
    pump.frames(2);
    Director::getInstance()->popScene();
    pump.frames(2);
    // This must happen before the last piece arrives, or the finish would go uncounted. Eight
    // pauses of 40 ms leave about 320 ms for it.
    watchEvents();  // the page took every listener of its event with it
    ASSERT_TRUE(pumpUntil([&] { return count("download_event_downloadfinish") == 1; }));
    pump.frames(2);
    EXPECT_TRUE(toasts().empty()) << "no notice on another page";
    EXPECT_TRUE(DownLoadApk::getInstance()->isFinished()) << "not reset while nobody looked";

    // With the gate shut the second transfer cannot report yet, which keeps the figures of the
    // first one on the page for the next check.
    files.closeGate(kPackageGate);
    DownLoadApkScene* again = open(packageUrl(), "again");
    EXPECT_EQ(percentOf(again), "100.00%") << "the finished counts until the new transfer reports";
    // Two hits: one from each visit. The finished file of the first does not spare the second its
    // download.
    ASSERT_TRUE(files.waitForHits(kPackagePath, 2, cocos2d::testing::kPatience)) << "the visit downloads again";
}

TEST_F(DownLoadApkSceneTest, AnotherPackageOpenedDuringADownloadShowsThatDownloadUnderItsOwnTitle) {
    servePackage(200);
    files.setReply("/packages/other.apk", testserver::HttpTestReply::generatedBody(100));
    DownLoadApkScene* first = open(packageUrl(), "first");
    files.openGate(kPackageGate);
    ASSERT_TRUE(pumpUntil([&] { return DownLoadApk::getInstance()->isDownloading(); }));
    // The first page must have moved off 0.00% before the second opens; only then does a figure
    // other than zero there prove that it shows the running transfer.
    ASSERT_TRUE(pumpUntil([&] { return percentOf(first) != "0.00%"; }));
    DownLoadApkScene* second = open(files.url("/packages/other.apk"), "second");
    pump.frames(3);
    EXPECT_EQ(second->getTitleText()->getString(), "second");
    EXPECT_NE(percentOf(second), "0.00%");
    EXPECT_EQ(DownLoadApk::getInstance()->getUrl(), packageUrl()) << "the running transfer keeps its address";
    // The notice that ends the wait is for the first package, whose transfer ran on under the
    // second page.
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_EQ(files.hits("/packages/other.apk"), 0);
}

// A link that fails at each step says so where the bar stood, why
// included, with 重试 lit: the connection refused, closed before the answer
// or half-way through the body, an error status, silence after the head;
// and an address that is not https is not fetched at all. 重试 (by Return,
// the pad's A or a click) starts the download afresh and meets the same
// fault again; once the server is mended, 重试 brings the package whole.
TEST_F(DownLoadApkSceneTest, AFailedTransferSaysWhyAndRetryDownloadsItAgain) {
    // One second of silence ends a transfer here, which keeps the silent case short and is the
    // "1秒" in its expected words.
    HttpSettings::setDownloadStallSeconds(1);
    // Lives until the end of the test, because the first case's address is built from its port.
    webapi_test::RefusedPort refusing;
    ASSERT_GT(refusing.port(), 0);
    // Ends in an open bracket: the code that follows depends on how the transfer broke, so those
    // cases compare the beginning and the closing bracket only.
    const std::string transport = "网络连接失败，请检查网络后重试(";
    enum class Press { Return, PadA, Click };
    struct Case {
        const char* name;
        std::function<void(testserver::HttpTestReply&)> breakIt;  // null: the address itself fails
        std::string url;                                           // empty: the package's own
        std::string why;
        bool whyIsPrefix;  // the transfer's code follows
        Press retry;
    };
    // The half-way case drops after 3 * 8000 / 8 + 10 = 3010 bytes, ten into the fourth piece, so
    // progress has been made by then and must be back at 0 when the failure is told. The two cases
    // without breakIt fail by their address and leave the server's reply as it is.
    const Case cases[] = {
        {"refused", nullptr, "https://127.0.0.1:" + std::to_string(refusing.port()) + kPackagePath,
         Utils::formatLocalized("common_http_error", static_cast<int>(CURLE_COULDNT_CONNECT)), false, Press::Return},
        {"closed before the answer", [](testserver::HttpTestReply& r) { r.dropBeforeReply = true; }, "", transport,
         true, Press::PadA},
        {"closed half-way", [](testserver::HttpTestReply& r) { r.dropAfterBodyBytes = 3 * kPackageSize / 8 + 10; },
         "", transport, true, Press::Click},
        {"an error status", [](testserver::HttpTestReply& r) { r.status = 404; }, "", "服务器拒绝了下载(404)", false,
         Press::Return},
        {"silent after the head", [](testserver::HttpTestReply& r) { r.stallAfterBodyBytes = 0; }, "",
         "1秒内没有收到数据，下载已中断", false, Press::PadA},
        {"not https", nullptr, "http://127.0.0.1:" + std::to_string(files.port()) + kPackagePath,
         "该安装包的下载地址不安全，无法下载", false, Press::Click},
    };
    const std::string folder = NodeUtils::getTempPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that one fault does not carry over into the next. It has no
        // gate: the fault comes as soon as the page asks.
        testserver::HttpTestReply broken = testserver::HttpTestReply::generatedBody(kPackageSize);
        broken.pieceSize = kPackageSize / 8;
        broken.pauseMs = 20;
        if (c.breakIt) c.breakIt(broken);
        files.setReply(kPackagePath, broken);
        // The server counts hits over the whole test, so each case compares with the number at its
        // own start.
        const int hitsBefore = files.hits(kPackagePath);

        DownLoadApkScene* page = open(c.url.empty() ? packageUrl() : c.url, "broken");
        // Run after the first failure and again after the retry's, so the second telling must
        // match the first in words, focus and files.
        const auto saysWhy = [&] {
            const std::string text = page->getFailureText()->getString();
            const std::string head = "下载失败\n" + c.why;
            if (c.whyIsPrefix) {
                // substr() gives the whole text when it is shorter than the head, so a short
                // message fails the comparison instead of throwing.
                EXPECT_EQ(text.substr(0, head.size()), head) << text;
                EXPECT_EQ(text.back(), ')') << text;
            } else {
                EXPECT_EQ(text, head);
            }
            EXPECT_TRUE(page->getFailureText()->isVisible());
            EXPECT_FALSE(page->getProgressBar()->isVisible());
            EXPECT_FALSE(page->getPercentageText()->isVisible());
            EXPECT_TRUE(page->getRetryButton()->isVisible());
            EXPECT_EQ(page->getRetryButton()->getTitleText(), "重试");
            EXPECT_TRUE(page->getRetryButton()->isFocused()) << "trying again has the focus";
            EXPECT_TRUE(toasts().empty());
            EXPECT_FALSE(DownLoadApk::getInstance()->isDownloading());
            EXPECT_EQ(DownLoadApk::getInstance()->getProgress(), 0.0f);
            EXPECT_FALSE(fs::exists(folder + "zerva-changel-app2-.apk.tmp")) << "nothing half-written stays";
            EXPECT_FALSE(fs::exists(folder + "zerva-changel-app2-.apk"));
        };
        // Presses 重试 in the case's own way and, if the new attempt has not failed already, checks
        // that the page is back at its bar with the figure at zero.
        const auto pressRetry = [&] {
            const int failuresBefore = count("download_event_downloadfailed");
            switch (c.retry) {
            case Press::Return:
                pressFocused(page->getRetryButton());
                break;
            case Press::PadA:
                padKey(1004);
                break;
            case Press::Click:
                click(page->getRetryButton());
                break;
            }
            // A fault that comes at once may already be told again.
            if (count("download_event_downloadfailed") == failuresBefore) {
                EXPECT_FALSE(page->isShowingFailure()) << "back to the bar";
                EXPECT_TRUE(page->getProgressBar()->isVisible());
                EXPECT_EQ(percentOf(page), "0.00%");
            }
        };
        ASSERT_TRUE(pumpUntil([&] { return page->isShowingFailure(); }));
        saysWhy();
        if (!c.breakIt) {
            EXPECT_EQ(files.hits(kPackagePath), hitsBefore) << "the package's server was never asked";
        }

        // Read before the press, so that exactly one further failure is waited for, even when it
        // comes during the press itself.
        const int failures = count("download_event_downloadfailed");
        pressRetry();
        if (c.breakIt) {
            // One hit from opening the page and one from the retry make two: the retry asks the
            // server again and does not just repeat the old message.
            ASSERT_TRUE(files.waitForHits(kPackagePath, hitsBefore + 2, cocos2d::testing::kPatience));
        }
        ASSERT_TRUE(pumpUntil([&] { return count("download_event_downloadfailed") == failures + 1; }))
            << "重试 downloads again and meets the fault again";
        ASSERT_TRUE(page->isShowingFailure());
        saysWhy();

        // Only a fault made by the server's reply can be mended here; a refused port and an
        // address that is not https would fail again.
        if (c.breakIt) {
            // The good reply must be in place before the press, since the retry asks at once.
            files.setReply(kPackagePath, testserver::HttpTestReply::generatedBody(kPackageSize));
            pressRetry();
            ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
            EXPECT_FALSE(page->isShowingFailure());
            EXPECT_EQ(percentOf(page), "100.00%");
            EXPECT_EQ(fs::file_size(folder + "zerva-changel-app2-.apk"), kPackageSize);
            // The next case expects no package in the folder, so this one's must not stay behind.
            fs::remove(folder + "zerva-changel-app2-.apk");
        }
        Director::getInstance()->popScene();
        pump.frames(2);
        // The next case expects no notice at its failure, and its wait for success ends at the
        // first one it sees.
        clearToasts();
    }
}

// The expected names follow one rule: take what follows the last dot and stop at the first
// character that is neither letter nor digit. So "apk?x=1" gives "apk", "a.tar.gz" gives "gz",
// "%2Fbin" stops at once and leaves the bare dot, and an address without a dot adds nothing. No
// slash or escape can get into the file's name this way.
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
