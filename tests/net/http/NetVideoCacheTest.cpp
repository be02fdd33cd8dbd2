/*
 * Drives NetVideoCache against the local test server and checks its rule of one download at a
 * time: a load that needs the network cancels the running one, while a hit is answered inside
 * load() and disturbs nothing. The tests also cover removing files, clearing during a download and
 * the codes reported on failure. A slow reply keeps a transfer open, and waiting for its first
 * bytes proves that it has begun before the test interferes.
 */
#include <atomic>
#include <memory>

#include "NetTestSupport.h"
#include "testing/Patience.h"
#include "net/NetEnvironment.h"
#include "net/NetVideoCache.h"

namespace {

using testserver::HttpTestReply;
using namespace std::chrono_literals;

class NetVideoCacheTest : public nettest::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        server.setReply("/v1.mp4", HttpTestReply::text(200, "VIDEO-ONE"));
        server.setReply("/v2.mp4", HttpTestReply::text(200, "VIDEO-TWO"));
        // Slow on its first request, quick afterwards, so a second load of
        // the same URL is not slowed down.
        server.setHandler("/slow.mp4", [this](const testserver::HttpTestRequest&) {
            HttpTestReply reply = HttpTestReply::generatedBody(1 << 20);
            if (slowServed++ == 0) {
                // 1 << 20 bytes in pieces of 1024 make 1024 pieces, and with 20 ms between them
                // the body takes about 20 seconds, far longer than a test needs to act on it.
                reply.pieceSize = 1024;
                reply.pauseMs = 20;
            }
            return reply;
        });
        server.setReply("/missing.mp4", HttpTestReply::text(404, "<html>404</html>"));
        cache = std::make_unique<NetVideoCache>();
    }

    void TearDown() override {
        // The cache goes first, while the worker and the folders it uses still exist; the base
        // TearDown destroys both.
        cache.reset();
        NetFixture::TearDown();
    }

    // The three vectors grow together, so the same index in each describes the same call.
    NetImageCache::ResultCallback note(const std::string& who) {
        return [this, who](int code, const std::string& path) {
            whos.push_back(who);
            codes.push_back(code);
            paths.push_back(path);
        };
    }

    std::string cachedPath(const std::string& url) const {
        return writable + "VideoCache/" + NetEnvironment::md5Hex(url);
    }

    std::unique_ptr<NetVideoCache> cache;
    // Atomic because the server's handler counts it up while the test thread may reset it.
    std::atomic<int> slowServed{0};
    std::vector<std::string> whos;
    std::vector<int> codes;
    std::vector<std::string> paths;
};

TEST_F(NetVideoCacheTest, DownloadsOnceThenServesFromTheCacheAtOnce) {
    const std::string url = server.url("/v1.mp4");
    cache->load(url, 0, note("first"), nullptr, true);
    ASSERT_TRUE(pumpUntil([&] { return whos.size() == 1; }));
    EXPECT_EQ(codes[0], 0);
    EXPECT_EQ(paths[0], cachedPath(url));
    EXPECT_EQ(nettest::readFile(paths[0]), "VIDEO-ONE");
    cache->load(url, 0, note("hit"), nullptr, true);
    // Answered inside load(), as no frame has run since the call.
    ASSERT_EQ(whos.size(), 2u);
    EXPECT_EQ(paths[1], cachedPath(url));
    EXPECT_EQ(server.hits("/v1.mp4"), 1);
}

TEST_F(NetVideoCacheTest, ANewRequestCancelsTheRunningOne) {
    // The second round asks for the very URL that is being downloaded. That too cancels and starts
    // over, so "first" is not called even then.
    for (const char* second : {"/v2.mp4", "/slow.mp4"}) {
        whos.clear();
        cache->clear();
        // Makes the first request of each round the slow one again.
        slowServed = 0;
        // The server's byte count runs on across rounds, so the wait below needs 1024 bytes beyond
        // this starting value.
        const std::uint64_t sentBefore = server.bodyBytesSent("/slow.mp4");
        cache->load(server.url("/slow.mp4"), 0, note("first"), nullptr, true);
        ASSERT_TRUE(server.waitForBodyBytes("/slow.mp4", sentBefore + 1024, cocos2d::testing::kPatience));
        cache->load(server.url(second), 0, note("second"), nullptr, true);
        ASSERT_TRUE(pumpUntil([&] { return !whos.empty(); }, cocos2d::testing::kPatience)) << second;
        pump.frames(3);
        EXPECT_EQ(whos, std::vector<std::string>{"second"}) << second;
        EXPECT_EQ(codes.back(), 0) << second;
        EXPECT_TRUE(nettest::exists(cachedPath(server.url(second)))) << second;
    }
}

TEST_F(NetVideoCacheTest, AHitLeavesTheRunningDownloadAlone) {
    const std::string cached = server.url("/v1.mp4");
    cache->load(cached, 0, note("warm"), nullptr, true);
    ASSERT_TRUE(pumpUntil([&] { return whos.size() == 1; }));
    cache->load(server.url("/v2.mp4"), 0, note("running"), nullptr, true);
    cache->load(cached, 0, note("hit"), nullptr, true);
    ASSERT_TRUE(pumpUntil([&] { return whos.size() == 3; }));
    // "hit" comes before "running" although it was asked for later, because it needs no frame, and
    // the download still completes afterwards.
    EXPECT_EQ(whos, (std::vector<std::string>{"warm", "hit", "running"}));
}

TEST_F(NetVideoCacheTest, RemoveFileDeletesOnlyIndexedPaths) {
    const std::string url = server.url("/v1.mp4");
    cache->load(url, 0, note("a"), nullptr, true);
    ASSERT_TRUE(pumpUntil([&] { return whos.size() == 1; }));
    // Written after the cache was opened, so it lies in the right folder but is not in the index.
    const std::string stray = writable + "VideoCache/stray";
    nettest::writeFile(stray, "x");
    cache->removeFile(stray);
    EXPECT_TRUE(nettest::exists(stray));
    cache->removeFile(cachedPath(url));
    EXPECT_FALSE(nettest::exists(cachedPath(url)));
    cache->load(url, 0, note("b"), nullptr, true);
    ASSERT_TRUE(pumpUntil([&] { return whos.size() == 2; }));
    // Removing the file also drops its entry; otherwise the last load would not have gone back to
    // the server.
    EXPECT_EQ(server.hits("/v1.mp4"), 2);
}

TEST_F(NetVideoCacheTest, ClearDuringADownloadStopsItAndEmptiesBothFolders) {
    cache->load(server.url("/v1.mp4"), 0, note("cached"), nullptr, true);
    ASSERT_TRUE(pumpUntil([&] { return whos.size() == 1; }));
    cache->load(server.url("/slow.mp4"), 0, note("running"), nullptr, true);
    ASSERT_TRUE(server.waitForBodyBytes("/slow.mp4", 1024, cocos2d::testing::kPatience));
    cache->clear();
    ASSERT_TRUE(workerIdle());
    pump.frames(3);
    // Only the finished load was reported; the stopped one gets no callback, not even a failure.
    EXPECT_EQ(whos.size(), 1u);
    // Checked separately because listFolder returns an empty list for a missing folder as well.
    EXPECT_TRUE(nettest::exists(writable + "VideoCache"));
    EXPECT_TRUE(nettest::exists(writable + "VideoCacheTemp"));
    EXPECT_TRUE(nettest::listFolder(writable + "VideoCache").empty());
    EXPECT_TRUE(nettest::listFolder(writable + "VideoCacheTemp").empty());
}

TEST_F(NetVideoCacheTest, FailuresAreReportedAndNothingIsKept) {
    const std::string url = server.url("/missing.mp4");
    cache->load(url, 0, note("missing"), nullptr, true);
    ASSERT_TRUE(pumpUntil([&] { return whos.size() == 1; }));
    EXPECT_EQ(codes[0], CURLE_HTTP_RETURNED_ERROR);
    EXPECT_EQ(paths[0], cachedPath(url));
    EXPECT_FALSE(nettest::exists(cachedPath(url)));

    // A download folder that cannot be made is told apart from the others.
    std::filesystem::remove_all(writable + "VideoCacheTemp");
    // An ordinary file holding the folder's name prevents the folder from being created.
    nettest::writeFile(writable + "VideoCacheTemp", "a file where the folder should be");
    cache->load(server.url("/v1.mp4"), 0, note("unwritable"), nullptr, true);
    ASSERT_EQ(whos.size(), 2u);
    // Reported without running a frame. Being negative, the code cannot be mistaken for one of
    // libcurl's, which start at 0.
    EXPECT_EQ(codes[1], -6);
}

} // namespace
