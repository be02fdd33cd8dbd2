/*
 * Loads pictures from the local test server through NetImageCache and checks which callbacks come,
 * in what order, with which path, and how often the server was really asked. Downloads finish only
 * while the test pumps frames, whereas a cache hit is answered inside load(), so an assertion made
 * before or after pumping tells the two apart. The later suites add NetImageBatch, which counts
 * the outcomes of several loads, and the destruction of a cache during a download.
 */
#include <filesystem>
#include <memory>

#include <sys/stat.h>

#include "NetTestSupport.h"
#include "testing/Patience.h"
#include "net/NetEnvironment.h"
#include "net/NetImageBatch.h"
#include "net/NetImageCache.h"

namespace {

using testserver::HttpTestReply;
using namespace std::chrono_literals;

// One callback as it was received. Comparing whole vectors of these checks the number and the
// order of the calls as well as their contents.
struct Result {
    std::string who;
    int code;
    std::string path;
    bool operator==(const Result& other) const {
        return who == other.who && code == other.code && path == other.path;
    }
};

class NetImageCacheTest : public nettest::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        HttpTestReply picture = HttpTestReply::text(200, "PNGDATA");
        // Keeps the transfer running long enough for the loads that follow in a test to meet it
        // unfinished.
        picture.delayMs = 50;
        server.setReply("/pic.png", picture);
        server.setReply("/missing.png", HttpTestReply::text(404, "<html>404</html>"));
    }

    // Called by each test instead of SetUp, because some tests must put files into the cache
    // folders before the constructor looks at them.
    std::unique_ptr<NetImageCache> open() { return std::make_unique<NetImageCache>(); }

    // The returned callback appends to the fixture's results, so the fixture must outlive every
    // load that was given one.
    NetImageCache::ResultCallback note(const std::string& who) {
        return [this, who](int code, const std::string& path) { results.push_back({who, code, path}); };
    }

    // The file name is the digest of the full URL, query included and without an extension, so
    // "/pic.png" and "/pic.png?v=2" are two different pictures.
    std::string cachedPath(const std::string& url) const {
        return writable + "ImageCache/" + NetEnvironment::md5Hex(url);
    }

    std::vector<Result> results;
};

TEST(NetImageCacheNames, AreTheLowerCaseMd5OfTheUrl) {
    EXPECT_EQ(NetEnvironment::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    // The name has to be repeatable, since a file from an earlier run is found again by nothing
    // but its name.
    EXPECT_EQ(NetEnvironment::md5Hex("http://a/b.png?x=1"), NetEnvironment::md5Hex("http://a/b.png?x=1"));
    EXPECT_NE(NetEnvironment::md5Hex("http://a/b.png?x=1"), NetEnvironment::md5Hex("http://a/b.png?x=2"));
}

TEST_F(NetImageCacheTest, ConcurrentLoadsShareOneDownloadAndLaterLoadsHitAtOnce) {
    auto cache = open();
    const std::string url = server.url("/pic.png");
    cache->load(url, NetImageCache::newListenerId(), note("first"), nullptr, true);
    cache->load(url, NetImageCache::newListenerId(), note("second"), nullptr, true);
    // Nothing may be reported yet: no frame has run, and the picture is not in the cache.
    EXPECT_TRUE(results.empty());
    ASSERT_TRUE(pumpUntil([&] { return results.size() == 2; }));
    const std::string path = cachedPath(url);
    // Listeners of a shared download are called in the order of their loads.
    EXPECT_EQ(results, (std::vector<Result>{{"first", 0, path}, {"second", 0, path}}));
    EXPECT_EQ(nettest::readFile(path), "PNGDATA");
    EXPECT_EQ(results.size(), 2u);

    cache->load(url, NetImageCache::newListenerId(), note("third"), nullptr, true);
    ASSERT_EQ(results.size(), 3u);  // answered inside load()
    EXPECT_EQ(results[2], (Result{"third", 0, path}));
    EXPECT_EQ(server.hits("/pic.png"), 1);
}

// A picture the cache downloads is the user's alone, like every file of the
// program, whatever the umask; one an older build left readable by others is
// narrowed when the cache opens. (The video cache downloads the same way.)
TEST_F(NetImageCacheTest, CachedPicturesAreTheUsersAloneNewOrOld) {
    namespace fs = std::filesystem;
    const std::string old = server.url("/old.png");
    fs::create_directories(writable + "ImageCache");
    nettest::writeFile(cachedPath(old), "OLD");
    fs::permissions(cachedPath(old), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                         fs::perms::others_read);
    // With 022 an ordinary new file would get mode 0644 (0666 without the 022 bits), so the 0600
    // expected below cannot come from the umask.
    const mode_t umask = ::umask(022);
    auto cache = open();
    const std::string url = server.url("/pic.png");
    cache->load(url, NetImageCache::newListenerId(), note("new"), nullptr, true);
    // Stored instead of asserted here: a failing ASSERT returns at once, and the umask, which
    // belongs to the whole process, would stay changed for later tests.
    const bool loaded = pumpUntil([&] { return results.size() == 1; });
    ::umask(umask);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(results[0].code, 0);
    for (const std::string& path : {cachedPath(url), cachedPath(old)}) {
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
            << path;
    }
}

// A file with the right name is enough to count as cached; no separate index has to be saved. The
// load is answered with no frame run and no request sent.
TEST_F(NetImageCacheTest, StartRebuildsTheIndexFromTheFolderAndEmptiesTheTempFolder) {
    const std::string url = server.url("/kept.png");
    std::filesystem::create_directories(writable + "ImageCache");
    std::filesystem::create_directories(writable + "ImageCacheTemp");
    nettest::writeFile(cachedPath(url), "OLD");
    nettest::writeFile(writable + "ImageCacheTemp/unfinished", "x");
    auto cache = open();
    EXPECT_FALSE(nettest::exists(writable + "ImageCacheTemp"));
    cache->load(url, NetImageCache::newListenerId(), note("hit"), nullptr, true);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], (Result{"hit", 0, cachedPath(url)}));
    EXPECT_EQ(server.hits("/kept.png"), 0);
}

TEST_F(NetImageCacheTest, AnErrorPageIsAFailureAndNeverAPicture) {
    auto cache = open();
    const std::string url = server.url("/missing.png");
    cache->load(url, NetImageCache::newListenerId(), note("a"), nullptr, true);
    cache->load(url, NetImageCache::newListenerId(), note("b"), nullptr, true);
    ASSERT_TRUE(pumpUntil([&] { return results.size() == 2; }));
    for (const auto& result : results) {
        EXPECT_EQ(result.code, CURLE_HTTP_RETURNED_ERROR);
        // A failure still carries the path the picture would have had, so a listener must look at
        // the code before it opens the file.
        EXPECT_EQ(result.path, cachedPath(url));
    }
    EXPECT_FALSE(nettest::exists(cachedPath(url)));
    // listFolder also gives an empty list for a folder that does not exist, so this accepts either
    // state.
    EXPECT_TRUE(nettest::listFolder(writable + "ImageCacheTemp").empty());

    cache->load(url, NetImageCache::newListenerId(), note("again"), nullptr, true);
    ASSERT_TRUE(pumpUntil([&] { return results.size() == 3; }));
    // The first two loads shared one request and the third made another: a failure is not
    // remembered, and a later load tries again.
    EXPECT_EQ(server.hits("/missing.png"), 2);
}

TEST_F(NetImageCacheTest, RemovedListenersAreNotCalledAndTheDownloadStillCompletes) {
    auto cache = open();
    const std::string url = server.url("/pic.png");
    // One id serves two loads here, and a single removeListener call must withdraw both.
    const int leaving = NetImageCache::newListenerId();
    cache->load(url, leaving, note("leaving-1"), nullptr, true);
    cache->load(url, NetImageCache::newListenerId(), note("staying"), nullptr, true);
    cache->load(url, leaving, note("leaving-2"), nullptr, true);
    cache->removeListener(url, leaving);
    ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }));
    // Extra frames give a wrongly kept callback the chance to show up before the results are
    // compared.
    pump.frames(2);
    EXPECT_EQ(results, (std::vector<Result>{{"staying", 0, cachedPath(url)}}));
    EXPECT_EQ(nettest::readFile(cachedPath(url)), "PNGDATA");
}

TEST_F(NetImageCacheTest, WithoutTheCacheEveryRequestGetsAFreshTempFile) {
    auto cache = open();
    const std::string url = server.url("/pic.png");
    cache->load(url, NetImageCache::newListenerId(), note("cached"), nullptr, true);
    ASSERT_TRUE(pumpUntil([&] { return results.size() == 1; }));

    cache->load(url, NetImageCache::newListenerId(), note("fresh-1"), nullptr, false);
    // Waiting here keeps the second uncached load from being issued while the first one is still
    // in progress.
    ASSERT_TRUE(pumpUntil([&] { return results.size() == 2; }));
    cache->load(url, NetImageCache::newListenerId(), note("fresh-2"), nullptr, false);
    ASSERT_TRUE(pumpUntil([&] { return results.size() == 3; }));
    // One request for the cached load and one for each of the two fresh ones.
    EXPECT_EQ(server.hits("/pic.png"), 3);
    for (int i : {1, 2}) {
        EXPECT_EQ(results[i].code, 0);
        // rfind with start position 0 matches only at the beginning, so this is a prefix test.
        EXPECT_EQ(results[i].path.rfind(writable + "ImageCacheTemp/", 0), 0u) << results[i].path;
        EXPECT_EQ(nettest::readFile(results[i].path), "PNGDATA");
    }
    EXPECT_NE(results[1].path, results[2].path);

    // The uncached downloads must leave the cached entry usable: this load is answered at once,
    // with the path in ImageCache.
    cache->load(url, NetImageCache::newListenerId(), note("cached-again"), nullptr, true);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[3].path, cachedPath(url));
}

// The second load asks for no caching, but it joins a transfer already started for the cache and
// gets that transfer's path. The flag counts only for the load that starts the download.
TEST_F(NetImageCacheTest, JoinersGetTheFirstRequestsKindOfPath) {
    auto cache = open();
    const std::string url = server.url("/pic.png");
    cache->load(url, NetImageCache::newListenerId(), note("cached"), nullptr, true);
    cache->load(url, NetImageCache::newListenerId(), note("joiner"), nullptr, false);
    ASSERT_TRUE(pumpUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results[1].path, cachedPath(url));
    EXPECT_EQ(server.hits("/pic.png"), 1);
}

TEST_F(NetImageCacheTest, ClearIndexMakesTheNextRequestDownloadAgain) {
    auto cache = open();
    const std::string url = server.url("/pic.png");
    cache->load(url, NetImageCache::newListenerId(), note("a"), nullptr, true);
    ASSERT_TRUE(pumpUntil([&] { return results.size() == 1; }));
    std::filesystem::remove_all(writable + "ImageCache");
    std::filesystem::create_directories(writable + "ImageCache");
    cache->clearIndex();
    cache->load(url, NetImageCache::newListenerId(), note("b"), nullptr, true);
    // Still one result right after load() shows that the request was not answered as a hit.
    EXPECT_EQ(results.size(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results[1].code, 0);
    EXPECT_EQ(server.hits("/pic.png"), 2);
}

// An empty URL reports neither success nor failure, so a caller that counts answers must not wait
// for one from it.
TEST_F(NetImageCacheTest, EmptyUrlCallsNothing) {
    auto cache = open();
    cache->load("", NetImageCache::newListenerId(), note("x"), nullptr, true);
    pump.frames(3);
    EXPECT_TRUE(results.empty());
}

class NetImageBatchTest : public NetImageCacheTest {};

TEST_F(NetImageBatchTest, ReportsHowManyArrivedAlwaysThroughTheUiQueue) {
    auto cache = open();
    const std::string good = server.url("/pic.png");
    cache->load(good, NetImageCache::newListenerId(), note("warm"), nullptr, true);
    ASSERT_TRUE(pumpUntil([&] { return results.size() == 1; }));

    // Repeated URLs count separately, so the same cached picture added three times gives 3 of 3.
    // In the last case the cached picture and the new "?v=2" URL arrive and the 404 does not,
    // which gives 2 of 3.
    struct Case {
        const char* name;
        std::vector<std::string> urls;
        int ok;
        int total;
    } cases[] = {
        {"Empty", {}, 0, 0},
        {"AllCached", {good, good, good}, 3, 3},
        {"OneFailed", {good, server.url("/missing.png"), server.url("/pic.png?v=2")}, 2, 3},
    };
    for (const auto& c : cases) {
        NetImageBatch batch(cache.get());
        for (const auto& url : c.urls) batch.add(url);
        // Added to every case without raising the expected total, so a batch must leave empty URLs
        // out of its count.
        batch.add("");
        // Starts at -1 because 0 is a real answer, the one for the empty batch.
        int ok = -1;
        int total = -1;
        batch.load([&](int okCount, int count) {
            ok = okCount;
            total = count;
        });
        // Holds even when all pictures are cached and the cache itself answers at once; the caller
        // can rely on load() returning before onDone runs.
        EXPECT_EQ(total, -1) << c.name << ": onDone ran inside load()";
        ASSERT_TRUE(pumpUntil([&] { return total != -1; })) << c.name;
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(total, c.total) << c.name;
    }
}

TEST_F(NetImageBatchTest, DestroyingABatchWithdrawsItsListeners) {
    auto cache = open();
    bool done = false;
    {
        NetImageBatch batch(cache.get());
        batch.add(server.url("/pic.png"));
        batch.load([&](int, int) { done = true; });
    }
    // Joins the download the batch began, hence the single hit below. Once this listener has its
    // result the transfer is over, and a batch listener still registered would have been called
    // too.
    cache->load(server.url("/pic.png"), NetImageCache::newListenerId(), note("other"), nullptr, true);
    ASSERT_TRUE(pumpUntil([&] { return results.size() == 1; }));
    pump.frames(2);
    EXPECT_FALSE(done);
    EXPECT_EQ(server.hits("/pic.png"), 1);
}

} // namespace

namespace {

class NetImageCacheLifetimeTest : public NetImageCacheTest {};

TEST_F(NetImageCacheLifetimeTest, ACacheDestroyedMidDownloadCallsNoListener) {
    {
        auto cache = open();
        cache->load(server.url("/pic.png"), NetImageCache::newListenerId(), note("gone"), nullptr, true);
    }
    // The cache is already destroyed here, yet its request must still reach the server; only the
    // callback is dropped.
    ASSERT_TRUE(server.waitForHits("/pic.png", 1, cocos2d::testing::kPatience));
    // Waits until the worker has neither running nor queued transfers, so the frames after it can
    // deliver whatever was left to deliver.
    ASSERT_TRUE(pumpUntil([] { return HttpWorker::getInstance()->transferCount() == 0 &&
                                      HttpWorker::getInstance()->pendingCount() == 0; }));
    pump.frames(3);
    EXPECT_TRUE(results.empty());
}

} // namespace
