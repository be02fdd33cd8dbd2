// The updater against the scripted version check and the HTTPS file server:
// when it checks, when it downloads, what a download leaves on disk, and the
// hand-over of the verified file.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "UpdateTestSupport.h"
#include "base/CCDirector.h"
#include "battle/RoomScene.h"
#include "core/Global.h"
#include "core/UserProfile.h"
#include "settings/Updater.h"
#include "ui/ZervaScene.h"

namespace {

using namespace update_test;
namespace fs = std::filesystem;

class UpdaterTest : public UpdateFixture {
protected:
    Updater* updater() { return Updater::getInstance(); }
    // Checks and waits for the answer (and a download it starts, when asked).
    void checkNow() {
        const int before = count("updater_event_checkfinish");
        updater()->check();
        ASSERT_TRUE(checkAnswered(before));
    }
    bool downloadEnded(int finishedBefore, int failedBefore) {
        return pumpUntil([&] {
            return count("updater_event_downloadfinish") > finishedBefore ||
                   count("updater_event_downloadfailed") > failedBefore;
        });
    }
    std::vector<std::string> filesInUpdateFolder() const {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& item : fs::directory_iterator(updateFolder, ignored)) {
            names.push_back(item.path().filename().string());
        }
        return names;
    }
};

TEST_F(UpdaterTest, ASecondCheckWhileOneRunsOrAfterANewVersionSendsNothing) {
    Global::setNetworkState(0);
    serveUpdate(1000);
    api.answer("Anony", "client_ver",
               webapitest::WebApiReply::json(answerFor(Release{}, updateUrl(), digestOf(1000))).delayed(300));
    updater()->check();
    updater()->check();
    ASSERT_TRUE(checkAnswered(0));
    EXPECT_EQ(checksSent(), 1u);
    EXPECT_TRUE(updater()->hasNewVersion());
    updater()->check();
    pump.frames(5);
    EXPECT_EQ(checksSent(), 1u) << "a known newer version is not asked for again";
    const webapitest::WebApiRequest query = api.requests().at(0);
    EXPECT_EQ(query.param("ver"), std::to_string(kRunningVersion));
    EXPECT_EQ(query.param("pid"), "zerva");
    EXPECT_EQ(query.param("client_type"), "1");
    EXPECT_EQ(UserProfile::getInstance()->getCustomPreVersionName(), kRunningName);

    updater()->reset();
    checkNow();
    EXPECT_EQ(checksSent(), 2u) << "after a reset it checks again";
}

TEST_F(UpdaterTest, ANewerVersionDownloadsByItselfOnlyOnAFixedNetworkAndOutsideTheStore) {
    struct Case {
        int network;
        int store;
        bool downloads;
    } cases[] = {{1, 0, true}, {2, 0, true}, {0, 0, false}, {3, 0, false}, {1, 1, false}};
    serveUpdate(2000);
    for (const Case& c : cases) {
        SCOPED_TRACE("network " + std::to_string(c.network) + ", store " + std::to_string(c.store));
        Updater::destroyInstance();
        std::error_code ignored;
        fs::remove_all(updateFolder, ignored);
        const int hits = files.hits("/updates/setup_1.0.1.exe");
        Global::setNetworkState(c.network);
        Release release;
        release.store = c.store;
        announce(release);
        const int finished = count("updater_event_downloadfinish");
        checkNow();
        EXPECT_TRUE(updater()->hasNewVersion());
        EXPECT_EQ(updater()->isStoreUpdate(), c.store == 1);
        if (c.downloads) {
            ASSERT_TRUE(pumpUntil([&] { return count("updater_event_downloadfinish") > finished; }));
            EXPECT_TRUE(updater()->isDownloadFinished());
            EXPECT_FLOAT_EQ(updater()->getProgress(), 1.0f);
        } else {
            pump.frames(10);
            EXPECT_EQ(files.hits("/updates/setup_1.0.1.exe"), hits);
            EXPECT_FALSE(updater()->isDownloading());
        }
    }
}

TEST_F(UpdaterTest, CheckAnswersDecideWhatTheUpdaterKnows) {
    struct Case {
        const char* what;
        webapitest::WebApiReply reply;
        bool checked;
        bool newer;
        bool forced;
        bool codeIsZero;
    };
    serveUpdate(100);
    const std::string digest = digestOf(100);
    auto release = [](int ver, int force) {
        Release r;
        r.ver = ver;
        r.forceUpdate = force;
        return r;
    };
    const Case cases[] = {
        {"newer", webapitest::WebApiReply::json(answerFor(release(101, 0), updateUrl(), digest)), true, true, false, true},
        {"same", webapitest::WebApiReply::json(answerFor(release(100, 2), updateUrl(), digest)), true, false, false, true},
        {"older", webapitest::WebApiReply::json(answerFor(release(99, 2), updateUrl(), digest)), true, false, false, true},
        {"force 1", webapitest::WebApiReply::json(answerFor(release(101, 1), updateUrl(), digest)), true, true, false, true},
        {"force 2", webapitest::WebApiReply::json(answerFor(release(101, 2), updateUrl(), digest)), true, true, true, true},
        {"no ver", webapitest::WebApiReply::ok(), true, false, false, true},
        {"ret 5", webapitest::WebApiReply::failure(5, "busy"), false, false, false, true},
        {"malformed", webapitest::WebApiReply::malformed(), false, false, false, false},
        {"dropped", webapitest::WebApiReply::dropped(), false, false, false, false},
    };
    Global::setNetworkState(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Updater::destroyInstance();
        api.answer("Anony", "client_ver", c.reply);
        checkNow();
        EXPECT_EQ(updater()->isChecked(), c.checked);
        EXPECT_EQ(updater()->hasNewVersion(), c.newer);
        EXPECT_EQ(updater()->isForceUpdate(), c.forced);
        ptc::updateinfo::response info;
        EXPECT_EQ(updater()->getUpdateInfo(info) == 0, c.codeIsZero);
    }
}

TEST_F(UpdaterTest, ProgressStaysAtZeroUntilTheFirstReportAndNeverPassesOne) {
    testserver::HttpTestReply slow = testserver::HttpTestReply::generatedBody(512 * 1024);
    slow.pieceSize = 32 * 1024;
    slow.pauseMs = 5;
    slow.delayMs = 200;
    serveUpdate(512 * 1024);
    files.setReply("/updates/setup_1.0.1.exe", slow);
    Global::setNetworkState(0);
    announce(Release{});
    checkNow();
    updater()->download();
    EXPECT_FLOAT_EQ(updater()->getProgress(), 0.0f);
    updater()->download();
    updater()->downloadIfIdle();
    float last = 0;
    bool between = false;
    ASSERT_TRUE(pumpUntil([&] {
        const float progress = updater()->getProgress();
        EXPECT_GE(progress, last);
        EXPECT_LE(progress, 1.0f);
        last = progress;
        between = between || (progress > 0 && progress < 1 && updater()->isDownloading());
        return count("updater_event_downloadfinish") > 0;
    }));
    EXPECT_TRUE(between) << "the bar moved through the download";
    EXPECT_EQ(files.hits("/updates/setup_1.0.1.exe"), 1) << "a download that had not reported yet was not started again";
    EXPECT_FLOAT_EQ(updater()->getProgress(), 1.0f);
}

TEST_F(UpdaterTest, OnlyAFileThatMatchesItsDigestIsKeptAndNothingElseIsLeftBehind) {
    constexpr std::uint64_t kSize = 300 * 1024;
    struct Case {
        const char* what;
        Release release;
        testserver::HttpTestReply reply;
        bool finished;
        bool fetched;
    };
    auto with = [](auto change) {
        Release r;
        change(r);
        return r;
    };
    std::string upper = digestOf(kSize);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    testserver::HttpTestReply dropped = testserver::HttpTestReply::generatedBody(kSize);
    dropped.dropAfterBodyBytes = 100 * 1024;
    const Case cases[] = {
        {"match", Release{}, testserver::HttpTestReply::generatedBody(kSize), true, true},
        {"upper-case digest", with([&](Release& r) { r.md5 = upper; }), testserver::HttpTestReply::generatedBody(kSize),
         true, true},
        {"mismatch", with([](Release& r) { r.md5 = std::string(32, '0'); }),
         testserver::HttpTestReply::generatedBody(kSize), false, true},
        {"dropped", Release{}, dropped, false, true},
        {"404", Release{}, testserver::HttpTestReply::text(404, "not found"), false, true},
        {"plain http", with([&](Release& r) { r.url = "http://127.0.0.1:" + std::to_string(files.port()) + "/updates/setup_1.0.1.exe"; }),
         testserver::HttpTestReply::generatedBody(kSize), false, false},
        {"empty digest", with([](Release& r) { r.emptyDigest = true; }), testserver::HttpTestReply::generatedBody(kSize),
         false, false},
        {"malformed digest", with([](Release& r) { r.md5 = "../../etc/passwd"; }),
         testserver::HttpTestReply::generatedBody(kSize), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Updater::destroyInstance();
        std::error_code ignored;
        fs::remove_all(updateFolder, ignored);
        serveUpdate(kSize);
        files.setReply("/updates/setup_1.0.1.exe", c.reply);
        const int hits = files.hits("/updates/setup_1.0.1.exe");
        const int finished = count("updater_event_downloadfinish");
        const int failed = count("updater_event_downloadfailed");
        announce(c.release);
        checkNow();
        ASSERT_TRUE(downloadEnded(finished, failed));
        pump.frames(2);
        EXPECT_EQ(count("updater_event_downloadfinish") > finished, c.finished);
        EXPECT_EQ(count("updater_event_downloadfailed") > failed, !c.finished);
        EXPECT_EQ(files.hits("/updates/setup_1.0.1.exe") > hits, c.fetched);
        EXPECT_EQ(updater()->isDownloadFinished(), c.finished);
        if (c.finished) {
            EXPECT_EQ(filesInUpdateFolder(), std::vector<std::string>{updater()->getFileName()});
            EXPECT_EQ(fs::file_size(updater()->getFilePath()), kSize);
        } else {
            EXPECT_TRUE(filesInUpdateFolder().empty()) << "neither the temporary nor the final file stays";
            EXPECT_FLOAT_EQ(updater()->getProgress(), 0.0f);
        }
    }
}

TEST_F(UpdaterTest, TheUpdateFileLiesInAPrivateFolderUnderACleanName) {
    serveUpdate(64);
    files.setReply("/updates/set%20up;1.exe", testserver::HttpTestReply::generatedBody(64));
    Release release;
    release.url = files.url("/updates/set%20up;1.exe");
    announce(release);
    checkNow();
    ASSERT_TRUE(pumpUntil([&] { return count("updater_event_downloadfinish") > 0; }));
    EXPECT_EQ(updater()->getFileName(), "zervaclient2-set_20up_1.exe-" + digestOf(64) + ".exe");
    EXPECT_EQ(updater()->getTempFileName(), updater()->getFileName() + ".tmp");
    struct stat info {};
    ASSERT_EQ(::stat(updateFolder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(updater()->getFilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0111, 0u) << "never marked executable";
}

TEST_F(UpdaterTest, EnteringAGamePageCancelsTheDownloadAndRemovesItsTemporaryFile) {
    testserver::HttpTestReply slow = testserver::HttpTestReply::generatedBody(2 * 1024 * 1024);
    slow.pieceSize = 16 * 1024;
    slow.pauseMs = 20;
    serveUpdate(2 * 1024 * 1024);
    files.setReply("/updates/setup_1.0.1.exe", slow);
    announce(Release{});
    run(ZervaScene::create());
    ASSERT_TRUE(pumpUntil([&] { return updater()->isDownloading(); })) << "the first entry checked and started the download";
    const std::string temp = updateFolder + updater()->getTempFileName();
    EXPECT_TRUE(fs::exists(temp));
    cocos2d::Director::getInstance()->pushScene(RoomScene::create());
    pump.frames(2);
    EXPECT_FALSE(updater()->isDownloading());
    EXPECT_FALSE(updater()->isChecked()) << "the next ordinary entry checks again";
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(count("updater_event_downloadfailed"), 0);
}

TEST_F(UpdaterTest, ANewRunFindsTheVerifiedFileInPlaceAndAnnouncesItWithoutDownloading) {
    serveUpdate(100 * 1024);
    announce(Release{});
    checkNow();
    ASSERT_TRUE(pumpUntil([&] { return count("updater_event_downloadfinish") == 1; }));
    const std::string path = updater()->getFilePath();

    Updater::destroyInstance();
    checkNow();
    ASSERT_TRUE(pumpUntil([&] { return count("updater_event_downloadfinish") == 2; }));
    EXPECT_EQ(files.hits("/updates/setup_1.0.1.exe"), 1);
    EXPECT_TRUE(updater()->isDownloadFinished());
    updater()->download();
    EXPECT_EQ(count("updater_event_downloadfinish"), 3) << "a finished file is announced again at once";

    // A file altered while the client was away is fetched again.
    Updater::destroyInstance();
    std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out).write("XX", 2);
    checkNow();
    ASSERT_TRUE(pumpUntil([&] { return count("updater_event_downloadfinish") == 4; }));
    EXPECT_EQ(files.hits("/updates/setup_1.0.1.exe"), 2);
}

TEST_F(UpdaterTest, InstallShowsTheVerifiedFileInItsFolderAndEndsTheClient) {
    serveUpdate(50 * 1024);
    announce(Release{});
    checkNow();
    ASSERT_TRUE(pumpUntil([&] { return updater()->isDownloadFinished(); }));
    const std::string path = updater()->getFilePath();

    // Changed after its check (same size): removed, reported, never handed over.
    changeOneByteOf(path, 10);
    const int failed = count("updater_event_downloadfailed");
    updater()->install();
    pump.frames(2);
    EXPECT_TRUE(spawned.empty());
    EXPECT_FALSE(cocos2d::Director::getInstance()->isEnded());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(count("updater_event_downloadfailed"), failed + 1);

    updater()->download();
    ASSERT_TRUE(pumpUntil([&] { return updater()->isDownloadFinished(); }));
    updater()->install();
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", updateFolder.substr(0, updateFolder.size() - 1)}));
    pump.frames(1);
    EXPECT_TRUE(cocos2d::Director::getInstance()->isEnded());
}

}  // namespace
